#include "game/map/STMapScrollView.h"

#include <cmath>

#include "engine/Director.h"
#include "engine/View.h"
#include "game/map/GameMapLayer.h"

using namespace engine;

bool STMapScrollView::s_touchActive = false;
bool STMapScrollView::s_moved = false;

STMapScrollView::STMapScrollView(GameMapLayer* layer) : layer_(layer) {}

STMapScrollView* STMapScrollView::create(GameMapLayer* layer, const Size& viewSize, Node* content) {
    auto* view = new STMapScrollView(layer);
    return autoreleased(view, view->initWithViewSize(viewSize, content));
}

bool STMapScrollView::initWithViewSize(const Size& viewSize, Node* content) {
    if (!ScrollView::initWithViewSize(viewSize, content)) return false;
    // The engine view's own listener is the one this view needs: single
    // touches at the view's scene-graph priority, swallowed when claimed,
    // handed to the (overridden) handlers below.
    setMinScale(MIN_ZOOM);
    setMaxScale(MAX_ZOOM);
    return true;
}

void STMapScrollView::resetSharedTouchState() {
    s_touchActive = false;
    s_moved = false;
}

float STMapScrollView::pointsToInches(float points) const {
    const View& view = Director::getInstance().view();
    // The device reports whole dots per inch.
    int dpi = int(view.getDpi());
    if (dpi <= 0) dpi = 160;
    return points * ((view.getScaleX() + view.getScaleY()) / 2) / float(dpi);
}

bool STMapScrollView::errorTap(const Touch* touch) const {
    if (!touch) return false;
    const float distance = convertTouchToNodeSpace(touch).distance(startPoint_);
    return pointsToInches(distance) >= TAP_DISTANCE_INCH;
}

bool STMapScrollView::onTouchBegan(Touch* touch, Event* event) {
    // A finger that joins one already down makes the gesture a pinch.
    pinched_ = trackedTouchCount() > 0;
    s_touchActive = true;
    s_moved = false;
    startPoint_ = touch ? convertTouchToNodeSpace(touch) : Vec2();
    return ScrollView::onTouchBegan(touch, event);
}

void STMapScrollView::onTouchMoved(Touch* touch, Event* event) {
    ScrollView::onTouchMoved(touch, event);
    // Recomputed at every move: a finger that wanders off and comes back
    // taps again.
    if (isTracking(touch)) s_moved = pinched_ || errorTap(touch);
    checkBounds();
}

void STMapScrollView::onTouchEnded(Touch* touch, Event* event) {
    // Only a touch this view followed can be a tap on the bare picture (a
    // hidden object's touch that never moved was never handed to it).
    if (s_touchActive && !s_moved && !pinched_ && isTracking(touch)) {
        if (skipErrorTip_) {
            skipErrorTip_ = false;
        } else if (layer_) {
            layer_->showErrorTip(touch);
        }
    }
    ScrollView::onTouchEnded(touch, event);
    // No glide: the content stops where the finger left it.
    unscheduleAllCallbacks();
    checkBounds();
    endTracking();
    // The skip request belongs to the touch that made it (a touch ending on
    // a hidden object): left pending, it would swallow the next real miss.
    skipErrorTip_ = false;
}

void STMapScrollView::onTouchCancelled(Touch* touch, Event* event) {
    endTracking();
    ScrollView::onTouchCancelled(touch, event);
}

void STMapScrollView::endTracking() {
    s_touchActive = false;
    s_moved = false;
    pinched_ = false;
    startPoint_ = Vec2();
}

void STMapScrollView::checkBounds() {
    if (!getContainer()) return;
    const Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    const Vec2 now = getContentOffset();
    float x = now.x, y = now.y;
    const Direction direction = getDirection();
    if (direction == Direction::Horizontal || direction == Direction::Both) {
        x = std::max(x, -std::fabs(lo.x));
        if (x > 0) x = 0;
    }
    if (direction == Direction::Vertical || direction == Direction::Both) {
        y = std::min(y, hi.y);
        if (y < lo.y) y = lo.y;
    }
    if (x != now.x || y != now.y) setContentOffset(Vec2(x, y), false);
}

void STMapScrollView::scrollByHint(const Vec2& position) {
    Node* content = getContainer();
    if (!content) return;
    const Size size = content->getContentSize();
    const float rx = size.width != 0 ? std::fabs(position.x / size.width) : 0.f;
    const float ry = size.height != 0 ? std::fabs(position.y / size.height) : 0.f;
    const Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    const float a = std::fabs(lo.x);
    // The horizontal range is widened by half of it on each side, so that
    // objects in the left half show the left edge and those past three
    // quarters the right edge.
    const Vec2 wideLo(-1.5f * a, lo.y), wideHi(0.5f * a, hi.y);
    const Vec2 d = wideHi - wideLo;
    const Vec2 m(wideLo.x + d.x * rx, wideLo.y + d.y * ry);
    const Vec2 c = wideHi - d * 0.5f;
    setContentOffset((c - m) * 2.0f, false);
    checkBounds();
}
