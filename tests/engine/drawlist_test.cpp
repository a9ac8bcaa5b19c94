// Drawing: the visit order, batching into runs, clipping, and the mapping
// from design space to frame pixels.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/headless/HeadlessRunner.h"

using namespace engine;

namespace {
// Draws its content rectangle with a given texture and blend mode.
struct Quad : Node {
    TextureId texture = 0;
    BlendMode blend = BlendMode::Normal;
    static Quad* create(TextureId texture, BlendMode blend = BlendMode::Normal, Rect box = Rect(0, 0, 10, 10)) {
        auto* q = new Quad();
        q->texture = texture;
        q->blend = blend;
        q->setPosition(box.origin);
        q->setContentSize(box.size);
        return autoreleased(q, q->init());
    }
    void draw(DrawList& list, const AffineTransform& world) override {
        const Size& s = getContentSize();
        list.addQuad(texture, blend, world, Rect(0, 0, s.width, s.height), TexRect{},
                     Color4B{255, 255, 255, getDisplayedOpacity()});
    }
};

// Clips its children to its own rectangle, as a scroll view does.
struct Clipper : Node {
    static Clipper* create(Rect box) {
        auto* c = new Clipper();
        c->setPosition(box.origin);
        c->setContentSize(box.size);
        return autoreleased(c, c->init());
    }
    void visit(DrawList& list, const AffineTransform& parentToWorld) override {
        const AffineTransform world = parentToWorld * getNodeToParentTransform();
        const Size& s = getContentSize();
        list.pushClip(world.applyToRect(Rect(0, 0, s.width, s.height)));
        Node::visit(list, parentToWorld);
        list.popClip();
    }
};

struct RunShape {
    TextureId texture;
    BlendMode blend;
    bool clipped;
    int quads;
    bool operator==(const RunShape&) const = default;
};

std::vector<RunShape> shapes(const HeadlessRenderDevice& device) {
    std::vector<RunShape> out;
    for (auto& call : device.lastFrame())
        out.push_back({call.texture, call.blend, call.clip.enabled, call.vertexCount / 4});
    return out;
}

struct DrawTest : ::testing::Test {
    HeadlessRunner run;
    Scene* scene = nullptr;
    void SetUp() override {
        scene = Scene::create();
        run.runScene(scene);
    }
};
}  // namespace

TEST_F(DrawTest, RunsMergeOnlyWhenTextureBlendAndClipAreEqual) {
    using B = BlendMode;
    scene->addChild(Quad::create(1));
    scene->addChild(Quad::create(1));
    scene->addChild(Quad::create(2));
    scene->addChild(Quad::create(2, B::Additive));
    scene->addChild(Quad::create(2, B::Additive));
    Clipper* clip = Clipper::create(Rect(0, 0, 100, 100));
    clip->addChild(Quad::create(2, B::Additive));
    clip->addChild(Quad::create(2, B::Additive));
    scene->addChild(clip);
    Clipper* sameClip = Clipper::create(Rect(0, 0, 100, 100));
    sameClip->addChild(Quad::create(2, B::Additive));  // an equal clip merges on
    scene->addChild(sameClip);
    scene->addChild(Quad::create(1));
    scene->addChild(Quad::create(1));  // the same as the first run, but later: no reordering
    run.runFrames(1);
    EXPECT_EQ(shapes(run.renderer()), (std::vector<RunShape>{
                                          {1, B::Normal, false, 2},
                                          {2, B::Normal, false, 1},
                                          {2, B::Additive, false, 2},
                                          {2, B::Additive, true, 3},
                                          {1, B::Normal, false, 2},
                                      }));
    EXPECT_EQ(run.renderer().lastFrame()[1].indexCount, 6);
}

TEST(DrawMapping, AQuadAfterAClipEndsStartsARunOfItsOwn) {
    DrawList list;
    list.begin(1, 1, 100);
    auto quad = [&] { list.addQuad(1, BlendMode::Normal, {}, Rect(0, 0, 10, 10), {}, {}); };
    quad();
    list.pushClip(Rect(0, 0, 50, 50));
    quad();
    quad();
    list.popClip();
    quad();
    list.pushClip(Rect(500, 500, 10, 10));
    list.pushClip(Rect(0, 0, 0, 0));
    quad();  // clipped away
    list.popClip();
    list.popClip();
    quad();  // drawn again, and it joins the unclipped run before the clips
    ASSERT_EQ(list.runs().size(), 3u);
    EXPECT_FALSE(list.runs()[0].clip.enabled);
    EXPECT_EQ(list.runs()[1].vertexCount, 8);
    EXPECT_TRUE(list.runs()[1].clip.enabled);
    EXPECT_FALSE(list.runs()[2].clip.enabled);
    EXPECT_EQ(list.runs()[2].vertexCount, 8);
}

TEST_F(DrawTest, VisitDrawsNegativeChildrenThenSelfThenTheRest) {
    Quad* parent = Quad::create(10);
    parent->addChild(Quad::create(13), 1);
    parent->addChild(Quad::create(11), -2);
    parent->addChild(Quad::create(12), -1);
    parent->addChild(Quad::create(14), 0);
    Quad* hidden = Quad::create(15);
    hidden->setVisible(false);
    hidden->addChild(Quad::create(16));  // hidden with its parent
    parent->addChild(hidden);
    scene->addChild(parent);
    run.runFrames(1);
    std::vector<TextureId> order;
    for (auto& call : run.renderer().lastFrame()) order.push_back(call.texture);
    EXPECT_EQ(order, (std::vector<TextureId>{11, 12, 10, 14, 13}));
}

TEST(DrawMapping, VerticesAreFramePixelsWithYDown) {
    HeadlessRunner big({.frameWidth = 2048, .frameHeight = 1536});
    Scene* s = Scene::create();
    big.runScene(s);
    Quad* q = Quad::create(3, BlendMode::Normal, Rect(100, 200, 50, 25));
    q->setOpacity(128);
    s->addChild(q);
    big.runFrames(1);
    const auto& v = big.renderer().lastFrameVertices();
    ASSERT_EQ(v.size(), 4u);
    // Lower left, lower right, upper right, upper left; twice the design units.
    EXPECT_EQ(Vec2(v[0].x, v[0].y), Vec2(200, 1536 - 400));
    EXPECT_EQ(Vec2(v[1].x, v[1].y), Vec2(300, 1536 - 400));
    EXPECT_EQ(Vec2(v[2].x, v[2].y), Vec2(300, 1536 - 450));
    EXPECT_EQ(Vec2(v[3].x, v[3].y), Vec2(200, 1536 - 450));
    // Texture rows run top to bottom: the top edge has v = 0.
    EXPECT_EQ(v[0].v, 1);
    EXPECT_EQ(v[3].v, 0);
    EXPECT_EQ(v[0].color.a, 128);
}

TEST(DrawMapping, ClipsNestByIntersectionInFramePixels) {
    DrawList list;
    list.begin(2, 2, 1000);
    EXPECT_FALSE(list.currentClip().enabled);
    list.pushClip(Rect(10, 20, 100, 50));
    EXPECT_EQ(list.currentClip(), (ClipRect{20, 1000 - 140, 200, 100, true}));
    list.pushClip(Rect(60, 0, 100, 40));
    EXPECT_EQ(list.currentClip(), (ClipRect{120, 1000 - 80, 100, 40, true}));
    list.pushClip(Rect(500, 500, 10, 10));  // disjoint: nothing visible
    list.addQuad(1, BlendMode::Normal, {}, Rect(0, 0, 10, 10), {}, {});
    EXPECT_TRUE(list.runs().empty());
    list.popClip();
    list.popClip();
    list.popClip();
    EXPECT_FALSE(list.currentClip().enabled);
}

TEST_F(DrawTest, ColorLayerFillsItsRectangleWithTheDisplayedColour) {
    ColorLayer* veil = ColorLayer::create({0, 0, 0, 80});
    scene->addChild(veil);
    ColorLayer* clear = ColorLayer::create({0, 0, 0, 0});  // transparent: draws nothing
    clear->addChild(ColorLayer::create({10, 20, 30, 255}, 100, 50));
    scene->addChild(clear);
    run.runFrames(1);
    const auto& calls = run.renderer().lastFrame();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].texture, 0u);
    EXPECT_EQ(calls[0].vertexCount, 8);
    const auto& v = run.renderer().lastFrameVertices();
    EXPECT_EQ(v[0].color, (Color4B{0, 0, 0, 80}));
    EXPECT_EQ(Vec2(v[2].x, v[2].y), Vec2(1024, 0));  // window-sized
    EXPECT_EQ(v[4].color, (Color4B{10, 20, 30, 255}));
    EXPECT_EQ(Vec2(v[6].x, v[6].y), Vec2(100, 768 - 50));

    veil->runAction(FadeTo::create(0.4f, 180));
    run.runSeconds(0.4);
    EXPECT_EQ(run.renderer().lastFrameVertices()[0].color.a, 180);
}

TEST_F(DrawTest, TrianglesOutOfRangeAreRefused) {
    DrawList list;
    list.begin(1, 1, 100);
    const Vertex v[3] = {{0, 0, {}, 0, 0}, {1, 0, {}, 0, 0}, {0, 1, {}, 0, 0}};
    const int bad[3] = {0, 1, 3};
    list.addTriangles(0, BlendMode::Normal, v, 3, bad, 3);
    EXPECT_TRUE(list.runs().empty());
    EXPECT_TRUE(run.log().contains("index out of range"));
    const int good[3] = {0, 1, 2};
    list.addTriangles(0, BlendMode::Normal, v, 3, good, 3);
    ASSERT_EQ(list.runs().size(), 1u);
    EXPECT_EQ(list.vertices()[2].y, 99);
}

// The buffers are kept between frames: a smaller frame after a large one
// holds only its own vertices and indices, and growing in the middle of a
// frame keeps what was written before.
TEST(DrawMapping, AFrameHoldsOnlyWhatItDrew) {
    DrawList list;
    list.begin(1, 1, 100);
    for (int i = 0; i < 300; ++i) list.addQuad(1, BlendMode::Normal, {}, Rect(float(i), 0, 1, 1), {}, {});
    ASSERT_EQ(list.vertices().size(), 1200u);
    ASSERT_EQ(list.runs().size(), 1u);
    ASSERT_EQ(list.indices(list.runs()[0]).size(), 1800u);
    EXPECT_EQ(list.vertices()[0].x, 0);
    EXPECT_EQ(list.vertices()[1196].x, 299);
    EXPECT_EQ(list.indices(list.runs()[0])[1799], 1199);

    list.begin(1, 1, 100);
    list.addQuad(2, BlendMode::Normal, {}, Rect(5, 0, 1, 1), {}, {});
    const Vertex v[3] = {{7, 0, {}, 0, 0}, {8, 0, {}, 0, 0}, {7, 1, {}, 0, 0}};
    const int tri[3] = {2, 1, 0};
    list.addTriangles(2, BlendMode::Normal, v, 3, tri, 3);
    ASSERT_EQ(list.vertices().size(), 7u);
    ASSERT_EQ(list.runs().size(), 1u);
    ASSERT_EQ(list.indices(list.runs()[0]).size(), 9u);
    EXPECT_EQ(list.runs()[0].vertexCount, 7);
    EXPECT_EQ(list.vertices()[0].x, 5);
    EXPECT_EQ(list.vertices()[4].x, 7);
    EXPECT_EQ(list.indices(list.runs()[0])[6], 6);  // after the quad's four vertices
    EXPECT_EQ(list.indices(list.runs()[0])[8], 4);
}

// Runs of quads only share one list of indices; a run that takes triangles
// too keeps its own. Either way every triangle names its own corners: quads,
// triangles, quads again in one run, then a second run of quads only
// (longer than the first, so the shared list grows) and a later frame.
TEST(DrawMapping, EveryRunsIndicesNameItsOwnCorners) {
    DrawList list;
    auto quad = [&](TextureId texture, float x) {
        list.addQuad(texture, BlendMode::Normal, {}, Rect(x, 0, 1, 1), {}, {});
    };
    const Vertex v[3] = {{50, 0, {}, 0, 0}, {51, 0, {}, 0, 0}, {50, 1, {}, 0, 0}};
    const int tri[3] = {2, 1, 0};
    // The lower-left corner's x of each triangle, as the list must give it.
    auto firstCorners = [&](size_t r) {
        const DrawList::Run& run = list.runs()[r];
        const std::span<const int> indices = list.indices(run);
        std::vector<float> xs;
        for (size_t i = 0; i < indices.size(); i += 3)
            xs.push_back(list.vertices()[size_t(run.firstVertex + indices[i])].x);
        return xs;
    };
    for (int frame = 0; frame < 2; ++frame) {
        list.begin(1, 1, 100);
        quad(1, 0);
        quad(1, 1);
        list.addTriangles(1, BlendMode::Normal, v, 3, tri, 3);
        quad(1, 2);
        for (int i = 0; i < 5; ++i) quad(2, float(10 + i));
        ASSERT_EQ(list.runs().size(), 2u);
        EXPECT_FALSE(list.runs()[0].quadsOnly);
        EXPECT_TRUE(list.runs()[1].quadsOnly);
        EXPECT_EQ(firstCorners(0), (std::vector<float>{0, 0, 1, 1, 50, 2, 2}));
        EXPECT_EQ(firstCorners(1), (std::vector<float>{10, 10, 11, 11, 12, 12, 13, 13, 14, 14}));
        const std::span<const int> second = list.indices(list.runs()[1]);
        EXPECT_EQ((std::vector<int>(second.begin() + 24, second.end())), (std::vector<int>{16, 17, 18, 16, 18, 19}));
    }
}
