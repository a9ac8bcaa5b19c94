#pragma once
// A counted list of object IDs: the level map's display names list (the IDs
// still to be found, in list order) and its removed names list (the IDs found,
// in the order found). The item list mirrors it, the skill bonus points at an
// index of it and the resume snapshot copies it.
//
// Removal is fast removal: the last entry takes the removed entry's place and
// the list shrinks by one, so indices passed around after a find refer to the
// list as it was just before.
//
//     NamesList* shown = NamesList::create();
//     shown->append("apple");
//     int i = shown->indexOf("apple");     // -1 when absent
//     shown->fastRemoveAt(i);

#include <string>
#include <vector>

#include "engine/Object.h"

class NamesList : public engine::Object {
public:
    // A new, empty list (autoreleased).
    static NamesList* create();
    // A new list with the entries of `other` in the same order; empty when
    // `other` is null.
    static NamesList* createCopy(const NamesList* other);

    size_t count() const { return ids_.size(); }
    bool empty() const { return ids_.empty(); }
    // The entry at `index`; the empty text past the end.
    const std::string& at(size_t index) const;
    const std::vector<std::string>& entries() const { return ids_; }

    void append(const std::string& id) { ids_.push_back(id); }
    // Fast removal of entry `index`; nothing past the end.
    void fastRemoveAt(size_t index);
    // The index of the first entry equal to `id`, or -1.
    int indexOf(const std::string& id) const;
    bool contains(const std::string& id) const { return indexOf(id) >= 0; }

private:
    std::vector<std::string> ids_;
};
