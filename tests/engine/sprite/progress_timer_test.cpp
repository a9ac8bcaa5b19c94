// Progress timers: what part of the sprite a bar or a radial timer draws at
// a percentage, with which texture coordinates, and the progress actions
// driving it through the headless clock.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "SpriteTestSupport.h"
#include "engine/Engine.h"
#include "engine/ProgressActions.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "engine/headless/HeadlessRunner.h"

using namespace engine;

namespace {

// Frame height used to turn the y-down vertices of the draw list into y-up design coordinates:
// design y = 768 - frame y, so a vertex at frame y 628 is at design y 140. The x coordinate is
// carried over unchanged.
constexpr float kFrameH = 768;

// The triangles one run left in the draw list, in design space.
struct Drawn {
    // One triangle corner, copied out of the draw list: its position with y up, its texture
    // coordinate and its vertex colour. Because these are copies, a Drawn stays valid after later
    // frames refill the list.
    struct Corner {
        Vec2 p;
        float u, v;
        Color4B color;
    };
    std::vector<std::array<Corner, 3>> triangles;

    // Rebuilds the triangles of one run by following its indices. The default is run 0, so a test
    // that uses it must have the timer as the first thing drawn in the scene.
    static Drawn of(const DrawList& list, size_t runIndex = 0) {
        Drawn d;
        // A timer at 0 percent leaves no run at all. That case gives an empty Drawn here instead
        // of an access past the end of the runs.
        if (runIndex >= list.runs().size()) return d;
        const DrawList::Run& run = list.runs()[runIndex];
        for (int i = 0; i + 2 < run.indexCount; i += 3) {
            std::array<Corner, 3> t;
            for (int k = 0; k < 3; ++k) {
                // The indices count from the run's own first vertex, so firstVertex has to be
                // added before looking into the vertex array shared by all runs.
                const Vertex& v = list.vertices()[size_t(run.firstVertex + list.indices(run)[size_t(i + k)])];
                t[size_t(k)] = {Vec2(v.x, kFrameH - v.y), v.u, v.v, v.color};
            }
            d.triangles.push_back(t);
        }
        return d;
    }
    // Twice the signed area of the triangle a, b, c; the sign depends on the winding. Its callers
    // either take the absolute value or divide by the whole triangle's value, so triangles of both
    // windings work.
    static float cross(Vec2 a, Vec2 b, Vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }
    // Sums the triangles one by one, so an overlap is counted twice. Comparing this with the
    // expected area therefore catches overlapping triangles, which bounds() cannot show.
    float area() const {
        float total = 0;
        for (const auto& t : triangles) total += std::fabs(cross(t[0].p, t[1].p, t[2].p)) / 2;
        return total;
    }
    // Smallest rectangle around all corners. With no triangles the infinities remain in the
    // result, so it can't equal an expected finite rectangle by accident.
    Rect bounds() const {
        float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
        for (const auto& t : triangles)
            for (const auto& c : t) {
                x0 = std::fmin(x0, c.p.x);
                y0 = std::fmin(y0, c.p.y);
                x1 = std::fmax(x1, c.p.x);
                y1 = std::fmax(y1, c.p.y);
            }
        return Rect(x0, y0, x1 - x0, y1 - y0);
    }
    // The texture coordinate drawn at a design point, if any triangle covers it.
    std::optional<std::pair<float, float>> at(Vec2 p) const {
        // The weights a, b and c say how much each corner contributes to p, and they add up to 1.
        // At the first corner they are (1, 0, 0); a negative weight means p lies outside. Where
        // triangles overlap, the first one that covers p answers.
        for (const auto& t : triangles) {
            const float whole = cross(t[0].p, t[1].p, t[2].p);
            // A triangle without area covers nothing, and dividing by its value would give
            // infinities or NaN.
            if (std::fabs(whole) < 1e-6f) continue;
            const float a = cross(p, t[1].p, t[2].p) / whole, b = cross(t[0].p, p, t[2].p) / whole;
            const float c = 1 - a - b;
            // The small tolerance keeps points on an edge shared by two triangles from falling
            // outside both through rounding.
            if (a < -1e-5f || b < -1e-5f || c < -1e-5f) continue;
            return std::make_pair(a * t[0].u + b * t[1].u + c * t[2].u, a * t[0].v + b * t[1].v + c * t[2].v);
        }
        return std::nullopt;
    }
};

// Gives each test its own runner, running scene and two textures. A test builds a sprite, wraps it
// with timerOf and then reads the drawn result through frameAt.
struct ProgressTimerTest : ::testing::Test {
    HeadlessRunner run;
    Scene* scene = nullptr;
    Texture* wide = nullptr;    // 100 x 40
    Texture* square = nullptr;  // 64 x 64

    void SetUp() override {
        scene = Scene::create();
        run.runScene(scene);
        wide = TextureCache::getInstance().addImage(spritetest::placeImage(100, 40), "wide");
        square = TextureCache::getInstance().addImage(spritetest::placeImage(64, 64), "square");
    }
    // A timer with its lower-left corner at (100, 100).
    ProgressTimer* timerOf(Sprite* sprite, ProgressType type) {
        // Anchor (0, 0) makes the position the lower-left corner, so the point at fractions (fx,
        // fy) of the picture is at 100 + fx * width, 100 + fy * height. The expected rectangles in
        // the tests below rely on this.
        ProgressTimer* t = ProgressTimer::create(sprite);
        t->setType(type);
        t->setAnchorPoint({0, 0});
        t->setPosition(100, 100);
        scene->addChild(t);
        return t;
    }
    // The draw list changes only when a frame runs, so the percentage is set first, one frame is
    // run, and the first run is read afterwards.
    Drawn frameAt(ProgressTimer* t, float percentage) {
        t->setPercentage(percentage);
        run.runFrames(1);
        return Drawn::of(run.director().drawList());
    }
};

// The loading screen's bar: midpoint (0, 1), change rate (1, 0), left to right.
TEST_F(ProgressTimerTest, BarFillsFromTheLeft) {
    ProgressTimer* bar = timerOf(Sprite::createWithTexture(wide), ProgressType::Bar);
    bar->setMidpoint({0, 1});
    // The change rate says which axes shrink with the percentage: here the width follows it and
    // the height stays whole. The midpoint's x of 0 keeps the left edge in place.
    bar->setBarChangeRate({1, 0});
    EXPECT_EQ(bar->getContentSize(), Size(100, 40));

    Drawn none = frameAt(bar, 0);
    // At 0 percent there must be no draw call either, not merely one with empty triangles.
    EXPECT_TRUE(none.triangles.empty());
    EXPECT_TRUE(run.renderer().lastFrame().empty());

    for (float p : {5.f, 50.f, 100.f}) {
        SCOPED_TRACE(p);
        Drawn d = frameAt(bar, p);
        ASSERT_EQ(run.renderer().lastFrame().size(), 1u);
        EXPECT_EQ(run.renderer().lastFrame()[0].texture, wide->id());
        // For the 100 x 40 picture this is 200, 2000 and 4000 square pixels at 5, 50 and 100
        // percent.
        EXPECT_NEAR(d.area(), p / 100 * 100 * 40, 1e-2);
        EXPECT_EQ(d.bounds(), Rect(100, 100, p, 40));
        // Texture coordinates are the picture's own: the filled part shows
        // the left p percent of it, undistorted.
        auto mid = d.at({100 + p / 2, 110});
        ASSERT_TRUE(mid);
        // The probe is p / 2 pixels into a picture 100 wide, so u is p / 200: at 50 percent, 25
        // pixels in, u is 0.25. A bar that squeezed the whole picture into the filled part would
        // give 0.5.
        EXPECT_NEAR(mid->first, p / 200, 1e-5);
        EXPECT_NEAR(mid->second, 0.75, 1e-5);  // 10 above the bottom of 40: row 30
        EXPECT_FALSE(d.at({100 + p + 0.5f, 110}));
    }
}

// The hint button's overlay: midpoint (0, 1), change rate (0, 1): hangs from
// the top and shrinks towards it.
TEST_F(ProgressTimerTest, BarHangingFromTheTop) {
    ProgressTimer* overlay = timerOf(Sprite::createWithTexture(wide), ProgressType::Bar);
    overlay->setMidpoint({0, 1});
    overlay->setBarChangeRate({0, 1});
    struct Case {
        float percentage;
        Rect visible;
    } cases[] = {{100, Rect(100, 100, 100, 40)}, {50, Rect(100, 120, 100, 20)}, {25, Rect(100, 130, 100, 10)}};
    // The top edge stays at y = 140 and the lower edge rises: 50 percent of 40 leaves 20 pixels,
    // from 120 to 140, and 25 percent leaves 10, from 130.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percentage);
        Drawn d = frameAt(overlay, c.percentage);
        EXPECT_EQ(d.bounds(), c.visible);
        auto top = d.at({150, 139.5f});
        ASSERT_TRUE(top);
        EXPECT_NEAR(top->second, 0.5f / 40, 1e-5);  // the top row of the picture stays put
    }
    // A bar from the middle grows both ways; reversed, it grows from the other side.
    overlay->setMidpoint({0.5f, 0.5f});
    overlay->setBarChangeRate({1, 0});
    // Half of 100 pixels is spread evenly around the middle at x = 150, giving 125 to 175.
    EXPECT_EQ(frameAt(overlay, 50).bounds(), Rect(125, 100, 50, 40));
    overlay->setMidpoint({0, 0.5f});
    overlay->setReverseDirection(true);
    // Midpoint x 0 would fix the left edge, but reversing fixes the right edge at x = 200, so 30
    // percent starts at 170.
    EXPECT_EQ(frameAt(overlay, 30).bounds(), Rect(170, 100, 30, 40));
}

// Radial: a sector from 12 o'clock, clockwise.
TEST_F(ProgressTimerTest, RadialSweepsClockwiseFromTwelve) {
    ProgressTimer* dial = timerOf(Sprite::createWithTexture(square), ProgressType::Radial);
    auto point = [](float fx, float fy) { return Vec2(100 + fx * 64, 100 + fy * 64); };
    // The points sit close to the sector's edges on both sides. At 12.5 percent the sector ends at
    // 45 degrees, on the line to the top-right corner: (0.9, 0.95) is just inside it and (0.95,
    // 0.9) just past it.
    struct Case {
        float percentage;
        std::vector<Vec2> inside, outside;  // in fractions of the picture
    } cases[] = {
        {12.5f, {{0.55f, 0.9f}, {0.9f, 0.95f}}, {{0.45f, 0.9f}, {0.95f, 0.9f}, {0.75f, 0.25f}}},
        {25, {{0.75f, 0.75f}, {0.55f, 0.95f}, {0.95f, 0.55f}}, {{0.25f, 0.75f}, {0.75f, 0.25f}, {0.45f, 0.95f}}},
        {50, {{0.75f, 0.25f}, {0.75f, 0.75f}, {0.55f, 0.05f}}, {{0.25f, 0.25f}, {0.45f, 0.05f}, {0.45f, 0.95f}}},
        {75, {{0.25f, 0.25f}, {0.05f, 0.45f}}, {{0.25f, 0.75f}, {0.05f, 0.55f}, {0.45f, 0.95f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percentage);
        Drawn d = frameAt(dial, c.percentage);
        // On a square swept from its centre, area is proportional to the percentage only at
        // multiples of 45 degrees, which is 12.5 percent. A case at 10 percent, for example, would
        // cover about 9.1 percent of the area.
        EXPECT_NEAR(d.area(), c.percentage / 100 * 64 * 64, 0.05);
        for (Vec2 f : c.inside) {
            auto uv = d.at(point(f.x, f.y));
            ASSERT_TRUE(uv) << f.x << "," << f.y;
            EXPECT_NEAR(uv->first, f.x, 1e-5);
            // Positions count y upwards and texture coordinates count v downwards, hence 1 - f.y.
            EXPECT_NEAR(uv->second, 1 - f.y, 1e-5);
        }
        for (Vec2 f : c.outside) EXPECT_FALSE(d.at(point(f.x, f.y))) << f.x << "," << f.y;
    }
    EXPECT_NEAR(frameAt(dial, 100).area(), 64 * 64, 1e-2);

    // Reversed: counter-clockwise, so 25 percent is the top-left quarter.
    dial->setReverseDirection(true);
    Drawn d = frameAt(dial, 25);
    EXPECT_TRUE(d.at(point(0.25f, 0.75f)));
    EXPECT_FALSE(d.at(point(0.75f, 0.75f)));
    EXPECT_NEAR(d.area(), 0.25 * 64 * 64, 0.05);

    // Around a corner: a quarter turn from the lower-left corner covers it all.
    dial->setReverseDirection(false);
    dial->setMidpoint({0, 0});
    EXPECT_NEAR(frameAt(dial, 25).area(), 64 * 64, 0.05);
    // Seen from the lower-left corner, 45 degrees is the picture's diagonal, so half of the 4096
    // square pixels is covered.
    EXPECT_NEAR(frameAt(dial, 12.5f).area(), 64 * 64 / 2, 0.05);
}

// A trimmed frame has no pixels outside its quad: the visible part is cut
// to it, and each point shows what the plain sprite shows there.
TEST_F(ProgressTimerTest, TrimmedAndRotatedFramesAreCutToTheirPixels) {
    RefPtr<SpriteFrame> trimmed = SpriteFrame::createWithTexture(square, Rect(2, 3, 10, 8), false, {3, -2}, {20, 16});
    RefPtr<SpriteFrame> rotated = SpriteFrame::createWithTexture(square, Rect(30, 4, 8, 10), true, {}, {10, 8});
    for (SpriteFrame* frame : {trimmed.get(), rotated.get()}) {
        SCOPED_TRACE(frame->isRotated() ? "rotated" : "trimmed");
        // Clears what the previous turn of the loop left behind, so that quad 0 is the plain
        // sprite's.
        scene->removeAllChildren();
        Sprite* plain = Sprite::createWithSpriteFrame(frame);
        plain->setAnchorPoint({0, 0});
        plain->setPosition(100, 100);
        scene->addChild(plain);
        run.runFrames(1);
        // The plain sprite's quad serves as the reference, so trimming, offset and rotation need
        // not be worked out again here.
        const auto q = spritetest::quadAt(run.director().drawList(), 0);
        // The plain sprite must go before the timer is drawn, or run 0 would not hold the timer's
        // triangles alone.
        scene->removeAllChildren();

        ProgressTimer* bar = timerOf(Sprite::createWithSpriteFrame(frame), ProgressType::Bar);
        bar->setMidpoint({0, 1});
        bar->setBarChangeRate({1, 0});
        Drawn d = frameAt(bar, 50);
        const Size size = frame->getOriginalSize();
        // The largest frame y is the lower edge in design space, so the rectangle's bottom comes
        // from maxY().
        const Rect quad(q.minX(), kFrameH - q.maxY(), q.maxX() - q.minX(), q.maxY() - q.minY());
        // The percentage is measured over the untrimmed size, not over the quad: 50 percent ends
        // at x = 110 for the 20-wide frame and at 105 for the 10-wide one, or at the quad's edge
        // if that comes first.
        const float right = std::fmin(100 + size.width / 2, quad.maxX());
        EXPECT_EQ(d.bounds(), Rect(quad.minX(), quad.minY(), right - quad.minX(), quad.size.height));
        // Starting a quarter pixel in and stepping by half a pixel keeps the probes off the edges
        // of the quad.
        for (float x = quad.minX() + 0.25f; x < right; x += 0.5f)
            for (float y = quad.minY() + 0.25f; y < quad.maxY(); y += 0.5f) {
                auto uv = d.at({x, y});
                ASSERT_TRUE(uv) << x << "," << y;
                float u, v;
                q.texCoordAt(x, kFrameH - y, u, v);
                EXPECT_NEAR(uv->first, u, 1e-5) << x << "," << y;
                EXPECT_NEAR(uv->second, v, 1e-5) << x << "," << y;
            }

        // The same timer is switched to radial, so this also checks that a change of type takes
        // effect on a timer already drawn.
        bar->setType(ProgressType::Radial);
        bar->setMidpoint({0.5f, 0.5f});
        Drawn half = frameAt(bar, 50);  // the right half of the picture, cut to the quad
        const float left = std::fmax(100 + size.width / 2, quad.minX());
        EXPECT_NEAR(half.area(), (quad.maxX() - left) * quad.size.height, 1e-2);
    }
}

TEST_F(ProgressTimerTest, ColourOpacityAndLimits) {
    Sprite* s = Sprite::createWithTexture(wide);
    s->setColor({255, 128, 0});
    s->setOpacity(128);
    s->setBlendMode(BlendMode::Additive);
    ProgressTimer* t = timerOf(s, ProgressType::Bar);
    t->setColor({128, 255, 255});
    Drawn d = frameAt(t, 100);
    ASSERT_FALSE(d.triangles.empty());
    // The colours of sprite and timer multiply channel by channel over 255: 255 * 128 / 255 = 128
    // for red, 128 * 255 / 255 = 128 for green and 0 for blue. The alpha comes from the sprite's
    // opacity, and the blend mode is the sprite's too.
    EXPECT_EQ(d.triangles[0][0].color, (Color4B{128, 128, 0, 128}));
    EXPECT_EQ(run.renderer().lastFrame()[0].blend, BlendMode::Additive);

    t->setPercentage(140);
    // Percentages are held within 0 to 100, and each midpoint coordinate within 0 to 1, so (2, -1)
    // becomes (1, 0).
    EXPECT_EQ(t->getPercentage(), 100);
    t->setPercentage(-3);
    EXPECT_EQ(t->getPercentage(), 0);
    t->setPercentage(NAN);
    EXPECT_EQ(t->getPercentage(), 0);
    t->setMidpoint({2, -1});
    EXPECT_EQ(t->getMidpoint(), Vec2(1, 0));
    EXPECT_EQ(ProgressTimer::create(nullptr), nullptr);
}

TEST_F(ProgressTimerTest, ProgressToFollowsTheClock) {
    ProgressTimer* bar = timerOf(Sprite::createWithTexture(wide), ProgressType::Bar);
    bar->setMidpoint({0, 1});
    bar->setBarChangeRate({1, 0});
    bar->setPercentage(5);
    uint64_t doneAt = 0;
    bar->runAction(Sequence::create({ProgressTo::create(0.5f, 50), CallFunc::create([&] { doneAt = run.frame(); })}));
    // Read before any frame runs, so that the callback's frame can be compared with the length of
    // the action.
    const uint64_t start = run.frame();
    run.runFrames(15);
    // ProgressTo starts from the current 5 percent. Half a second is 30 frames at 60 per second,
    // so after 15 the value is 5 + 45 / 2 = 27.5.
    EXPECT_NEAR(bar->getPercentage(), 27.5f, 1e-3);
    // The picture drawn in a frame already shows that frame's action step; one frame of lag would
    // give 26 here.
    EXPECT_NEAR(Drawn::of(run.director().drawList()).bounds().size.width, 27.5f, 1e-3);
    run.runFrames(15);
    EXPECT_EQ(bar->getPercentage(), 50);
    // The callback runs in the very frame in which ProgressTo ends, not one later.
    EXPECT_EQ(doneAt, start + 30);
}

// The hint recharge: 100 to 0 over 30 s, held while the game is paused.
TEST_F(ProgressTimerTest, ProgressFromToPausesWithItsNode) {
    ProgressTimer* overlay = timerOf(Sprite::createWithTexture(wide), ProgressType::Bar);
    overlay->setMidpoint({0, 1});
    overlay->setBarChangeRate({0, 1});
    bool full = false;
    overlay->runAction(Sequence::create({ProgressFromTo::create(30, 100, 0), CallFunc::create([&] { full = true; })}));
    run.runFrames(1);
    // Thirty seconds are 1800 frames, so each takes 100 / 1800 of a percent.
    EXPECT_NEAR(overlay->getPercentage(), 100 - 100.0 / 1800, 1e-3);
    run.runSeconds(10);
    overlay->pause();
    const float held = overlay->getPercentage();
    run.runSeconds(10);
    EXPECT_EQ(overlay->getPercentage(), held);
    overlay->resume();
    // Only unpaused frames count: 1 + 600 before the pause and 1140 here make 1741, so 59 are left
    // until frame 1800 ends the action and calls back.
    run.runSeconds(19);
    EXPECT_FALSE(full);
    run.runFrames(59);
    EXPECT_TRUE(full);
    EXPECT_EQ(overlay->getPercentage(), 0);

    // On a node that is not a progress timer it does nothing.
    Node* plain = Node::create();
    scene->addChild(plain);
    plain->runAction(ProgressTo::create(0.1f, 50));
    run.runFrames(10);
    EXPECT_TRUE(run.log().contains("runs only on progress timers"));
}

}  // namespace
