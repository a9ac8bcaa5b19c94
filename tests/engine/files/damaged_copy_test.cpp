// Copies of damaged store files: a second damaged file gets a copy of its own
// beside the first, and a copy that could not be written is not announced.

#include <gtest/gtest.h>

#include <filesystem>

#include "../../support/TempDir.h"
#include "engine/AtomicFile.h"
#include "engine/DamagedCopy.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"

namespace {

using testsupport::readAll;
using testsupport::TempDir;

// The first copy has no number and the second is ".damaged.2", so there is no ".damaged.1".
// Reading all three back shows that no later copy overwrote an earlier one.
TEST(DamagedCopy, EachCopyTakesTheFirstFreeName) {
    TempDir tmp;
    const std::string path = tmp.file("store.txt");
    EXPECT_EQ(engine::keepDamagedCopy(path, "one"), path + ".damaged");
    EXPECT_EQ(engine::keepDamagedCopy(path, "two"), path + ".damaged.2");
    EXPECT_EQ(engine::keepDamagedCopy(path, "three"), path + ".damaged.3");
    EXPECT_EQ(readAll(path + ".damaged"), "one");
    EXPECT_EQ(readAll(path + ".damaged.2"), "two");
    EXPECT_EQ(readAll(path + ".damaged.3"), "three");

    // A name taken by anything (here a folder) is passed over, not replaced.
    std::filesystem::create_directory(tmp.file("other.txt.damaged"));
    EXPECT_EQ(engine::keepDamagedCopy(tmp.file("other.txt"), "x"), tmp.file("other.txt.damaged.2"));
}

TEST(DamagedCopy, ThereIsALimit) {
    TempDir tmp;
    const std::string path = tmp.file("s.txt");
    // Fills every name up to the limit; each call must return a path, as an empty string means
    // that no copy was kept.
    for (int i = 0; i < engine::kMaxDamagedCopies; ++i) ASSERT_FALSE(engine::keepDamagedCopy(path, "x").empty());
    engine::LogCapture log;
    // With all 100 names taken the call gives up with an empty string and a log line, and doesn't
    // replace an older copy.
    EXPECT_EQ(engine::keepDamagedCopy(path, "one too many"), "");
    EXPECT_TRUE(log.contains("already has 100 damaged copies"));
}

TEST(DamagedCopy, TheKeyValueStoreKeepsEveryDamagedFile) {
    TempDir tmp;
    const std::string path = tmp.write("s.txt", "first damage");
    {
        engine::KeyValueStore store(path);
        EXPECT_EQ(store.getIntegerForKey("hints", 5), 5);
        // This write replaces the damaged file with a good one. The first damage now exists only
        // in its copy, which the second round must not overwrite.
        EXPECT_TRUE(store.setIntegerForKey("hints", 3));
    }
    // Damages the file again behind the store's back, so the next store finds ".damaged" taken and
    // moves on to ".damaged.2".
    tmp.write("s.txt", "second damage");
    {
        engine::LogCapture log;
        engine::KeyValueStore store(path);
        EXPECT_EQ(store.getIntegerForKey("hints", 5), 5);
        EXPECT_TRUE(log.contains("a copy is kept as " + path + ".damaged.2"));
    }
    EXPECT_EQ(readAll(path + ".damaged"), "first damage");
    EXPECT_EQ(readAll(path + ".damaged.2"), "second damage");
}

// The fault stops the write of the copy itself, which is why it triggers once although no value is
// set. Reading still gives the default.
TEST(DamagedCopy, ACopyThatCantBeWrittenIsNotAnnounced) {
    TempDir tmp;
    const std::string path = tmp.write("s.txt", "damage");
    engine::LogCapture log;
    {
        engine::AtomicWriteFault fault(engine::AtomicWriteFault::Stage::BeforeRename);
        engine::KeyValueStore store(path);
        EXPECT_EQ(store.getIntegerForKey("hints", 5), 5);
        EXPECT_EQ(fault.triggered(), 1);
    }
    EXPECT_FALSE(std::filesystem::exists(path + ".damaged"));
    EXPECT_TRUE(log.contains("no copy of it could be kept"));
    EXPECT_FALSE(log.contains("a copy is kept"));
    EXPECT_EQ(readAll(path), "damage");  // nothing written yet: the bytes are still there
}

}  // namespace
