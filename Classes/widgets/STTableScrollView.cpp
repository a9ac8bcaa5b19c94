/*
 * Feeds the engine's table view with pages from an STTableDelegate and routes taps to a click
 * listener. The table asks this object for size, count and cells, and it passes the questions on,
 * treating a null delegate as having no pages. Taps go through a TableListener, which holds the
 * ending touch only while the base class handles it.
 */
#include "widgets/STTableScrollView.h"

#include "widgets/STPage.h"

using namespace engine;

STTableScrollView* STTableScrollView::create(STTableDelegate* delegate, const Size& viewSize, Node* container) {
    auto* view = new STTableScrollView(delegate);
    return autoreleased(view, view->initWithDelegate(viewSize, container));
}

// Members are destroyed before the base class, so the table view has to let go of tableListener_
// here.
STTableScrollView::~STTableScrollView() { TableView::setDelegate(nullptr); }

bool STTableScrollView::initWithDelegate(const Size& viewSize, Node* container) {
    // Set first, so that the layout calls below can already ask for page size and count.
    setDataSource(this);
    if (!initWithViewSize(viewSize, container)) return false;
    updateCellPositions();
    updateContentSize();
    return true;
}

Size STTableScrollView::cellSizeForTable(TableView*) { return tableDelegate_ ? tableDelegate_->getPageSize() : Size(); }

size_t STTableScrollView::numberOfCellsInTableView(TableView*) {
    return tableDelegate_ ? tableDelegate_->getCapacity() : 0;
}

TableViewCell* STTableScrollView::tableCellAtIndex(TableView*, size_t idx) {
    if (!tableDelegate_) return nullptr;
    const auto index = static_cast<unsigned>(idx);
    if (auto* page = dynamic_cast<STPage*>(dequeueCell())) {
        page->refreshPage(index);
        return page;
    }
    return tableDelegate_->getANewPageAtIndex(index);
}

void STTableScrollView::setOnPageClickListener(STTableClickedLisenter* listener) {
    clickListener_ = listener;
    tableListener_ = TableListener::create(listener);
    TableView::setDelegate(tableListener_.get());
}

void STTableScrollView::onTouchEnded(Touch* touch, Event* event) {
    // This reference keeps the listener alive if a tap handler calls setOnPageClickListener, which
    // replaces tableListener_ during the call.
    RefPtr<TableListener> listener = tableListener_;
    if (listener) listener->setTouch(touch);
    TableView::onTouchEnded(touch, event);
    if (listener) listener->setTouch(nullptr);  // no notice came: let it go all the same
}
