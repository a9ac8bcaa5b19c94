// The scroll view driven by real touches through the headless backend:
// offsets and their limits at different zooms, drags, pinches,
// deceleration and how to stop it, animated offsets, clipping.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Engine.h"
#include "engine/ScrollView.h"
#include "engine/headless/HeadlessRunner.h"

using namespace engine;

namespace {

// Keeps what the view reports, in order. Tests clear a list before the phase whose reports they
// want to count or check.
struct Recorder : ScrollViewDelegate {
    std::vector<Vec2> offsets;
    std::vector<float> zooms;
    void scrollViewDidScroll(ScrollView* v) override { offsets.push_back(v->getContentOffset()); }
    void scrollViewDidZoom(ScrollView* v) override { zooms.push_back(v->getZoomScale()); }
};

// A 1024 x 768 screen at 160 dpi (one design unit per pixel, so the drag
// threshold is 7 units) with a full-screen view on a 2048 x 1536 content.
struct ScrollViewTest : ::testing::Test {
    HeadlessRunner run;
    Scene* scene = nullptr;
    ScrollView* view = nullptr;
    Node* content = nullptr;
    Recorder recorder;

    // At zoom 1 the offset can run from (-1024, -768) to (0, 0). The tests start in the middle of
    // that range, with content point (1024, 768) at the middle of the view, so there is room to
    // move either way.
    void SetUp() override {
        scene = Scene::create();
        run.runScene(scene);
        content = Node::create();
        content->setContentSize(Size(2048, 1536));
        view = ScrollView::create(Size(1024, 768), content);
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // null view.
        ASSERT_NE(view, nullptr);
        view->setDirection(ScrollView::Direction::Both);
        view->setMinScale(1.0f);
        view->setMaxScale(1.5f);
        view->setDelegate(&recorder);
        scene->addChild(view);
        view->setContentOffset(Vec2(-512, -384));
        run.runFrames(1);
    }
};

// A tolerance of 0 asks for the exact value, for offsets that must be set to their target or left
// untouched rather than come close.
void expectNear(Vec2 actual, Vec2 expected, float tolerance = 0.01f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

}  // namespace

TEST_F(ScrollViewTest, OffsetLimitsFollowTheZoomWithTheContentAtItsLowerLeft) {
    view->setBounceable(false);
    struct Case {
        float zoom;
        Vec2 asked, expected;
    };
    // The lower limit is the view size less the zoomed content size: at 1.5 that is 1024 - 3072 =
    // -2048 and 768 - 2304 = -1536. The last case shows each axis limited on its own, x kept and y
    // pulled back to 0.
    const Case cases[] = {
        {1.0f, {100, 100}, {0, 0}},         {1.0f, {-5000, -5000}, {-1024, -768}},
        {1.0f, {-300, -200}, {-300, -200}}, {1.5f, {-5000, -5000}, {-2048, -1536}},
        {1.5f, {-1500, 50}, {-1500, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        view->setZoomScale(c.zoom);
        EXPECT_FLOAT_EQ(view->getZoomScale(), c.zoom);
        expectNear(view->minContainerOffset(), Vec2(1024 - 2048 * c.zoom, 768 - 1536 * c.zoom));
        expectNear(view->maxContainerOffset(), Vec2(0, 0));
        view->setContentOffset(c.asked);
        expectNear(view->getContentOffset(), c.expected);
    }
}

TEST_F(ScrollViewTest, ContentSmallerThanTheViewStaysLeftAndTopAligned) {
    view->setBounceable(false);
    content->setContentSize(Size(512, 384));
    // min = (512, 384) lies beyond max = (0, 0): x keeps to the left edge,
    // y to the top edge.
    view->setContentOffset(Vec2(200, -100));
    // At y = 384 the top of the 384 high content meets the top of the view at 768.
    expectNear(view->getContentOffset(), Vec2(0, 384));
    // Asked from the opposite side on both axes, the answer is the same: content this small has a
    // single allowed offset.
    expectNear(view->clampedOffset(Vec2(-40, 500)), Vec2(0, 384));
}

TEST_F(ScrollViewTest, ZoomIsClampedAndKeepsTheMiddleOfTheView) {
    // The content point at the middle of the view: (1024, 768).
    view->setZoomScale(3.0f);
    // The offset below is the middle of the view less the fixed content point times the zoom
    // actually used: 512 - 1024 * 1.5 = -1024. Using the 3.0 asked for would put the content
    // elsewhere.
    EXPECT_FLOAT_EQ(view->getZoomScale(), 1.5f);
    expectNear(view->getContentOffset(), Vec2(512 - 1024 * 1.5f, 384 - 768 * 1.5f));
    view->setZoomScale(0.2f);
    EXPECT_FLOAT_EQ(view->getZoomScale(), 1.0f);
    expectNear(view->getContentOffset(), Vec2(-512, -384));
    // One report for each setZoomScale call, limited or not, and none from setting the limits in
    // SetUp.
    ASSERT_EQ(recorder.zooms.size(), 2u);
}

TEST_F(ScrollViewTest, DragFollowsTheFingerOnceItPassesTheThreshold) {
    run.touchDown(0, {600, 400});
    run.touchMove(0, {604, 402});  // under 7 units: still a tap
    EXPECT_FALSE(view->isTouchMoved());
    EXPECT_TRUE(view->isDragging());
    expectNear(view->getContentOffset(), Vec2(-512, -384));
    run.touchMove(0, {550, 380});
    EXPECT_TRUE(view->isTouchMoved());
    // The way is measured from where the finger went down, not from where it passed the threshold:
    // 550 - 600 = -50 and 380 - 400 = -20. The movement held back at first is made up here.
    expectNear(view->getContentOffset(), Vec2(-562, -404));
    run.touchMove(0, {500, 380});
    expectNear(view->getContentOffset(), Vec2(-612, -404));
    // A cancelled touch ends the drag without a glide, even though the finger was moving 50 units
    // a step.
    run.touchCancel(0, {500, 380});
    EXPECT_FALSE(view->isDragging());
    EXPECT_FALSE(view->isTouchMoved());
    EXPECT_FALSE(view->isDecelerating());
}

TEST_F(ScrollViewTest, DirectionLimitsTheDrag) {
    view->setDirection(ScrollView::Direction::Horizontal);
    run.drag({{600, 400}, {500, 300}}, 4);
    // The glide after the drag must respect the direction too, so y is checked only once it has
    // had time to run.
    run.runFrames(120);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, -384);
    EXPECT_LT(view->getContentOffset().x, -600);
}

TEST_F(ScrollViewTest, DeceleratesAfterADragAndStops) {
    run.drag({{600, 400}, {560, 400}}, 4);  // 10 units a frame to the left
    EXPECT_TRUE(view->isDecelerating());
    expectNear(view->getContentOffset(), Vec2(-552, -384));
    std::vector<float> xs;
    // The bound of 200 frames makes a glide that never ends fail the test instead of hanging it.
    for (int i = 0; i < 200 && view->isDecelerating(); ++i) {
        run.runFrames(1);
        xs.push_back(view->getContentOffset().x);
    }
    EXPECT_FALSE(view->isDecelerating());
    ASSERT_GT(xs.size(), 10u);
    EXPECT_NEAR(xs[0], -562, 0.01f);  // the first glide step: the finger's speed
    // Recording stops once the view no longer decelerates, and the last difference must still be
    // below zero, so the state has to end in the same frame as the last step.
    for (size_t i = 1; i < xs.size(); ++i) EXPECT_LE(xs[i], xs[i - 1]);
    // Each step is shorter than the one before.
    EXPECT_LT(xs[xs.size() - 1] - xs[xs.size() - 2], 0.0f);
    EXPECT_GT(xs[xs.size() - 1] - xs[xs.size() - 2], xs[1] - xs[0]);
    // Steps of 10 * 0.95^n fall below one unit after 45 of them, for a way of 200 * (1 - 0.95^45),
    // about 180.1. That ends near x = -732, short of the limit at -1024, so the edge plays no
    // part.
    const float stopped = view->getContentOffset().x;
    run.runFrames(30);
    EXPECT_FLOAT_EQ(view->getContentOffset().x, stopped);
    // 10 + 9.5 + 9.025 + ... until the speed falls to one unit a frame.
    EXPECT_NEAR(stopped, -552 - 180.1f, 1.0f);
}

TEST_F(ScrollViewTest, UnschedulingTheViewsTimersStopsTheGlideWhereItIs) {
    run.drag({{600, 400}, {500, 400}}, 4);
    run.runFrames(2);
    ASSERT_TRUE(view->isDecelerating());
    view->unscheduleAllCallbacks();
    // Must be false at once, with no frame run in between: the state follows the timer that was
    // just removed.
    EXPECT_FALSE(view->isDecelerating());
    const Vec2 here = view->getContentOffset();
    run.runFrames(60);
    expectNear(view->getContentOffset(), here);
}

TEST_F(ScrollViewTest, AFingerThatRestsBeforeLiftingLeavesNoGlide) {
    run.touchDown(0, {600, 400});
    run.touchMove(0, {550, 400});
    run.touchMove(0, {500, 400});
    // The finger moved 50 units a step until now. Ten frames without movement must wear that speed
    // out, or lifting would start a glide.
    run.runFrames(10);
    run.touchUp(0, {500, 400});
    EXPECT_FALSE(view->isDecelerating());
    run.runFrames(30);
    expectNear(view->getContentOffset(), Vec2(-612, -384));
}

TEST_F(ScrollViewTest, BounceableDragPastTheEdgeSlidesBackNotBounceableStops) {
    for (bool bounceable : {false, true}) {
        SCOPED_TRACE(bounceable);
        view->setBounceable(bounceable);
        // Puts both rounds at the same start. The finger then travels 600 units, which would take
        // x from -100 to 500 without a limit.
        view->setContentOffset(Vec2(-100, -384));
        run.touchDown(0, {300, 400});
        run.touchMove(0, {500, 400});
        run.touchMove(0, {700, 400});
        run.touchMove(0, {900, 400});
        // Not bounceable: held at the left edge. Bounceable: pulled past it
        // by a fifth of the view at most.
        EXPECT_FLOAT_EQ(view->getContentOffset().x, bounceable ? 1024 * 0.2f : 0.0f);
        run.touchUp(0, {900, 400});
        // Gives the bounceable view time to slide back from 204.8 to the edge. The other view is
        // at the edge already and must stay there.
        run.runFrames(30);
        EXPECT_FALSE(view->isDecelerating());
        EXPECT_FALSE(view->isAnimatingContentOffset());
        expectNear(view->getContentOffset(), Vec2(0, -384));
    }
}

TEST_F(ScrollViewTest, AnimatedOffsetArrivesInFifteenHundredths) {
    // Leaves only the reports of this animation, so that the count below is one for each of its 9
    // frames.
    recorder.offsets.clear();
    view->setContentOffset(Vec2(-812, -184), true);
    EXPECT_TRUE(view->isAnimatingContentOffset());
    expectNear(view->getContentOffset(), Vec2(-512, -384));  // nothing before the next frame
    run.runFrames(8);
    const Vec2 almost = view->getContentOffset();
    EXPECT_LT(almost.x, -512);
    EXPECT_GT(almost.x, -812);
    run.runFrames(1);  // 9 frames = 0.15 s
    // No tolerance: the last step must land on the target itself, not on a sum of steps near it.
    expectNear(view->getContentOffset(), Vec2(-812, -184), 0.0f);
    EXPECT_FALSE(view->isAnimatingContentOffset());
    EXPECT_EQ(recorder.offsets.size(), 9u);  // told at every step
    // Unscheduling the timers does not cut an animated move short.
    view->setContentOffset(Vec2(-100, -100), true);
    run.runFrames(2);
    // The same call stops a glide, so an animated move must not depend on the timers it removes.
    // The 2 frames before and 7 after make up the full 9.
    view->unscheduleAllCallbacks();
    run.runFrames(7);
    expectNear(view->getContentOffset(), Vec2(-100, -100), 0.0f);
}

TEST_F(ScrollViewTest, ATouchFinishesAnAnimatedMoveAndCatchesAGlide) {
    view->setContentOffset(Vec2(-812, -184), true);
    run.runFrames(3);
    run.touchDown(0, {600, 400});
    EXPECT_FALSE(view->isAnimatingContentOffset());
    // Only 3 of 9 frames have run, so the touch itself takes the view to the target. A glide has
    // no target and is held where the finger catches it, as checked below.
    expectNear(view->getContentOffset(), Vec2(-812, -184), 0.0f);
    run.touchUp(0, {600, 400});
    run.drag({{600, 400}, {560, 400}}, 4);
    run.runFrames(3);
    ASSERT_TRUE(view->isDecelerating());
    const Vec2 gliding = view->getContentOffset();
    run.touchDown(0, {600, 400});
    EXPECT_FALSE(view->isDecelerating());
    expectNear(view->getContentOffset(), gliding, 0.0f);
    run.touchUp(0, {600, 400});
}

TEST_F(ScrollViewTest, PinchZoomsAboutItsCentreWithinTheLimits) {
    // The pinch centre is the middle of the screen, over content point
    // (1024, 768).
    run.pinch({512, 384}, 100, 400, 10);
    ASSERT_FALSE(recorder.zooms.empty());
    for (float z : recorder.zooms) {
        EXPECT_GE(z, 1.0f);
        EXPECT_LE(z, 1.5f);
    }
    EXPECT_FLOAT_EQ(view->getZoomScale(), 1.5f);
    expectNear(view->getContentOffset(), Vec2(512 - 1024 * 1.5f, 384 - 768 * 1.5f));
    recorder.zooms.clear();
    // Shrinks to an eighth, from 1.5 to about 0.19 if nothing held it, so the lower limit is met
    // as well.
    run.pinch({512, 384}, 400, 50, 10);
    for (float z : recorder.zooms) {
        EXPECT_GE(z, 1.0f);
        EXPECT_LE(z, 1.5f);
    }
    EXPECT_FLOAT_EQ(view->getZoomScale(), 1.0f);
    // The same content point stayed under the centre through both pinches, so zoom 1 brings back
    // the starting offset.
    expectNear(view->getContentOffset(), Vec2(-512, -384));
    EXPECT_EQ(view->trackedTouchCount(), 0u);
    EXPECT_FALSE(view->isDecelerating());
}

TEST_F(ScrollViewTest, PinchThatEndsWithOneFingerDragsOnWithIt) {
    run.touchDown(0, {400, 384});
    run.touchDown(1, {600, 384});
    EXPECT_EQ(view->trackedTouchCount(), 2u);  // the second finger reached the view
    run.touchMove(1, {700, 384});              // distance 200 -> 300: zoom 1.5
    EXPECT_FLOAT_EQ(view->getZoomScale(), 1.5f);
    run.touchUp(1, {700, 384});
    // Taken after the second finger has lifted, so only the movement of the remaining finger
    // counts. It must go on from its own place at 400; measured from the pinch centre at 550 the
    // content would jump.
    const Vec2 before = view->getContentOffset();
    run.touchMove(0, {350, 384});
    expectNear(view->getContentOffset(), before + Vec2(-50, 0));
    run.touchCancel(0, {350, 384});
}

TEST_F(ScrollViewTest, TouchesOutsideTheViewOrOnAHiddenViewAreNotClaimed) {
    view->setViewSize(Size(400, 300));
    view->setPosition(Vec2(100, 100));
    run.touchDown(0, {50, 50});
    EXPECT_EQ(view->trackedTouchCount(), 0u);
    run.touchUp(0, {50, 50});
    // Hides the parent, not the view, so the view has to take its ancestors into account. The same
    // point is claimed again below once the scene is visible, so only the hiding can have kept it
    // out.
    scene->setVisible(false);
    run.touchDown(0, {200, 200});
    EXPECT_EQ(view->trackedTouchCount(), 0u);
    run.touchUp(0, {200, 200});
    scene->setVisible(true);
    run.touchDown(0, {200, 200});
    EXPECT_EQ(view->trackedTouchCount(), 1u);
    run.touchUp(0, {200, 200});
}

TEST_F(ScrollViewTest, ContentIsClippedToTheViewRectangle) {
    // Gives the content something to draw; the clip is read from the last run of the draw list.
    auto* fill = ColorLayer::create(Color4B{255, 0, 0, 255}, 2048, 1536);
    content->addChild(fill);
    view->setViewSize(Size(400, 300));
    view->setPosition(Vec2(100, 50));
    run.runFrames(1);
    const auto& runs = run.director().drawList().runs();
    ASSERT_FALSE(runs.empty());
    const ClipRect& clip = runs.back().clip;
    EXPECT_TRUE(clip.enabled);
    // Frame pixels, top-left origin: y = 768 - (50 + 300).
    EXPECT_EQ(clip, (ClipRect{100, 418, 400, 300, true}));
    // The clip belongs to what a frame has drawn, so another frame must run before the change can
    // be seen.
    view->setClippingToBounds(false);
    run.runFrames(1);
    EXPECT_FALSE(run.director().drawList().runs().back().clip.enabled);
}

TEST_F(ScrollViewTest, AViewOffTheStageForgetsItsTouchesAndListensAgainWhenBack) {
    run.touchDown(0, {600, 400});
    EXPECT_EQ(view->trackedTouchCount(), 1u);
    // Removing the view drops the scene's hold on it; this one keeps it alive until it is added
    // again.
    RefPtr<ScrollView> keep(view);
    view->removeFromParent(true);
    EXPECT_EQ(view->trackedTouchCount(), 0u);
    // The finger lifts while the view is off the stage, so the view can't count on seeing the end
    // of a touch it had claimed.
    run.touchUp(0, {600, 400});
    scene->addChild(view);
    run.drag({{600, 400}, {500, 400}}, 2);
    // The drag alone brings x to -612. A view that no longer listened would still be at -512.
    EXPECT_LT(view->getContentOffset().x, -600);
}
