/*
 * Keeps object IDs in a vector, searched linearly and shortened without shifting entries.
 */
#include "game/map/NamesList.h"

NamesList* NamesList::create() { return engine::autoreleased(new NamesList(), true); }

NamesList* NamesList::createCopy(const NamesList* other) {
    auto* list = create();
    if (other) list->ids_ = other->ids_;
    return list;
}

const std::string& NamesList::at(size_t index) const {
    // Static, so the returned reference stays valid after the call.
    static const std::string kEmpty;
    return index < ids_.size() ? ids_[index] : kEmpty;
}

void NamesList::fastRemoveAt(size_t index) {
    if (index >= ids_.size()) return;
    // Removing index 1 from a, b, c, d gives a, d, c. The last entry skips this, avoiding a move
    // onto itself.
    if (index + 1 != ids_.size()) ids_[index] = std::move(ids_.back());
    ids_.pop_back();
}

int NamesList::indexOf(const std::string& id) const {
    for (size_t i = 0; i < ids_.size(); ++i)
        if (ids_[i] == id) return static_cast<int>(i);
    return -1;
}
