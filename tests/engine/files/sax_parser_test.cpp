/*
 * Checks the SAX parser by what reaches its delegate. A recorder turns each callback into one line
 * of text, so a whole parse is compared as a list of strings. The cases cover a well-formed
 * document, malformed ones that must be refused without a single callback, and a file found
 * through the search paths of the shared FileUtils instance.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/SaxParser.h"

using engine::LogCapture;
using engine::SaxAttributes;
using engine::SaxParser;

namespace {

// A failed read marks the test as failed but still returns an empty string. In the malformed list
// below an empty text is refused as well, so only this expectation tells a missing file from the
// intended case.
std::string readText(const std::string& path) {
    auto text = engine::FileUtils::readFile(path);
    EXPECT_TRUE(text) << path;
    return text.value_or("");
}

// Writes every event as one line of text.
struct Recorder : engine::SaxDelegate {
    std::vector<std::string> events;
    void startElement(std::string_view name, const SaxAttributes& attributes) override {
        std::string e = "start " + std::string(name);
        // Attributes are appended in the order the parser hands them over, so z stays before b in
        // the expected line.
        for (const auto& [k, v] : attributes) e += " " + std::string(k) + "=" + std::string(v);
        events.push_back(e);
    }
    void endElement(std::string_view name) override { events.push_back("end " + std::string(name)); }
    // The brackets make leading and trailing spaces visible in a comparison.
    void text(std::string_view chars) override { events.push_back("text [" + std::string(chars) + "]"); }
};

TEST(SaxParser, EventsComeInDocumentOrder) {
    Recorder r;
    SaxParser parser;
    parser.setDelegate(&r);
    ASSERT_TRUE(
        parser.parse("<?xml version=\"1.0\"?>\n<!-- c -->\n<a z=\"1\" b=\"x &amp; y\">\n  <b> keep  spaces </b>\n"
                     "  <c/><d>&lt;&#65;&gt;<![CDATA[<raw>]]></d>\n</a>\n"));
    // The declaration, the comment and the whitespace between elements give no events, yet spaces
    // around "keep" survive. References are decoded and joined into one text event, "<A>", while
    // the CDATA section comes as a separate event with its markup untouched.
    EXPECT_EQ(r.events, (std::vector<std::string>{
                            "start a z=1 b=x & y",
                            "start b",
                            "text [ keep  spaces ]",
                            "end b",
                            "start c",
                            "end c",
                            "start d",
                            "text [<A>]",
                            "text [<raw>]",
                            "end d",
                            "end a",
                        }));
}

TEST(SaxParser, MalformedInputGivesFalseALogLineAndNoEvents) {
    const std::string bad[] = {
        "<a><b></a>",                                                                         // mismatched
        "<a>",                                                                                // never closed
        "<a x=\"1></a>",                                                                      // open attribute
        "",                                                                                   // empty
        "   \n",                                                                              // nothing but space
        "plain text",                                                                         // no element
        "<a></a><b></b>",                                                                     // two roots
        "<a/>tail",                                                                           // text after the root
        "<a/><![CDATA[ ]]>",                                                                  // CDATA outside the root
        readText(std::string(TEST_DATA_DIR) + "/regressions/sax/text-outside-root.min.xml"),  // "x<z/>"
    };
    for (const std::string& text : bad) {
        Recorder r;
        SaxParser parser;
        parser.setDelegate(&r);
        LogCapture log;
        EXPECT_FALSE(parser.parse(text)) << text;
        EXPECT_EQ(log.lines().size(), 1u) << text;
        // Inputs such as "<a></a><b></b>" go wrong only after a valid start, so no event may be
        // delivered until the whole text has proved well formed.
        EXPECT_TRUE(r.events.empty()) << text;
        EXPECT_TRUE(log.contains("XML parse error")) << text;
    }
}

TEST(SaxParser, ReadsAnAnimationDescriptionFromTheResources) {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setResourceRoot(TEST_DATA_DIR);
    files.setSearchPaths({"files"});
    Recorder r;
    SaxParser parser;
    parser.setDelegate(&r);
    ASSERT_TRUE(parser.parseFile("animation.xml"));
    std::vector<std::string> texts;
    // With a start position of 0, rfind matches only at the beginning, which makes this a prefix
    // test.
    for (const auto& e : r.events)
        if (e.rfind("text ", 0) == 0) texts.push_back(e);
    EXPECT_EQ(texts,
              (std::vector<std::string>{"text [L01_anim.plist]", "text [bird_fly]", "text [0.1]", "text [true]",
                                        "text [TRUE]", "text [bird_01.png]", "text [bird_02.png]", "text [bird_03.png]",
                                        "text [smoke]", "text [0.25]", "text [smoke_01.png]"}));
    EXPECT_EQ(r.events.front(), "start animations");
    EXPECT_EQ(r.events.back(), "end animations");

    LogCapture log;
    EXPECT_FALSE(parser.parseFile("no-such-animation.xml"));
    EXPECT_TRUE(log.contains("Can't read XML file no-such-animation.xml"));
    // The instance outlives this test, so the search paths are emptied for whatever runs next.
    files.setSearchPaths({});
}

}  // namespace
