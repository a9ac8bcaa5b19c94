// The long form of the end-to-end player: every level of a whole resource
// set played through the real executable (headless, a run seed, a script),
// in each of the three modes, at 1024 x 768 and at 2048 x 1536, one level
// after another in one data folder. Each level opens only because the one
// before it was completed: every start goes through the home screen, the
// level selection (turning its pages) and the mode selection as a player
// does. At the end a last start shows every level with three stars, and the
// stores hold the per-mode flags, the stars and the best score of every
// level, "key_complete_flag", the hints left and the analytics lines.
//
// It runs only when ZANDREL_PLAY_ALL_LEVELS names a resources folder (the
// README's developer section); the default run skips it, and the short form
// (zandrel_player_test.cpp) plays the test resources' first levels.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "../../support/TempDir.h"
#include "../support/Command.h"
#include "GameState.h"
#include "LevelScript.h"
#include "PlayerPath.h"
#include "engine/FileUtils.h"
#include "utilities/PersistentRecords.h"

namespace {

using e2etest::Buttons;
using e2etest::countOf;
using e2etest::field;
using e2etest::journalLines;
using e2etest::kModes;
using e2etest::Screen;

constexpr unsigned kSlotsPerPage = 9;  // the level selection's 3 x 3 grid

// One start of the game: the level selection (after the tutorial on the
// first start), then level `index` in each mode, each game's objects found
// and the finish panel's home button; false when an object of some game is
// out of reach for this seed.
bool writeLevelRun(e2etest::ScriptWriter& script, const e2etest::Level& level, unsigned index, bool last, uint64_t seed,
                   std::string& why) {
    const Buttons at(script.screen());
    const bool first = index == 0;
    script.wait(3.0);  // the loading screen hands over after about 2.1 s
    script.comment("home: play");
    script.tap(at.play());
    if (first) {
        script.wait(1.0);
        script.comment("tutorial: skip");
        script.tap(at.skip());
    }
    script.wait(1.5);
    for (int m = 0; m < 3; ++m) {
        script.comment("level " + std::to_string(index + 1) + ", mode " + kModes[m]);
        for (unsigned page = 0; page < index / kSlotsPerPage; ++page) {
            script.drag(at.pageTurnFrom(), at.pageTurnTo(), 0.3);
            script.wait(1.0);  // the page slides in
        }
        if (!e2etest::writeOneGame(script, at, level, seed, int(index % kSlotsPerPage), m, first && m == 0,
                                   last ? at.lastFinishHome() : at.finishHome(), why))
            return false;
    }
    return true;
}

class ZandrelAllLevels : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        const char* root = std::getenv("ZANDREL_PLAY_ALL_LEVELS");
        if (!root || !*root) GTEST_SKIP() << "set ZANDREL_PLAY_ALL_LEVELS to a resources folder to play all its levels";
        resources = root;
        game = testsupport::builtProgram("zandrel");
        ASSERT_FALSE(game.empty()) << "zandrel is not built beside the tests";
    }
    void TearDown() override { GameState::reset(); }

    testsupport::CommandResult run(const std::string& script, uint64_t seed) {
        std::vector<std::string> args{"--resources",        resources,    "--data-dir",
                                      dir.file("data"),     "--headless", "--seed",
                                      std::to_string(seed), "--input",    script};
        if (GetParam()) args.insert(args.end(), {"--platform", "ipad", "--frame", "2048x1536"});
        testsupport::CommandResult r =
            testsupport::runCommand(game, args, dir.path(), {"SDL_AUDIODRIVER=dummy", "LC_ALL=", "LANG=C"});
        for (const char* report : {"runtime error:", "ERROR: AddressSanitizer", "ERROR: LeakSanitizer"})
            EXPECT_EQ(r.err.find(report), std::string::npos) << r.err;
        return r;
    }

    // The stores as the game reads them, at this moment.
    void readStores() {
        GameState::reset();
        engine::FileUtils::getInstance().setWritablePath(dir.file("data"));
    }

    testsupport::TempDir dir;
    std::string resources, game;
};

TEST_P(ZandrelAllLevels, PlaysEveryLevelInEveryModeOneAfterAnotherAndFindsItAllKept) {
    const bool ipad = GetParam();
    const Screen screen = Screen::of(ipad);
    std::string why;
    const std::vector<e2etest::CatalogueRow> catalogue = e2etest::readCatalogue(resources, why);
    ASSERT_FALSE(catalogue.empty()) << why;
    const std::string journal = dir.file("data/analytics.jsonl");

    std::map<std::string, int> best;  // per level, from the journal's scores
    for (unsigned index = 0; index < catalogue.size(); ++index) {
        const e2etest::CatalogueRow& row = catalogue[index];
        SCOPED_TRACE("level " + std::to_string(index + 1) + " (" + row.folderId + ")");
        const e2etest::Level level = e2etest::readLevel(resources, ipad, row.folderId, row.resId);
        ASSERT_TRUE(level.why.empty()) << level.why;
        if (index > 0) {
            // Open now, and the one after it not yet: only play opens it.
            readStores();
            ASSERT_TRUE(PersistentRecords::isLevelOpen(int(index)));
            if (index + 1 < catalogue.size()) {
                ASSERT_FALSE(PersistentRecords::isLevelOpen(int(index) + 1));
            }
        }
        // The first seed whose three games have every listed object in reach.
        const bool last = index + 1 == catalogue.size();
        uint64_t seed = 1;
        e2etest::ScriptWriter script(screen);
        for (; seed < 20; ++seed) {
            script = e2etest::ScriptWriter(screen);
            why.clear();
            if (writeLevelRun(script, level, index, last, seed, why)) break;
        }
        ASSERT_LT(seed, 20u) << why;
        const size_t before = journalLines(journal, "game_competed").size();
        auto r = run(dir.write(row.folderId + ".input", script.text()), seed);
        ASSERT_EQ(r.status, 0) << r.err;
        const std::vector<std::string> finished = journalLines(journal, "game_competed");
        ASSERT_EQ(finished.size(), before + 3) << script.text() << "\n" << r.err;
        for (int m = 0; m < 3; ++m) {
            const std::string& line = finished[before + size_t(m)];
            EXPECT_EQ(field(line, "game_mode"), kModes[m]);
            EXPECT_EQ(field(line, "scene_ID"), std::to_string(index));
            best[row.folderId] = std::max(best[row.folderId], std::stoi(field(line, "score")));
        }
        EXPECT_EQ(countOf(r.err, "[GameScene] current is " + row.resId + "\n"), 3u) << r.err;
    }

    // A last start: every level in the level selection with three stars.
    const Buttons at(screen);
    e2etest::ScriptWriter last(screen);
    last.wait(3.0);
    last.tap(at.play());
    last.wait(1.5);
    auto r = run(dir.write("last.input", last.text()), 1);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(countOf(r.err, "star number 3\n"), catalogue.size()) << r.err;
    EXPECT_EQ(countOf(r.err, "star number "), catalogue.size()) << r.err;

    const size_t games = 3 * catalogue.size();
    EXPECT_EQ(journalLines(journal, "game_competed").size(), games);
    EXPECT_EQ(journalLines(journal, "play_mode_select").size(), games);
    EXPECT_TRUE(journalLines(journal, "game_failed").empty());
    EXPECT_EQ(journalLines(journal, "game_hint").size(), 1u);

    readStores();
    for (const e2etest::CatalogueRow& row : catalogue) {
        SCOPED_TRACE(row.folderId);
        for (int m = 0; m < 3; ++m) EXPECT_TRUE(PersistentRecords::isLevelModeCompleted(row.folderId, m)) << kModes[m];
        EXPECT_EQ(PersistentRecords::levelStars(row.folderId), 3);
        EXPECT_GT(best[row.folderId], 0);
        EXPECT_EQ(PersistentRecords::updateHighScore(row.folderId, 0), best[row.folderId]);  // 0 writes nothing
    }
    EXPECT_EQ(PersistentRecords::getCompleteFlag(), int(catalogue.size()));
    EXPECT_EQ(PersistentRecords::getHintQuantity(), 4);
    EXPECT_FALSE(PersistentRecords::isFirstPlayGame());
}

INSTANTIATE_TEST_SUITE_P(Profiles, ZandrelAllLevels, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? std::string("At2048") : std::string("At1024"); });

}  // namespace
