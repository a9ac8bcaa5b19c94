/*
 * Creates autoreleased cells; reset(), called on recycling, does nothing here.
 */
#include "engine/TableViewCell.h"

namespace engine {

TableViewCell* TableViewCell::create() {
    auto* c = new TableViewCell();
    return autoreleased(c, c->init());
}

void TableViewCell::reset() {}

}  // namespace engine
