#pragma once
// One cell of a table view: a node that the table places, hands out again
// for other indices (reuse) and tells its index.
//
// Subclasses hold the cell's content; `reset()` is called when the table
// takes the cell back (scrolled out of sight, or a reload), before it is
// queued for reuse. The table itself keeps the index up to date: a queued
// cell has the index INVALID_INDEX.

#include <cstddef>

#include "engine/Node.h"

namespace engine {

class TableViewCell : public Node {
public:
    static constexpr size_t INVALID_INDEX = static_cast<size_t>(-1);

    static TableViewCell* create();

    size_t getIdx() const { return idx_; }
    void setIdx(size_t idx) { idx_ = idx; }
    // Called when the table takes the cell back; does nothing here.
    virtual void reset();

private:
    size_t idx_ = INVALID_INDEX;
};

}  // namespace engine
