#pragma once
// A scroll view that shows a row (horizontal) or a column (vertical) of
// cells supplied one at a time by a data source, making only the cells that
// can be seen and reusing the ones that scroll out of sight.
//
// Layout. Cells are laid end to end along the scroll axis in index order:
// horizontally from the left; vertically from the top (TopDown, the default)
// or from the bottom (BottomUp). The container's size is the sum of the
// cell sizes along the axis by the view's size across it. A cell's position
// is its lower-left corner in the container.
//
// Visible cells. After every change of the offset the table makes sure that
// exactly the cells overlapping the view rectangle are in use: the cells in
// use that left it are taken back in ascending index order (delegate
// tableCellWillRecycle, the cell's reset(), removed from the container,
// queued at the back of the reuse queue), then the missing indices are asked
// from the data source in ascending order. The data source takes a queued
// cell with dequeueCell() (front of the queue first) or makes a new one.
// In load-all mode every index from 0 to count - 1 is in use and scrolling
// never takes a cell back.
//
// reloadData() takes back every cell in use (ascending index), reads the
// count and sizes again, puts the offset back at the start (cell 0 at the
// left, or at the top for TopDown) and asks for the visible indices again in
// ascending order (in load-all mode: all of them). So after a reload the
// cell that held index i is handed out for the i-th index asked.
//
// Touches. A touch that begins on a cell in use highlights it; when the view
// is dragged (or a second finger comes) the cell is unhighlighted and the
// touch is no longer a tap. A tap that ends inside the view rectangle
// unhighlights the cell and sends tableCellTouched, before the scroll view's
// own end-of-touch handling.
//
//     struct Pages : TableViewDataSource {
//         Size cellSizeForTable(TableView*) override { return {560, 300}; }
//         size_t numberOfCellsInTableView(TableView*) override { return 12; }
//         TableViewCell* tableCellAtIndex(TableView* t, size_t i) override {
//             auto* cell = static_cast<PageCell*>(t->dequeueCell());
//             if (!cell) cell = PageCell::create();
//             cell->show(i);
//             return cell;
//         }
//     };
//     auto* table = TableView::create(&pages, Size(560, 300));
//     table->setDirection(ScrollView::Direction::Horizontal);
//     table->reloadData();

#include <cstddef>
#include <deque>
#include <vector>

#include "engine/RefPtr.h"
#include "engine/ScrollView.h"
#include "engine/TableViewCell.h"

namespace engine {

class TableView;

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    // The size of every cell, unless tableCellSizeForIndex says otherwise.
    virtual Size cellSizeForTable(TableView* table) {
        (void)table;
        return {};
    }
    virtual Size tableCellSizeForIndex(TableView* table, size_t idx) {
        (void)idx;
        return cellSizeForTable(table);
    }
    virtual size_t numberOfCellsInTableView(TableView* table) = 0;
    // The cell for an index: a dequeued one or a new one (autoreleased);
    // null leaves the index empty.
    virtual TableViewCell* tableCellAtIndex(TableView* table, size_t idx) = 0;
};

class TableViewDelegate : public ScrollViewDelegate {
public:
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) {
        (void)table;
        (void)cell;
    }
    virtual void tableCellHighlight(TableView* table, TableViewCell* cell) {
        (void)table;
        (void)cell;
    }
    virtual void tableCellUnhighlight(TableView* table, TableViewCell* cell) {
        (void)table;
        (void)cell;
    }
    // The cell is about to be taken back (before its reset()).
    virtual void tableCellWillRecycle(TableView* table, TableViewCell* cell) {
        (void)table;
        (void)cell;
    }
};

class TableView : public ScrollView {
public:
    enum class VerticalFillOrder { TopDown, BottomUp };

    // A vertical table on the data source (not owned; may be null and set
    // later), laid out but with no cells made until reloadData() or the first
    // scroll. Autoreleased, or null.
    static TableView* create(TableViewDataSource* dataSource, const Size& viewSize, Node* container = nullptr);

    bool initWithViewSize(const Size& viewSize, Node* container = nullptr) override;

    void setDataSource(TableViewDataSource* source) { dataSource_ = source; }
    TableViewDataSource* getDataSource() const { return dataSource_; }
    // Not owned; also the scroll view's delegate.
    void setDelegate(TableViewDelegate* delegate);
    TableViewDelegate* getDelegate() const { return tableDelegate_; }

    // A change of direction lays the cells out again from the start.
    void setDirection(Direction direction) override;
    void setVerticalFillOrder(VerticalFillOrder order);
    VerticalFillOrder getVerticalFillOrder() const { return fillOrder_; }

    // Keep every cell made and in use (see the top of this file).
    void setLoadAllCells(bool loadAll);
    bool isLoadAllCells() const { return loadAll_; }

    void reloadData();
    // The front of the reuse queue (autoreleased, so it lives through the
    // frame), or null when the queue is empty.
    TableViewCell* dequeueCell();
    // The cell in use for the index, or null.
    TableViewCell* cellAtIndex(size_t idx) const;
    // Takes back the cell of the index (if in use) and asks for it again.
    void updateCellAtIndex(size_t idx);
    // Tell the table after the data source gained / lost the index: the
    // cells in use after it move up / down by one and the layout follows.
    void insertCellAtIndex(size_t idx);
    void removeCellAtIndex(size_t idx);

    size_t numberOfCells() const;
    // In ascending index order.
    const std::vector<RefPtr<TableViewCell>>& getCellsInUse() const { return cellsUsed_; }
    size_t getQueuedCellCount() const { return cellsFreed_.size(); }
    // Read the cell count and sizes again and size the container to them
    // (reloadData does both; a subclass that sets itself up as its own data
    // source calls them once when it is ready).
    void updateCellPositions();
    void updateContentSize();
    // Lower-left corner of the cell in the container.
    Vec2 offsetFromIndex(size_t idx) const;
    // The index whose cell covers the container point, or INVALID_INDEX.
    size_t indexFromOffset(const Vec2& containerPoint) const;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void onExit() override;

protected:
    TableView() = default;
    void didScroll() override;

private:
    void layout(bool fromStart);
    void updateVisibleCells();
    Vec2 startOffset() const;
    float axisLength() const { return positions_.empty() ? 0.0f : positions_.back(); }
    float axisCoordinate(const Vec2& containerPoint) const;
    void recycle(TableViewCell* cell);
    void addCellForIndex(size_t idx);
    void insertUsed(TableViewCell* cell);
    void eraseUsed(TableViewCell* cell);
    void dropTouchedCell(bool unhighlight);

    TableViewDataSource* dataSource_ = nullptr;
    TableViewDelegate* tableDelegate_ = nullptr;
    VerticalFillOrder fillOrder_ = VerticalFillOrder::TopDown;
    bool loadAll_ = false;

    std::vector<float> positions_;  // start of each cell along the axis, then the total
    std::vector<RefPtr<TableViewCell>> cellsUsed_;
    std::deque<RefPtr<TableViewCell>> cellsFreed_;
    bool layingOut_ = false;

    RefPtr<TableViewCell> touchedCell_;
    RefPtr<Touch> touchedTouch_;
};

}  // namespace engine
