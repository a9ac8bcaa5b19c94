/*
 * Holds property list values in memory and turns raw bytes into them. A value is a variant whose
 * getters convert between numeric kinds where that makes sense and otherwise give a fallback or an
 * empty object, so callers can read without checking types first. Dictionaries keep their entries
 * in insertion order beside an index from key to position. Reading goes from file to bytes to a
 * format check on the leading bytes, which hands over to the binary or the XML reader; a failed
 * parse is logged in one place.
 */
#include "engine/Plist.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "FileBytes.h"
#include "PlistReaders.h"
#include "engine/Log.h"

namespace engine {

namespace {
// One shared default value, static because at() returns references that must outlive the call.
const PlistValue& nullValue() {
    static const PlistValue v;
    return v;
}
}  // namespace

// ---- PlistDictionary -----------------------------------------------------------

const PlistValue* PlistDictionary::find(std::string_view key) const {
    auto it = index_.find(key);
    // The pointer leads into entries_, so a later set() that makes the vector grow leaves it
    // dangling.
    return it == index_.end() ? nullptr : &entries_[it->second].second;
}

// A known key keeps its place and only its value is replaced, so of duplicates the last value wins
// at the first one's position.
void PlistDictionary::set(std::string key, PlistValue value) {
    auto it = index_.find(std::string_view(key));
    if (it != index_.end()) {
        entries_[it->second].second = std::move(value);
        return;
    }
    // The index copies the key before the next line moves it away. It stores a position, which
    // stays valid when entries_ reallocates.
    index_.emplace(key, entries_.size());
    entries_.emplace_back(std::move(key), std::move(value));
}

std::vector<PlistDictionary::Entry>::const_iterator PlistDictionary::begin() const { return entries_.begin(); }
std::vector<PlistDictionary::Entry>::const_iterator PlistDictionary::end() const { return entries_.end(); }

// Order doesn't count: equal sizes plus an equal value under each key are enough, as keys are
// unique.
bool PlistDictionary::operator==(const PlistDictionary& other) const {
    if (size() != other.size()) return false;
    for (const auto& [key, value] : entries_) {
        const PlistValue* o = other.find(key);
        if (!o || !(*o == value)) return false;
    }
    return true;
}

// ---- PlistValue ------------------------------------------------------------------

PlistValue PlistValue::makeBoolean(bool v) {
    PlistValue p;
    p.value_ = v;
    return p;
}
PlistValue PlistValue::makeInteger(int64_t v) {
    PlistValue p;
    p.value_ = Integer{v, false};
    return p;
}
PlistValue PlistValue::makeUnsigned(uint64_t v) {
    PlistValue p;
    // The bits are kept in an int64_t, and the flag marks values that don't fit one: 2^63 is
    // stored as the lowest int64_t with the flag set. Smaller values equal those from
    // makeInteger().
    p.value_ = Integer{int64_t(v), v > uint64_t(std::numeric_limits<int64_t>::max())};
    return p;
}
PlistValue PlistValue::makeReal(double v) {
    PlistValue p;
    p.value_ = v;
    return p;
}
PlistValue PlistValue::makeString(std::string v) {
    PlistValue p;
    p.value_ = std::move(v);
    return p;
}
PlistValue PlistValue::makeData(Data v) {
    PlistValue p;
    p.value_ = std::move(v);
    return p;
}
PlistValue PlistValue::makeDate(PlistDate v) {
    PlistValue p;
    p.value_ = v;
    return p;
}
PlistValue PlistValue::makeArray(Array v) {
    PlistValue p;
    p.value_ = std::move(v);
    return p;
}
PlistValue PlistValue::makeDictionary(PlistDictionary v) {
    PlistValue p;
    p.value_ = std::move(v);
    return p;
}

bool PlistValue::asBool(bool fallback) const {
    if (auto* b = std::get_if<bool>(&value_)) return *b;
    if (auto* i = std::get_if<Integer>(&value_)) return i->value != 0;
    if (auto* d = std::get_if<double>(&value_)) return *d != 0;
    return fallback;
}

// Values out of range stop at the nearest limit instead of wrapping; NaN gives the fallback.
int64_t PlistValue::asInt(int64_t fallback) const {
    if (auto* i = std::get_if<Integer>(&value_))
        return i->unsignedAbove ? std::numeric_limits<int64_t>::max() : i->value;
    if (auto* d = std::get_if<double>(&value_)) {
        if (std::isnan(*d)) return fallback;
        // The bound is 2^63, as a double can't hold the int64_t maximum exactly. llround() has no
        // defined result beyond its range, so both ends are caught first. It rounds halves away
        // from zero: 2.5 gives 3, -2.5 gives -3.
        if (*d >= 9.2233720368547758e18) return std::numeric_limits<int64_t>::max();
        if (*d <= -9.2233720368547758e18) return std::numeric_limits<int64_t>::min();
        return std::llround(*d);
    }
    if (auto* b = std::get_if<bool>(&value_)) return *b ? 1 : 0;
    return fallback;
}

double PlistValue::asNumber(double fallback) const {
    if (auto* d = std::get_if<double>(&value_)) return *d;
    if (auto* i = std::get_if<Integer>(&value_))
        return i->unsignedAbove ? double(uint64_t(i->value)) : double(i->value);
    if (auto* b = std::get_if<bool>(&value_)) return *b ? 1 : 0;
    return fallback;
}

bool PlistValue::isUnsignedAboveInt64() const {
    auto* i = std::get_if<Integer>(&value_);
    return i && i->unsignedAbove;
}

// Unlike asInt(), this converts integers only: reals, booleans and negative integers give the
// fallback.
uint64_t PlistValue::asUnsigned(uint64_t fallback) const {
    auto* i = std::get_if<Integer>(&value_);
    if (!i || (!i->unsignedAbove && i->value < 0)) return fallback;
    return uint64_t(i->value);
}

// A value of another type gives a shared static empty string, so the returned reference is valid
// either way; the container getters below work the same way.
const std::string& PlistValue::asString() const {
    static const std::string empty;
    auto* s = std::get_if<std::string>(&value_);
    return s ? *s : empty;
}

const PlistValue::Data& PlistValue::asData() const {
    static const Data empty;
    auto* d = std::get_if<Data>(&value_);
    return d ? *d : empty;
}

PlistDate PlistValue::asDate() const {
    auto* d = std::get_if<PlistDate>(&value_);
    return d ? *d : PlistDate{};
}

const PlistValue::Array& PlistValue::asArray() const {
    static const Array empty;
    auto* a = std::get_if<Array>(&value_);
    return a ? *a : empty;
}

const PlistDictionary& PlistValue::asDictionary() const {
    static const PlistDictionary empty;
    auto* d = std::get_if<PlistDictionary>(&value_);
    return d ? *d : empty;
}

const PlistValue* PlistValue::find(std::string_view key) const {
    auto* d = std::get_if<PlistDictionary>(&value_);
    return d ? d->find(key) : nullptr;
}

// A missing key or a value that is no dictionary gives the shared null value, so lookups can be
// chained: at("a").at("b") works even without "a".
const PlistValue& PlistValue::at(std::string_view key) const {
    const PlistValue* v = find(key);
    return v ? *v : nullValue();
}

const PlistValue& PlistValue::at(size_t index) const {
    auto* a = std::get_if<Array>(&value_);
    return a && index < a->size() ? (*a)[index] : nullValue();
}

bool PlistValue::operator==(const PlistValue& other) const { return value_ == other.value_; }

// ---- reading ----------------------------------------------------------------------

std::optional<PlistValue> parsePlist(std::span<const uint8_t> bytes, std::string_view name) {
    const std::string n = name.empty() ? "(data)" : std::string(name);
    std::string error;
    std::optional<PlistValue> result;
    // Size is checked before any reader runs, and signatures before the XML reader, which takes
    // whatever is left.
    if (bytes.size() > kMaxPlistBytes) {
        error = "it is larger than the limit of " + std::to_string(kMaxPlistBytes) + " bytes";
    } else if (bytes.size() >= 6 && std::memcmp(bytes.data(), "bplist", 6) == 0) {
        // Six bytes tell a binary list, eight its version; only "00" goes to the reader, so others
        // get a message of their own.
        if (bytes.size() >= 8 && std::memcmp(bytes.data(), "bplist00", 8) == 0) result = readBinaryPlist(bytes, error);
        else
            error = "binary property list version \"" +
                    std::string(bytes.begin(), bytes.begin() + std::min<size_t>(8, bytes.size())) +
                    "\" is not supported";
    } else if (bytes.size() >= 4 && std::memcmp(bytes.data(), "\x28\xB5\x2F\xFD", 4) == 0) {
        // Its first byte is '(', which would read as an OpenStep list.
        error = "it is zstd-compressed data, not a property list";
    } else {
        result = readXmlPlist(bytes, error);
    }
    if (!result) logLine("plist", "Can't read property list %s: %s", n.c_str(), error.c_str());
    return result;
}

// Applies the same size limit while reading the file, and passes the path on as the name for
// parsePlist() to log.
std::optional<PlistValue> loadPlistFile(const std::string& path) {
    auto bytes = readFileBytes(path, kMaxPlistBytes, "property list");
    if (!bytes) return std::nullopt;
    return parsePlist(*bytes, path);
}

}  // namespace engine
