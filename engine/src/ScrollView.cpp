/*
 * Shows a container node through a window of fixed size and lets touches drag, fling and pinch it.
 * The scroll offset is simply the container's position and the zoom its scale, so no second copy
 * of either is kept. One finger drags and, when lifted in motion, starts a glide that a scheduled
 * callback slows down; two fingers zoom about the point between them. Animated moves and zooms are
 * tagged actions on the view itself, which a new touch finishes at once. Touches, tweens and the
 * glide meet in applyContentOffset() and applyZoomScale(), which also tell the delegate.
 */
#include "engine/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/DrawList.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Log.h"

namespace engine {

namespace {
// The tags let each tween be found, stopped or finished without disturbing the other or any action
// with a different tag.
constexpr int OFFSET_TWEEN_TAG = 0x5C0110F5;
constexpr int ZOOM_TWEEN_TAG = 0x5C0110F6;
const char* const DECELERATION_KEY = "engine.ScrollView.decelerate";
// A finger that rested longer than this before lifting leaves no speed.
constexpr uint64_t RESTING_FRAMES = 3;
}  // namespace

// Moves the offset of a scroll view from where it is to a target, telling
// the view about every step.
class ScrollViewOffsetTween : public ActionInterval {
public:
    static ScrollViewOffsetTween* create(float duration, const Vec2& target) {
        auto* t = new ScrollViewOffsetTween();
        t->target_ = target;
        return autoreleased(t, t->initWithDuration(duration));
    }
    // The starting offset is read when the action starts, not when it is created. On a node that
    // is not a ScrollView, view_ is null and every step does nothing.
    void startWithTarget(Node* node) override {
        ActionInterval::startWithTarget(node);
        view_ = dynamic_cast<ScrollView*>(node);
        if (view_) start_ = view_->getContentOffset();
    }
    void update(float t) override {
        // The last step uses the target itself, so rounding in the interpolation cannot leave the
        // content slightly off.
        if (view_) view_->applyContentOffset(t >= 1 ? target_ : start_ + (target_ - start_) * t);
    }
    const Vec2& destination() const { return target_; }

private:
    ScrollView* view_ = nullptr;
    Vec2 start_, target_;
};

// Moves the zoom from its present value to a target about the middle of the view. That middle is
// converted to world space at every step, so the zoom stays centred even if the view moves
// meanwhile.
class ScrollViewZoomTween : public ActionInterval {
public:
    static ScrollViewZoomTween* create(float duration, float target) {
        auto* t = new ScrollViewZoomTween();
        t->target_ = target;
        return autoreleased(t, t->initWithDuration(duration));
    }
    void startWithTarget(Node* node) override {
        ActionInterval::startWithTarget(node);
        view_ = dynamic_cast<ScrollView*>(node);
        if (view_) start_ = view_->getZoomScale();
    }
    float destination() const { return target_; }
    void update(float t) override {
        if (!view_) return;
        const float z = t >= 1 ? target_ : start_ + (target_ - start_) * t;
        view_->applyZoomScale(
            z, view_->convertToWorldSpace(Vec2(view_->viewSize_.width / 2, view_->viewSize_.height / 2)));
    }

private:
    ScrollView* view_ = nullptr;
    float start_ = 1, target_ = 1;
};

// ---- creation ----

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    auto* v = new ScrollView();
    return autoreleased(v, v->initWithViewSize(viewSize, container));
}

ScrollView* ScrollView::create() {
    auto* v = new ScrollView();
    return autoreleased(v, v->init());
}

bool ScrollView::init() { return initWithViewSize(Size(200, 200), nullptr); }

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!Layer::init()) return false;
    // A container made here has its anchor at the corner and the size of the view, so both offset
    // limits are 0 until setContainerSize() enlarges it.
    if (!container) {
        container = Node::create();
        if (!container) return false;
        container->setAnchorPoint(Vec2(0, 0));
        container->setContentSize(viewSize);
    }
    setViewSize(viewSize);
    setContainer(container);
    // Equal limits pin the zoom at 1; pinching has an effect once setMinScale() or setMaxScale()
    // widens the range.
    minScale_ = maxScale_ = 1;
    return true;
}

// ---- view and content ----

void ScrollView::setViewSize(const Size& size) {
    viewSize_ = size;
    // The base class is named explicitly because this class's setContentSize() calls back into
    // setViewSize() and would recurse without end.
    Node::setContentSize(size);
}

// The view's own content size is its window. The size of what scrolls inside is set with
// setContainerSize().
void ScrollView::setContentSize(const Size& size) { setViewSize(size); }

Rect ScrollView::getViewRect() const {
    return getNodeToWorldTransform().applyToRect(Rect(0, 0, viewSize_.width, viewSize_.height));
}

void ScrollView::setContainer(Node* container) {
    if (!container || container == container_) return;
    // Taking the container from its old parent may drop the last other reference, so this one
    // holds it until addChild().
    RefPtr<Node> keep(container);
    stopAnimatedContentOffset();
    if (container_) removeChild(container_, true);
    if (container->getParent()) container->removeFromParent(false);
    container_ = container;
    addChild(container);
    // The position is set directly, not through applyContentOffset(), so the delegate gets no
    // scroll call for a new container.
    container->setPosition(Vec2(0, 0));
}

void ScrollView::setContainerSize(const Size& size) {
    if (container_) container_->setContentSize(size);
}

Size ScrollView::getContainerSize() const { return container_ ? container_->getContentSize() : Size(); }

// ---- offsets ----

Vec2 ScrollView::getContentOffset() const { return container_ ? container_->getPosition() : Vec2(); }

// The offset at which the content's right and top edges meet those of the view. For a view 200
// wide, content 500 wide at scale 1 and anchor 0 this is 200 - 500 = -300; with anchor 0.5 it is
// 200 - 250 = -50.
Vec2 ScrollView::minContainerOffset() const {
    if (!container_) return {};
    const Vec2 anchor = container_->isIgnoreAnchorPointForPosition() ? Vec2() : container_->getAnchorPoint();
    const Size& s = container_->getContentSize();
    const float w = s.width * container_->getScaleX(), h = s.height * container_->getScaleY();
    return {viewSize_.width - (1 - anchor.x) * w, viewSize_.height - (1 - anchor.y) * h};
}

// The offset at which the content's left and bottom edges meet those of the view: 0 for anchor 0,
// and 250 for content 500 wide with anchor 0.5.
Vec2 ScrollView::maxContainerOffset() const {
    if (!container_) return {};
    const Vec2 anchor = container_->isIgnoreAnchorPointForPosition() ? Vec2() : container_->getAnchorPoint();
    const Size& s = container_->getContentSize();
    return {anchor.x * s.width * container_->getScaleX(), anchor.y * s.height * container_->getScaleY()};
}

// Content smaller than the view makes lo greater than hi, and then the outer call decides. With
// view 200 and content 100 at anchor 0, lo is 100 and hi is 0: every x becomes 0 and every y
// becomes 100.
Vec2 ScrollView::clampedOffset(const Vec2& offset) const {
    const Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    // x: not left of the right edge, then not right of the left edge (a
    // narrow content ends up left-aligned); y the other way round (a low
    // content ends up top-aligned).
    return {std::min(std::max(offset.x, lo.x), hi.x), std::max(std::min(offset.y, hi.y), lo.y)};
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, ANIMATION_DURATION);
        return;
    }
    stopAnimatedContentOffset();
    // A bounceable view takes the offset as given, even past the edges; callers that want it
    // inside must clamp it first.
    applyContentOffset(bounceable_ ? offset : clampedOffset(offset));
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float duration) {
    stopAnimatedContentOffset();
    if (!container_) return;
    // The limits are applied once, before the tween starts; a change of content size while it runs
    // does not alter its target.
    const Vec2 target = bounceable_ ? offset : clampedOffset(offset);
    if (duration <= 0) {
        applyContentOffset(target);
        return;
    }
    auto* tween = ScrollViewOffsetTween::create(duration, target);
    if (!tween) return;
    tween->setTag(OFFSET_TWEEN_TAG);
    runAction(tween);
}

bool ScrollView::isAnimatingContentOffset() const { return getActionByTag(OFFSET_TWEEN_TAG) != nullptr; }

void ScrollView::stopAnimatedContentOffset() {
    // Stop every copy (the tag is ours alone).
    while (getActionByTag(OFFSET_TWEEN_TAG)) stopActionByTag(OFFSET_TWEEN_TAG);
}

void ScrollView::finishAnimations() {
    // The zoom is finished first because applyZoomScale() shifts the offset too; the move's
    // destination is applied afterwards and so has the last word. Each destination is read before
    // its action is stopped, since stopping may destroy the action.
    if (auto* zoom = dynamic_cast<ScrollViewZoomTween*>(getActionByTag(ZOOM_TWEEN_TAG))) {
        const float target = zoom->destination();
        stopActionByTag(ZOOM_TWEEN_TAG);
        applyZoomScale(target, convertToWorldSpace(Vec2(viewSize_.width / 2, viewSize_.height / 2)));
    }
    if (auto* move = dynamic_cast<ScrollViewOffsetTween*>(getActionByTag(OFFSET_TWEEN_TAG))) {
        const Vec2 target = move->destination();
        stopAnimatedContentOffset();
        applyContentOffset(target);
    }
}

// The delegate is told even when the offset equals the old one.
void ScrollView::applyContentOffset(const Vec2& offset) {
    if (!container_) return;
    container_->setPosition(offset);
    didScroll();
}

// Brings content that lies past an edge back inside. Only axes the view scrolls along are
// corrected in the target, and content already in place returns early without starting an
// animation.
void ScrollView::relocateContainer(bool animated) {
    if (!container_) return;
    const Vec2 now = getContentOffset();
    const Vec2 inside = clampedOffset(now);
    Vec2 target = now;
    if (direction_ == Direction::Horizontal || direction_ == Direction::Both) target.x = inside.x;
    if (direction_ == Direction::Vertical || direction_ == Direction::Both) target.y = inside.y;
    if (target == now) return;
    setContentOffset(target, animated);
}

// Lets a bounceable view be pulled past its edge by a fixed part of its size. With a range of -300
// to 0 and a margin of 40, offset 100 has its inside point at 0 and ends at 40, while offset 25
// stays 25. The margins must not be negative, as std::clamp needs its low bound first.
Vec2 ScrollView::limitDrag(const Vec2& offset) const {
    const Vec2 inside = clampedOffset(offset);
    if (!bounceable_) return inside;
    const float mx = viewSize_.width * BOUNCE_FRACTION, my = viewSize_.height * BOUNCE_FRACTION;
    return {inside.x + std::clamp(offset.x - inside.x, -mx, mx), inside.y + std::clamp(offset.y - inside.y, -my, my)};
}

Vec2 ScrollView::maskToDirection(Vec2 delta) const {
    switch (direction_) {
        case Direction::None: return {};
        case Direction::Horizontal: return {delta.x, 0};
        case Direction::Vertical: return {0, delta.y};
        case Direction::Both: return delta;
    }
    return delta;
}

// ---- zoom ----

float ScrollView::getZoomScale() const { return container_ ? container_->getScaleX() : 1.0f; }

// Raising the minimum above the maximum drags the maximum along, and setMaxScale() does the
// reverse. The std::clamp calls on the zoom rely on this order. The present zoom is not adjusted
// here.
void ScrollView::setMinScale(float scale) {
    minScale_ = scale;
    if (maxScale_ < minScale_) maxScale_ = minScale_;
}

void ScrollView::setMaxScale(float scale) {
    maxScale_ = scale;
    if (minScale_ > maxScale_) minScale_ = maxScale_;
}

void ScrollView::setZoomScale(float scale, bool animated) {
    if (animated) {
        setZoomScaleInDuration(scale, ANIMATION_DURATION);
        return;
    }
    stopActionByTag(ZOOM_TWEEN_TAG);
    // During a pinch the zoom is centred between the fingers, otherwise in the middle of the view.
    const Vec2 center = touches_.size() == 2 ? pinchCenterWorld()
                                             : convertToWorldSpace(Vec2(viewSize_.width / 2, viewSize_.height / 2));
    applyZoomScale(scale, center);
}

void ScrollView::setZoomScaleInDuration(float scale, float duration) {
    stopActionByTag(ZOOM_TWEEN_TAG);
    // Limiting the target beforehand spreads the whole duration over the reachable range;
    // otherwise the zoom would hit the limit early and stand still.
    scale = std::clamp(scale, minScale_, maxScale_);
    if (duration <= 0 || !container_) {
        setZoomScale(scale, false);
        return;
    }
    auto* tween = ScrollViewZoomTween::create(duration, scale);
    if (!tween) return;
    tween->setTag(ZOOM_TWEEN_TAG);
    runAction(tween);
}

// Scales about a fixed point and then shifts the content to make up for the movement. With the
// container at 0, anchor 0, scale 1 and the centre at 100, the content point is 100; at scale 2 it
// lands on 200, so the offset changes by 100 - 200 = -100 and the point is back at 100.
void ScrollView::applyZoomScale(float scale, const Vec2& worldCenter) {
    if (!container_) return;
    scale = std::clamp(scale, minScale_, maxScale_);
    // Both axes are compared because the container may have been scaled unevenly. An unchanged
    // scale sends the delegate nothing.
    if (scale == container_->getScaleX() && scale == container_->getScaleY()) return;
    // Keep the content point under the centre where it is.
    const Vec2 center = convertToNodeSpace(worldCenter);
    // This must be read before setScale(), as it needs the transform with the old scale.
    const Vec2 contentPoint = container_->getParentToNodeTransform().apply(center);
    container_->setScale(scale);
    const Vec2 moved = container_->getNodeToParentTransform().apply(contentPoint);
    // The delegate hears of the zoom while the old offset still stands; the scroll call follows
    // once it is corrected.
    didZoom();
    const Vec2 offset = getContentOffset() + (center - moved);
    applyContentOffset(bounceable_ ? offset : clampedOffset(offset));
}

// ---- notifications ----

void ScrollView::didScroll() {
    if (delegate_) delegate_->scrollViewDidScroll(this);
}

void ScrollView::didZoom() {
    if (delegate_) delegate_->scrollViewDidZoom(this);
}

// ---- touches ----

bool ScrollView::isShownOnScreen() const {
    // A node's own flag says nothing about its ancestors, so each one up to the root is checked.
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

bool ScrollView::isTracking(const Touch* touch) const {
    return std::any_of(touches_.begin(), touches_.end(), [touch](const RefPtr<Touch>& t) { return t.get() == touch; });
}

// Turns points into pixels with the mean of the two view scales, then into inches. 16 points at
// scale 2 are 32 pixels, or 0.2 inch at the fallback of 160 dpi.
float ScrollView::pointsToInches(float points) const {
    const View& v = Director::getInstance().view();
    const float dpi = v.getDpi() > 0 ? v.getDpi() : 160.0f;
    return points * ((v.getScaleX() + v.getScaleY()) / 2) / dpi;
}

Vec2 ScrollView::pinchCenterWorld() const {
    if (touches_.size() < 2) return convertToWorldSpace(Vec2(viewSize_.width / 2, viewSize_.height / 2));
    // The centre stays where startPinch() put it, so moving both fingers together does not pan the
    // content.
    return pinchCenter_;
}

// Needs two entries in touches_. The later zoom is relative to the distance and zoom noted here.
void ScrollView::startPinch() {
    pinchStartDistance_ = touches_[0]->getLocation().distance(touches_[1]->getLocation());
    pinchStartZoom_ = getZoomScale();
    pinchCenter_ = (touches_[0]->getLocation() + touches_[1]->getLocation()) * 0.5f;
    dragging_ = false;
}

bool ScrollView::onTouchBegan(Touch* touch, Event*) {
    if (!touch || !container_) return false;
    if (isTracking(touch)) return true;
    // A third finger is refused, so touches_ holds two at most.
    if (!isShownOnScreen() || touches_.size() >= 2) return false;
    if (!getViewRect().containsPoint(touch->getLocation())) return false;
    // The finger catches the content: a glide stops where it is, an
    // animated move or zoom jumps to its end.
    stopDeceleration();
    finishAnimations();
    touches_.emplace_back(touch);
    if (touches_.size() == 1) {
        // Positions are kept in the view's space, not the container's; in the container's space
        // the content's own movement would feed back into the next delta.
        touchStart_ = lastTouch_ = convertTouchToNodeSpace(touch);
        touchMoved_ = false;
        dragging_ = true;
        scrollSpeed_ = Vec2();
        lastMoveFrame_ = Director::getInstance().frameCount();
    } else {
        startPinch();
    }
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event*) {
    if (!isTracking(touch) || !container_) return;
    if (touches_.size() == 1) {
        if (!dragging_) return;
        const Vec2 now = convertTouchToNodeSpace(touch);
        Vec2 delta;
        if (touchMoved_) {
            delta = now - lastTouch_;
        } else {
            // Until the finger has gone this far touchMoved_ stays false, and lifting it starts
            // neither a glide nor a correction.
            if (pointsToInches(now.distance(touchStart_)) < DRAG_THRESHOLD_INCH) return;
            touchMoved_ = true;
            delta = now - touchStart_;  // the content catches up with the finger
        }
        lastTouch_ = now;
        delta = maskToDirection(delta);
        // The speed of this frame's moves, per 1/60 s.
        const uint64_t frame = Director::getInstance().frameCount();
        const double interval = Director::getInstance().getAnimationInterval();
        // With an interval of 1/30 s the factor is 0.5, so 20 points in one frame count as a speed
        // of 10 per sixtieth.
        const float perSixtieth = interval > 0 ? float((1.0 / 60.0) / interval) : 1.0f;
        // Several moves within one frame add up to that frame's speed. The first move of a later
        // frame replaces it, spread over the frames since the last: 12 points after 2 frames give
        // 6. At least one frame is counted, which avoids dividing by zero right after the touch
        // began.
        if (frame == lastMoveFrame_ && scrollSpeed_ != Vec2()) {
            scrollSpeed_ += delta * perSixtieth;
        } else {
            const float frames = float(std::max<uint64_t>(1, frame - lastMoveFrame_));
            scrollSpeed_ = delta * (perSixtieth / frames);
        }
        lastMoveFrame_ = frame;
        if (delta != Vec2()) {
            stopAnimatedContentOffset();
            applyContentOffset(limitDrag(getContentOffset() + delta));
        }
    } else if (touches_.size() == 2) {
        const float distance = touches_[0]->getLocation().distance(touches_[1]->getLocation());
        // Two fingers that began on the same spot have no distance to divide by, so the pinch
        // starts anew from this move.
        if (pinchStartDistance_ <= 0) {
            startPinch();
            return;
        }
        // This makes the last finger's lift bring the content back inside, and lets a finger left
        // over drag on without passing the threshold again.
        touchMoved_ = true;
        stopActionByTag(ZOOM_TWEEN_TAG);
        // Fingers that go from 100 apart to 150 turn a starting zoom of 1 into 1.5, before the
        // limits apply.
        applyZoomScale(pinchStartZoom_ * distance / pinchStartDistance_, pinchCenterWorld());
    }
}

void ScrollView::onTouchEnded(Touch* touch, Event*) {
    if (!isTracking(touch)) return;
    // This has to be read before the touch is erased, since it asks whether that touch was the
    // only one.
    const bool wasDrag = touches_.size() == 1 && dragging_ && touchMoved_;
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(), [touch](auto& t) { return t.get() == touch; }),
                   touches_.end());
    if (touches_.size() == 1) {
        // The pinch is over; the other finger drags on from where it is.
        dragging_ = true;
        touchStart_ = lastTouch_ = convertTouchToNodeSpace(touches_[0].get());
        scrollSpeed_ = Vec2();
        lastMoveFrame_ = Director::getInstance().frameCount();
        pinchStartDistance_ = 0;
        return;
    }
    // With the last move in frame 10, a lift in frame 13 keeps its speed and one in frame 14 loses
    // it.
    const bool resting = Director::getInstance().frameCount() - lastMoveFrame_ > RESTING_FRAMES;
    const Vec2 speed = resting ? Vec2() : scrollSpeed_;
    const bool moved = touchMoved_;
    dragging_ = false;
    touchMoved_ = false;
    pinchStartDistance_ = 0;
    scrollSpeed_ = speed;
    // A glide corrects the position itself when it ends; a moved touch without speed is corrected
    // right away.
    if (wasDrag && speed != Vec2()) {
        schedule([this](float dt) { decelerate(dt); }, DECELERATION_KEY, 0);
    } else if (moved) {
        relocateContainer(true);
    }
}

void ScrollView::onTouchCancelled(Touch* touch, Event*) {
    if (!isTracking(touch)) return;
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(), [touch](auto& t) { return t.get() == touch; }),
                   touches_.end());
    if (touches_.size() == 1) {
        dragging_ = true;
        touchStart_ = lastTouch_ = convertTouchToNodeSpace(touches_[0].get());
        scrollSpeed_ = Vec2();
        pinchStartDistance_ = 0;
        return;
    }
    // The speed is dropped with the touch, so a cancelled drag starts no glide.
    dragging_ = false;
    touchMoved_ = false;
    pinchStartDistance_ = 0;
    scrollSpeed_ = Vec2();
}

// ---- deceleration ----

bool ScrollView::isDecelerating() const { return isScheduled(DECELERATION_KEY); }

void ScrollView::stopDeceleration() { unschedule(DECELERATION_KEY); }

// Runs one step of the glide. Speed is in points per 1/60 s, so at dt 1/30 a speed of 10 moves the
// content 20 points. Raising the rate to the same number of sixtieths makes one long step slow the
// glide as much as two short ones.
void ScrollView::decelerate(float dt) {
    if (dragging_ || !container_) {
        stopDeceleration();
        return;
    }
    const float sixtieths = dt * 60.0f;
    const Vec2 wanted = getContentOffset() + scrollSpeed_ * sixtieths;
    const Vec2 limited = limitDrag(wanted);
    scrollSpeed_ = scrollSpeed_ * std::pow(DECELERATION_RATE, sixtieths);
    applyContentOffset(limited);
    const bool slow =
        std::fabs(scrollSpeed_.x) <= DECELERATION_STOP_SPEED && std::fabs(scrollSpeed_.y) <= DECELERATION_STOP_SPEED;
    const Vec2 inside = clampedOffset(limited);
    // The glide ends as soon as it runs past an edge, and relocateContainer() then eases the
    // content back. Only axes the view scrolls along are compared with the inside offset, so a
    // position out of range on the other axis does not by itself count as an edge reached.
    const bool pastEdge =
        limited != wanted ||
        ((direction_ == Direction::Horizontal || direction_ == Direction::Both) && limited.x != inside.x) ||
        ((direction_ == Direction::Vertical || direction_ == Direction::Both) && limited.y != inside.y);
    if (slow || pastEdge) {
        stopDeceleration();
        scrollSpeed_ = Vec2();
        relocateContainer(true);
    }
}

// ---- listener and stage ----

void ScrollView::registerTouchListener() {
    // Called from both onEnter() and setTouchEnabled(); the check on the listener prevents a
    // second registration.
    if (!touchEnabled_ || (listener_ && listener_->isRegistered())) return;
    listener_ = TouchListener::createForHandlers(this);
    Director::getInstance().eventDispatcher().addListener(listener_.get(), this);
}

void ScrollView::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled_) return;
    touchEnabled_ = enabled;
    if (enabled) {
        // A view off the stage registers later, in onEnter().
        if (isRunning()) registerTouchListener();
    } else {
        if (listener_) {
            // Without a Director there is no dispatcher to leave, and just the view's own
            // reference is dropped.
            if (Director* d = Director::instanceIfAny()) d->eventDispatcher().removeListener(listener_.get());
            listener_ = nullptr;
        }
        forgetTouches();
    }
}

// Drops the touches without a glide or a correction. A glide already under way finds its speed at
// zero in its next step.
void ScrollView::forgetTouches() {
    touches_.clear();
    dragging_ = false;
    touchMoved_ = false;
    pinchStartDistance_ = 0;
    scrollSpeed_ = Vec2();
}

void ScrollView::onEnter() {
    Layer::onEnter();
    registerTouchListener();
}

void ScrollView::onExit() {
    // Touches in progress will not be delivered to a view off the stage.
    forgetTouches();
    Layer::onExit();
}

void ScrollView::visit(DrawList& list, const AffineTransform& parentToWorld) {
    if (!isVisible()) return;
    if (!clipping_) {
        Layer::visit(list, parentToWorld);
        return;
    }
    // This transform serves the clip alone; Layer::visit() is given the parent's transform as it
    // came in.
    const AffineTransform world = parentToWorld * getNodeToParentTransform();
    list.pushClip(world.applyToRect(Rect(0, 0, viewSize_.width, viewSize_.height)));
    Layer::visit(list, parentToWorld);
    // Every pushed clip must be popped again, or it would go on cutting whatever is drawn after
    // this view.
    list.popClip();
}

}  // namespace engine
