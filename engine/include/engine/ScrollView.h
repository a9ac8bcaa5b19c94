#pragma once
// A window onto a larger node: the container (the content) moves and zooms
// behind a view rectangle, following one finger (drag) or two (pinch).
//
// Geometry. The view is a layer whose content rectangle is the view size
// (the ScrollView's own content size and its view size are the same thing).
// The container is its child; its position in the view's space is the
// content offset. For a container anchored at its lower-left corner, at zoom
// z and of size (w, h):
//     minContainerOffset = (view width - w * z, view height - h * z)
//     maxContainerOffset = (0, 0)
// (in general the container's anchor point is taken into account). The
// offset is "inside" when min <= offset <= max on each axis; when the content
// is narrower than the view, "inside" means left-aligned (x = max.x), when it
// is lower than the view, top-aligned (y = min.y).
//
// Touches. The view listens for single touches at its scene-graph priority,
// swallowing what it claims; it claims a touch that begins inside the view
// rectangle while the view and all its ancestors are visible and fewer than
// two touches are tracked, so a second finger reaches it as well.
//   - One finger drags once it has moved 7/160 inch from where it went down
//     (isTouchMoved() turns true then); from that moment the content follows
//     the finger exactly, along the allowed direction.
//   - Two fingers pinch: the zoom is the zoom at the pinch's start times the
//     ratio of the fingers' distances, clamped to [minScale, maxScale], about
//     the midpoint of the fingers where the pinch began (the content point
//     under it stays put).
//     When one finger lifts, the other drags on.
//   - Lifting the last finger after a drag starts the deceleration: a timer
//     on the view (so unscheduleAllCallbacks() on the view stops it where it
//     is) that keeps the content gliding with the finger's last speed,
//     slowing by 5 % every 1/60 s, until it is slower than one unit per
//     1/60 s or hits the edge; then the content slides back inside in 0.15 s.
//     A finger that rested for more than three frames before lifting leaves
//     no speed.
//   - A new touch stops the deceleration where it is and finishes an
//     animated offset or zoom change at once (the content jumps to where it
//     was going), so that a pager tapped while it slides ends on a page.
// Subclasses override the four virtual touch handlers and call these.
//
// Bounce. A bounceable view (the default) lets a drag pull the content past
// its edges by up to a fifth of the view size and slides it back when the
// touch ends; a view that is not bounceable keeps every offset inside.
//
// Drawing is clipped to the view rectangle (setClippingToBounds(false) to
// draw the whole content).
//
//     auto* view = ScrollView::create(Size(1024, 768), background);
//     view->setDirection(ScrollView::Direction::Both);
//     view->setMinScale(1.0f);
//     view->setMaxScale(1.5f);
//     layer->addChild(view);

#include <vector>

#include "engine/EventListener.h"
#include "engine/Layer.h"
#include "engine/RefPtr.h"
#include "engine/Touch.h"

namespace engine {

class Event;
class ScrollView;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    // After every change of the content offset (drags, deceleration steps,
    // animation steps, programmatic changes).
    virtual void scrollViewDidScroll(ScrollView* view) { (void)view; }
    // After every change of the zoom scale.
    virtual void scrollViewDidZoom(ScrollView* view) { (void)view; }
};

class ScrollView : public Layer {
public:
    enum class Direction { None, Horizontal, Vertical, Both };

    // The duration of an animated offset or zoom change.
    static constexpr float ANIMATION_DURATION = 0.15f;
    // How far a finger moves before a touch becomes a drag.
    static constexpr float DRAG_THRESHOLD_INCH = 7.0f / 160.0f;
    // Deceleration: the speed kept per 1/60 s, and the speed (units per
    // 1/60 s) below which the content stops.
    static constexpr float DECELERATION_RATE = 0.95f;
    static constexpr float DECELERATION_STOP_SPEED = 1.0f;
    // Bounceable views may be pulled this fraction of the view size past an edge.
    static constexpr float BOUNCE_FRACTION = 0.2f;

    // A view of the given size on `container` (null: an empty node of the
    // view's size, anchored at its lower-left corner). Autoreleased, or null.
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    // A 200 x 200 view on an empty container.
    static ScrollView* create();

    bool init() override;
    virtual bool initWithViewSize(const Size& viewSize, Node* container = nullptr);

    // ---- view ----
    void setViewSize(const Size& size);
    const Size& getViewSize() const { return viewSize_; }
    // Same as setViewSize (the view's own rectangle is its view).
    void setContentSize(const Size& size) override;
    // The view rectangle in world (design) space.
    Rect getViewRect() const;

    // ---- content ----
    Node* getContainer() const { return container_; }
    // Replaces the container (the old one is removed with cleanup); the new
    // one starts at offset (0, 0) and keeps its own anchor point.
    void setContainer(Node* container);
    // The container's unzoomed size.
    void setContainerSize(const Size& size);
    Size getContainerSize() const;

    virtual void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }

    void setBounceable(bool bounceable) { bounceable_ = bounceable; }
    bool isBounceable() const { return bounceable_; }

    void setClippingToBounds(bool clipping) { clipping_ = clipping; }
    bool isClippingToBounds() const { return clipping_; }

    // ---- offset ----
    // The container's position in the view's space. Without animation the
    // offset is applied at once (kept inside when the view is not
    // bounceable); with animation it moves there in ANIMATION_DURATION.
    // Either way a running animated change is stopped first.
    void setContentOffset(const Vec2& offset, bool animated = false);
    void setContentOffsetInDuration(const Vec2& offset, float duration);
    Vec2 getContentOffset() const;
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;
    // The nearest offset that is inside (see the top of this file).
    Vec2 clampedOffset(const Vec2& offset) const;
    bool isAnimatingContentOffset() const;
    void stopAnimatedContentOffset();

    // ---- zoom ----
    // Clamped to [minScale, maxScale]; about the pinch midpoint during a
    // pinch, else about the middle of the view.
    void setZoomScale(float scale, bool animated = false);
    void setZoomScaleInDuration(float scale, float duration);
    float getZoomScale() const;
    void setMinScale(float scale);
    void setMaxScale(float scale);
    float getMinScale() const { return minScale_; }
    float getMaxScale() const { return maxScale_; }

    // ---- touch state ----
    // A single finger is tracked and may drag.
    bool isDragging() const { return dragging_; }
    // The current gesture has moved past the drag threshold (or pinched).
    bool isTouchMoved() const { return touchMoved_; }
    size_t trackedTouchCount() const { return touches_.size(); }
    bool isTracking(const Touch* touch) const;
    bool isDecelerating() const;
    // The view's own touch listener (on by default). A subclass that
    // registers a listener of its own switches it off.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }

    // Not owned.
    void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }
    ScrollViewDelegate* getDelegate() const { return delegate_; }

    // ---- touch handlers ----
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    void onEnter() override;
    void onExit() override;
    void visit(DrawList& list, const AffineTransform& parentToWorld) override;

protected:
    ScrollView() = default;
    // Called after every change of the offset; notifies the delegate.
    // Subclasses (the table view) lay out their content here first.
    virtual void didScroll();
    // Called after every change of the zoom; notifies the delegate.
    virtual void didZoom();
    // Brings the content back inside along the scroll axes.
    void relocateContainer(bool animated);
    // Visible, with every ancestor visible.
    bool isShownOnScreen() const;

private:
    friend class ScrollViewOffsetTween;
    friend class ScrollViewZoomTween;

    void applyContentOffset(const Vec2& offset);
    void finishAnimations();
    void applyZoomScale(float scale, const Vec2& worldCenter);
    Vec2 limitDrag(const Vec2& offset) const;
    Vec2 maskToDirection(Vec2 delta) const;
    float pointsToInches(float points) const;
    void startPinch();
    void decelerate(float dt);
    void stopDeceleration();
    void registerTouchListener();
    void forgetTouches();
    Vec2 pinchCenterWorld() const;

    Size viewSize_;
    Node* container_ = nullptr;  // a child of the view
    Direction direction_ = Direction::Both;
    bool bounceable_ = true;
    bool clipping_ = true;
    float minScale_ = 1, maxScale_ = 1;
    ScrollViewDelegate* delegate_ = nullptr;

    bool touchEnabled_ = true;
    RefPtr<TouchListener> listener_;

    std::vector<RefPtr<Touch>> touches_;
    bool dragging_ = false;
    bool touchMoved_ = false;
    Vec2 touchStart_;   // view space, where the dragging finger started
    Vec2 lastTouch_;    // view space, its latest position
    Vec2 scrollSpeed_;  // the last move, per 1/60 s
    uint64_t lastMoveFrame_ = 0;
    float pinchStartDistance_ = 0;
    float pinchStartZoom_ = 1;
    Vec2 pinchCenter_;  // world space, where the fingers went down
};

}  // namespace engine
