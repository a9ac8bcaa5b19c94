/*
 * Converts a touched table cell into a page-item click, using up the stored touch so that one
 * setTouch gives at most one click.
 */
#include "widgets/TableListener.h"

#include "widgets/ItemCell.h"
#include "widgets/STPage.h"

using namespace engine;

TableListener* TableListener::create(STTableClickedLisenter* listener) {
    return autoreleased(new TableListener(listener), true);
}

void TableListener::tableCellTouched(TableView*, TableViewCell* cell) {
    if (!touch_) return;
    RefPtr<TableListener> self(this);  // the click may replace the pager's listener
    RefPtr<Touch> touch = touch_;
    // Cleared before the page and listener run, so a notice raised from inside them returns at the
    // first check.
    touch_ = nullptr;  // let go whatever the click does
    auto* page = dynamic_cast<STPage*>(cell);
    if (!page || !listener_) return;
    Node* node = page->onClickedPage(touch.get());
    if (!node) return;
    auto* item = dynamic_cast<ItemCell*>(node->getUserObject());
    if (!item) return;
    listener_->onPageClicked(node, item->getItemCellIndex());
}
