// The map scroll view in a running game: taps told from drags in screen
// inches, no glide, the picture kept on the screen, the hint's jump and the
// zoom limits.

#include <gtest/gtest.h>

#include <cmath>

#include "MapFixture.h"
#include "engine/WheelPinch.h"

using engine::Vec2;
using maptest::MapGame;

namespace {

// A level of one object in the top right corner, so that the bare picture
// is everywhere a test touches.
GameScene* startBareLevel(MapGame& game) {
    game.write({.folder = "TV", .objects = {{"TV_01", 1480, 1100, 40, 40}}});
    return game.start("TV");
}

// Touch down at `from`, move to `to` (and back to `back` when given), lift
// there; whether the error tip came.
bool wrongTapAfter(MapGame& game, Vec2 from, Vec2 to, const Vec2* back = nullptr) {
    const size_t before = game.soundCount("sounds/tap_error.mp3");
    auto& run = game.run();
    run.touchDown(0, from);
    run.touchMove(0, from + (to - from) * 0.5f);
    run.touchMove(0, to);
    Vec2 last = to;
    if (back) {
        run.touchMove(0, from + (*back - from) * 0.5f + (to - from) * 0.5f);
        run.touchMove(0, *back);
        last = *back;
    }
    run.touchUp(0, last);
    return game.soundCount("sounds/tap_error.mp3") == before + 1;
}

TEST(STMapScrollView, ATapIsAFingerThatMovesLessThan7_160Inch) {
    // Distances in inches at the display's dots per inch: at 160 dpi and one
    // pixel per point, 0.04 inch is 6.4 points and 0.05 inch 8 points; at
    // 320 dpi twice as many points.
    struct Case {
        float dpi;
        float inches;
        bool tap;
    };
    const Case cases[] = {
        {160, 0.0f, true}, {160, 0.04f, true}, {160, 0.05f, false}, {320, 0.04f, true}, {320, 0.05f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dpi << " dpi, " << c.inches << " inch");
        MapGame game({.dpi = c.dpi});
        ASSERT_NE(startBareLevel(game), nullptr);
        const Vec2 from(500, 400);
        const float points = c.inches * c.dpi;
        EXPECT_EQ(wrongTapAfter(game, from, from + Vec2(points * 0.6f, points * 0.8f)), c.tap);
        EXPECT_FALSE(STMapScrollView::isTouchActive());
    }
}

TEST(STMapScrollView, TheThresholdIsMeasuredOnTheScreenNotInDesignPoints) {
    // The 2048 layout on a 1024-pixel screen: one point is half a pixel, so
    // 0.05 inch at 160 dpi is 16 points.
    MapGame game({.profile2048 = true, .frameWidth = 1024, .frameHeight = 768});
    ASSERT_NE(startBareLevel(game), nullptr);
    const Vec2 from(1000, 800);
    EXPECT_TRUE(wrongTapAfter(game, from, from + Vec2(12, 0)));   // 0.0375 inch
    EXPECT_FALSE(wrongTapAfter(game, from, from + Vec2(16, 0)));  // 0.05 inch
}

TEST(STMapScrollView, AFingerThatWandersOffAndComesBackTaps) {
    MapGame game;
    ASSERT_NE(startBareLevel(game), nullptr);
    const Vec2 from(500, 400);
    const Vec2 back = from + Vec2(6, 0);  // 0.0375 inch from the start
    // 0.5 inch out (80 points) and back.
    EXPECT_TRUE(wrongTapAfter(game, from, from + Vec2(80, 0), &back));
    // The error tip is where the finger lifted.
    EXPECT_EQ(game.map()->getErrorTip()->getPosition(), back);
}

TEST(STMapScrollView, ThePictureStopsWhereTheFingerLifts) {
    MapGame game;
    ASSERT_NE(startBareLevel(game), nullptr);
    STMapScrollView* view = game.map()->getScrollView();
    // A quick flick up and to the left.
    game.run().drag({{700, 300}, {400, 500}}, 3);
    const Vec2 lifted = view->getContentOffset();
    EXPECT_LT(lifted.x, -100.f);
    game.run().runSeconds(1.0);
    EXPECT_EQ(view->getContentOffset(), lifted);
    EXPECT_FALSE(view->isDecelerating());
    EXPECT_EQ(game.soundCount("sounds/tap_error.mp3"), 0u);
}

TEST(STMapScrollView, ThePictureNeverLeavesAGapAtAnEdge) {
    MapGame game;
    ASSERT_NE(startBareLevel(game), nullptr);
    STMapScrollView* view = game.map()->getScrollView();
    auto& run = game.run();
    // Past the left and bottom edges: held at (0, 0) at every move.
    run.touchDown(0, {300, 300});
    for (int i = 1; i <= 8; ++i) {
        run.touchMove(0, Vec2(300, 300) + Vec2(40.f * float(i), 30.f * float(i)));
        EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    }
    run.touchUp(0, {620, 540});
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    // Past the right and top edges: the picture's far corner stays at the
    // screen's: 1536 x 1152 in a 1024 x 768 view.
    run.drag({{900, 700}, {-600, -300}}, 10);
    run.drag({{900, 700}, {-600, -300}}, 10);
    EXPECT_EQ(view->getContentOffset(), Vec2(-512, -384));
    run.runSeconds(0.5);
    EXPECT_EQ(view->getContentOffset(), Vec2(-512, -384));
}

TEST(STMapScrollView, TheHintJumpsByTheObjectsPlaceInThePicture) {
    MapGame game;
    ASSERT_NE(startBareLevel(game), nullptr);
    STMapScrollView* view = game.map()->getScrollView();
    // 1536 x 1152 in 1024 x 768: A = 512, H = 384.
    struct Case {
        float rx, ry;
        Vec2 offset;
    };
    const Case cases[] = {
        {0.30f, 0.40f, {0, 0}},                                      // the left edge, the bottom edge
        {0.50f, 0.50f, {0, 0}},       {0.625f, 0.40f, {-256, 0}},    // half way: -A / 2
        {0.75f, 0.75f, {-512, -192}}, {0.80f, 1.00f, {-512, -384}},  // the right edge, the top edge
        {0.10f, 0.90f, {0, -307.2f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rx << ", " << c.ry);
        view->scrollByHint(Vec2(1536 * c.rx, 1152 * c.ry));
        EXPECT_NEAR(view->getContentOffset().x, c.offset.x, 0.01f);
        EXPECT_NEAR(view->getContentOffset().y, c.offset.y, 0.01f);
    }
    // The jump is immediate.
    EXPECT_FALSE(view->isAnimatingContentOffset());
}

TEST(STMapScrollView, PinchZoomStaysBetween1And1_5) {
    MapGame game;
    ASSERT_NE(startBareLevel(game), nullptr);
    STMapScrollView* view = game.map()->getScrollView();
    EXPECT_FLOAT_EQ(view->getMinScale(), 1.0f);
    EXPECT_FLOAT_EQ(view->getMaxScale(), 1.5f);
    game.run().pinch({512, 400}, 100, 400);
    EXPECT_FLOAT_EQ(view->getZoomScale(), 1.5f);
    // Zoomed in, the content still covers the view.
    Vec2 o = view->getContentOffset();
    EXPECT_LE(o.x, 0.f);
    EXPECT_GE(o.x, 1024 - 1536 * 1.5f);
    game.run().pinch({512, 400}, 400, 50);
    EXPECT_FLOAT_EQ(view->getZoomScale(), 1.0f);
    o = view->getContentOffset();
    EXPECT_LE(o.x, 0.f);
    EXPECT_GE(o.x, -512.f);
    EXPECT_LE(o.y, 0.f);
    EXPECT_GE(o.y, -384.f);
    // A pinch is no tap, however little the fingers moved: the mouse
    // wheel's notch spreads two made-up fingers by a tenth, in one frame.
    std::vector<engine::InputEvent> wheel;
    engine::appendWheelPinch(game.run().designToFrame({512, 400}), 1, wheel);
    for (const engine::InputEvent& e : wheel) game.run().backend().push(e);
    game.run().runFrames(1);
    EXPECT_NEAR(view->getZoomScale(), 1.1f, 1e-4);
    wheel.clear();
    engine::appendWheelPinch(game.run().designToFrame({512, 400}), -1, wheel);
    for (const engine::InputEvent& e : wheel) game.run().backend().push(e);
    game.run().runFrames(1);
    EXPECT_NEAR(view->getZoomScale(), 1.0f, 1e-4);
    EXPECT_EQ(game.soundCount("sounds/tap_error.mp3"), 0u);
    EXPECT_FALSE(game.map()->getErrorTip()->isVisible());
    // Wheel notches beyond the limits stop at them.
    for (int i = 0; i < 8; ++i) {
        wheel.clear();
        engine::appendWheelPinch(game.run().designToFrame({512, 400}), 1, wheel);
        for (const engine::InputEvent& e : wheel) game.run().backend().push(e);
        game.run().runFrames(1);
    }
    EXPECT_FLOAT_EQ(view->getZoomScale(), 1.5f);
    EXPECT_EQ(game.soundCount("sounds/tap_error.mp3"), 0u);
}

TEST(STMapScrollView, AHiddenObjectsTouchReachesTheViewOnlyOnceItMoves) {
    MapGame game;
    game.write({.folder = "TO", .objects = {{"TO_01", 500, 400, 60, 60}}});
    ASSERT_NE(game.start("TO"), nullptr);
    const Vec2 at = MapGame::screenPointOf(game.sprite("TO_01"));
    auto& run = game.run();
    run.touchDown(0, at);
    EXPECT_FALSE(STMapScrollView::isTouchActive());
    run.touchMove(0, at + Vec2(3, 0));
    EXPECT_TRUE(STMapScrollView::isTouchActive());
    EXPECT_EQ(game.map()->getScrollView()->getStartPoint(), at + Vec2(3, 0));
    run.touchCancel(0, at + Vec2(3, 0));
    EXPECT_FALSE(STMapScrollView::isTouchActive());
    EXPECT_EQ(game.map()->getScrollView()->getStartPoint(), Vec2(0, 0));
    // Cancelled: neither found nor a wrong tap.
    EXPECT_EQ(game.listed().size(), 1u);
    EXPECT_EQ(game.soundCount("sounds/tap_error.mp3"), 0u);
}

}  // namespace
