/*
 * Checks a store of typed values that is kept as text in a single file. A setter changes the value
 * in memory and writes the file at once, returning whether the write landed; a getter returns the
 * caller's default when the key is absent or its text doesn't fit the type. To see what is really
 * on disk, the tests open a second store on the same path. Damaged files, failed writes and the
 * shared instance are covered as well.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <filesystem>

#include "../../support/TempDir.h"
#include "engine/AtomicFile.h"
#include "engine/FileUtils.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"

using engine::AtomicWriteFault;
using engine::KeyValueStore;
using engine::LogCapture;
using testsupport::readAll;
using testsupport::TempDir;

namespace {

TEST(KeyValueStore, EveryTypeSurvivesAReopen) {
    TempDir tmp;
    const std::string path = tmp.file("KeyValueStore.txt");
    // Holds the characters the file form itself uses, tab, line feed and backslash, as well as a
    // NUL. sizeof counts the closing NUL of the literal, so one is taken off, while the NUL inside
    // stays.
    static const char kAwkward[] = "tab\there\nline\r\\back\x01\x7f\0nul é";
    const std::string awkward(kAwkward, sizeof kAwkward - 1);
    {
        KeyValueStore store(path);
        EXPECT_TRUE(store.setBoolForKey("yes", true));
        EXPECT_TRUE(store.setBoolForKey("no", false));
        EXPECT_TRUE(store.setIntegerForKey("min", INT_MIN));
        EXPECT_TRUE(store.setIntegerForKey("max", INT_MAX));
        // The floating point values are compared exactly after the reopen, so the text must carry
        // enough digits to give back the same float or double.
        EXPECT_TRUE(store.setFloatForKey("float", 0.1f));
        EXPECT_TRUE(store.setFloatForKey("tiny", FLT_MIN));
        EXPECT_TRUE(store.setDoubleForKey("double", 0.1));
        EXPECT_TRUE(store.setDoubleForKey("huge", 1e300));
        EXPECT_TRUE(store.setStringForKey("awkward", awkward));
        EXPECT_TRUE(store.setStringForKey("empty", ""));
        EXPECT_TRUE(store.setStringForKey("a2V5X2hpbnRfcXVhbnRpdHk=", "4"));  // keys may hold anything
        EXPECT_TRUE(store.setStringForKey("key\twith\ntabs", "v"));
        EXPECT_TRUE(store.setIntegerForKey("overwritten", 1));
        EXPECT_TRUE(store.setIntegerForKey("overwritten", 2));
    }
    KeyValueStore store(path);
    EXPECT_TRUE(store.getBoolForKey("yes", false));
    EXPECT_FALSE(store.getBoolForKey("no", true));
    EXPECT_EQ(store.getIntegerForKey("min", 0), INT_MIN);
    EXPECT_EQ(store.getIntegerForKey("max", 0), INT_MAX);
    EXPECT_EQ(store.getFloatForKey("float", 0), 0.1f);
    EXPECT_EQ(store.getFloatForKey("tiny", 0), FLT_MIN);
    EXPECT_EQ(store.getDoubleForKey("double", 0), 0.1);
    EXPECT_EQ(store.getDoubleForKey("huge", 0), 1e300);
    EXPECT_EQ(store.getStringForKey("awkward", ""), awkward);
    // An empty string is a stored value, so the default must not take its place.
    EXPECT_EQ(store.getStringForKey("empty", "default"), "");
    EXPECT_TRUE(store.hasKey("empty"));
    // Stored as the string "4" and read as an integer: the file keeps only text, and the getter
    // decides how to read it.
    EXPECT_EQ(store.getIntegerForKey("a2V5X2hpbnRfcXVhbnRpdHk=", 5), 4);
    EXPECT_EQ(store.getStringForKey("key\twith\ntabs", ""), "v");
    EXPECT_EQ(store.getIntegerForKey("overwritten", 0), 2);
}

TEST(KeyValueStore, AbsentKeysAndOtherTypesGiveTheDefault) {
    TempDir tmp;
    KeyValueStore store(tmp.file("s.txt"));
    EXPECT_TRUE(store.getBoolForKey("key_first_play_game", true));
    EXPECT_EQ(store.getIntegerForKey("nothing", 5), 5);
    EXPECT_EQ(store.getStringForKey("nothing", "d"), "d");
    // Starts with digits on purpose: a parser that stops at the first letter would return 12 and
    // not the default 7.
    store.setStringForKey("text", "12abc");
    store.setIntegerForKey("number", 1);
    EXPECT_EQ(store.getIntegerForKey("text", 7), 7);     // not an integer
    EXPECT_FALSE(store.getBoolForKey("number", false));  // "1" is not a bool
    EXPECT_EQ(store.getDoubleForKey("text", 2.5), 2.5);
    EXPECT_EQ(store.getStringForKey("number", ""), "1");
    EXPECT_TRUE(store.removeKey("number"));
    // A new store reads the file again, so this shows that the key is gone from disk and not only
    // from memory.
    EXPECT_EQ(KeyValueStore(tmp.file("s.txt")).getIntegerForKey("number", 9), 9);
    // Neither a missing file nor a value of another type counts as damage.
    EXPECT_FALSE(std::filesystem::exists(tmp.file("s.txt.damaged")));
}

// The records are sorted by key, so "a" comes first although "b" was set first. The tab in the
// value is written as a backslash and a "t", because a real tab separates key and value, and the
// last line carries the number of records.
TEST(KeyValueStore, TheFileFormIsPlainText) {
    TempDir tmp;
    KeyValueStore store(tmp.file("s.txt"));
    store.setIntegerForKey("b", 3);
    store.setStringForKey("a", "x\ty");
    EXPECT_EQ(readAll(tmp.file("s.txt")),
              "# zandrel key-value store 1\n"
              "a\tx\\ty\n"
              "b\t3\n"
              "# end 2\n");
}

TEST(KeyValueStore, DamagedFilesReadAsDefaultsAndAreReplacedAtTheNextWrite) {
    // Cutting 15 bytes off takes the 8 of the end line and the 7 of "player" with its line feed,
    // so that case stops right after the tab of "name". The other cuts remove the whole end line
    // or only its line feed.
    const std::string good = KeyValueStore::serialize({{"hints", "4"}, {"name", "player"}});
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"garbage", "\x89PNG\r\n\x1a\n not ours"},
        {"truncated in a record", good.substr(0, good.size() - 15)},
        {"truncated before the end line", good.substr(0, good.find("# end"))},
        {"without its last line feed", good.substr(0, good.size() - 1)},
        {"a wrong count", "# zandrel key-value store 1\nhints\t4\n# end 2\n"},
        {"a bad escape", "# zandrel key-value store 1\nhints\t4\\q\n# end 1\n"},
        {"a record without a tab", "# zandrel key-value store 1\nhints 4\n# end 1\n"},
        {"a duplicate key", "# zandrel key-value store 1\nk\t1\nk\t2\n# end 2\n"},
        {"another version", "# zandrel key-value store 2\n# end 0\n"},
    };
    for (const auto& c : cases) {
        TempDir tmp;
        std::string path = tmp.write("s.txt", c.bytes);
        KeyValueStore store(path);
        // The capture starts after the store was made and still gets the message, so the file is
        // read at the first access and not in the constructor.
        LogCapture log;
        EXPECT_EQ(store.getIntegerForKey("hints", 5), 5) << c.what;
        EXPECT_EQ(store.getStringForKey("name", "?"), "?") << c.what;
        EXPECT_TRUE(log.contains("is damaged")) << c.what;
        EXPECT_EQ(readAll(path + ".damaged"), c.bytes) << c.what;  // nothing is lost

        EXPECT_TRUE(store.setIntegerForKey("hints", 3)) << c.what;
        // The new file holds only the key just set: no record is rescued from the damaged file,
        // even where "hints" could have been read.
        EXPECT_EQ(readAll(path), KeyValueStore::serialize({{"hints", "3"}})) << c.what;
        EXPECT_EQ(KeyValueStore(path).getIntegerForKey("hints", 5), 3) << c.what;
    }
}

TEST(KeyValueStore, AnInterruptedWriteNeverLosesThePreviousValue) {
    for (auto stage : {AtomicWriteFault::Stage::AfterBytes, AtomicWriteFault::Stage::BeforeRename}) {
        TempDir tmp;
        const std::string path = tmp.file("s.txt");
        KeyValueStore store(path);
        ASSERT_TRUE(store.setIntegerForKey("hints", 4));
        ASSERT_TRUE(store.setBoolForKey("key_rate_us_never", true));
        {
            AtomicWriteFault fault(stage, 12);
            LogCapture log;
            // A false result means that the value is not on disk, but the store has taken it over
            // in memory. The flush then tries again and fails too, hence at least two triggered
            // faults.
            EXPECT_FALSE(store.setIntegerForKey("hints", 3));
            EXPECT_FALSE(store.flush());
            EXPECT_GE(fault.triggered(), 2);
            // What is on disk is still the whole previous store.
            KeyValueStore reader(path);
            EXPECT_EQ(reader.getIntegerForKey("hints", 5), 4);
            EXPECT_TRUE(reader.getBoolForKey("key_rate_us_never", false));
        }
        EXPECT_EQ(testsupport::listFolder(tmp.path()), std::vector<std::string>{"s.txt"});
        // The running store kept the new value, and flush() lands it.
        EXPECT_EQ(store.getIntegerForKey("hints", 5), 3);
        EXPECT_TRUE(store.flush());
        EXPECT_EQ(KeyValueStore(path).getIntegerForKey("hints", 5), 3);
    }
}

TEST(KeyValueStore, TheSharedStoreLivesInTheWritableFolder) {
    TempDir tmp;
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setWritablePath(tmp.file("data"));
    // An instance made earlier may already be tied to another folder, so it is dropped after the
    // path is set and the next getInstance opens the file in the new one.
    KeyValueStore::destroyInstance();
    KeyValueStore::getInstance().setIntegerForKey("k", 1);
    EXPECT_EQ(KeyValueStore::getInstance().filePath(), tmp.file("data/KeyValueStore.txt"));
    EXPECT_TRUE(std::filesystem::exists(tmp.file("data/KeyValueStore.txt")));
    // Both singletons outlive this test, while its temporary folder doesn't, so the store is
    // dropped and the path goes back to the default.
    KeyValueStore::destroyInstance();
    files.setWritablePath("");
}

}  // namespace
