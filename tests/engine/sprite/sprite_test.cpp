// Sprites: every way of making one, and the quad they draw (placement by
// anchor, trimmed offsets, rotated frames, flips, colour, blending), read
// back from the draw list. The runner's frame is 1024 x 768 pixels of design
// space, so a design point (x, y) lands on frame pixel (x, 768 - y).
#include <gtest/gtest.h>

#include "SpriteTestSupport.h"
#include "engine/Engine.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/headless/HeadlessRunner.h"

using namespace engine;
using spritetest::DrawnQuad;
using spritetest::placeImage;
using spritetest::quadAt;
using spritetest::quadCount;

namespace {

constexpr float kFrameH = 768;

struct SpriteTest : ::testing::Test {
    HeadlessRunner run;
    Scene* scene = nullptr;
    Texture* texture = nullptr;  // 64 x 64, every texel names its place

    void SetUp() override {
        scene = Scene::create();
        run.runScene(scene);
        texture = TextureCache::getInstance().addImage(placeImage(64, 64), "place");
        ASSERT_NE(texture, nullptr);
    }
    DrawnQuad drawOnly(Sprite* sprite) {
        RefPtr<Sprite> hold(sprite);  // it may be the child removed here
        scene->removeAllChildren();
        scene->addChild(sprite);
        run.runFrames(1);
        EXPECT_EQ(quadCount(run.director().drawList()), 1u);
        return quadAt(run.director().drawList(), 0);
    }
    // The texel (in texture pixels) shown at a design point.
    static void texelAt(const DrawnQuad& q, Vec2 design, float& x, float& y) {
        float u, v;
        q.texCoordAt(design.x, kFrameH - design.y, u, v);
        x = u * 64;
        y = v * 64;
    }
};

void expectCorner(const DrawnQuad& q, Vec2 design, float u, float v) {
    const Vertex* at = q.at(design.x, kFrameH - design.y);
    ASSERT_NE(at, nullptr) << "no corner at " << design.x << "," << design.y;
    EXPECT_NEAR(at->u, u, 1e-6) << "at " << design.x << "," << design.y;
    EXPECT_NEAR(at->v, v, 1e-6) << "at " << design.x << "," << design.y;
}

TEST_F(SpriteTest, WholeTextureSitsOnItsAnchor) {
    Sprite* s = Sprite::createWithTexture(texture);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(64, 64));
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
    s->setPosition(100, 200);
    DrawnQuad q = drawOnly(s);
    expectCorner(q, {68, 168}, 0, 1);  // lower left shows the picture's bottom-left
    expectCorner(q, {132, 168}, 1, 1);
    expectCorner(q, {132, 232}, 1, 0);
    expectCorner(q, {68, 232}, 0, 0);
    EXPECT_EQ(run.renderer().lastFrame()[0].texture, texture->id());
    EXPECT_EQ(run.renderer().lastFrame()[0].blend, BlendMode::Normal);

    s->setAnchorPoint({0, 0});
    s->setScale(2);
    q = drawOnly(s);
    expectCorner(q, {100, 200}, 0, 1);
    expectCorner(q, {228, 328}, 1, 0);
}

TEST_F(SpriteTest, RectOfATextureAndFlips) {
    Sprite* s = Sprite::createWithTexture(texture, Rect(16, 8, 32, 16));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(32, 16));
    s->setAnchorPoint({0, 0});
    s->setPosition(10, 10);
    DrawnQuad q = drawOnly(s);
    expectCorner(q, {10, 10}, 0.25f, 0.375f);
    expectCorner(q, {42, 26}, 0.75f, 0.125f);

    s->setFlippedX(true);
    q = drawOnly(s);
    expectCorner(q, {10, 10}, 0.75f, 0.375f);
    expectCorner(q, {42, 26}, 0.25f, 0.125f);

    s->setFlippedX(false);
    s->setFlippedY(true);
    q = drawOnly(s);
    expectCorner(q, {10, 10}, 0.25f, 0.125f);
    expectCorner(q, {42, 26}, 0.75f, 0.375f);

    s->setTextureRect(Rect(0, 0, 8, 4));
    EXPECT_EQ(s->getContentSize(), Size(8, 4));
}

// A frame trimmed of its border draws only its pixels, where they sat in the
// untrimmed picture; flips mirror that place too.
TEST_F(SpriteTest, TrimmedFrameDrawsAtItsOffset) {
    // 10 x 8 pixels at (2, 3) of the texture, cut from a 20 x 16 picture,
    // their centre 3 right of and 2 below the picture's centre.
    SpriteFrame* frame = SpriteFrame::createWithTexture(texture, Rect(2, 3, 10, 8), false, {3, -2}, {20, 16});
    ASSERT_NE(frame, nullptr);
    Sprite* s = Sprite::createWithSpriteFrame(frame);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(20, 16));
    s->setAnchorPoint({0, 0});
    s->setPosition(100, 100);

    struct Case {
        bool flipX, flipY;
        Rect quad;  // design space
    } cases[] = {
        {false, false, Rect(108, 102, 10, 8)},
        {true, false, Rect(102, 102, 10, 8)},
        {false, true, Rect(108, 106, 10, 8)},
        {true, true, Rect(102, 106, 10, 8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flipX " << c.flipX << " flipY " << c.flipY);
        s->setFlippedX(c.flipX);
        s->setFlippedY(c.flipY);
        DrawnQuad q = drawOnly(s);
        EXPECT_FLOAT_EQ(q.minX(), c.quad.minX());
        EXPECT_FLOAT_EQ(q.maxX(), c.quad.maxX());
        EXPECT_FLOAT_EQ(q.minY(), kFrameH - c.quad.maxY());
        EXPECT_FLOAT_EQ(q.maxY(), kFrameH - c.quad.minY());
        // The picture's top-left texel shows at the (mirrored) top-left.
        float tx, ty;
        const Vec2 topLeft(c.flipX ? c.quad.maxX() - 0.5f : c.quad.minX() + 0.5f,
                           c.flipY ? c.quad.minY() + 0.5f : c.quad.maxY() - 0.5f);
        texelAt(q, topLeft, tx, ty);
        EXPECT_FLOAT_EQ(tx, 2.5f);
        EXPECT_FLOAT_EQ(ty, 3.5f);
    }
    // The hit box is the untrimmed picture.
    EXPECT_EQ(s->getBoundingBox(), Rect(100, 100, 20, 16));
}

// A frame stored turned a quarter clockwise: the sheets' rule is that a
// picture point (u, v) (v down) is found at (maxX - v, minY + u).
TEST_F(SpriteTest, RotatedFrameShowsThePictureUpright) {
    // Stored area 8 wide and 10 high at (30, 4): the picture is 10 x 8.
    SpriteFrame* frame = SpriteFrame::createWithTexture(texture, Rect(30, 4, 8, 10), true, {}, {10, 8});
    ASSERT_NE(frame, nullptr);
    Sprite* s = Sprite::createWithSpriteFrame(frame);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(10, 8));
    s->setAnchorPoint({0, 0});
    s->setPosition(50, 60);
    for (bool flipX : {false, true}) {
        SCOPED_TRACE(flipX ? "flipped" : "upright");
        s->setFlippedX(flipX);
        DrawnQuad q = drawOnly(s);
        EXPECT_FLOAT_EQ(q.minX(), 50);
        EXPECT_FLOAT_EQ(q.maxX(), 60);
        EXPECT_FLOAT_EQ(q.maxY(), kFrameH - 60);
        EXPECT_FLOAT_EQ(q.minY(), kFrameH - 68);
        for (int v = 0; v < 8; ++v)
            for (int u = 0; u < 10; ++u) {
                const float shownU = flipX ? 9 - u + 0.5f : u + 0.5f;
                float tx, ty;
                texelAt(q, {50 + shownU, 68 - (v + 0.5f)}, tx, ty);
                EXPECT_FLOAT_EQ(tx, 38 - v - 0.5f) << u << "," << v;
                EXPECT_FLOAT_EQ(ty, 4 + u + 0.5f) << u << "," << v;
            }
    }
}

TEST_F(SpriteTest, ColourOpacityAndBlend) {
    Node* parent = Node::create();
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    parent->setOpacity(128);
    parent->setColor({255, 0, 255});
    Sprite* s = Sprite::createWithTexture(texture);
    s->setColor({200, 100, 50});
    s->setOpacity(254);
    parent->addChild(s);
    scene->addChild(parent);
    run.runFrames(1);
    DrawnQuad q = quadAt(run.director().drawList(), 0);
    EXPECT_EQ(q.v[0].color, (Color4B{200, 0, 50, 127}));

    s->setBlendMode(BlendMode::Additive);
    run.runFrames(1);
    EXPECT_EQ(run.renderer().lastFrame()[0].blend, BlendMode::Additive);

    s->setOpacity(0);  // nothing to draw
    run.runFrames(1);
    EXPECT_TRUE(run.renderer().lastFrame().empty());
}

TEST_F(SpriteTest, EmptySpritesAndPlainRectangles) {
    Sprite* empty = Sprite::create();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getContentSize(), Size());
    EXPECT_EQ(empty->getSpriteFrame(), nullptr);
    scene->addChild(empty);
    run.runFrames(1);
    EXPECT_TRUE(run.renderer().lastFrame().empty());

    // Without a texture a texture rect is a plain coloured box.
    empty->setTextureRect(Rect(0, 0, 30, 10));
    empty->setColor({10, 20, 30});
    run.runFrames(1);
    ASSERT_EQ(run.renderer().lastFrame().size(), 1u);
    EXPECT_EQ(run.renderer().lastFrame()[0].texture, 0u);
    EXPECT_EQ(quadAt(run.director().drawList(), 0).v[0].color, (Color4B{10, 20, 30, 255}));

    // A texture given later keeps the rect.
    empty->setTexture(texture);
    EXPECT_EQ(empty->getContentSize(), Size(30, 10));
    Sprite* late = Sprite::create();
    late->setTexture(texture);  // none before: the whole texture
    EXPECT_EQ(late->getContentSize(), Size(64, 64));
}

TEST_F(SpriteTest, FramesInAndOut) {
    SpriteFrame* a = SpriteFrame::createWithTexture(texture, Rect(0, 0, 16, 16));
    SpriteFrame* b = SpriteFrame::createWithTexture(texture, Rect(16, 0, 8, 16), false, {1, 0}, {12, 16});
    SpriteFrameCache::getInstance().addSpriteFrame(b, "b.png");
    Sprite* s = Sprite::createWithSpriteFrame(a);
    EXPECT_TRUE(s->isFrameDisplayed(a));
    EXPECT_EQ(s->getSpriteFrame(), a);
    s->setSpriteFrame("b.png");
    EXPECT_TRUE(s->isFrameDisplayed(b));
    EXPECT_FALSE(s->isFrameDisplayed(a));
    EXPECT_EQ(s->getContentSize(), Size(12, 16));

    // A frame made from what the sprite shows describes the same thing.
    s->setTextureRect(Rect(4, 4, 8, 8));
    SpriteFrame* shown = s->getSpriteFrame();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getRectInPixels(), Rect(4, 4, 8, 8));
    EXPECT_TRUE(s->isFrameDisplayed(shown));

    s->setSpriteFrame("missing.png");  // logged, nothing changes
    EXPECT_TRUE(s->isFrameDisplayed(shown));
    EXPECT_TRUE(run.log().contains("no sprite frame named missing.png"));
}

TEST_F(SpriteTest, FailedCreationGivesNull) {
    EXPECT_EQ(Sprite::createWithSpriteFrame(nullptr), nullptr);
    EXPECT_EQ(Sprite::createWithTexture(nullptr), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("nothing.png"), nullptr);
    EXPECT_TRUE(run.log().contains("no sprite frame named nothing.png"));
    // Frames must lie inside their texture and hold pixels.
    EXPECT_EQ(SpriteFrame::createWithTexture(texture, Rect(60, 0, 8, 8)), nullptr);
    EXPECT_EQ(SpriteFrame::createWithTexture(texture, Rect(0, 0, 0, 8)), nullptr);
    EXPECT_EQ(SpriteFrame::createWithTexture(nullptr, Rect(0, 0, 8, 8)), nullptr);
}

// The game's touchable sprites derive from Sprite and hook its init steps.
struct Derived : Sprite {
    int framesSeen = 0;
    static Derived* createWithSpriteFrameName(const std::string& name) {
        auto* d = new Derived();
        return autoreleased(d, d->initWithSpriteFrameName(name));
    }
    bool initWithSpriteFrame(SpriteFrame* frame) override {
        if (!Sprite::initWithSpriteFrame(frame)) return false;
        ++framesSeen;
        return true;
    }
};

TEST_F(SpriteTest, SubclassesBuildThroughTheVirtualInitSteps) {
    SpriteFrameCache::getInstance().addSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(0, 0, 4, 4)), "d.png");
    Derived* d = Derived::createWithSpriteFrameName("d.png");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->framesSeen, 1);
    EXPECT_EQ(d->getContentSize(), Size(4, 4));
    EXPECT_EQ(Derived::createWithSpriteFrameName("none.png"), nullptr);
}

// Plain sprites draw straight from their visit; a subclass that draws
// otherwise, an invisible sprite and a sprite with children keep the
// ordinary path.
struct Outlined : Sprite {
    int draws = 0;
    static Outlined* createWithTexture(Texture* texture) {
        auto* o = new Outlined();
        return autoreleased(o, o->initWithTexture(texture));
    }
    void draw(DrawList& list, const AffineTransform& world) override {
        ++draws;
        Sprite::draw(list, world);
        list.addQuad(0, BlendMode::Normal, world, Rect(0, 0, 1, 1), {}, {255, 0, 0, 255});
    }
};

TEST_F(SpriteTest, EverySpriteDrawsThroughItsOwnDrawStep) {
    Outlined* outlined = Outlined::createWithTexture(texture);
    scene->addChild(outlined);
    Sprite* hidden = Sprite::createWithTexture(texture);
    hidden->setVisible(false);
    scene->addChild(hidden);
    Sprite* parent = Sprite::createWithTexture(texture);
    parent->setPosition(300, 300);
    Sprite* behind = Sprite::createWithTexture(texture);
    parent->addChild(behind, -1);
    scene->addChild(parent);
    run.runFrames(1);
    EXPECT_EQ(outlined->draws, 1);
    // The outlined sprite and its mark, then the child behind its parent,
    // then the parent; nothing of the hidden one.
    const DrawList& list = run.director().drawList();
    ASSERT_EQ(quadCount(list), 4u);
    ASSERT_EQ(list.runs().size(), 3u);  // texture, the untextured mark, texture
    EXPECT_EQ(list.runs()[1].texture, 0u);
    EXPECT_FLOAT_EQ(quadAt(list, 2).minX(), 300 - 32 - 32);  // the child, about the parent's lower left
    EXPECT_FLOAT_EQ(quadAt(list, 3).minX(), 300 - 32);
}

}  // namespace

namespace {

// With a content scale factor of 2 (pictures made for twice the design
// resolution), a texture's points are half its pixels, and so is a sprite.
TEST(SpriteScale, ContentScaleFactorHalvesPoints) {
    HeadlessRunner run;
    run.director().setContentScaleFactor(2);
    Scene* scene = Scene::create();
    run.runScene(scene);
    Texture* t = TextureCache::getInstance().addImage(placeImage(64, 32), "hd");
    EXPECT_EQ(t->getContentSize(), Size(32, 16));
    EXPECT_EQ(t->getContentSizeInPixels(), Size(64, 32));
    Sprite* whole = Sprite::createWithTexture(t);
    EXPECT_EQ(whole->getContentSize(), Size(32, 16));

    SpriteFrame* f = SpriteFrame::createWithTexture(t, Rect(16, 0, 16, 16), false, {4, 0}, {24, 16});
    EXPECT_EQ(f->getRect(), Rect(8, 0, 8, 8));
    EXPECT_EQ(f->getOffset(), Vec2(2, 0));
    Sprite* s = Sprite::createWithSpriteFrame(f);
    EXPECT_EQ(s->getContentSize(), Size(12, 8));
    s->setAnchorPoint({0, 0});
    scene->addChild(s);
    run.runFrames(1);
    const DrawnQuad q = quadAt(run.director().drawList(), 0);
    EXPECT_FLOAT_EQ(q.minX(), 4);  // (12 - 8) / 2 + 2
    EXPECT_FLOAT_EQ(q.maxX(), 12);
    expectCorner(q, {4, 0}, 0.25f, 0.5f);
    expectCorner(q, {12, 8}, 0.5f, 0.0f);
}

}  // namespace
