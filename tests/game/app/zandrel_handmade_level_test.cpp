// The hand-made level of tests/data/handmade played as its maker would play
// it: added to a resource set the way docs/making-levels.md says (its
// folders copied into the tree, its catalogue row appended, the capacity
// raised), passed by the level checker, then played through the real
// executable (headless, a script written from its map) in each mode at both
// profiles, every object found, to the finish panel of a completed game.

#include <gtest/gtest.h>

#include <filesystem>

#include "../../support/TempDir.h"
#include "../support/Command.h"
#include "../support/TestResources.h"
#include "GameState.h"
#include "LevelScript.h"
#include "PlayerPath.h"
#include "engine/FileUtils.h"
#include "utilities/PersistentRecords.h"

namespace fs = std::filesystem;

namespace {

using e2etest::field;
using e2etest::journalLines;
using e2etest::kModes;
using e2etest::Screen;

const fs::path kHandmade = fs::path(TEST_DATA_DIR) / "handmade";

// A resource tree that shows `from` through links, one per entry; what a
// test changes is made a real folder (of links) or a real file first.
class LinkedTree {
public:
    LinkedTree(const fs::path& from, const fs::path& to) : from_(from), to_(to) { link(fs::path()); }

    // `relative` (a folder) as a real folder whose entries link to the
    // original's, and the same for each folder above it.
    void ownFolder(const fs::path& relative) {
        fs::path walked;
        for (const fs::path& part : relative) {
            walked /= part;
            if (!fs::is_symlink(to_ / walked)) continue;
            fs::remove(to_ / walked);
            link(walked);
        }
        fs::create_directories(to_ / relative);
    }
    // `relative` (a file) as a real copy, ready to be changed.
    void ownFile(const fs::path& relative) {
        ownFolder(relative.parent_path());
        fs::remove(to_ / relative);
        fs::copy_file(from_ / relative, to_ / relative);
    }

private:
    void link(const fs::path& relative) {
        fs::create_directories(to_ / relative);
        for (const fs::directory_entry& entry : fs::directory_iterator(from_ / relative))
            fs::create_directory_symlink(entry.path(), to_ / relative / entry.path().filename());
    }
    fs::path from_, to_;
};

// The level maker's steps: every file of the hand-made tree copied to its
// place, the catalogue's rows appended and the capacity raised to the
// catalogue's length, in the folder "Resources" of `dir`. Returns the number
// of levels.
int addHandmadeLevel(const testsupport::TempDir& dir) {
    const fs::path root = dir.file("Resources");
    LinkedTree tree(gametest::testResourcesDir(), root);
    const fs::path catalogue = fs::path("ui-1024X768") / "maps" / "Description.csv";
    const fs::path config = fs::path("ui-1024X768") / "maps" / "MapsConfig.csv";
    tree.ownFile(catalogue);
    tree.ownFile(config);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kHandmade)) {
        const fs::path relative = fs::relative(entry.path(), kHandmade);
        if (!entry.is_regular_file() || relative == catalogue || relative == config) continue;
        tree.ownFolder(relative.parent_path());
        fs::copy_file(entry.path(), root / relative);
    }
    // The hand-made catalogue's rows after its header.
    const std::string rows = testsupport::readAll((kHandmade / catalogue).string());
    std::string text = testsupport::readAll((root / catalogue).string());
    if (!text.empty() && text.back() != '\n') text += '\n';
    text += rows.substr(rows.find('\n') + 1);
    dir.write(("Resources" / catalogue).string(), text);
    int levels = -1;  // the header
    for (char c : text) levels += c == '\n';
    dir.write(("Resources" / config).string(), "Version,Capacity\n1.0," + std::to_string(levels) + "\n");
    return levels;
}

class HandmadeLevel : public ::testing::TestWithParam<bool> {
protected:
    void TearDown() override { GameState::reset(); }
    testsupport::TempDir dir;
};

TEST_P(HandmadeLevel, AddedAsTheGuideSaysItPassesTheCheckerAndPlaysToACompletedFinish) {
    const bool ipad = GetParam();
    const Screen screen = Screen::of(ipad);
    const fs::path root = dir.file("Resources");
    const int levels = addHandmadeLevel(dir);
    ASSERT_EQ(levels, 3);

    const std::string checker = testsupport::builtProgram("zandrel-levelcheck");
    ASSERT_FALSE(checker.empty()) << "zandrel-levelcheck is not built beside the tests";
    auto check = testsupport::runCommand(checker, {(root / "ui-1024X768" / "maps" / "H01").string()}, dir.path(), {});
    EXPECT_EQ(check.status, 0) << check.out;
    EXPECT_EQ(check.out, "H01: playable (3 hidden objects, 1 animation)\n");

    const e2etest::Level level = e2etest::readLevel(root.string(), ipad, "H01", "H01");
    ASSERT_TRUE(level.why.empty()) << level.why;
    ASSERT_EQ(level.objects.size(), 3u);
    // The scene is larger than the screen: finding everything takes drags.
    EXPECT_GT(level.background.width, screen.width);

    const std::string game = testsupport::builtProgram("zandrel");
    ASSERT_FALSE(game.empty()) << "zandrel is not built beside the tests";
    const std::vector<std::string> profile =
        ipad ? std::vector<std::string>{"--platform", "ipad", "--frame", "2048x1536"} : std::vector<std::string>{};
    const auto play = [&](std::vector<std::string> args) {
        args.insert(args.end(), {"--resources", root.string(), "--data-dir", dir.file("data"), "--headless"});
        args.insert(args.end(), profile.begin(), profile.end());
        return testsupport::runCommand(game, args, dir.path(), {"SDL_AUDIODRIVER=dummy", "LC_ALL=", "LANG=C"});
    };

    // The level selection offers it, its thumbnail in the third slot.
    const e2etest::Buttons at(screen);
    e2etest::ScriptWriter selection(screen);
    selection.wait(3.0);
    selection.tap(at.play());
    selection.wait(1.0);
    selection.tap(at.skip());
    selection.wait(1.5);
    auto r = play({"--seed", "1", "--input", dir.write("selection.input", selection.text())});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("[LevelMapPage]"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("Can't load the thumbnail"), std::string::npos) << r.err;

    const std::string journal = dir.file("data/analytics.jsonl");
    for (int m = 0; m < 3; ++m) {
        SCOPED_TRACE(kModes[m]);
        e2etest::ScriptWriter script(screen);
        script.wait(1.0);
        std::string why;
        ASSERT_TRUE(script.findAll(level, e2etest::listedObjects(level, 1, 1), why)) << "out of reach:" << why;
        script.wait(2.0);  // the last fade-out, then the finish panel
        r = play({"--level", "3", "--mode", kModes[m], "--seed", "1", "--input",
                  dir.write(std::string(kModes[m]) + ".input", script.text()), "--after",
                  std::to_string(script.seconds())});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.err.find("[GameScene] current is H01\n"), std::string::npos) << r.err;
        const std::vector<std::string> finished = journalLines(journal, "game_competed");
        ASSERT_EQ(finished.size(), size_t(m + 1)) << script.text() << "\n" << testsupport::readAll(journal);
        EXPECT_EQ(field(finished.back(), "game_mode"), kModes[m]);
        EXPECT_EQ(field(finished.back(), "scene_ID"), "2");
    }
    EXPECT_TRUE(journalLines(journal, "game_failed").empty());

    GameState::reset();
    engine::FileUtils::getInstance().setWritablePath(dir.file("data"));
    for (int m = 0; m < 3; ++m) EXPECT_TRUE(PersistentRecords::isLevelModeCompleted("H01", m)) << kModes[m];
    EXPECT_EQ(PersistentRecords::levelStars("H01"), 3);
    EXPECT_GT(PersistentRecords::updateHighScore("H01", 0), 0);  // 0 writes nothing
}

INSTANTIATE_TEST_SUITE_P(Profiles, HandmadeLevel, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? std::string("At2048") : std::string("At1024"); });

}  // namespace
