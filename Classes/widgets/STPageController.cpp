#include "widgets/STPageController.h"

#include <cmath>

using namespace engine;

STPageController* STPageController::create(STTableDelegate* delegate, const Size& viewSize, Node* container) {
    auto* pager = new STPageController(delegate);
    if (!pager->initWithDelegate(viewSize, container)) {
        pager->release();
        return nullptr;
    }
    pager->setDirection(Direction::Horizontal);
    pager->autorelease();
    return pager;
}

STPageController* STPageController::createLoadAll(STTableDelegate* delegate, const Size& viewSize, Node* container) {
    auto* pager = new STPageController(delegate);
    pager->setLoadAllCells(true);
    if (!pager->initWithDelegate(viewSize, container)) {
        pager->release();
        return nullptr;
    }
    pager->setDirection(Direction::Horizontal);
    pager->autorelease();
    return pager;
}

void STPageController::setPageControllerListener(STPageControllerListener* listener) {
    pageListener_ = listener;
    setOnPageClickListener(listener);
}

void STPageController::setIndicator(STIndicator* indicator) {
    indicator_ = indicator;
    if (indicator) indicator->setTag(INDICATOR_TAG);
}

float STPageController::pageWidth() {
    STTableDelegate* delegate = getTableDelegate();
    return delegate ? delegate->getPageSize().width : 0.0f;
}

Vec2 STPageController::offsetOfPage(unsigned index) { return {-pageWidth() * float(index), 0}; }

void STPageController::slideToFocusPage() {
    setContentOffset(offsetOfPage(focusPage_), true);
    if (indicator_) indicator_->onTurnPage(focusPage_);
    if (pageListener_) pageListener_->onTurnPage(focusPage_);
}

bool STPageController::turnPage(turnPageDirection direction) {
    STTableDelegate* delegate = getTableDelegate();
    const unsigned pages = delegate ? delegate->getCapacity() : 0;
    if (direction == TURN_PREVIOUS) {
        if (focusPage_ == 0) return false;
        --focusPage_;
    } else {
        if (pages == 0 || focusPage_ + 1 >= pages) return false;
        ++focusPage_;
    }
    slideToFocusPage();
    return true;
}

bool STPageController::turnToPage(unsigned index) {
    STTableDelegate* delegate = getTableDelegate();
    const unsigned pages = delegate ? delegate->getCapacity() : 0;
    if (index == focusPage_ || index >= pages) return false;
    focusPage_ = index;
    slideToFocusPage();
    return true;
}

void STPageController::relocateContainer() {
    // The inertia of the scroll view runs on timers of the view.
    unscheduleAllCallbacks();
    const Vec2 lo = minContainerOffset();
    const Vec2 hi = maxContainerOffset();
    const Vec2 current = getContentOffset();
    Vec2 next = current;

    const float threshold = pageWidth() * TURN_THRESHOLD;
    const float dx = touchStart_.x - current.x;  // > 0: dragged to the left
    if (std::fabs(dx) < threshold) {
        // Back to the page on show. (When the touch began while a turn was
        // still sliding, that is the page the turn was going to.)
        next.x = offsetOfPage(focusPage_).x;
    } else if (turnPage(dx < 0 ? TURN_PREVIOUS : TURN_NEXT)) {
        return;  // the turn slides the content itself
    }
    next.x = std::fmin(std::fmax(next.x, lo.x), hi.x);
    if (next != current) setContentOffset(next, false);
}

bool STPageController::onTouchBegan(Touch* touch, Event* event) {
    const size_t fingersBefore = trackedTouchCount();
    if (!STTableScrollView::onTouchBegan(touch, event)) return false;
    if (fingersBefore == 0) touchStart_ = getContentOffset();
    return true;
}

void STPageController::onTouchEnded(Touch* touch, Event* event) {
    const bool tracked = isTracking(touch);
    STTableScrollView::onTouchEnded(touch, event);
    // With a second finger still down the gesture goes on.
    if (!tracked || trackedTouchCount() > 0) return;
    relocateContainer();
    touchStart_ = Vec2();
}

void STPageController::onTouchCancelled(Touch* touch, Event* event) {
    const bool tracked = isTracking(touch);
    STTableScrollView::onTouchCancelled(touch, event);
    if (!tracked || trackedTouchCount() > 0) return;
    touchStart_ = Vec2();
    // A touch cut off mid-drag (a scene change, the system taking the
    // screen) would leave the pager between two pages: settle it on the
    // focus page.
    unscheduleAllCallbacks();
    const Vec2 target = clampedOffset(offsetOfPage(focusPage_));
    if (getContentOffset() != target) setContentOffset(target, true);
}
