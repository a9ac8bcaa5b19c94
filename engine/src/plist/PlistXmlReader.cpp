// XML property lists, read with tinyxml2.
//
// libplist's own XML reader is not used: it takes "42xy" for 42, cannot tell
// -1 from 2^64-1 afterwards, and refuses files with a byte-order mark or in
// UTF-16/UTF-32 that are valid property lists.

#include <tinyxml2.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "Base64.h"
#include "PlistReaders.h"
#include "TextEncoding.h"
#include "engine/NumberChars.h"
#include "engine/XmlRoot.h"

namespace engine {

namespace {

using tinyxml2::XMLElement;
using tinyxml2::XMLNode;

bool isXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The result points into the caller's characters, so it is good only while that string lives
// unchanged. Input of nothing but white space gives an empty view.
std::string_view trim(std::string_view s) {
    while (!s.empty() && isXmlSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isXmlSpace(s.back())) s.remove_suffix(1);
    return s;
}

// tinyxml2 drops text that is only white space, which would turn
// <string> </string> into "". Such content of <string> and <key> is written
// as character references first so that it survives. CDATA and comments are
// stepped over untouched. The text between tags is copied in one piece: only
// a '<' can start anything this looks for, and lists run to megabytes.
void protectBlankStrings(std::string& text) {
    std::string out;
    // A blank grows from one byte to four or five as a reference, so the result can outgrow this
    // reservation; the string then reallocates as usual.
    out.reserve(text.size());
    const std::string_view all(text);
    size_t i = 0;
    while (i < all.size()) {
        const size_t lt = all.find('<', i);
        if (lt == std::string_view::npos) {
            out.append(all.substr(i));
            break;
        }
        out.append(all.substr(i, lt - i));
        i = lt;
        const std::string_view rest = all.substr(i);
        const bool cdata = rest.starts_with("<![CDATA[");
        if (cdata || rest.starts_with("<!--")) {
            // The closing mark is looked for after the opening one, as the
            // XML reader does: "<!-->" does not close itself.
            const std::string_view open = cdata ? "<![CDATA[" : "<!--";
            const size_t end = all.find(cdata ? "]]>" : "-->", i + open.size());
            // A section that is never closed is copied to the end of the text, which leaves the
            // parser to report it.
            const size_t stop = end == std::string_view::npos ? all.size() : end + 3;
            out.append(all.substr(i, stop - i));
            i = stop;
            continue;
        }
        bool matched = false;
        for (std::string_view tag : {std::string_view("string"), std::string_view("key")}) {
            // The 2 counts the '<' and the '>', so for "<string>" the content starts 8 characters
            // on.
            const size_t contentStart = i + tag.size() + 2;
            // The size test comes first because the last test indexes rest[tag.size() + 1]. Only
            // the bare tag matches: with an attribute or a space before the '>' the element is
            // copied as it stands.
            if (rest.size() < tag.size() + 2 || rest.substr(1, tag.size()) != tag || rest[tag.size() + 1] != '>')
                continue;
            size_t j = contentStart;
            while (j < all.size() && isXmlSpace(all[j])) ++j;
            const std::string_view after = all.substr(j);
            // Rewriting needs at least one blank and then the matching end tag directly after it.
            // The "</" test must precede substr(2, ...), which throws when fewer than two
            // characters remain.
            if (j == contentStart || !after.starts_with("</") || after.substr(2, tag.size()) != tag ||
                after.size() < tag.size() + 3 || after[tag.size() + 2] != '>')
                continue;
            out.append(all.substr(i, contentStart - i));
            for (size_t k = contentStart; k < j; ++k) {
                // Only the CR is dropped here, and the LF after it writes the "&#10;". A CR on its
                // own becomes "&#10;" too, so "\r\n\r" gives two line feeds.
                if (all[k] == '\r' && k + 1 < j && all[k + 1] == '\n') continue;  // CR LF reads as LF
                out += all[k] == '\t' ? "&#9;" : (all[k] == ' ' ? "&#32;" : "&#10;");
            }
            // Scanning goes on at the '<' of the end tag, which matches nothing above and is
            // copied by the fallback below.
            i = j;
            matched = true;
            break;
        }
        // Copies just the '<', so each round moves forward by at least one character and the text
        // after it goes out with the next piece.
        if (!matched) out += all[i++];
    }
    text.swap(out);
}

// Turns one parsed element tree into a PlistValue by recursion: value() picks the conversion by
// element name, and dictionary() and array() call value() again for their children. A failure at
// any level returns nothing and unwinds the whole read, so no partial list comes out. Use one
// Reader per document, since `error` is never cleared.
class Reader {
public:
    std::string error;

    std::optional<PlistValue> value(const XMLElement* e, int depth) {
        const std::string_view name = e->Name();
        // Bounds the recursion, and so the stack. The outermost value has depth 0, so 257 nested
        // levels pass and the next one fails.
        if (depth > 256) return fail(e, "nesting is too deep");
        if (name == "dict") return dictionary(e, depth);
        if (name == "array") return array(e, depth);
        if (name == "true" || name == "false") {
            // When onlySpace() met stray text it has already set a more exact reason, and fail()
            // keeps that one. This message shows when the content is an element.
            if (!onlySpace(e)) return fail(e, "<" + std::string(name) + "/> must be empty");
            return PlistValue::makeBoolean(name == "true");
        }
        std::string text;
        if (!textOf(e, text)) return std::nullopt;
        // A string keeps its surrounding white space; numbers and dates are trimmed before they
        // are read.
        if (name == "string") return PlistValue::makeString(std::move(text));
        if (name == "integer") return integer(e, trim(text));
        if (name == "real") return real(e, trim(text));
        if (name == "data") {
            auto bytes = decodeBase64(text, kMaxPlistBytes);
            if (!bytes) return fail(e, "<data> is not valid base64");
            return PlistValue::makeData(std::move(*bytes));
        }
        if (name == "date") return date(e, trim(text));
        if (name == "key") return fail(e, "<key> outside a dictionary");
        return fail(e, "unknown element <" + std::string(name) + ">");
    }

    // Keeps the first reason only. The deepest problem is reported first, so callers further up
    // can't cover it with a vaguer one. Returning nullopt lets a caller that yields an optional
    // write "return fail(...)".
    std::nullopt_t fail(const XMLNode* at, const std::string& why) {
        if (error.empty()) error = why + " (line " + std::to_string(at ? at->GetLineNum() : 0) + ")";
        return std::nullopt;
    }

    // White space and comments only: anything else directly inside a
    // container is an error.
    bool onlySpace(const XMLNode* parent) {
        for (const XMLNode* n = parent->FirstChild(); n; n = n->NextSibling()) {
            if (n->ToComment()) continue;
            if (auto* t = n->ToText()) {
                // The comma drops the nullopt from fail() and makes the function return false.
                if (!trim(t->Value()).empty())
                    return fail(n, "unexpected text \"" + std::string(trim(t->Value())) + "\""), false;
                continue;
            }
            // An element or other node fails without setting a reason, so the caller has to supply
            // one.
            return false;
        }
        return true;
    }

    // Only white space, comments and elements: returns false on stray text.
    bool checkContainerText(const XMLElement* e) {
        // Elements pass here and are judged by the caller. Text has to be checked separately
        // because the callers walk with FirstChildElement and NextSiblingElement, which step over
        // text silently.
        for (const XMLNode* n = e->FirstChild(); n; n = n->NextSibling())
            if (auto* t = n->ToText(); t && !trim(t->Value()).empty())
                return fail(n, "unexpected text \"" + std::string(trim(t->Value())) + "\" in <" + e->Name() + ">"),
                       false;
        return true;
    }

private:
    // Joins the text pieces of an element, since a comment or CDATA section splits them into
    // several nodes: "ab<!--x-->cd" gives "abcd". An empty element succeeds and leaves `out` as it
    // was.
    bool textOf(const XMLElement* e, std::string& out) {
        for (const XMLNode* n = e->FirstChild(); n; n = n->NextSibling()) {
            if (n->ToComment()) continue;
            if (auto* t = n->ToText()) {
                out += t->Value();
                continue;
            }
            fail(n, "element inside <" + std::string(e->Name()) + ">");
            return false;
        }
        return true;
    }

    std::optional<PlistValue> dictionary(const XMLElement* e, int depth) {
        if (!checkContainerText(e)) return std::nullopt;
        PlistDictionary dict;
        // Each round uses up two elements, a key and its value: `k` is moved on to the value at
        // the end, and the loop step then reaches the next key.
        for (const XMLElement* k = e->FirstChildElement(); k; k = k->NextSiblingElement()) {
            if (std::strcmp(k->Name(), "key") != 0)
                return fail(k, "<" + std::string(k->Name()) + "> where a <key> belongs");
            std::string key;
            if (!textOf(k, key)) return std::nullopt;
            const XMLElement* v = k->NextSiblingElement();
            if (!v) return fail(k, "key \"" + key + "\" has no value");
            // Two keys in a row end up here as well, with the second taken as the value, and
            // value() refuses a <key>.
            auto item = value(v, depth + 1);
            if (!item) return std::nullopt;
            dict.set(std::move(key), std::move(*item));
            k = v;
        }
        return PlistValue::makeDictionary(std::move(dict));
    }

    std::optional<PlistValue> array(const XMLElement* e, int depth) {
        if (!checkContainerText(e)) return std::nullopt;
        PlistValue::Array items;
        for (const XMLElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
            auto item = value(c, depth + 1);
            if (!item) return std::nullopt;
            items.push_back(std::move(*item));
        }
        return PlistValue::makeArray(std::move(items));
    }

    // Decimal with an optional sign, or hexadecimal "0x..."; anything from
    // INT64_MIN to UINT64_MAX.
    std::optional<PlistValue> integer(const XMLElement* e, std::string_view s) {
        // Kept whole for the messages, because the sign and the "0x" are cut from `s` below.
        const std::string shown(s);
        bool negative = false;
        // The sign is read by hand because from_chars takes no minus for an unsigned type. That
        // also makes "--5" fail, as the second sign is not a digit.
        if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
            negative = s[0] == '-';
            s.remove_prefix(1);
        }
        int base = 10;
        // At least one character must follow the prefix. A bare "0x" stays decimal, where reading
        // stops at the 'x' and the text is refused. "-0x10" gives -16.
        if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
            base = 16;
            s.remove_prefix(2);
        }
        uint64_t magnitude = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude, base);
        // The end check refuses trailing characters such as the "xy" in "42xy". A magnitude above
        // 2^64-1 fails here as well, through `ec`.
        if (s.empty() || ec != std::errc() || end != s.data() + s.size())
            return fail(e, "\"" + shown + "\" is not an integer");
        if (negative) {
            // The limit is 2^63, one more than INT64_MAX, so that INT64_MIN itself can be read.
            if (magnitude > uint64_t(std::numeric_limits<int64_t>::max()) + 1)
                return fail(e, "\"" + shown + "\" is out of range");
            // Negated while still unsigned, where wrapping is defined: 5 becomes 2^64-5, which
            // converts to -5. Negating as int64_t would overflow for a magnitude of 2^63.
            return PlistValue::makeInteger(int64_t(0 - magnitude));
        }
        return PlistValue::makeUnsigned(magnitude);
    }

    std::optional<PlistValue> real(const XMLElement* e, std::string_view s) {
        const std::string shown(s);
        // The special values are matched by exact, lower-case spelling before the number parser
        // runs; other spellings, such as "INF", are turned down by the letter check below.
        if (s == "+infinity" || s == "infinity" || s == "inf" || s == "+inf")
            return PlistValue::makeReal(std::numeric_limits<double>::infinity());
        if (s == "-infinity" || s == "-inf") return PlistValue::makeReal(-std::numeric_limits<double>::infinity());
        if (s == "nan") return PlistValue::makeReal(std::numeric_limits<double>::quiet_NaN());
        if (!s.empty() && s[0] == '+') s.remove_prefix(1);
        double v = 0;
        auto [end, ec] = engine::fromChars(s.data(), s.data() + s.size(), v);
        const bool letters = s.find_first_of("iInN") != std::string_view::npos;  // no bare inf/nan spellings
        // A number too large or too small for a double is not an error: whatever fromChars left in
        // `v` is used, and `v` starts at 0.
        if (s.empty() || letters || end != s.data() + s.size() ||
            (ec != std::errc() && ec != std::errc::result_out_of_range))
            return fail(e, "\"" + shown + "\" is not a real number");
        return PlistValue::makeReal(v);
    }

    // YYYY-MM-DDTHH:MM:SS[.fraction]Z
    std::optional<PlistValue> date(const XMLElement* e, std::string_view s) {
        const std::string shown(s);
        // Reads exactly `len` digits. from_chars would be content with fewer, hence the check on
        // `end`, and would take a minus for an int, hence the check on the first character.
        auto num = [&](size_t pos, size_t len, int& out) {
            if (pos + len > s.size()) return false;
            auto [end, ec] = std::from_chars(s.data() + pos, s.data() + pos + len, out);
            return ec == std::errc() && end == s.data() + pos + len && s[pos] != '-' && s[pos] != '+';
        };
        int y, mo, d, h, mi, sec;
        // The shortest form, "2001-01-01T00:00:00Z", has 20 characters, so the length test makes
        // the fixed positions below valid. The numbers are set only if the whole chain succeeds,
        // and later code reads them only when `ok` holds.
        bool ok = s.size() >= 20 && num(0, 4, y) && s[4] == '-' && num(5, 2, mo) && s[7] == '-' && num(8, 2, d) &&
                  s[10] == 'T' && num(11, 2, h) && s[13] == ':' && num(14, 2, mi) && s[16] == ':' && num(17, 2, sec);
        double fraction = 0;
        size_t pos = 19;
        if (ok && pos < s.size() && s[pos] == '.') {
            size_t start = pos;
            ++pos;
            while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') ++pos;
            // A dot needs at least one digit after it. The text is then parsed from the dot on, so
            // ".25" gives 0.25.
            ok = pos > start + 1;
            if (ok) engine::fromChars(s.data() + start, s.data() + pos, fraction);
        }
        // The 'Z' must be the last character. A second of 60 is let through for leap seconds and
        // counts as the first second of the next minute.
        ok = ok && pos + 1 == s.size() && s[pos] == 'Z' && mo >= 1 && mo <= 12 && d >= 1 && d <= 31 && h <= 23 &&
             mi <= 59 && sec <= 60;
        if (!ok) return fail(e, "\"" + shown + "\" is not a date");
        // Days from the civil calendar (proleptic Gregorian).
        const int yy = y - (mo <= 2);
        // Years are counted from March, which puts the leap day at the end of the year.
        // Subtracting 399 makes the division round down for negative years: -1 belongs to era -1,
        // not 0.
        const int era = (yy >= 0 ? yy : yy - 399) / 400;
        const unsigned yoe = unsigned(yy - era * 400);
        const unsigned doy = unsigned((153 * (mo + (mo > 2 ? -3 : 9)) + 2) / 5 + d - 1);
        const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
        // An era of 400 years has 146097 days, and 719468 moves day 0 to 1970-01-01. For
        // 2001-01-01, yy is 2000, era 5, yoe 0 and doy 306, so days is 730485 + 306 - 719468 =
        // 11323.
        const long long days = (long long)era * 146097 + (long long)doe - 719468;
        return PlistValue::makeDate({double(days) * 86400.0 + h * 3600.0 + mi * 60.0 + sec + fraction});
    }
};

}  // namespace

// Decodes to UTF-8, rejects what is plainly not XML, parses, and hands a single value element to
// Reader. `error` is written only on failure.
std::optional<PlistValue> readXmlPlist(std::span<const uint8_t> bytes, std::string& error) {
    auto text = xmlTextToUtf8(bytes, error);
    if (!text) return std::nullopt;
    // This view points into *text, so it must not be used after protectBlankStrings() has replaced
    // the string.
    std::string_view start = trim(*text);
    if (!start.empty() &&
        (start[0] == '{' || start[0] == '(' || start.substr(0, 2) == "/*" || start.substr(0, 2) == "//")) {
        error = "OpenStep text property lists are not supported";
        return std::nullopt;
    }
    if (start.empty() || start[0] != '<') {
        error = "it is neither an XML nor a binary property list";
        return std::nullopt;
    }
    // Has to run before Parse, since blank text is lost there. The `true` given to the document
    // turns entity processing on, which brings "&#32;" back to a space.
    protectBlankStrings(*text);
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (doc.Parse(text->data(), text->size()) != tinyxml2::XML_SUCCESS) {
        error = std::string("malformed XML: ") + (doc.ErrorStr() ? doc.ErrorStr() : "parse error");
        return std::nullopt;
    }
    const XMLElement* root = doc.RootElement();
    if (!root) {
        error = "the document has no element";
        return std::nullopt;
    }
    // tinyxml2 takes text and elements after the root; the list is malformed.
    if (const std::string problem = xmlRootProblem(doc); !problem.empty()) {
        error = "malformed XML: " + problem;
        return std::nullopt;
    }
    Reader reader;
    std::optional<PlistValue> result;
    // The <plist> wrapper is optional: a document whose root is itself a value, such as <dict>, is
    // read directly.
    if (std::strcmp(root->Name(), "plist") == 0) {
        const XMLElement* v = root->FirstChildElement();
        if (!reader.checkContainerText(root)) {
            // the reason is set
        } else if (!v) {
            reader.fail(root, "<plist> holds no value");
        } else if (v->NextSiblingElement()) {
            reader.fail(v->NextSiblingElement(), "<plist> holds more than one value");
        } else {
            result = reader.value(v, 0);
        }
    } else {
        result = reader.value(root, 0);
    }
    // Each failing branch above leaves `result` empty, so the reason is carried over in one place.
    if (!result) error = reader.error.empty() ? "not a property list" : reader.error;
    return result;
}

}  // namespace engine
