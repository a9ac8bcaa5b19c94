#pragma once
// The index record of a tappable node on a page: the node carries it as its
// user object (and so keeps it alive), and the pager reads the index from it
// when the node is tapped.
//
//     frame->setUserObject(ItemCell::create(levelIndex));

#include "engine/Object.h"

class ItemCell : public engine::Object {
public:
    static ItemCell* create(unsigned index);
    explicit ItemCell(unsigned index) : index_(index) {}

    unsigned getItemCellIndex() const { return index_; }

private:
    unsigned index_;
};
