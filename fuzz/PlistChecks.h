#pragma once
// A property list read twice from the same bytes is the same tree, and a
// tree equals itself (the comparisons walk every value, so a damaged value
// shows up under the sanitizers).
#include "FuzzSupport.h"
#include "engine/Plist.h"

namespace fuzz {

inline std::optional<engine::PlistValue> parseTwice(const uint8_t* data, size_t size, std::string_view name) {
    auto first = engine::parsePlist(bytes(data, size), name);
    auto second = engine::parsePlist(bytes(data, size), name);
    FUZZ_CHECK(bool(first) == bool(second));
    if (first) FUZZ_CHECK(*first == *second);
    return first;
}

}  // namespace fuzz
