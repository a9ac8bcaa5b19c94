/*
 * Checks that writing a file in one step either puts the complete new content in place or leaves
 * the earlier file as it was. Each test works in a temporary folder of its own, and where
 * leftovers matter it compares the folder's whole listing, in which a stray temporary would show
 * up as an extra name. Failures are either forced by a fault object, which acts while it is in
 * scope, or provoked with paths that can't be written. Captured log lines show that a failure is
 * reported as well as returned.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>

#include "../../support/TempDir.h"
#include "engine/AtomicFile.h"
#include "engine/Log.h"

using engine::AtomicWriteFault;
using engine::LogCapture;
using engine::writeFileAtomically;
using testsupport::readAll;
using testsupport::TempDir;

namespace {

TEST(AtomicFile, WritesAndReplacesLeavingNoTemporary) {
    TempDir tmp;
    std::string path = tmp.file("store.txt");
    ASSERT_TRUE(writeFileAtomically(path, "first"));
    EXPECT_EQ(readAll(path), "first");
    // The length is given because a plain C string would end at the NUL: 6 letters, the NUL and 8
    // more characters make 15.
    ASSERT_TRUE(writeFileAtomically(path, std::string("second\0with nul", 15)));
    EXPECT_EQ(readAll(path), std::string("second\0with nul", 15));
    // Empty content is a valid write and leaves an empty file, not a missing one.
    ASSERT_TRUE(writeFileAtomically(path, ""));
    EXPECT_EQ(readAll(path), "");
    EXPECT_EQ(testsupport::listFolder(tmp.path()), std::vector<std::string>{"store.txt"});
}

// The replaced file gets 0644 first, a mode that differs from the 0600 of a new file, so a
// replacement that simply created a new file would be noticed. The mask 0777 strips the file type
// bits from st_mode.
TEST(AtomicFile, ANewFileIsPrivateAReplacedFileKeepsItsMode) {
    TempDir tmp;
    std::string path = tmp.file("a.txt");
    ASSERT_TRUE(writeFileAtomically(path, "x"));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ::chmod(path.c_str(), 0644);
    ASSERT_TRUE(writeFileAtomically(path, "y"));
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

// The listener captures nothing and reaches its list through this function. The list lives as long
// as the process, so a test has to clear it before use.
std::vector<std::string>& heardWrites() {
    static std::vector<std::string> heard;
    return heard;
}

// The listener hears each file put in place, and nothing of a write that failed.
TEST(AtomicFile, TheWriteListenerHearsOnlyWritesThatLanded) {
    TempDir tmp;
    heardWrites().clear();
    engine::setAtomicWriteListener([](const std::string& path) { heardWrites().push_back(path); });
    const std::string path = tmp.file("KeyValueStore.txt");
    ASSERT_TRUE(writeFileAtomically(path, "one"));
    {
        LogCapture log;
        AtomicWriteFault fault(AtomicWriteFault::Step::Rename, 1);
        EXPECT_FALSE(writeFileAtomically(path, "two"));
    }
    ASSERT_TRUE(writeFileAtomically(path, "three"));
    // The listener is global to the process and is taken off before the last write. Only "one" and
    // "three" are heard, so the path appears twice.
    engine::setAtomicWriteListener(nullptr);
    ASSERT_TRUE(writeFileAtomically(path, "four"));
    EXPECT_EQ(heardWrites(), (std::vector<std::string>{path, path}));
    EXPECT_EQ(readAll(path), "four");
}

// The fault strikes at two points, while the bytes are written and just before the rename. In both
// cases the old content stays readable and the temporary is gone from the folder.
TEST(AtomicFile, AnInterruptedWriteKeepsThePreviousFile) {
    for (auto stage : {AtomicWriteFault::Stage::AfterBytes, AtomicWriteFault::Stage::BeforeRename}) {
        TempDir tmp;
        std::string path = tmp.file("settings.xml");
        ASSERT_TRUE(writeFileAtomically(path, "the old, complete content"));
        {
            AtomicWriteFault fault(stage, 4);
            LogCapture log;
            EXPECT_FALSE(writeFileAtomically(path, "the new content that never lands"));
            EXPECT_EQ(fault.triggered(), 1);
            EXPECT_TRUE(log.contains("Can't write " + path));
        }
        EXPECT_EQ(readAll(path), "the old, complete content");
        EXPECT_EQ(testsupport::listFolder(tmp.path()), std::vector<std::string>{"settings.xml"});
        // Once the fault is gone, writes land again.
        EXPECT_TRUE(writeFileAtomically(path, "new"));
        EXPECT_EQ(readAll(path), "new");
    }
}

// What a killed writer leaves is removed by the next write that lands, once
// it is old enough that no other writer can still be using it; a young one,
// another file's and a look-alike name are left alone.
TEST(AtomicFile, ALandedWriteRemovesOldLeftoversOfItsFile) {
    TempDir tmp;
    std::string path = tmp.file("settings.xml");
    // Creates a leftover and sets its access and modification times back by the given age, so the
    // test needs no waiting.
    auto leave = [&](const std::string& name, int ageSeconds) {
        std::string p = tmp.write(name, "half");
        struct timespec times[2];
        ::clock_gettime(CLOCK_REALTIME, &times[0]);
        times[0].tv_sec -= ageSeconds;
        times[1] = times[0];
        ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), times, 0), 0);
    };
    // Only the first name meets every condition: this file's prefix, a suffix of six characters
    // and sufficient age. The second is 5 seconds old, the third belongs to other.xml, and the
    // fourth has a suffix of eight characters.
    leave(".settings.xml.tmp-a1B2c3", 3600);
    leave(".settings.xml.tmp-young1", 5);
    leave(".other.xml.tmp-d4E5f6", 3600);
    leave(".settings.xml.tmp-toolong7", 3600);
    LogCapture log;
    ASSERT_TRUE(writeFileAtomically(path, "complete"));
    EXPECT_TRUE(log.contains("left by an interrupted write"));
    EXPECT_EQ(testsupport::listFolder(tmp.path()),
              (std::vector<std::string>{".other.xml.tmp-d4E5f6", ".settings.xml.tmp-toolong7",
                                        ".settings.xml.tmp-young1", "settings.xml"}));
}

TEST(AtomicFile, RealFailuresAreReportedAndCleanedUp) {
    TempDir tmp;
    LogCapture log;
    // No such folder: the temporary can't even be made.
    EXPECT_FALSE(writeFileAtomically(tmp.file("missing/x.txt"), "x"));
    EXPECT_TRUE(log.contains("can't create a temporary file"));
    // The target is a folder: the rename fails and the temporary goes.
    std::filesystem::create_directories(tmp.file("dir/inner"));
    // Cleared so that the next check can't be met by a line from the failure before.
    log.clear();
    EXPECT_FALSE(writeFileAtomically(tmp.file("dir"), "x"));
    EXPECT_TRUE(log.contains("rename failed"));
    EXPECT_TRUE(std::filesystem::is_directory(tmp.file("dir/inner")));
    // The folder is the only entry left, so the temporary made for the failed rename was removed.
    EXPECT_EQ(testsupport::listFolder(tmp.path()), std::vector<std::string>{"dir"});
    EXPECT_FALSE(writeFileAtomically("", "x"));
}

}  // namespace
