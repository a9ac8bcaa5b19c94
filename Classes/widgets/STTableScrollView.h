#pragma once
// A table view whose cells are pages (STPage) from an STTableDelegate: the
// view is its own data source. Every page has the delegate's page size; a
// page that the table view queued for reuse is handed out again for a new
// index after refreshPage(index), otherwise the delegate makes a new one.
// Taps on pages go to a click listener (setOnPageClickListener).
//
//     auto* view = STTableScrollView::create(this, Size(560, 300));
//     view->setOnPageClickListener(this);
//     view->reloadData();

#include "engine/RefPtr.h"
#include "engine/TableView.h"
#include "widgets/STTableClickedLisenter.h"
#include "widgets/STTableDelegate.h"
#include "widgets/TableListener.h"

class STTableScrollView : public engine::TableView, public engine::TableViewDataSource {
public:
    // Laid out for the delegate (not owned; may be null: no pages) but with
    // no page made until the first reload or scroll. Null on failure.
    static STTableScrollView* create(STTableDelegate* delegate, const engine::Size& viewSize,
                                     engine::Node* container = nullptr);
    ~STTableScrollView() override;

    // ---- data source ----
    engine::Size cellSizeForTable(engine::TableView* table) override;
    size_t numberOfCellsInTableView(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, size_t idx) override;

    // Stores the listener (not owned) and makes a new TableListener for it
    // the table view's delegate, replacing the one made before.
    virtual void setOnPageClickListener(STTableClickedLisenter* listener);
    STTableClickedLisenter* getOnPageClickListener() const { return clickListener_; }
    STTableDelegate* getTableDelegate() const { return tableDelegate_; }

    // Hands the ending touch to the table listener, then the table view's
    // own end of touch (which sends the cell-touched notice for a tap).
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

protected:
    explicit STTableScrollView(STTableDelegate* delegate) : tableDelegate_(delegate) {}
    // Initialises the table view, becomes its data source and lays it out.
    bool initWithDelegate(const engine::Size& viewSize, engine::Node* container);

private:
    STTableDelegate* tableDelegate_;
    STTableClickedLisenter* clickListener_ = nullptr;
    engine::RefPtr<TableListener> tableListener_;
};
