#pragma once
// A property list read twice from the same bytes is the same tree (the
// comparison walks every value, so a damaged value shows up under the
// sanitizers). Reals compare as bits: a file may hold NaN, which the
// tree's own == rightly calls unequal to itself.
#include <cstring>

#include "FuzzSupport.h"
#include "engine/Plist.h"

namespace fuzz {

inline bool sameTree(const engine::PlistValue& a, const engine::PlistValue& b) {
    using Type = engine::PlistValue::Type;
    if (a.type() != b.type()) return false;
    switch (a.type()) {
        case Type::Real: {
            const double x = a.asNumber(), y = b.asNumber();
            return std::memcmp(&x, &y, sizeof x) == 0;
        }
        case Type::Date: {
            const double x = a.asDate().secondsSince1970, y = b.asDate().secondsSince1970;
            return std::memcmp(&x, &y, sizeof x) == 0;
        }
        case Type::Array: {
            if (a.asArray().size() != b.asArray().size()) return false;
            for (size_t i = 0; i < a.asArray().size(); ++i)
                if (!sameTree(a.asArray()[i], b.asArray()[i])) return false;
            return true;
        }
        case Type::Dictionary: {
            const auto& x = a.asDictionary().entries();
            const auto& y = b.asDictionary().entries();
            if (x.size() != y.size()) return false;
            for (size_t i = 0; i < x.size(); ++i)
                if (x[i].first != y[i].first || !sameTree(x[i].second, y[i].second)) return false;
            return true;
        }
        default: return a == b;
    }
}

inline std::optional<engine::PlistValue> parseTwice(const uint8_t* data, size_t size, std::string_view name) {
    auto first = engine::parsePlist(bytes(data, size), name);
    auto second = engine::parsePlist(bytes(data, size), name);
    FUZZ_CHECK(bool(first) == bool(second));
    if (first) FUZZ_CHECK(sameTree(*first, *second));
    return first;
}

}  // namespace fuzz
