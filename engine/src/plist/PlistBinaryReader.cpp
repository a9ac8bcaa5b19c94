// Binary property lists ("bplist00"), read with libplist.

#include <plist/plist.h>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "PlistReaders.h"

namespace engine {

namespace {

constexpr double kSeconds1970To2001 = 978307200.0;

struct PlistFree {
    void operator()(plist_t p) const { plist_free(p); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

// libplist hands integers out as uint64 without their sign. Values with the
// top bit set are either negative 8-byte integers or the 16-byte unsigned
// form; only its XML writer still knows which, so ask it for those few.
bool isNegativeInteger(plist_t node) {
    PlistPtr copy(plist_copy(node));
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(copy.get(), &xml, &length);
    if (!xml) return true;
    const char* open = std::strstr(xml, "<integer>");
    const bool negative = open && open[9] == '-';
    plist_to_xml_free(xml);
    return negative;
}

std::optional<PlistValue> convert(plist_t node, int depth, std::string& error) {
    if (depth > 256) {
        error = "nesting is too deep";
        return std::nullopt;
    }
    switch (plist_get_node_type(node)) {
        case PLIST_BOOLEAN: {
            uint8_t b = 0;
            plist_get_bool_val(node, &b);
            return PlistValue::makeBoolean(b != 0);
        }
        case PLIST_UINT:
        case PLIST_UID: {
            uint64_t v = 0;
            if (plist_get_node_type(node) == PLIST_UID) plist_get_uid_val(node, &v);
            else plist_get_uint_val(node, &v);
            if (v > uint64_t(std::numeric_limits<int64_t>::max()) && plist_get_node_type(node) == PLIST_UINT &&
                isNegativeInteger(node))
                return PlistValue::makeInteger(int64_t(v));
            return PlistValue::makeUnsigned(v);
        }
        case PLIST_REAL: {
            double v = 0;
            plist_get_real_val(node, &v);
            return PlistValue::makeReal(v);
        }
        case PLIST_STRING:
        case PLIST_KEY: {
            char* s = nullptr;
            if (plist_get_node_type(node) == PLIST_KEY) plist_get_key_val(node, &s);
            else plist_get_string_val(node, &s);
            std::string text = s ? s : "";
            std::free(s);
            return PlistValue::makeString(std::move(text));
        }
        case PLIST_DATA: {
            char* d = nullptr;
            uint64_t length = 0;
            plist_get_data_val(node, &d, &length);
            PlistValue::Data data(reinterpret_cast<uint8_t*>(d), reinterpret_cast<uint8_t*>(d) + (d ? length : 0));
            std::free(d);
            return PlistValue::makeData(std::move(data));
        }
        case PLIST_DATE: {
            int32_t sec = 0, usec = 0;
            plist_get_date_val(node, &sec, &usec);
            return PlistValue::makeDate({kSeconds1970To2001 + double(sec) + double(usec) / 1e6});
        }
        case PLIST_ARRAY: {
            PlistValue::Array items;
            const uint32_t n = plist_array_get_size(node);
            items.reserve(n);
            for (uint32_t i = 0; i < n; ++i) {
                auto item = convert(plist_array_get_item(node, i), depth + 1, error);
                if (!item) return std::nullopt;
                items.push_back(std::move(*item));
            }
            return PlistValue::makeArray(std::move(items));
        }
        case PLIST_DICT: {
            PlistDictionary dict;
            plist_dict_iter it = nullptr;
            plist_dict_new_iter(node, &it);
            for (;;) {
                char* key = nullptr;
                plist_t value = nullptr;
                plist_dict_next_item(node, it, &key, &value);
                if (!value) {
                    std::free(key);
                    break;
                }
                std::string k = key ? key : "";
                std::free(key);
                auto item = convert(value, depth + 1, error);
                if (!item) {
                    std::free(it);
                    return std::nullopt;
                }
                dict.set(std::move(k), std::move(*item));
            }
            std::free(it);
            return PlistValue::makeDictionary(std::move(dict));
        }
        default:
            error = "it holds a value of an unknown type";
            return std::nullopt;
    }
}

}  // namespace

std::optional<PlistValue> readBinaryPlist(std::span<const uint8_t> bytes, std::string& error) {
    plist_t root = nullptr;
    plist_from_bin(reinterpret_cast<const char*>(bytes.data()), uint32_t(bytes.size()), &root);
    if (!root) {
        error = "malformed binary property list";
        return std::nullopt;
    }
    PlistPtr owner(root);
    return convert(root, 0, error);
}

}  // namespace engine
