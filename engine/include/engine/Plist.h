#pragma once
// Property lists (XML and binary "bplist00") as a tree of values.
//
//   auto root = engine::loadPlistFile("sheets/in-game.plist");
//   if (root) {
//       int format = int(root->at("metadata").at("format").asInt());
//       for (const auto& [name, frame] : root->at("frames").asDictionary()) { ... }
//   }
//
// Reading is strict where the format is: an integer that is not one ("42xy"),
// text where a value belongs, a key without a value, an unknown element, a
// truncated file: the whole list is refused with a log line. XML may come in
// UTF-8 (with or without a byte-order mark), UTF-16 or UTF-32 (with a mark,
// or recognised from the "<?xml" byte pattern). The DTD is never fetched.
// OpenStep text property lists and zstd-compressed data are recognised and
// refused, and so is a binary list with a string or key holding U+0000.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

class PlistValue;

// A dictionary that keeps its keys in the order they were read. A key that
// occurs twice keeps its first place and takes the later value.
class PlistDictionary {
public:
    using Entry = std::pair<std::string, PlistValue>;

    // Defined below PlistValue: they need the complete Entry type.
    size_t size() const;
    bool empty() const;
    const PlistValue* find(std::string_view key) const;  // null when absent
    bool contains(std::string_view key) const { return find(key) != nullptr; }
    void set(std::string key, PlistValue value);

    const std::vector<Entry>& entries() const { return entries_; }
    std::vector<Entry>::const_iterator begin() const;
    std::vector<Entry>::const_iterator end() const;

    // Same keys with equal values, in any order.
    bool operator==(const PlistDictionary& other) const;

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::vector<Entry> entries_;
    std::unordered_map<std::string, size_t, Hash, std::equal_to<>> index_;
};

// A <date>: seconds since 1970-01-01T00:00:00Z.
struct PlistDate {
    double secondsSince1970 = 0;
    bool operator==(const PlistDate&) const = default;
};

class PlistValue {
public:
    enum class Type : uint8_t { Null, Boolean, Integer, Real, String, Data, Date, Array, Dictionary };
    using Array = std::vector<PlistValue>;
    using Data = std::vector<uint8_t>;

    PlistValue() = default;  // Null: what lookups of absent keys return
    static PlistValue makeBoolean(bool v);
    static PlistValue makeInteger(int64_t v);
    static PlistValue makeUnsigned(uint64_t v);  // values above INT64_MAX stay exact
    static PlistValue makeReal(double v);
    static PlistValue makeString(std::string v);
    static PlistValue makeData(Data v);
    static PlistValue makeDate(PlistDate v);
    static PlistValue makeArray(Array v);
    static PlistValue makeDictionary(PlistDictionary v);

    Type type() const { return Type(value_.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isBoolean() const { return type() == Type::Boolean; }
    bool isInteger() const { return type() == Type::Integer; }
    bool isReal() const { return type() == Type::Real; }
    bool isNumber() const { return isInteger() || isReal(); }
    bool isString() const { return type() == Type::String; }
    bool isData() const { return type() == Type::Data; }
    bool isDate() const { return type() == Type::Date; }
    bool isArray() const { return type() == Type::Array; }
    bool isDictionary() const { return type() == Type::Dictionary; }

    // Reads that tolerate the neighbouring type, since tools disagree on
    // <real> versus <integer> for the same key; anything else gives fallback.
    bool asBool(bool fallback = false) const;    // Boolean; a number is true when non-zero
    int64_t asInt(int64_t fallback = 0) const;   // Integer; Real rounded (saturating); Boolean 0/1
    double asNumber(double fallback = 0) const;  // Real or Integer; Boolean 0/1
    // Exact unsigned reading of integers from 0 to 2^64-1.
    bool isUnsignedAboveInt64() const;
    uint64_t asUnsigned(uint64_t fallback = 0) const;  // non-negative Integer
    const std::string& asString() const;               // "" unless String
    const Data& asData() const;                        // empty unless Data
    PlistDate asDate() const;                          // zero unless Date
    const Array& asArray() const;                      // empty unless Array
    const PlistDictionary& asDictionary() const;       // empty unless Dictionary

    // Member of a dictionary / element of an array; a Null value when absent.
    const PlistValue& at(std::string_view key) const;
    const PlistValue& at(size_t index) const;
    const PlistValue* find(std::string_view key) const;  // null when absent or not a dictionary

    bool operator==(const PlistValue& other) const;

private:
    struct Integer {
        int64_t value = 0;
        bool unsignedAbove = false;  // value holds the bits of a uint64 above INT64_MAX
        bool operator==(const Integer&) const = default;
    };
    std::variant<std::monostate, bool, Integer, double, std::string, Data, PlistDate, Array, PlistDictionary> value_;
};

inline size_t PlistDictionary::size() const { return entries_.size(); }
inline bool PlistDictionary::empty() const { return entries_.empty(); }

inline constexpr size_t kMaxPlistBytes = size_t(64) << 20;

// Reads an XML or binary property list. `name` names it in log lines.
std::optional<PlistValue> parsePlist(std::span<const uint8_t> bytes, std::string_view name);
std::optional<PlistValue> loadPlistFile(const std::string& path);

}  // namespace engine
