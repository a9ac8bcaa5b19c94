/*
 * Makes index records; construction has no step that can fail.
 */
#include "widgets/ItemCell.h"

ItemCell* ItemCell::create(unsigned index) {
    auto* cell = new ItemCell(index);
    return engine::autoreleased(cell, true);
}
