/*
 * Drives the settings store through its public calls and checks both the values it hands back and
 * the XML text it leaves on disk. A test usually saves through a setter or puts bytes under the
 * store with dir.write, then reads back through a getter or compares xmlText(). Hand-placed files
 * are followed by a new getInstance call before values are read. Where a message matters, a
 * LogCapture is opened just before the call that should log, so that earlier lines can't satisfy
 * the check. The STXML and STXMLText tests skip the store and call the file and text helpers
 * directly.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "StoreFixture.h"
#include "engine/AtomicFile.h"
#include "engine/Log.h"
#include "engine/XmlRoot.h"
#include "utilities/STUserDefault.h"
#include "utilities/STXMLText.h"

using engine::LogCapture;
using namespaceST::STUserDefault;
using namespaceST::STXML;

namespace {

// The line end belongs to the constant: it is compared byte for byte with saved files and also
// starts the files written by hand.
const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

class STUserDefaultTest : public StoreFixture {};

TEST_F(STUserDefaultTest, AFreshInstallHasAnEmptyRoot) {
    // This has to come before the first getInstance, because the path is empty until then.
    EXPECT_EQ(STUserDefault::getXMLFilePath(), "");
    STUserDefault* store = STUserDefault::getInstance();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(STUserDefault::getXMLFilePath(), xmlPath());
    EXPECT_EQ(store->getIntegerForKey("key_complete_flag", 0), 0);
    // Compared after the read above, so it also shows that asking for a missing key adds no
    // element to the file.
    EXPECT_EQ(xmlText(), std::string(kDeclaration) + "<STUserDefaultRoot/>\n");
    EXPECT_EQ(STUserDefault::getInstance(), store);  // one instance
}

TEST_F(STUserDefaultTest, TheFileHasOneLinePerKeyInFirstWrittenOrder) {
    STUserDefault* store = STUserDefault::getInstance();
    store->setIntegerForKey("key_complete_flag", 3);
    store->setBoolForKey("key_level_picture_L01", true);
    // The second write of this key must change its text where it stands; removing and appending it
    // would put it below the picture key.
    store->setIntegerForKey("key_complete_flag", 4);  // rewritten in place
    EXPECT_EQ(xmlText(), std::string(kDeclaration) +
                             "<STUserDefaultRoot>\n"
                             "    <key_complete_flag>4</key_complete_flag>\n"
                             "    <key_level_picture_L01>true</key_level_picture_L01>\n"
                             "</STUserDefaultRoot>\n");
    EXPECT_EQ(store->getIntegerForKey("key_complete_flag", 0), 4);
}

TEST_F(STUserDefaultTest, ValuesRoundTripInTheirDocumentedText) {
    STUserDefault* store = STUserDefault::getInstance();
    // Each boolean is read with the opposite default, so a value that was not stored can't pass by
    // falling back.
    store->setBoolForKey("b", true);
    EXPECT_TRUE(store->getBoolForKey("b", false));
    store->setBoolForKey("b", false);
    EXPECT_FALSE(store->getBoolForKey("b", true));

    store->setFloatForKey("key_music_volume", 0.5f);
    // Floats are written with six decimals. 0.5 is exact in binary, which is why the read below
    // may compare with plain equality.
    EXPECT_NE(xmlText().find("<key_music_volume>0.500000</key_music_volume>"), std::string::npos);
    EXPECT_EQ(store->getFloatForKey("key_music_volume", 0.8f), 0.5f);

    store->setDoubleForKey("d", 2.25);
    EXPECT_EQ(store->getDoubleForKey("d", 0), 2.25);
    store->setIntegerForKey("i", -42);
    EXPECT_EQ(store->getIntegerForKey("i", 0), -42);

    // The blanks at both ends, the markup characters, both kinds of quote and a non-ASCII letter
    // must all come back unchanged.
    const std::string text = " spaced <tag> & \"quotes\" 'é' ";
    store->setStringForKey("s", text);
    EXPECT_EQ(store->getStringForKey("s", ""), text);
    EXPECT_EQ(STUserDefault::getInstance()->getStringForKey(std::string("s"), ""), text);

    EXPECT_EQ(store->getStringForKey("missing", "dflt"), "dflt");
    EXPECT_EQ(store->getDoubleForKey("missing", 1.5), 1.5);
}

TEST_F(STUserDefaultTest, ReadsTextWrittenByHandByTheDocumentedRules) {
    // The instance exists before its file is overwritten below, so the values read later must come
    // from the new bytes and not from what was there at the first call.
    ASSERT_NE(STUserDefault::getInstance(), nullptr);
    dir.write("data/STUserDefault.xml", std::string(kDeclaration) +
                                            "<STUserDefaultRoot>\n"
                                            "    <upper>TRUE</upper>\n"
                                            "    <one>1</one>\n"
                                            "    <prefix>12abc</prefix>\n"
                                            "    <letters>abc</letters>\n"
                                            "    <real>2.5e1xyz</real>\n"
                                            "    <empty></empty>\n"
                                            "    <entity>a &amp; b</entity>\n"
                                            "    <twice>first</twice>\n"
                                            "    <twice>second</twice>\n"
                                            "</STUserDefaultRoot>\n");
    STUserDefault* store = STUserDefault::getInstance();
    // The default is true here, so a false result proves that the text was found and judged, not
    // skipped.
    EXPECT_FALSE(store->getBoolForKey("upper", true));  // only "true" is true
    EXPECT_FALSE(store->getBoolForKey("one", true));
    // Numbers are read from the front and stop at the first character that doesn't fit: 12abc
    // gives 12, and 2.5e1xyz gives 25.
    EXPECT_EQ(store->getIntegerForKey("prefix", 0), 12);
    // Text without leading digits counts as 0, not as the default 9; the default is for a missing
    // or empty element.
    EXPECT_EQ(store->getIntegerForKey("letters", 9), 0);
    EXPECT_EQ(store->getDoubleForKey("real", 0), 25.0);
    EXPECT_EQ(store->getIntegerForKey("empty", 7), 7);  // no content: the default
    EXPECT_EQ(store->getStringForKey("entity", ""), "a & b");
    // With a duplicated key the first element in the file wins.
    EXPECT_EQ(store->getStringForKey("twice", ""), "first");
}

TEST_F(STUserDefaultTest, ResetRemovesTheFileAndTheNextGetInstanceRecreatesIt) {
    STUserDefault* store = STUserDefault::getInstance();
    store->setIntegerForKey("key_complete_flag", 5);
    EXPECT_TRUE(STUserDefault::reset());
    EXPECT_FALSE(STUserDefault::isXMLFileExist());
    // The store is fetched again instead of using the old pointer, since getInstance is what
    // creates the file anew after a reset.
    EXPECT_EQ(STUserDefault::getInstance()->getIntegerForKey("key_complete_flag", 0), 0);
    EXPECT_EQ(xmlText(), std::string(kDeclaration) + "<STUserDefaultRoot/>\n");
    LogCapture log;
    // The first reset deletes the file just recreated; the second finds nothing to delete, returns
    // false and logs it.
    EXPECT_TRUE(STUserDefault::reset());
    EXPECT_FALSE(STUserDefault::reset());
    EXPECT_TRUE(log.contains("Error deleting file"));
}

TEST_F(STUserDefaultTest, KeysThatCantBeElementNamesAreRefusedAndTheFileStaysReadable) {
    STUserDefault* store = STUserDefault::getInstance();
    store->setIntegerForKey("key_complete_flag", 2);
    // A key becomes an element name, so one that XML doesn't allow as a name would make the whole
    // file unreadable, not just its own value.
    for (const char* key : {"1starts_with_digit", "has space", "a<b", "", "-dash"}) {
        LogCapture log;
        store->setStringForKey(key, "x");
        EXPECT_TRUE(log.contains("Refusing key")) << key;
    }
    // The cast picks the const char* overload. A null key is ignored on write and gives the
    // default on read.
    store->setStringForKey(static_cast<const char*>(nullptr), "ignored");
    // The value saved before the refused keys is still readable, so none of them reached the file.
    EXPECT_EQ(store->getIntegerForKey("key_complete_flag", 0), 2);
    EXPECT_EQ(store->getStringForKey(static_cast<const char*>(nullptr), "d"), "d");
    EXPECT_TRUE(STXML::isValidKey("NormalHighScoreL01"));
    EXPECT_TRUE(STXML::isValidKey("key_level_word_L10"));
}

TEST_F(STUserDefaultTest, ADamagedFileReadsAsDefaultsAndIsReplacedWithItsBytesKept) {
    ASSERT_NE(STUserDefault::getInstance(), nullptr);
    // The text stops inside a closing tag, so the 3 is present in the bytes but the document does
    // not parse.
    const std::string damaged = std::string(kDeclaration) + "<STUserDefaultRoot>\n    <key_complete_flag>3</key_comp";
    dir.write("data/STUserDefault.xml", damaged);
    STUserDefault* store = STUserDefault::getInstance();
    {
        LogCapture log;
        // Reading gives the default and leaves the file alone; it is the save further down that
        // replaces it.
        EXPECT_EQ(store->getIntegerForKey("key_complete_flag", 0), 0);
        EXPECT_TRUE(log.contains("read root node error"));
    }
    store->setIntegerForKey("key_complete_flag", 4);
    EXPECT_EQ(store->getIntegerForKey("key_complete_flag", 0), 4);  // stored, not lost
    EXPECT_EQ(testsupport::readAll(xmlPath() + ".damaged"), damaged);
    // A second save must build on the replacement file; if it were still taken as damaged, the 4
    // stored before would be gone.
    store->setIntegerForKey("key_sound_volume", 1);
    EXPECT_EQ(store->getIntegerForKey("key_complete_flag", 0), 4);
}

// Every byte a string may hold reads back as written, also after other
// keys were saved since: all of them in one value, and alone those that the
// XML form treats specially (white space, line ends, NUL, markup).
TEST_F(STUserDefaultTest, EveryByteValueRoundTripsThroughAnUnrelatedSave) {
    STUserDefault* store = STUserDefault::getInstance();
    ASSERT_NE(store, nullptr);
    std::string all;
    for (int byte = 0; byte < 256; ++byte) all += char(byte);
    // The second value has letters at its ends and a CR LF pair inside, which an XML parser would
    // normally turn into a single LF.
    std::vector<std::string> values = {all, "a" + all + "\r\n" + all + "z"};
    // The explicit length is needed because the literal starts with a NUL; without it the string
    // would be empty and the loop would add nothing.
    for (char c : std::string("\0\t\n\v\f\r &<>\x80\xff", 13)) values.push_back(std::string(1, c));
    // Text that looks like a reference or a CDATA section is plain data here: "&#13;" must return
    // as five characters, not as a carriage return.
    for (const char* v : {"   ", "\t\n", "\r\n", "&#13;", "&#;", "&amp;", "]]>", "<![CDATA[x]]>"}) values.push_back(v);
    // Everything is stored before anything is read, so each value also has to survive the saves of
    // the ones after it.
    for (size_t i = 0; i < values.size(); ++i) store->setStringForKey("v" + std::to_string(i), values[i]);
    store->setIntegerForKey("unrelated", 1);
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(store->getStringForKey("v" + std::to_string(i), "default"), values[i]) << i;
}

// The text form alone, for every single byte: what is encoded decodes back.
TEST(STXMLText, EncodingDecodesBackForEveryByte) {
    for (int byte = 0; byte < 256; ++byte) {
        const std::string v(1, char(byte));
        EXPECT_EQ(namespaceST::decodeXMLText(namespaceST::encodeXMLText(v)), v) << byte;
    }
    // References decode; what only looks like one stays as written.
    const char decoded[] =
        "<\u20ac"
        "A\0&#;&bogus;&#xD800;&#1114112;";
    // The first four references become <, the euro sign, A and a NUL. The rest stay as text: no
    // digits, an unknown name, a surrogate (D800), and 1114112, which is one past the last code
    // point 0x10FFFF. The expected length is sizeof minus one, which keeps the inner NUL and drops
    // only the closing one.
    EXPECT_EQ(namespaceST::decodeXMLText("&lt;&#x20AC;&#65;&#0;&#;&bogus;&#xD800;&#1114112;"),
              std::string(decoded, sizeof decoded - 1));
}

// Files written by hand (or by a fuzzer) whose values a save of another key
// used to change or lose: each value reads the same before and after.
TEST_F(STUserDefaultTest, HandWrittenValuesSurviveASaveOfAnotherKey) {
    ASSERT_NE(STUserDefault::getInstance(), nullptr);
    const struct {
        const char* file;
        const char* key;
        // A std::string, not a char pointer, because one expected value begins with a NUL.
        std::string value;
    } cases[] = {
        {"cr-charref-becomes-lf.xml", "a", "x\ry"},
        {"nul-charref-value-changes.xml", "a", std::string("\0z", 2)},  // the reference, then the CDATA
        {"bad-charref-value-lost.min.xml", "e", "&#;"},                 // not a reference: kept as written
    };
    for (const auto& c : cases) {
        dir.write("data/STUserDefault.xml",
                  testsupport::readAll(std::string(TEST_DATA_DIR) + "/regressions/stuserdefault/" + c.file));
        STUserDefault* store = STUserDefault::getInstance();
        EXPECT_EQ(store->getStringForKey(c.key, "default"), c.value) << c.file;
        store->setIntegerForKey("unrelated", 7);
        EXPECT_EQ(store->getStringForKey(c.key, "default"), c.value) << c.file;
        EXPECT_EQ(store->getIntegerForKey("unrelated", 0), 7) << c.file;
    }
}

// A file that parses but is not one root element (bare text after it) used
// to be accepted, and the next save wrote a file that no longer parsed. It
// is damaged: its bytes are kept aside and the store starts afresh.
TEST_F(STUserDefaultTest, AFileThatIsNotOneRootElementIsDamaged) {
    ASSERT_NE(STUserDefault::getInstance(), nullptr);
    for (const char* file : {"rewrite-unreadable.min.xml", "rewrite-unreadable-readable-form.xml"}) {
        const std::string original =
            testsupport::readAll(std::string(TEST_DATA_DIR) + "/regressions/stuserdefault/" + file);
        // The folder is emptied for each file, so bytes kept aside in the previous round can't be
        // mistaken for this round's copy.
        std::filesystem::remove_all(dir.file("data"));
        dir.write("data/STUserDefault.xml", original);
        STUserDefault* store = STUserDefault::getInstance();
        {
            LogCapture log;
            EXPECT_TRUE(store->getBoolForKey("music", true)) << file;  // the default
            EXPECT_TRUE(log.contains("read root node error: text outside the root element")) << file;
            EXPECT_EQ(log.lines().size(), 1u) << file;
        }
        store->setIntegerForKey("key_complete_flag", 4);
        EXPECT_EQ(store->getIntegerForKey("key_complete_flag", 0), 4) << file;
        // The file now parses as one root element; the old bytes are kept beside it.
        tinyxml2::XMLDocument again;
        EXPECT_EQ(again.Parse(xmlText().data(), xmlText().size()), tinyxml2::XML_SUCCESS) << file;
        // Parsing alone proves too little, since the rejected files parse as well; the root check
        // is what tells them apart.
        EXPECT_EQ(engine::xmlRootProblem(again), "") << file;
        bool kept = false;
        // The copy is looked for by content, under whatever name it has; the live file is left out
        // of the search.
        for (const auto& entry : std::filesystem::directory_iterator(dir.file("data")))
            if (entry.path().filename() != "STUserDefault.xml" &&
                testsupport::readAll(entry.path().string()) == original)
                kept = true;
        EXPECT_TRUE(kept) << file;
    }
}

TEST_F(STUserDefaultTest, AFailedSaveKeepsThePreviousFile) {
    STUserDefault* store = STUserDefault::getInstance();
    store->setIntegerForKey("key_complete_flag", 3);
    store->setStringForKey("NormalHighScoreL01", "MTIw");
    const std::string before = xmlText();
    {
        engine::AtomicWriteFault fault(engine::AtomicWriteFault::Stage::AfterBytes, 20);
        store->setIntegerForKey("key_complete_flag", 4);
        // Shows that the setter really ran into the fault, so the unchanged file below is the
        // result of a failed save.
        EXPECT_EQ(fault.triggered(), 1);
    }
    EXPECT_EQ(xmlText(), before);
    EXPECT_EQ(store->getIntegerForKey("key_complete_flag", 0), 3);
    EXPECT_EQ(store->getStringForKey("NormalHighScoreL01", ""), "MTIw");
}

TEST_F(STUserDefaultTest, NoInstanceWhenTheFileCantBeCreated) {
    dir.write("blocker", "a file where the folder should be");
    // The path leads through a regular file, so the data folder can't be made there. The instance
    // is destroyed afterwards so that getInstance has to start again with this path.
    engine::FileUtils::getInstance().setWritablePath(dir.file("blocker/data"));
    STUserDefault::destroy();
    LogCapture log;
    EXPECT_EQ(STUserDefault::getInstance(), nullptr);
}

TEST(STXML, HelpersOnFiles) {
    testsupport::TempDir tmp;
    LogCapture log;
    auto empty = STXML::loadXMLFile(tmp.file("missing.xml"));
    // A missing file gives an empty document, not a null pointer, so callers must test
    // RootElement() to notice the failure.
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->RootElement(), nullptr);
    EXPECT_TRUE(log.contains("can not read xml file"));

    log.clear();
    EXPECT_FALSE(STXML::createXMLFile(tmp.file("x.xml"), nullptr));
    EXPECT_TRUE(log.contains("XMLDocument point is NULL!"));
    EXPECT_TRUE(log.contains("Classes/utilities/STXML"));

    std::string source = tmp.write("a.xml", "<r><k>v</k></r>");
    EXPECT_TRUE(STXML::backupXMLFile(source, tmp.file("b.xml")));
    EXPECT_EQ(testsupport::readAll(tmp.file("b.xml")), "<r><k>v</k></r>");
    log.clear();
    EXPECT_FALSE(STXML::backupXMLFile(tmp.file("nothing.xml"), tmp.file("c.xml")));
    EXPECT_TRUE(log.contains("the source file is NOT exist!"));
    // The copy fails because the target's parent folders don't exist; copyFile doesn't create
    // them.
    EXPECT_FALSE(STXML::copyFile(source, tmp.file("no/such/folder.xml")));

    tinyxml2::XMLElement* root = nullptr;
    std::unique_ptr<tinyxml2::XMLDocument> doc;
    // The returned node belongs to the document handed out through doc and is valid only while doc
    // holds it.
    tinyxml2::XMLElement* node = STXML::getXMLNodeForKey(source, "k", root, doc);
    ASSERT_NE(node, nullptr);
    EXPECT_STREQ(node->GetText(), "v");
    // This call also clears doc, which frees the earlier document, so node must not be used from
    // here on.
    EXPECT_EQ(STXML::getXMLNodeForKey(source, nullptr, root, doc), nullptr);
    EXPECT_EQ(doc, nullptr);  // a null key loads nothing
}

}  // namespace
