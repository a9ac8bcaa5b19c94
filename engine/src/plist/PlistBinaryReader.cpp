// Binary property lists ("bplist00"), read with libplist.
//
// libplist 2.2 aborts the process (an assertion in its string getters) on a
// string or dictionary key holding U+0000, and silently cuts an ASCII string
// at a NUL byte. Such files are refused before the library sees them: every
// object of the offset table is looked at once, which is all the library
// can ever reach.

#include <plist/plist.h>

#include <algorithm>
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

uint64_t readBigEndian(const uint8_t* p, size_t n) {
    uint64_t v = 0;
    for (size_t i = 0; i < n; ++i) v = v << 8 | p[i];
    return v;
}

// True when an ASCII, UTF-8 or UTF-16 string object holds a zero byte or
// code unit. Objects whose position or length lie outside the file are left
// to the library, which refuses them.
bool holdsNulString(std::span<const uint8_t> b) {
    constexpr size_t kHeader = 8, kTrailer = 32;
    if (b.size() < kHeader + kTrailer) return false;
    const uint8_t* trailer = b.data() + b.size() - kTrailer;
    const size_t offsetSize = trailer[6];
    const uint64_t objects = readBigEndian(trailer + 8, 8);
    const uint64_t table = readBigEndian(trailer + 24, 8);
    if (offsetSize < 1 || offsetSize > 8 || table >= b.size()) return false;
    const uint64_t listed = std::min<uint64_t>(objects, (b.size() - table) / offsetSize);
    for (uint64_t i = 0; i < listed; ++i) {
        const uint64_t at = readBigEndian(b.data() + table + i * offsetSize, offsetSize);
        if (at >= b.size()) continue;
        const uint8_t marker = b[at];
        const unsigned kind = marker >> 4;
        if (kind != 0x5 && kind != 0x6 && kind != 0x7) continue;
        uint64_t length = marker & 0x0F;
        uint64_t data = at + 1;
        if (length == 0x0F) {  // the length follows as an integer object
            if (data >= b.size() || (b[data] >> 4) != 0x1 || (b[data] & 0x0F) > 3) continue;
            const size_t bytes = size_t(1) << (b[data] & 0x0F);
            if (bytes > b.size() - data - 1) continue;
            length = readBigEndian(b.data() + data + 1, bytes);
            data += 1 + bytes;
        }
        const uint64_t unit = kind == 0x6 ? 2 : 1;
        if (length > (b.size() - data) / unit) continue;
        for (uint64_t k = 0; k < length; ++k) {
            const uint8_t* u = b.data() + data + k * unit;
            if (u[0] == 0 && (unit == 1 || u[1] == 0)) return true;
        }
    }
    return false;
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
        default: error = "it holds a value of an unknown type"; return std::nullopt;
    }
}

}  // namespace

std::optional<PlistValue> readBinaryPlist(std::span<const uint8_t> bytes, std::string& error) {
    if (holdsNulString(bytes)) {
        error = "a string or key holds the character U+0000";
        return std::nullopt;
    }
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
