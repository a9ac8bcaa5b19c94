// The key-value store and the atomic write under real faults: a write that
// fails or dies at each of its steps, a process killed at random moments of
// a burst of saves, a full disk and a read-only folder. The previous value
// is never lost and the file never reads as garbage.

#include <gtest/gtest.h>

#include <fcntl.h>

#include <algorithm>
#include <random>
#include <thread>

#include "../../support/RealFaults.h"
#include "../../support/TempDir.h"
#include "engine/AtomicFile.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"

using engine::AtomicWriteFault;
using engine::KeyValueStore;
using engine::LogCapture;
using Step = AtomicWriteFault::Step;
using testsupport::readAll;
using testsupport::TempDir;

namespace {

// The old store and the save that the faults interrupt.
const std::map<std::string, std::string> kOld{{"a2V5X2hpbnRfcXVhbnRpdHk=", "4"}, {"key_rate_us_never", "false"}};
constexpr int kNewHints = 3;
constexpr size_t kChunk = 16;  // several write calls per save

std::string storeFile(const TempDir& tmp) {
    const std::string path = tmp.file("KeyValueStore.txt");
    EXPECT_TRUE(engine::writeFileAtomically(path, KeyValueStore::serialize(kOld)));
    return path;
}

// How many times each step comes in one save of the store.
int stepsInOneSave(Step step) {
    TempDir tmp;
    KeyValueStore store(storeFile(tmp));
    AtomicWriteFault never(step, 1 << 30);
    never.setWriteChunk(kChunk);
    EXPECT_TRUE(store.setIntegerForKey("a2V5X2hpbnRfcXVhbnRpdHk=", kNewHints));
    return never.reached(step);
}

// The file reads as the whole old store or the whole new one.
enum class Holds { Old, New, Garbage };
Holds whatTheFileHolds(const std::string& path) {
    auto records = KeyValueStore::parse(readAll(path));
    if (!records) return Holds::Garbage;
    if (*records == kOld) return Holds::Old;
    auto updated = kOld;
    updated["a2V5X2hpbnRfcXVhbnRpdHk="] = std::to_string(kNewHints);
    return *records == updated ? Holds::New : Holds::Garbage;
}

TEST(StoreFaults, EachStepOfASaveMayFailAndThePreviousStoreStays) {
    engine::setLogToStderr(false);  // the captures still see every line
    for (const auto& s : testsupport::kAtomicWriteSteps) {
        for (int occurrence = 1; occurrence <= stepsInOneSave(s.step); ++occurrence) {
            SCOPED_TRACE(std::string(s.name) + " #" + std::to_string(occurrence));
            TempDir tmp;
            const std::string path = storeFile(tmp);
            KeyValueStore store(path);
            ASSERT_EQ(store.getIntegerForKey("a2V5X2hpbnRfcXVhbnRpdHk=", 5), 4);
            LogCapture log;
            {
                AtomicWriteFault fault(s.step, occurrence, AtomicWriteFault::Effect::Fail, ENOSPC);
                fault.setWriteChunk(kChunk);
                const bool saved = store.setIntegerForKey("a2V5X2hpbnRfcXVhbnRpdHk=", kNewHints);
                EXPECT_EQ(fault.triggered(), 1);
                EXPECT_EQ(saved, s.logged == nullptr);
            }
            EXPECT_EQ(testsupport::listFolder(tmp.path()), std::vector<std::string>{"KeyValueStore.txt"});
            if (s.logged) {
                EXPECT_EQ(whatTheFileHolds(path), Holds::Old);
                ASSERT_EQ(log.lines().size(), 1u);
                EXPECT_TRUE(log.contains(s.logged)) << log.lines()[0];
                // The value waits in memory and lands with the next flush.
                EXPECT_EQ(store.getIntegerForKey("a2V5X2hpbnRfcXVhbnRpdHk=", 5), kNewHints);
                EXPECT_TRUE(store.flush());
            } else {
                EXPECT_TRUE(log.lines().empty());
            }
            EXPECT_EQ(whatTheFileHolds(path), Holds::New);
        }
    }
    engine::setLogToStderr(true);
}

TEST(StoreFaults, AProcessKilledAtAnyStepOfASaveLeavesTheOldOrTheNewStore) {
    for (const auto& s : testsupport::kAtomicWriteSteps) {
        for (int occurrence = 1; occurrence <= stepsInOneSave(s.step); ++occurrence) {
            SCOPED_TRACE(std::string(s.name) + " #" + std::to_string(occurrence));
            TempDir tmp;
            const std::string path = storeFile(tmp);
            auto end = testsupport::runChild([&] {
                KeyValueStore store(path);
                AtomicWriteFault fault(s.step, occurrence, AtomicWriteFault::Effect::Kill);
                fault.setWriteChunk(kChunk);
                store.setIntegerForKey("a2V5X2hpbnRfcXVhbnRpdHk=", kNewHints);
                return 0;  // not reached
            });
            EXPECT_TRUE(end.killedBy(SIGKILL));
            // Dead before the rename: the old store; after it: the new one.
            EXPECT_EQ(whatTheFileHolds(path), s.step == Step::SyncFolder ? Holds::New : Holds::Old);
            // The store opens it without calling it damaged.
            LogCapture log;
            KeyValueStore again(path);
            EXPECT_EQ(again.getBoolForKey("key_rate_us_never", true), false);
            EXPECT_TRUE(log.lines().empty());
        }
    }
}

// A child saves a counter over and over and tells the parent, through a
// pipe, each value that its setter confirmed; the parent kills it at a
// random moment. The file must then parse and hold the last confirmed value
// or the one being saved, and the other records untouched.
TEST(StoreFaults, AProcessKilledDuringABurstOfSavesKeepsEveryConfirmedValue) {
    std::mt19937 random(14);
    for (int round = 0; round < 25; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        TempDir tmp;
        const std::string path = storeFile(tmp);
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = testsupport::startChild([&] {
            ::close(fds[0]);
            engine::setLogToStderr(false);
            KeyValueStore store(path);
            for (int i = 1;; ++i) {
                if (!store.setIntegerForKey("counter", i)) return 1;
                if (::write(fds[1], &i, sizeof i) != sizeof i) return 1;
            }
        });
        ::close(fds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 30000)(random)));
        ::kill(child, SIGKILL);
        EXPECT_TRUE(testsupport::waitChild(child).killedBy(SIGKILL));
        int confirmed = 0, value = 0;
        while (::read(fds[0], &value, sizeof value) == sizeof value) confirmed = value;
        ::close(fds[0]);

        auto records = KeyValueStore::parse(readAll(path));
        ASSERT_TRUE(records) << "the file reads as garbage";
        const int stored = records->count("counter") ? std::stoi(records->at("counter")) : 0;
        EXPECT_TRUE(stored == confirmed || stored == confirmed + 1) << stored << " after " << confirmed;
        records->erase("counter");
        EXPECT_EQ(*records, kOld);
    }
}

// A full disk, made two real ways: a file-size limit (EFBIG) and a small
// memory file system filled up (ENOSPC). One log line, the old store on
// disk, the new value kept in memory.
int saveOnAFullDisk(const std::string& path) {
    engine::setLogToStderr(false);
    KeyValueStore store(path);
    CHILD_CHECK(store.getIntegerForKey("a2V5X2hpbnRfcXVhbnRpdHk=", 5) == 4);
    LogCapture log;
    CHILD_CHECK(!store.setStringForKey("name", std::string(8192, 'n')));
    CHILD_CHECK(log.lines().size() == 1);
    CHILD_CHECK(log.contains("Can't write " + path));
    CHILD_CHECK(whatTheFileHolds(path) == Holds::Old);
    CHILD_CHECK(store.getStringForKey("name").size() == 8192);
    return 0;
}

TEST(StoreFaults, AFullDiskGivesOneLineAndLosesNothing) {
    {
        TempDir tmp;
        const std::string path = storeFile(tmp);
        auto end = testsupport::runChild([&] {
            testsupport::limitFileSize(4096);
            return saveOnAFullDisk(path);
        });
        EXPECT_TRUE(end.exited && end.exitCode == 0) << "file-size limit";
    }
    TempDir tmp;
    std::filesystem::create_directories(tmp.file("disk"));
    auto end = testsupport::runChild([&] {
        if (!testsupport::mountSmallDisk(tmp.file("disk"), 64 * 1024)) return testsupport::kChildSkip;
        const std::string path = tmp.file("disk/KeyValueStore.txt");
        CHILD_CHECK(engine::writeFileAtomically(path, KeyValueStore::serialize(kOld)));
        // Fill the rest of the disk.
        int fd = ::open(tmp.file("disk/filler").c_str(), O_WRONLY | O_CREAT, 0600);
        const std::string block(4096, 'f');
        while (::write(fd, block.data(), block.size()) > 0) {}
        CHILD_CHECK(errno == ENOSPC);
        ::close(fd);
        return saveOnAFullDisk(path);
    });
    if (end.exited && end.exitCode == testsupport::kChildSkip)
        GTEST_SKIP() << "mounting a small file system is not allowed here";
    EXPECT_TRUE(end.exited && end.exitCode == 0) << "small file system";
}

TEST(StoreFaults, AReadOnlyFolderGivesOneLineAndTheValueLandsOnceWritable) {
    TempDir tmp;
    std::filesystem::create_directories(tmp.file("data"));
    const std::string path = tmp.file("data/KeyValueStore.txt");
    ASSERT_TRUE(engine::writeFileAtomically(path, KeyValueStore::serialize(kOld)));
    auto end = testsupport::runChild([&] {
        engine::setLogToStderr(false);
        if (!testsupport::honourFileModes()) return testsupport::kChildSkip;
        KeyValueStore store(path);
        CHILD_CHECK(store.getIntegerForKey("a2V5X2hpbnRfcXVhbnRpdHk=", 5) == 4);
        CHILD_CHECK(::chmod(tmp.file("data").c_str(), 0555) == 0);
        LogCapture log;
        CHILD_CHECK(!store.setIntegerForKey("a2V5X2hpbnRfcXVhbnRpdHk=", kNewHints));
        CHILD_CHECK(log.lines().size() == 1);
        CHILD_CHECK(log.contains("Permission denied"));
        CHILD_CHECK(whatTheFileHolds(path) == Holds::Old);
        CHILD_CHECK(store.getIntegerForKey("a2V5X2hpbnRfcXVhbnRpdHk=", 5) == kNewHints);
        CHILD_CHECK(::chmod(tmp.file("data").c_str(), 0755) == 0);
        CHILD_CHECK(store.flush());
        CHILD_CHECK(whatTheFileHolds(path) == Holds::New);
        return 0;
    });
    ::chmod(tmp.file("data").c_str(), 0755);
    if (end.exited && end.exitCode == testsupport::kChildSkip)
        GTEST_SKIP() << "can't drop the capabilities that bypass file modes";
    EXPECT_TRUE(end.exited && end.exitCode == 0);
}

}  // namespace

namespace {

// A store whose file is there but can't be read (here: mode 0000, with the
// capabilities that bypass it dropped) must not take it as empty: the next
// save would replace every record with the one being set.
TEST(StoreFaults, AFileThatCantBeReadIsNeverReplacedAndReadsAgainLater) {
    TempDir tmp;
    const std::string path = storeFile(tmp);
    auto end = testsupport::runChild([&] {
        engine::setLogToStderr(false);
        if (!testsupport::honourFileModes()) return testsupport::kChildSkip;
        CHILD_CHECK(::chmod(path.c_str(), 0) == 0);
        KeyValueStore store(path);
        LogCapture log;
        CHILD_CHECK(store.getIntegerForKey("a2V5X2hpbnRfcXVhbnRpdHk=", 5) == 5);
        CHILD_CHECK(!store.setIntegerForKey("a2V5X2hpbnRfcXVhbnRpdHk=", kNewHints));
        CHILD_CHECK(!store.setStringForKey("name", "Ada"));
        CHILD_CHECK(!store.removeKey("key_rate_us_never"));
        CHILD_CHECK(store.getStringForKey("name") == "Ada");
        // Each try names the reason; the store says once what it does about it.
        CHILD_CHECK(log.contains("Can't open " + path + ": Permission denied"));
        CHILD_CHECK(std::count_if(log.lines().begin(), log.lines().end(), [](const std::string& line) {
                        return line.find("Can't read the key-value store") != std::string::npos;
                    }) == 1);
        CHILD_CHECK(::chmod(path.c_str(), 0600) == 0);
        CHILD_CHECK(whatTheFileHolds(path) == Holds::Old);
        // Readable again: the file's records with the changes made meanwhile.
        CHILD_CHECK(store.flush());
        auto records = KeyValueStore::parse(readAll(path));
        CHILD_CHECK(records);
        const std::map<std::string, std::string> expected{{"a2V5X2hpbnRfcXVhbnRpdHk=", "3"}, {"name", "Ada"}};
        CHILD_CHECK(*records == expected);
        return 0;
    });
    if (end.exited && end.exitCode == testsupport::kChildSkip)
        GTEST_SKIP() << "can't drop the capabilities that bypass file modes";
    EXPECT_TRUE(end.exited && end.exitCode == 0);
}

}  // namespace
