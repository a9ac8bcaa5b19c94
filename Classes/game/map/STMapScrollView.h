#pragma once
// The window onto a level: the engine's scroll view (one-finger drag,
// two-finger pinch) over the level's background, with what a hidden-object
// game adds to it:
// - the picture always fills the screen (checkBounds after every move and
//   at every end);
// - no glide after a drag: the picture stops where the finger lifts;
// - a tap on the bare picture is told from a drag and reported to the map
//   layer as a wrong tap: a touch that ends within 7/160 inch of where the
//   view began tracking it (measured in screen inches through the display's
//   scale factors and dots per inch, so the same finger movement counts the
//   same on every screen). A gesture that had a second finger down (a pinch,
//   the mouse wheel's made-up pinch) is never a tap;
// - scrollByHint jumps to a point of the picture for the hint;
// - zoom between 1.0 and 1.5.
//
// Touches that a hidden object claimed reach the view through the map
// layer's spreadTouch: its first move arrives as began, later moves as moved,
// its end as ended. The skip request (skipErrorTip), made when a touch ends
// on a hidden object, lasts only until the end of that touch: it keeps that
// touch from counting as a wrong tap and never swallows a later one.
//
//     auto* view = STMapScrollView::create(mapLayer, visibleSize, background);
//     view->setDirection(engine::ScrollView::Direction::Both);
//     mapLayer->addChild(view, 0);

#include "engine/ScrollView.h"
#include "engine/Touch.h"
#include "engine/Types.h"

class GameMapLayer;

class STMapScrollView : public engine::ScrollView {
public:
    static constexpr float MIN_ZOOM = 1.0f;
    static constexpr float MAX_ZOOM = 1.5f;
    // The farthest a finger may move and still tap.
    static constexpr float TAP_DISTANCE_INCH = 7.0f / 160.0f;

    explicit STMapScrollView(GameMapLayer* layer);
    // Autoreleased, or null (the object destroyed) when the engine view
    // can't be set up.
    static STMapScrollView* create(GameMapLayer* layer, const engine::Size& viewSize, engine::Node* content);
    bool initWithViewSize(const engine::Size& viewSize, engine::Node* content) override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    // True when the touch is at least 7/160 inch from the start point.
    bool errorTap(const engine::Touch* touch) const;
    // Pulls the content back so that it leaves no gap at any edge.
    void checkBounds();
    // Moves the content at once so that `position` (in the content's own,
    // unzoomed space) comes into view.
    void scrollByHint(const engine::Vec2& position);
    // The end of the current touch is not a wrong tap.
    void skipErrorTip() { skipErrorTip_ = true; }

    // ---- read by tests ----
    const engine::Vec2& getStartPoint() const { return startPoint_; }
    bool isSkippingErrorTip() const { return skipErrorTip_; }
    static bool isTouchActive() { return s_touchActive; }
    static bool isTouchMovedTooFar() { return s_moved; }
    // The two flags shared by every view back to their start (false), for
    // the game's state reset.
    static void resetSharedTouchState();

private:
    // A distance in the view's space, in inches of the screen.
    float pointsToInches(float points) const;
    void endTracking();

    GameMapLayer* layer_ = nullptr;  // not owned: the layer owns the view
    engine::Vec2 startPoint_;
    bool skipErrorTip_ = false;
    // A second finger joined the gesture: it is a pinch, not a tap.
    bool pinched_ = false;

    // One game runs at a time, so the one view owns these in practice.
    static bool s_touchActive;
    static bool s_moved;
};
