/*
 * Checks how property lists turn into PlistValue trees, both from corpus files and from lists
 * built in memory, and how unreadable ones are turned away. The helpers build XML text or binary
 * bytes, which parseText hands to engine::parsePlist; corpus files go through
 * engine::loadPlistFile. Both give an optional, so a test that reads values asserts it first,
 * because dereferencing an empty one is undefined. A refusal shows as an empty result plus logged
 * lines, so the refusal tests set up a LogCapture before the parse and search it afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Plist.h"
#include "image_test_support.h"

using engine::PlistValue;
using testsupport::corpus;

namespace {

// The size is passed along with the pointer, so NUL bytes inside `text` reach the parser. The span
// only views the string, which must live through the call; a temporary argument does. `name` is
// what the refusal tests look for in the log.
std::optional<PlistValue> parseText(const std::string& text, const char* name = "test.plist") {
    return engine::parsePlist(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), name);
}

// Nothing is added around the body, so wrap("") gives a <plist> with no content at all. The body
// is not escaped either: callers write entities such as &lt; themselves.
std::string wrap(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body + "</plist>";
}

// nested(2) gives "<array><array></array></array>". The tags balance at any depth, so depth is the
// one thing a parser can object to.
std::string nested(int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += "<array>";
    for (int i = 0; i < depth; ++i) s += "</array>";
    return s;
}

// A binary list of the objects given (the first is the root), each
// reached through a one-byte offset table.
std::string binaryList(const std::vector<std::string>& objects) {
    // The parts must come in this order: the 8-byte magic, the objects, the offset table, the
    // 32-byte trailer. The first object therefore starts at offset 8.
    std::string out = "bplist00";
    std::string table;
    for (const std::string& o : objects) {
        // The offset is taken before the object is appended, so it marks the object's first byte.
        // Objects of 3, 5 and 5 bytes give 8, 11 and 16, with the table at 21. One byte holds an
        // offset, so objects and table must start below 256.
        table += char(out.size());
        out += o;
    }
    const size_t tableAt = out.size();
    out += table;
    // The counts and offsets in the trailer are 8-byte big-endian numbers, so setting the last
    // byte of a field is enough for small values. The root index in bytes 16 to 23 stays 0, which
    // makes the first object the root.
    std::string trailer(32, '\0');
    trailer[6] = 1;  // offset size
    trailer[7] = 1;  // reference size
    trailer[15] = char(objects.size());
    trailer[31] = char(tableAt);
    return out + trailer;
}

}  // namespace

// libplist aborts the process on a UTF-16 string or key holding U+0000 and
// cuts an ASCII one at a NUL; such lists are refused instead, while the same
// strings without the NUL read as written.
TEST(Plist, BinaryStringsHoldingNulAreRefusedOthersRead) {
    testsupport::QuietLog quiet;
    // 0x62 marks a UTF-16 string of two big-endian units. The explicit length is needed because a
    // string built from the bare literal would end at its first NUL.
    const std::string utf16Nul("\x62\x00\x61\x00\x00", 5);  // "a", U+0000
    const std::string asciiNul("\x53\x61\x00\x62", 4);      // "a", NUL, "b"
    // 0xD1 is a dictionary with one pair, followed by the index of its key (1) and of its value
    // (2). In the list below object 2 is 0x09, the value true, so the NUL sits in the key alone.
    const std::string key16Nul = std::string("\xD1\x01\x02", 3);
    for (const auto& list :
         {binaryList({utf16Nul}), binaryList({asciiNul}), binaryList({key16Nul, utf16Nul, std::string("\x09", 1)})}) {
        engine::LogCapture log;
        EXPECT_FALSE(parseText(list, "nul.bplist"));
        EXPECT_TRUE(log.contains("nul.bplist: a string or key holds the character U+0000"));
    }
    // The units here are 0x00E9 and 0x0061. Their high bytes are zero, yet neither unit is U+0000,
    // so a check that looked at single bytes would wrongly refuse this key.
    auto utf16 = parseText(binaryList({std::string("\xD1\x01\x02", 3), std::string("\x62\x00\xE9\x00\x61", 5),
                                       std::string("\x54\x61\x20\x62\x63", 5)}));
    ASSERT_TRUE(utf16);
    EXPECT_EQ(utf16->at("\u00e9a").asString(), "a bc");
}

TEST(Plist, EveryCorpusFileLoadsOrIsRefusedAsExpected) {
    testsupport::QuietLog quiet;
    struct Case {
        const char* file;
        bool loads;
        // Searched for in the log only when `loads` is false, so the rows that load leave it
        // empty.
        const char* reason;
    };
    const Case cases[] = {
        {"plist/rust-plist/xml.plist", true, ""},
        {"plist/rust-plist/xml-animals.plist", true, ""},
        {"plist/rust-plist/book.plist", true, ""},
        {"plist/rust-plist/binary.plist", true, ""},
        {"plist/rust-plist/xml_error.plist", false, "malformed XML"},
        {"plist/rust-plist/xml_entity_error.plist", false, "unexpected text \"&\" in <plist>"},
        {"plist/rust-plist/ascii-sample.plist", false, "OpenStep text property lists are not supported"},
        {"plist/dd-plist/test1.plist", true, ""},
        {"plist/dd-plist/infinity-xml.plist", true, ""},
        {"plist/dd-plist/testNegative-xml.plist", true, ""},
        {"plist/dd-plist/issue22-emoji-xml.plist", true, ""},
        {"plist/dd-plist/issue21.plist", true, ""},
        {"plist/dd-plist/issue30.plist", true, ""},
        {"plist/dd-plist/issue4.plist", true, ""},
        {"plist/dd-plist/github-issue31.plist", true, ""},
        {"plist/dd-plist/github-issue76-xml.plist", false, "\"42xy\" is not an integer (line 6)"},
        {"plist/dd-plist/test-xml-utf-16le-bom.plist", true, ""},
        {"plist/dd-plist/test-xml-utf-16be.plist", true, ""},
        {"plist/dd-plist/test-xml-utf-32le-bom.plist", true, ""},
        {"plist/plist.js/TestSummaries.plist", true, ""},
        {"spritesheet-plist/untp/v0.plist", true, ""},  // UTF-8 byte-order mark
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        auto v = engine::loadPlistFile(corpus(c.file));
        // The conversion is spelled out because an optional turns into bool only explicitly, and
        // EXPECT_EQ needs two comparable values.
        EXPECT_EQ(bool(v), c.loads) << c.file;
        if (!c.loads) {
            EXPECT_TRUE(log.contains(std::string("Can't read property list ") + corpus(c.file))) << c.file;
            // The first logged line is printed on failure to show the actual reason; the empty()
            // test keeps lines()[0] from reading an empty list.
            EXPECT_TRUE(log.contains(c.reason)) << c.file << ": " << (log.lines().empty() ? "" : log.lines()[0]);
        }
    }
}

TEST(Plist, ReadsEveryXmlValueType) {
    auto v = engine::loadPlistFile(corpus("plist/rust-plist/xml.plist"));
    ASSERT_TRUE(v);
    EXPECT_EQ(v->at("Author").asString(), "William Shakespeare");
    EXPECT_EQ(v->at("Lines").at(0).asString(), "It is a tale told by an idiot,     ");  // trailing spaces kept
    EXPECT_EQ(v->at("Lines").asArray().size(), 2u);
    EXPECT_EQ(v->at("Death").asInt(), 1564);
    EXPECT_DOUBLE_EQ(v->at("Height").asNumber(), 1.6);
    EXPECT_EQ(v->at("Data").asData(), (std::vector<uint8_t>{0, 0, 0, 0xBE, 0, 0, 0, 3, 0, 0, 0, 0x1E, 0, 0, 0}));
    EXPECT_EQ(v->at("Birthdate").asDate().secondsSince1970, 358860726.0);  // 1981-05-16T11:32:06Z
    EXPECT_TRUE(v->at("Blank").isString());
    EXPECT_EQ(v->at("Blank").asString(), "");
    EXPECT_TRUE(v->at("BiggestNumber").isUnsignedAboveInt64());
    // 2^64 - 1 does not fit a signed 64-bit integer, hence the separate query above and the
    // unsigned accessor here.
    EXPECT_EQ(v->at("BiggestNumber").asUnsigned(), std::numeric_limits<uint64_t>::max());
    EXPECT_EQ(v->at("SmallestNumber").asInt(), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(v->at("SmallestNumber").asUnsigned(7), 7u);  // negative: not an unsigned
    // 0xDEADBEEF is 3735928559, more than a signed 32-bit integer holds, so this also shows that
    // asInt keeps the wider value.
    EXPECT_EQ(v->at("HexademicalNumber").asInt(), 0xDEADBEEF);
    EXPECT_TRUE(v->at("IsTrue").asBool());
    // The fallback is true, so a false result can only come from the stored value.
    EXPECT_FALSE(v->at("IsNotFalse").asBool(true));
    EXPECT_EQ(v->at("Pets").asString(), "A cat & a dog.");
    // A key that isn't there gives a null value instead of a failure.
    EXPECT_TRUE(v->at("Missing").isNull());
    // Keys keep the file's order.
    std::vector<std::string> keys;
    for (const auto& [key, value] : v->asDictionary()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"Author", "Lines", "Death", "Height", "Data", "Birthdate", "Blank",
                                              "BiggestNumber", "SmallestNumber", "HexademicalNumber", "IsTrue",
                                              "IsNotFalse", "Pets"}));
}

TEST(Plist, BinaryListReadsLikeItsXmlTwin) {
    auto xml = engine::loadPlistFile(corpus("plist/rust-plist/xml.plist"));
    auto bin = engine::loadPlistFile(corpus("plist/rust-plist/binary.plist"));
    ASSERT_TRUE(xml && bin);
    // Counts the keys found in both lists. Without the count the loop would pass even if no key
    // matched.
    size_t shared = 0;
    for (const auto& [key, value] : bin->asDictionary()) {
        if (const PlistValue* twin = xml->find(key)) {
            EXPECT_EQ(value, *twin) << key;
            ++shared;
        }
    }
    // The XML list has the 13 keys spelled out in ReadsEveryXmlValueType; less HexademicalNumber
    // and Pets that leaves 11.
    EXPECT_EQ(shared, 11u);  // all but the two empty containers (binary only) and Hex/Pets (XML only)
    EXPECT_TRUE(bin->at("EmptyArray").isArray());
    EXPECT_TRUE(bin->at("EmptyDictionary").isDictionary());
    EXPECT_EQ(bin->at("SmallestNumber").asInt(), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(bin->at("BiggestNumber").asUnsigned(), std::numeric_limits<uint64_t>::max());
}

TEST(Plist, OtherEncodingsReadLikeUtf8) {
    auto utf8 = engine::loadPlistFile(corpus("plist/dd-plist/test1.plist"));
    ASSERT_TRUE(utf8);
    for (const char* file : {"plist/dd-plist/test-xml-utf-16le-bom.plist", "plist/dd-plist/test-xml-utf-16be.plist",
                             "plist/dd-plist/test-xml-utf-32le-bom.plist"}) {
        auto v = engine::loadPlistFile(corpus(file));
        // ASSERT leaves the whole test, so the first file that fails to load also ends the checks
        // of the files after it.
        ASSERT_TRUE(v) << file;
        EXPECT_EQ(v->at("keyA"), utf8->at("keyA")) << file;
        // Compared with a literal, not with the UTF-8 twin: it holds an escaped ampersand and a
        // character outside ASCII, where a wrong byte order or unit size would show.
        EXPECT_EQ(v->at("key&B").asString(), "value&B \u2705") << file;
        EXPECT_EQ(v->at("array"), utf8->at("array")) << file;
        EXPECT_EQ(v->at("data"), utf8->at("data")) << file;
        EXPECT_EQ(v->at("date"), utf8->at("date")) << file;
    }
    // Without the spaces there are 12 base64 characters, and each 4 give 3 bytes: 9 in all.
    EXPECT_EQ(utf8->at("data").asData().size(), 9u);  // "AAAA BBBB CCCC": spaces inside base64
}

TEST(Plist, RootNeedNotBeADictionary) {
    auto s = engine::loadPlistFile(corpus("plist/dd-plist/issue21.plist"));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->asString(), "Lot&s of &persand&s and other escapable \"'<>\u20ac characters");
    auto a = engine::loadPlistFile(corpus("plist/dd-plist/issue30.plist"));  // no <plist> element
    ASSERT_TRUE(a);
    ASSERT_EQ(a->asArray().size(), 3u);
    EXPECT_TRUE(a->at(0).isDictionary());
    // The fallback of -1 tells a stored 0 from a value that isn't a number.
    EXPECT_EQ(a->at(1).asInt(-1), 0);
}

TEST(Plist, NumbersReadAcrossIntegerAndReal) {
    auto v =
        parseText(wrap("<dict><key>a</key><real>770</real><key>b</key><integer>-3</integer>"
                       "<key>c</key><real>2.5</real><key>d</key><real>-infinity</real>"
                       "<key>e</key><real>2.352535353543534e+19</real><key>f</key><integer>+12</integer>"
                       "<key>g</key><true/></dict>"));
    ASSERT_TRUE(v);
    EXPECT_EQ(v->at("a").asInt(), 770);
    EXPECT_EQ(v->at("b").asNumber(), -3.0);
    // A half goes away from zero here: 2.5 gives 3, where rounding to even would give 2.
    EXPECT_EQ(v->at("c").asInt(), 3);  // rounded
    EXPECT_TRUE(std::isinf(v->at("d").asNumber()));
    // About 2.35e19 lies above 2^63 - 1, about 9.22e18, and is held at that limit.
    EXPECT_EQ(v->at("e").asInt(), std::numeric_limits<int64_t>::max());  // saturates
    EXPECT_EQ(v->at("f").asInt(), 12);
    EXPECT_EQ(v->at("g").asInt(), 1);
    // Reading converts among numbers and booleans, but a number asked for as a string gives the
    // empty fallback, not "770".
    EXPECT_EQ(v->at("a").asString(), "");
    EXPECT_EQ(v->at("missing").asInt(42), 42);
}

TEST(Plist, KeepsBlankStringsAndLastDuplicate) {
    auto v =
        parseText(wrap("<dict><key>space</key><string> </string><key>tabs</key><string>\t\t</string>"
                       "<key>k</key><integer>1</integer><key>other</key><string/>"
                       "<key>k</key><integer>2</integer><key> </key><string><![CDATA[<b> ]]></string>"
                       "<!--> <key>no</key><string> </string> --><key>crlf</key><string>\r\n \r\n</string></dict>"));
    ASSERT_TRUE(v);
    EXPECT_EQ(v->at("space").asString(), " ");
    EXPECT_EQ(v->at("tabs").asString(), "\t\t");
    EXPECT_EQ(v->at("k").asInt(), 2);
    // The key is a single space. CDATA keeps the markup characters as text, and the space before
    // the closing brackets survives.
    EXPECT_EQ(v->at(" ").asString(), "<b> ");
    // XML turns each CR LF pair into a single LF before the text is used, so four line-end bytes
    // become two.
    EXPECT_EQ(v->at("crlf").asString(), "\n \n");
    // Seven pairs are written outside the comment and `k` is there twice, which leaves six; the
    // pair inside the comment adds nothing.
    ASSERT_EQ(v->asDictionary().size(), 6u);
    EXPECT_EQ(v->asDictionary().entries()[2].first, "k");  // first place, later value
}

TEST(Plist, RefusesMalformedContent) {
    testsupport::QuietLog quiet;
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    };
    // Each integer row goes one step past a limit: -9223372036854775809 is one below the smallest
    // signed 64-bit value, and 18446744073709551616 is one above the largest unsigned one. The two
    // are refused with different words. Rows with NUL bytes give their length, or the literal
    // would be cut short.
    const Case cases[] = {
        {"key without value", wrap("<dict><key>a</key></dict>"), "key \"a\" has no value"},
        {"value without key", wrap("<dict><string>x</string></dict>"), "<string> where a <key> belongs"},
        {"text in a dictionary", wrap("<dict>oops<key>a</key><true/></dict>"), "unexpected text \"oops\""},
        {"element in a string", wrap("<string>a<b/></string>"), "element inside <string>"},
        {"unknown element", wrap("<thing/>"), "unknown element <thing>"},
        {"empty plist", wrap(""), "<plist> holds no value"},
        {"two roots", wrap("<true/><false/>"), "more than one value"},
        {"empty integer", wrap("<integer></integer>"), "is not an integer"},
        {"integer too small", wrap("<integer>-9223372036854775809</integer>"), "out of range"},
        {"integer too large", wrap("<integer>18446744073709551616</integer>"), "is not an integer"},
        {"real with junk", wrap("<real>1.5x</real>"), "is not a real number"},
        {"bare nan spelling", wrap("<real>NaNa</real>"), "is not a real number"},
        {"bad base64", wrap("<data>AA*A</data>"), "not valid base64"},
        {"bad date", wrap("<date>2011-13-28T09:21:30Z</date>"), "is not a date"},
        {"date without zone", wrap("<date>2011-11-28T09:21:30</date>"), "is not a date"},
        {"non-empty true", wrap("<true>yes</true>"), "unexpected text \"yes\""},
        {"not a plist", "hello", "neither an XML nor a binary property list"},
        {"old binary version", "bplist15xxxxxxxx", "version \"bplist15\" is not supported"},
        {"broken binary", "bplist00\x01\x02\x03", "malformed binary property list"},
        // An array that holds itself: offset table at 10, one object, one-byte refs.
        {"binary cycle",
         std::string("bplist00\xA1\x00\x08\0\0\0\0\0\0\x01\x01", 19) +
             std::string("\0\0\0\0\0\0\0\x01\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\x0A", 24),
         "malformed binary property list"},
        {"zstd data", std::string("\x28\xB5\x2F\xFD\x00\x58\x51\x00", 8), "it is zstd-compressed data"},
        {"unpaired surrogate", std::string("\xFF\xFE\x3C\x00\x00\xD8\x3E\x00", 8), "unpaired UTF-16 surrogate"},
        {"deep nesting", wrap(nested(300)), "malformed XML"},
        {"text after the root", wrap("<true/>") + "tail<!-- -->", "malformed XML: text outside the root element"},
        {"second root", wrap("<true/>") + "<plist><false/></plist>", "malformed XML: a second root element <plist>"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so that a reason logged for an earlier row cannot satisfy
        // this one.
        engine::LogCapture log;
        EXPECT_FALSE(parseText(c.text, "bad.plist")) << c.what;
        EXPECT_TRUE(log.contains("Can't read property list bad.plist")) << c.what;
        EXPECT_TRUE(log.contains(c.reason)) << c.what << ": " << (log.lines().empty() ? "" : log.lines()[0]);
    }
}

TEST(Plist, ValidEdgeValues) {
    auto v =
        parseText(wrap("<array><date>2011-11-28T09:21:30.5Z</date><integer>0x10</integer>"
                       "<integer>-0</integer><data></data><dict/><array/><string>&#x20ac;&lt;</string>"
                       "<!-- a comment --></array>"));
    ASSERT_TRUE(v);
    // The fraction of a second is kept: 09:21:30.5 ends in .5, which a double holds exactly.
    EXPECT_EQ(v->at(0).asDate().secondsSince1970, 1322472090.5);
    EXPECT_EQ(v->at(1).asInt(), 16);
    EXPECT_EQ(v->at(2).asInt(), 0);
    // An empty <data> is still data, not null.
    EXPECT_TRUE(v->at(3).isData());
    EXPECT_TRUE(v->at(4).asDictionary().empty());
    EXPECT_EQ(v->at(6).asString(), "\u20ac<");
    // The comment at the end of the array is not an element, so the last index is 6.
    EXPECT_EQ(v->asArray().size(), 7u);
    // An index past the end gives a null value, as a missing key does in a dictionary.
    EXPECT_TRUE(v->at(7).isNull());
}
