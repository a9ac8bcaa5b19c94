#pragma once
// The delegate that a pager gives its table view: it turns the table view's
// cell-touched notice into a page-item click. The pager hands it the touch
// that is ending (setTouch) just before the table view processes that end;
// a cell-touched notice in between asks the page which node was tapped, and
// a node carrying an ItemCell becomes onPageClicked(node, index).
// Scrolling, zooming, highlighting and recycling notices do nothing.

#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "engine/TableView.h"
#include "engine/Touch.h"
#include "widgets/STTableClickedLisenter.h"

class TableListener : public engine::Object, public engine::TableViewDelegate {
public:
    // Autoreleased; the listener is not owned.
    static TableListener* create(STTableClickedLisenter* listener);
    explicit TableListener(STTableClickedLisenter* listener) : listener_(listener) {}

    // The touch that is ending (null lets it go).
    void setTouch(engine::Touch* touch) { touch_ = touch; }
    engine::Touch* getTouch() const { return touch_.get(); }
    STTableClickedLisenter* getClickListener() const { return listener_; }

    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
    void scrollViewDidScroll(engine::ScrollView*) override {}
    void scrollViewDidZoom(engine::ScrollView*) override {}

private:
    STTableClickedLisenter* listener_;
    engine::RefPtr<engine::Touch> touch_;
};
