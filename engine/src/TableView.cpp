/*
 * Shows a row or column of cells, by default keeping just those in view and reusing the ones that
 * leave it. Counts and sizes from the data source become running sums in positions_, which the
 * geometry methods turn into places and search to turn points back into indices. A scroll leads to
 * updateVisibleCells(), which recycles cells out of range, then asks the data source for the
 * missing ones. cellsUsed_ must stay sorted by index, and positions_ must be measured before the
 * container is sized or cells are placed. Touch handling follows one cell at a time for highlight
 * and tap.
 */
#include "engine/TableView.h"

#include <algorithm>

#include "engine/Log.h"

namespace engine {

TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize, Node* container) {
    auto* t = new TableView();
    // Set before measuring, because the cell count and sizes come from the data source; without
    // one the count is zero.
    t->dataSource_ = dataSource;
    if (!t->initWithViewSize(viewSize, container)) {
        t->release();
        return nullptr;
    }
    t->updateCellPositions();
    t->updateContentSize();
    t->autorelease();
    return t;
}

bool TableView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!ScrollView::initWithViewSize(viewSize, container)) return false;
    // Calls the base class directly, since the table's own setDirection() would also run a layout;
    // create() measures once this has returned.
    ScrollView::setDirection(Direction::Vertical);
    return true;
}

void TableView::setDelegate(TableViewDelegate* delegate) {
    tableDelegate_ = delegate;
    ScrollView::setDelegate(delegate);
}

void TableView::setDirection(Direction direction) {
    if (direction == getDirection()) return;
    ScrollView::setDirection(direction);
    layout(true);
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
    if (order == fillOrder_) return;
    fillOrder_ = order;
    layout(true);
}

void TableView::setLoadAllCells(bool loadAll) {
    if (loadAll == loadAll_) return;
    loadAll_ = loadAll;
    // Empty positions_ means nothing has been measured yet; after measuring it holds at least one
    // entry, even for zero cells.
    if (!positions_.empty()) updateVisibleCells();
}

size_t TableView::numberOfCells() const {
    return dataSource_ ? dataSource_->numberOfCellsInTableView(const_cast<TableView*>(this)) : 0;
}

// ---- geometry ----

void TableView::updateCellPositions() {
    const size_t n = numberOfCells();
    // One entry more than there are cells: cell i spans positions_[i] to positions_[i + 1], and
    // the last entry is the total. Sizes 10, 20 and 30 give 0, 10, 30, 60.
    positions_.assign(n + 1, 0.0f);
    const bool horizontal = getDirection() == Direction::Horizontal;
    float at = 0;
    for (size_t i = 0; i < n; ++i) {
        positions_[i] = at;
        const Size s = dataSource_->tableCellSizeForIndex(this, i);
        // A negative size counts as zero, so the sums never decrease and the binary searches over
        // them stay valid.
        at += std::max(0.0f, horizontal ? s.width : s.height);
    }
    positions_[n] = at;
}

void TableView::updateContentSize() {
    const Size& view = getViewSize();
    if (getDirection() == Direction::Horizontal) setContainerSize(Size(axisLength(), view.height));
    else setContainerSize(Size(view.width, axisLength()));
}

Vec2 TableView::startOffset() const {
    if (getDirection() == Direction::Horizontal) return {maxContainerOffset().x, 0};
    // Top-down order puts cell 0 at the highest y of the container, so the start is the lowest
    // container offset rather than the highest.
    if (fillOrder_ == VerticalFillOrder::TopDown) return {0, minContainerOffset().y};
    return {0, maxContainerOffset().y};
}

Vec2 TableView::offsetFromIndex(size_t idx) const {
    if (idx + 1 >= positions_.size()) return {};
    if (getDirection() == Direction::Horizontal) return {positions_[idx], 0};
    // y grows upwards while top-down indices grow downwards, so a cell's lower edge is the total
    // minus its end. With sizes 10, 20 and 30, cell 0 sits at y 50 and cell 2 at y 0.
    if (fillOrder_ == VerticalFillOrder::TopDown) return {0, axisLength() - positions_[idx + 1]};
    return {0, positions_[idx]};
}

float TableView::axisCoordinate(const Vec2& p) const {
    if (getDirection() == Direction::Horizontal) return p.x;
    if (fillOrder_ == VerticalFillOrder::TopDown) return axisLength() - p.y;
    return p.y;
}

size_t TableView::indexFromOffset(const Vec2& containerPoint) const {
    if (positions_.size() < 2) return TableViewCell::INVALID_INDEX;
    const float u = axisCoordinate(containerPoint);
    // The far edge belongs to no cell, as each cell owns its start but not its end.
    if (u < 0 || u >= axisLength()) return TableViewCell::INVALID_INDEX;
    // The last start that is not after u.
    auto it = std::upper_bound(positions_.begin(), positions_.end() - 1, u);
    // The search leaves out the closing total, so the result is a real cell. With positions 0, 10,
    // 30, 60, a coordinate of 10 finds 30 at entry 2 and gives cell 1. Where a zero-sized cell
    // shares its start with the next one, the later cell wins.
    return size_t(it - positions_.begin()) - 1;
}

// ---- cells ----

TableViewCell* TableView::cellAtIndex(size_t idx) const {
    auto it = std::lower_bound(cellsUsed_.begin(), cellsUsed_.end(), idx,
                               [](const RefPtr<TableViewCell>& c, size_t i) { return c->getIdx() < i; });
    return it != cellsUsed_.end() && (*it)->getIdx() == idx ? it->get() : nullptr;
}

TableViewCell* TableView::dequeueCell() {
    if (cellsFreed_.empty()) return nullptr;
    TableViewCell* cell = cellsFreed_.front().get();
    // pop_front() drops the list's reference, so this one keeps the cell alive until the caller
    // has taken it or the autorelease pool drains.
    cell->retain();
    cell->autorelease();
    cellsFreed_.pop_front();
    return cell;
}

void TableView::insertUsed(TableViewCell* cell) {
    auto it = std::lower_bound(cellsUsed_.begin(), cellsUsed_.end(), cell->getIdx(),
                               [](const RefPtr<TableViewCell>& c, size_t i) { return c->getIdx() < i; });
    cellsUsed_.insert(it, RefPtr<TableViewCell>(cell));
}

void TableView::eraseUsed(TableViewCell* cell) {
    cellsUsed_.erase(std::remove_if(cellsUsed_.begin(), cellsUsed_.end(), [cell](auto& c) { return c.get() == cell; }),
                     cellsUsed_.end());
}

void TableView::recycle(TableViewCell* cell) {
    // Taking the cell out of cellsUsed_ and off its parent may drop the last other references, so
    // hold one until it is in cellsFreed_.
    RefPtr<TableViewCell> keep(cell);
    // Done while the cell still has its index and parent, so the delegate hears of the unhighlight
    // before the recycling.
    if (touchedCell_ == cell) dropTouchedCell(true);
    eraseUsed(cell);
    if (tableDelegate_) tableDelegate_->tableCellWillRecycle(this, cell);
    cell->reset();
    cell->setIdx(TableViewCell::INVALID_INDEX);
    if (cell->getParent()) cell->removeFromParent(true);
    cellsFreed_.emplace_back(cell);
}

void TableView::addCellForIndex(size_t idx) {
    if (!dataSource_ || !getContainer()) return;
    TableViewCell* made = dataSource_->tableCellAtIndex(this, idx);
    if (!made) return;
    RefPtr<TableViewCell> cell(made);
    // A cell handed out without dequeueing, or one still in use elsewhere.
    cellsFreed_.erase(std::remove(cellsFreed_.begin(), cellsFreed_.end(), cell), cellsFreed_.end());
    // Another cell may already hold this index. If it is the very one handed back, it must not be
    // recycled, as that would reset what the data source has just filled in.
    if (TableViewCell* there = cellAtIndex(idx); there && there != made) recycle(there);
    // Take the cell out before its index changes: renumbering it in place could break the sorted
    // order that cellAtIndex() and insertUsed() search by.
    eraseUsed(made);
    made->setIdx(idx);
    made->setPosition(offsetFromIndex(idx));
    if (made->getParent() != getContainer()) {
        if (made->getParent()) made->removeFromParent(false);
        getContainer()->addChild(made);
    }
    insertUsed(made);
}

void TableView::updateCellAtIndex(size_t idx) {
    if (idx >= numberOfCells()) return;
    // Recycled first, so that the data source can dequeue this same cell for its replacement.
    // Sizes are not measured again here.
    if (TableViewCell* cell = cellAtIndex(idx)) recycle(cell);
    addCellForIndex(idx);
}

void TableView::insertCellAtIndex(size_t idx) {
    // Shifting the whole tail by one keeps the order and leaves a gap: used cells 3, 4, 5 become
    // 3, 5, 6 for an insert at 4. The layout fills the gap if it is in view. The data source must
    // already count the new cell, because the layout asks it again.
    for (auto it = cellsUsed_.rbegin(); it != cellsUsed_.rend(); ++it)
        if ((*it)->getIdx() >= idx) (*it)->setIdx((*it)->getIdx() + 1);
    layout(false);
}

void TableView::removeCellAtIndex(size_t idx) {
    // Must go before the shift, or the next cell would take the same index: removing 4 from 3, 4,
    // 5 leaves 3, 4.
    if (TableViewCell* cell = cellAtIndex(idx)) recycle(cell);
    for (auto& c : cellsUsed_)
        if (c->getIdx() > idx) c->setIdx(c->getIdx() - 1);
    layout(false);
}

// ---- layout ----

void TableView::layout(bool fromStart) {
    updateCellPositions();
    updateContentSize();
    // Cells of indices that are gone, then the others to their new places.
    std::vector<RefPtr<TableViewCell>> gone;
    const size_t n = positions_.size() - 1;
    // Collected first, because recycle() erases from cellsUsed_ and would upset a loop over it.
    for (auto& c : cellsUsed_)
        if (c->getIdx() >= n) gone.push_back(c);
    for (auto& c : gone) recycle(c.get());
    for (auto& c : cellsUsed_) c->setPosition(offsetFromIndex(c->getIdx()));
    if (fromStart) ScrollView::setContentOffset(startOffset(), false);  // lays the visible cells out
    else updateVisibleCells();
}

void TableView::reloadData() {
    dropTouchedCell(true);
    while (!cellsUsed_.empty()) recycle(cellsUsed_.front().get());
    layout(true);
}

void TableView::updateVisibleCells() {
    // A data source or delegate called during the pass below may scroll the table and get back
    // here; the flag turns such a nested call away. With no container or no cells, what is still
    // in use is recycled instead.
    if (layingOut_ || !getContainer() || positions_.size() < 2) {
        if (!layingOut_) {
            std::vector<RefPtr<TableViewCell>> all(cellsUsed_.begin(), cellsUsed_.end());
            for (auto& c : all) recycle(c.get());
        }
        return;
    }
    layingOut_ = true;
    const size_t n = positions_.size() - 1;
    size_t first = 0, last = n - 1;
    bool any = true;
    if (!loadAll_) {
        // The stretch of the axis that the view shows, in container units.
        const Vec2 offset = getContentOffset();
        const Size& view = getViewSize();
        const float sx = getContainer()->getScaleX(), sy = getContainer()->getScaleY();
        float a, b;
        if (getDirection() == Direction::Horizontal) {
            // The container moves against the view, so the negated offset, divided by the scale,
            // is the first container coordinate shown.
            a = -offset.x / sx;
            b = a + view.width / sx;
        } else {
            const float y0 = -offset.y / sy, y1 = y0 + view.height / sy;
            if (fillOrder_ == VerticalFillOrder::TopDown) {
                // Flips the y range into distances from the top. With a length of 60, a view of
                // 20, scale 1 and offset -40, y runs from 40 to 60, so a is 0 and b is 20;
                // positions 0, 10, 30, 60 then give cells 0 and 1.
                a = axisLength() - y1;
                b = axisLength() - y0;
            } else {
                a = y0;
                b = y1;
            }
        }
        // Cells overlapping (a, b): the first that ends after a, the last
        // that starts before b.
        auto ends = std::upper_bound(positions_.begin() + 1, positions_.end(), a);
        auto starts = std::lower_bound(positions_.begin(), positions_.end() - 1, b);
        // The view lies wholly past the last cell or before the first, as can happen when the
        // content is pulled beyond its ends.
        if (ends == positions_.end() || starts == positions_.begin()) {
            any = false;
        } else {
            first = size_t(ends - positions_.begin()) - 1;
            last = size_t(starts - positions_.begin()) - 1;
            any = first <= last;
        }
    }
    std::vector<RefPtr<TableViewCell>> out;
    for (auto& c : cellsUsed_)
        if (!any || c->getIdx() < first || c->getIdx() > last) out.push_back(c);
    // Recycling comes before adding, so that cells which have just left the view can be dequeued
    // for those coming in.
    for (auto& c : out) recycle(c.get());
    if (any)
        for (size_t i = first; i <= last; ++i)
            if (!cellAtIndex(i)) addCellForIndex(i);
    layingOut_ = false;
}

void TableView::didScroll() {
    updateVisibleCells();
    ScrollView::didScroll();
}

// ---- touches ----

void TableView::dropTouchedCell(bool unhighlight) {
    if (!touchedCell_) return;
    // The fields are cleared before the delegate is called, so a call back into the table finds no
    // touched cell and can't unhighlight it twice; the local reference keeps the cell alive
    // meanwhile.
    RefPtr<TableViewCell> cell = touchedCell_;
    touchedCell_ = nullptr;
    touchedTouch_ = nullptr;
    if (unhighlight && tableDelegate_) tableDelegate_->tableCellUnhighlight(this, cell.get());
}

bool TableView::onTouchBegan(Touch* touch, Event* event) {
    // Asked before the base class handles the touch, which may start tracking it. A repeated start
    // of a tracked touch leaves the highlight as it is.
    const bool wasTracking = isTracking(touch);
    if (!ScrollView::onTouchBegan(touch, event)) return false;
    if (wasTracking) return true;
    if (trackedTouchCount() == 1) {
        const size_t idx = indexFromOffset(getContainer()->convertTouchToNodeSpace(touch));
        TableViewCell* cell = idx == TableViewCell::INVALID_INDEX ? nullptr : cellAtIndex(idx);
        if (cell) {
            touchedCell_ = cell;
            touchedTouch_ = touch;
            if (tableDelegate_) tableDelegate_->tableCellHighlight(this, cell);
        }
    } else {
        // A second finger means the gesture is no longer a tap on one cell.
        dropTouchedCell(true);
    }
    return true;
}

void TableView::onTouchMoved(Touch* touch, Event* event) {
    ScrollView::onTouchMoved(touch, event);
    if (touchedCell_ && isTouchMoved()) dropTouchedCell(true);
}

void TableView::onTouchEnded(Touch* touch, Event* event) {
    RefPtr<TableView> self(this);  // a delegate may remove the table
    if (touchedCell_ && touchedTouch_ == touch) {
        RefPtr<TableViewCell> cell = touchedCell_;
        touchedCell_ = nullptr;
        touchedTouch_ = nullptr;
        const bool stillShown = cell->getParent() == getContainer() && cellAtIndex(cell->getIdx()) == cell.get();
        if (tableDelegate_) tableDelegate_->tableCellUnhighlight(this, cell.get());
        // A tap counts if the cell was still in use in this container, the touch did not turn into
        // a drag, and it ended inside the view of a table on screen. The delegate is tested again
        // because the unhighlight call may have cleared it.
        if (tableDelegate_ && stillShown && !isTouchMoved() && isShownOnScreen() &&
            getViewRect().containsPoint(touch->getLocation()))
            tableDelegate_->tableCellTouched(this, cell.get());
    }
    ScrollView::onTouchEnded(touch, event);
}

void TableView::onTouchCancelled(Touch* touch, Event* event) {
    ScrollView::onTouchCancelled(touch, event);
    if (touchedTouch_ == touch) dropTouchedCell(true);
}

void TableView::onExit() {
    dropTouchedCell(true);
    ScrollView::onExit();
}

}  // namespace engine
