#pragma once
// A horizontal pager: a row of equally sized pages that the player swipes.
// When the finger lifts, a swipe of at least a seventh of a page width turns
// exactly one page in its direction with a 0.15 s slide; anything shorter
// jumps straight back to the focus page; a swipe past the first or last page
// jumps back inside. Each turn is told to the indicator (if any) and then to
// the page controller listener, when the slide starts.
//
//     auto* pager = STPageController::create(this, pageSize);   // this: STTableDelegate
//     pager->setPageControllerListener(this);                    // this: STPageControllerListener
//     pager->setDirection(engine::ScrollView::Direction::Horizontal);
//     pager->reloadData();
//     strip->addChild(pager, 10);
//     ...
//     pager->turnPage(STPageController::TURN_PREVIOUS);
//
// createLoadAll keeps every page made and in use: each page is made once by
// the delegate, scrolling never takes one back, and only a reload hands
// every page out again (in index order, after refreshPage(index)). With
// create, pages scrolled out of sight are reused for other indices through
// refreshPage.

#include "engine/Types.h"
#include "widgets/STIndicator.h"
#include "widgets/STPageControllerListener.h"
#include "widgets/STTableScrollView.h"

class STPageController : public STTableScrollView {
public:
    enum turnPageDirection {
        TURN_NEXT = 0,
        TURN_PREVIOUS = 1,
    };
    // The indicator's tag, given by setIndicator.
    static constexpr int INDICATOR_TAG = 40;
    // A seventh of a page (the single-precision value of 1/7).
    static constexpr float TURN_THRESHOLD = 0.14285715f;

    // Null on failure.
    static STPageController* create(STTableDelegate* delegate, const engine::Size& viewSize,
                                    engine::Node* container = nullptr);
    static STPageController* createLoadAll(STTableDelegate* delegate, const engine::Size& viewSize,
                                           engine::Node* container = nullptr);

    // Also the click listener (setOnPageClickListener). Not owned.
    void setPageControllerListener(STPageControllerListener* listener);
    STPageControllerListener* getPageControllerListener() const { return pageListener_; }
    // Not owned; tagged 40. The caller adds it to the scene.
    void setIndicator(STIndicator* indicator);
    STIndicator* getIndicator() const { return indicator_; }

    unsigned getFocusPageIndex() const { return focusPage_; }
    // One page on, animated; true when the focus page changed (nothing
    // happens past either end or without pages).
    bool turnPage(turnPageDirection direction);
    // To that page, animated; nothing for the focus page or an index out of
    // range.
    bool turnToPage(unsigned index);

    // The snapping step run when the last finger lifts.
    void relocateContainer();

    // The content offset that shows a page.
    engine::Vec2 offsetOfPage(unsigned index);
    // The content offset when the current touch began ((0, 0) when none).
    const engine::Vec2& getTouchStartPosition() const { return touchStart_; }

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

protected:
    explicit STPageController(STTableDelegate* delegate) : STTableScrollView(delegate) {}

private:
    float pageWidth();
    void slideToFocusPage();

    engine::Vec2 touchStart_;
    unsigned focusPage_ = 0;
    STIndicator* indicator_ = nullptr;
    STPageControllerListener* pageListener_ = nullptr;
};
