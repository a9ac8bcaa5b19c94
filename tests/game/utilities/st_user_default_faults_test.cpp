// The XML settings store under real faults: a save that fails or dies at
// each step of the atomic write, a process killed at random moments of a
// burst of saves, a full disk and a read-only data folder. The previous
// value and every other key survive, and the file always parses.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <thread>

#include <tinyxml2.h>

#include "../../support/RealFaults.h"
#include "StoreFixture.h"
#include "engine/AtomicFile.h"
#include "engine/Log.h"
#include "engine/XmlRoot.h"
#include "utilities/STUserDefault.h"

using engine::AtomicWriteFault;
using engine::LogCapture;
using namespaceST::STUserDefault;

namespace {

constexpr size_t kChunk = 32;  // several write calls per save

class STUserDefaultFaults : public StoreFixture {
protected:
    // The store as the game leaves it after a few games.
    STUserDefault* storeWithRecords() {
        STUserDefault* store = STUserDefault::getInstance();
        store->setIntegerForKey("key_complete_flag", 3);
        store->setStringForKey("NormalHighScoreL01", "MTIw");
        store->setDoubleForKey("key_music_volume", 0.5);
        return store;
    }

    // "old", "new" or why the file is garbage: it must be one root element
    // that holds the other keys unchanged.
    std::string whatTheFileHolds() {
        const std::string text = xmlText();
        tinyxml2::XMLDocument document;
        if (document.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) return "garbage: does not parse";
        if (std::string why = engine::xmlRootProblem(document); !why.empty()) return "garbage: " + why;
        STUserDefault* store = STUserDefault::getInstance();
        if (store->getStringForKey("NormalHighScoreL01", "") != "MTIw") return "garbage: lost the best score";
        if (store->getDoubleForKey("key_music_volume", 0) != 0.5) return "garbage: lost the volume";
        switch (store->getIntegerForKey("key_complete_flag", -1)) {
            case 3: return "old";
            case 4: return "new";
            default: return "garbage: key_complete_flag is " + store->getStringForKey("key_complete_flag", "absent");
        }
    }

    int stepsInOneSave(AtomicWriteFault::Step step) {
        STUserDefault* store = storeWithRecords();
        AtomicWriteFault never(step, 1 << 30);
        never.setWriteChunk(kChunk);
        store->setIntegerForKey("key_complete_flag", 4);
        store->setIntegerForKey("key_complete_flag", 3);
        return never.reached(step) / 2;
    }
};

TEST_F(STUserDefaultFaults, EachStepOfASaveMayFailAndThePreviousFileStays) {
    engine::setLogToStderr(false);  // the captures still see every line
    for (const auto& s : testsupport::kAtomicWriteSteps) {
        const int steps = stepsInOneSave(s.step);
        ASSERT_GE(steps, 1) << s.name;
        for (int occurrence = 1; occurrence <= steps; ++occurrence) {
            SCOPED_TRACE(std::string(s.name) + " #" + std::to_string(occurrence));
            STUserDefault* store = storeWithRecords();
            LogCapture log;
            {
                AtomicWriteFault fault(s.step, occurrence, AtomicWriteFault::Effect::Fail, EIO);
                fault.setWriteChunk(kChunk);
                store->setIntegerForKey("key_complete_flag", 4);
                EXPECT_EQ(fault.triggered(), 1);
            }
            EXPECT_EQ(whatTheFileHolds(), s.logged ? "old" : "new");
            if (s.logged) {
                ASSERT_EQ(log.lines().size(), 1u);
                EXPECT_TRUE(log.contains(s.logged)) << log.lines()[0];
            } else {
                EXPECT_TRUE(log.lines().empty());
            }
            EXPECT_EQ(testsupport::listFolder(dir.file("data")), std::vector<std::string>{"STUserDefault.xml"});
        }
    }
    engine::setLogToStderr(true);
}

TEST_F(STUserDefaultFaults, AProcessKilledAtAnyStepOfASaveLeavesTheOldOrTheNewFile) {
    for (const auto& s : testsupport::kAtomicWriteSteps) {
        const int steps = stepsInOneSave(s.step);
        for (int occurrence = 1; occurrence <= steps; ++occurrence) {
            SCOPED_TRACE(std::string(s.name) + " #" + std::to_string(occurrence));
            STUserDefault* store = storeWithRecords();
            auto end = testsupport::runChild([&] {
                AtomicWriteFault fault(s.step, occurrence, AtomicWriteFault::Effect::Kill);
                fault.setWriteChunk(kChunk);
                store->setIntegerForKey("key_complete_flag", 4);
                return 0;  // not reached
            });
            EXPECT_TRUE(end.killedBy(SIGKILL));
            EXPECT_EQ(whatTheFileHolds(), s.step == AtomicWriteFault::Step::SyncFolder ? "new" : "old");
        }
    }
}

// The child saves the level count over and over and tells the parent each
// value whose setter returned; the parent kills it at a random moment.
TEST_F(STUserDefaultFaults, AProcessKilledDuringABurstOfSavesKeepsEveryReturnedValue) {
    std::mt19937 random(14);
    STUserDefault* store = storeWithRecords();
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        store->setIntegerForKey("key_hint_count", 0);
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = testsupport::startChild([&] {
            ::close(fds[0]);
            engine::setLogToStderr(false);
            for (int i = 1;; ++i) {
                store->setIntegerForKey("key_hint_count", i);
                if (::write(fds[1], &i, sizeof i) != sizeof i) return 1;
            }
        });
        ::close(fds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 40000)(random)));
        ::kill(child, SIGKILL);
        EXPECT_TRUE(testsupport::waitChild(child).killedBy(SIGKILL));
        int returned = 0, value = 0;
        while (::read(fds[0], &value, sizeof value) == sizeof value) returned = value;
        ::close(fds[0]);

        EXPECT_EQ(whatTheFileHolds(), "old");
        const int stored = store->getIntegerForKey("key_hint_count", -1);
        EXPECT_TRUE(stored == returned || stored == returned + 1) << stored << " after " << returned;
    }
}

// A full disk, as a file-size limit makes it (EFBIG), and a read-only data
// folder (as root too: the child gives up the capabilities that bypass file
// modes). One log line each, and the file keeps every value.
TEST_F(STUserDefaultFaults, AFullDiskOrAReadOnlyFolderGivesOneLineAndLosesNothing) {
    STUserDefault* store = storeWithRecords();
    const std::string folder = dir.file("data");
    const struct {
        const char* what;
        std::function<bool()> makeFault;
        const char* logged;
    } cases[] = {
        {"full disk",
         [&] {
             testsupport::limitFileSize(std::filesystem::file_size(xmlPath()) / 2);
             return true;
         },
         "File too large"},
        {"read-only folder", [&] { return testsupport::honourFileModes() && ::chmod(folder.c_str(), 0555) == 0; },
         "Permission denied"},
    };
    for (const auto& c : cases) {
        auto end = testsupport::runChild([&] {
            engine::setLogToStderr(false);
            if (!c.makeFault()) return testsupport::kChildSkip;
            LogCapture log;
            store->setIntegerForKey("key_complete_flag", 4);
            store->setStringForKey("key_new", std::string(256, 'x'));
            CHILD_CHECK(log.lines().size() == 2);  // one per failed save
            CHILD_CHECK(log.contains(c.logged));
            CHILD_CHECK(store->getIntegerForKey("key_complete_flag", 0) == 3);
            CHILD_CHECK(store->getStringForKey("key_new", "absent") == "absent");
            return 0;
        });
        ::chmod(folder.c_str(), 0755);
        if (end.exited && end.exitCode == testsupport::kChildSkip) {
            std::printf("skipped: %s can't be made here\n", c.what);
            continue;
        }
        EXPECT_TRUE(end.exited && end.exitCode == 0) << c.what;
        EXPECT_EQ(whatTheFileHolds(), "old") << c.what;
    }
}

// A file that is there but can't be read (mode 0000, the capabilities that
// bypass it dropped) still holds every record: neither the next getInstance
// nor the next save may put a fresh file in its place.
TEST_F(STUserDefaultFaults, AFileThatCantBeReadIsNeverReplaced) {
    storeWithRecords();
    const std::string path = xmlPath();
    auto end = testsupport::runChild([&] {
        engine::setLogToStderr(false);
        if (!testsupport::honourFileModes()) return testsupport::kChildSkip;
        CHILD_CHECK(::chmod(path.c_str(), 0) == 0);
        LogCapture log;
        STUserDefault* store = STUserDefault::getInstance();
        CHILD_CHECK(store != nullptr);
        CHILD_CHECK(store->getIntegerForKey("key_complete_flag", 7) == 7);
        STUserDefault::getInstance()->setIntegerForKey("key_complete_flag", 4);
        CHILD_CHECK(log.contains("the file is there but can't be read"));
        return ::chmod(path.c_str(), 0600) == 0 ? 0 : 1;
    });
    ::chmod(path.c_str(), 0600);
    if (end.exited && end.exitCode == testsupport::kChildSkip)
        GTEST_SKIP() << "can't drop the capabilities that bypass file modes";
    EXPECT_TRUE(end.exited && end.exitCode == 0);
    EXPECT_EQ(whatTheFileHolds(), "old");
}

}  // namespace
