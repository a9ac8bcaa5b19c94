// A player from start-up to the stored records, through the real executable
// (headless, a run seed, a script) and a fresh data folder: the loading
// screen, the home screen, the tutorial, the level selection and the mode
// selection, then every listed object of the catalogue's first level found in
// each of the three modes (a hint used in the first game), at 1024 x 768 and
// at 2048 x 1536. A second start with the same data folder then shows what
// was kept: the stars and the next level open in the level selection, and in
// the stores the best score, the per-mode flags, "key_complete_flag", the
// hints left and the analytics lines.
//
// The scripts are written from the level's own map (LevelScript.h), so the
// test plays whatever level set the generator made.

#include <gtest/gtest.h>

#include "../../support/TempDir.h"
#include "../support/Command.h"
#include "../support/TestResources.h"
#include "GameState.h"
#include "LevelScript.h"
#include "PlayerPath.h"
#include "engine/FileUtils.h"
#include "utilities/Base64.h"
#include "utilities/PersistentRecords.h"

namespace {

using e2etest::Buttons;
using e2etest::countOf;
using e2etest::field;
using e2etest::journalLines;
using e2etest::kModes;
using e2etest::Screen;
using engine::Vec2;

// The first run's script: start-up, tutorial, then level 1 in each mode from
// the level selection, each game's objects found; false when an object of
// some game is out of reach for this seed.
bool writeFirstRun(e2etest::ScriptWriter& script, const e2etest::Level& level, uint64_t seed, std::string& why) {
    const Buttons at(script.screen());
    script.wait(3.0);  // the loading screen hands over after about 2.1 s
    script.comment("home: play; the first play opens the tutorial");
    script.tap(at.play());
    script.wait(1.0);
    script.comment("tutorial: skip; the level selection slides in");
    script.tap(at.skip());
    script.wait(1.5);
    for (int m = 0; m < 3; ++m) {
        script.comment(std::string("level 1, mode ") + kModes[m]);
        if (!e2etest::writeOneGame(script, at, level, seed, 0, m, m == 0, at.finishHome(), why)) return false;
    }
    return true;
}

class ZandrelPlayer : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        game = testsupport::builtProgram("zandrel");
        ASSERT_FALSE(game.empty()) << "zandrel is not built beside the tests";
    }
    void TearDown() override { GameState::reset(); }

    // A run of the game; in the sanitizer build any report of it fails the
    // test, though the game ended normally.
    testsupport::CommandResult run(const std::string& script, uint64_t seed) {
        testsupport::CommandResult r = launch(script, seed);
        for (const char* report : {"runtime error:", "ERROR: AddressSanitizer", "ERROR: LeakSanitizer"})
            EXPECT_EQ(r.err.find(report), std::string::npos) << r.err;
        return r;
    }
    testsupport::CommandResult launch(const std::string& script, uint64_t seed) {
        std::vector<std::string> args{"--resources",
                                      gametest::testResourcesDir(),
                                      "--data-dir",
                                      dir.file("data"),
                                      "--headless",
                                      "--seed",
                                      std::to_string(seed),
                                      "--input",
                                      script};
        if (GetParam()) args.insert(args.end(), {"--platform", "ipad", "--frame", "2048x1536"});
        return testsupport::runCommand(game, args, dir.path(), {"SDL_AUDIODRIVER=dummy", "LC_ALL=", "LANG=C"});
    }

    // Straight into level 1's game in `mode` (--level), the data folder
    // "data"; the run lasts as long as the script, or, `untilItsEnd`, its
    // waits after the last event too (the last fade-out, the finish).
    testsupport::CommandResult playDirect(const std::string& mode, uint64_t seed, const e2etest::ScriptWriter& script,
                                          const std::string& name, bool untilItsEnd, const std::string& data = "data") {
        std::vector<std::string> args{"--resources",
                                      gametest::testResourcesDir(),
                                      "--data-dir",
                                      dir.file(data),
                                      "--headless",
                                      "--level",
                                      "1",
                                      "--mode",
                                      mode,
                                      "--seed",
                                      std::to_string(seed),
                                      "--input",
                                      dir.write(name, script.text())};
        if (untilItsEnd) args.insert(args.end(), {"--after", std::to_string(script.seconds())});
        if (GetParam()) args.insert(args.end(), {"--platform", "ipad", "--frame", "2048x1536"});
        testsupport::CommandResult r =
            testsupport::runCommand(game, args, dir.path(), {"SDL_AUDIODRIVER=dummy", "LC_ALL=", "LANG=C"});
        for (const char* report : {"runtime error:", "ERROR: AddressSanitizer", "ERROR: LeakSanitizer"})
            EXPECT_EQ(r.err.find(report), std::string::npos) << r.err;
        return r;
    }

    testsupport::TempDir dir;
    std::string game;
};

TEST_P(ZandrelPlayer, PlaysALevelInEveryModeFromStartUpAndFindsItAllKeptOnTheNextStart) {
    const bool ipad = GetParam();
    const Screen screen = Screen::of(ipad);
    const e2etest::Level level = e2etest::readLevel(gametest::testResourcesDir(), ipad, "L01", "L01");
    ASSERT_TRUE(level.why.empty()) << level.why;
    ASSERT_GT(level.objects.size(), 16u) << "the trim is part of the game: the first level should have more objects";

    // The first seed whose three games have every listed object in reach.
    uint64_t seed = 1;
    e2etest::ScriptWriter first(screen);
    std::string why;
    for (; seed < 20; ++seed) {
        first = e2etest::ScriptWriter(screen);
        why.clear();
        if (writeFirstRun(first, level, seed, why)) break;
    }
    ASSERT_LT(seed, 20u) << why;
    const std::string firstScript = dir.write("first.input", first.text());

    auto r = run(firstScript, seed);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string journal = dir.file("data/analytics.jsonl");
    const std::vector<std::string> finished = journalLines(journal, "game_competed");
    ASSERT_EQ(finished.size(), 3u) << first.text() << "\n" << testsupport::readAll(journal);
    EXPECT_TRUE(journalLines(journal, "game_failed").empty());
    int best = 0;
    for (int m = 0; m < 3; ++m) {
        EXPECT_EQ(field(finished[m], "game_mode"), kModes[m]);
        EXPECT_EQ(field(finished[m], "scene_ID"), "0");
        best = std::max(best, std::stoi(field(finished[m], "score")));
    }
    EXPECT_GT(best, 0);
    const std::vector<std::string> chosen = journalLines(journal, "play_mode_select");
    ASSERT_EQ(chosen.size(), 3u);
    for (int m = 0; m < 3; ++m)
        EXPECT_NE(chosen[m].find(std::string("\"user_choice\":\"") + kModes[m] + "\""), std::string::npos);
    EXPECT_EQ(journalLines(journal, "game_hint").size(), 1u);
    // Three games, each built once: no level started twice, none left.
    EXPECT_EQ(countOf(r.err, "[GameScene] current is L01"), 3u) << r.err;

    // The second start: home, play (no tutorial now), the level selection,
    // then level 2, which the completion opened.
    const Buttons at(screen);
    e2etest::ScriptWriter second(screen);
    second.wait(3.0);
    second.tap(at.play());
    second.wait(1.5);
    second.tap(at.levelSlot(1));
    second.wait(1.0);
    second.tap(at.mode(0));
    second.wait(1.0);
    r = run(dir.write("second.input", second.text()), seed);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("[GuideScene]"), std::string::npos);
    // Level 1 with its three modes done, level 2 open with none: the only
    // playable slots, the only ones counting stars.
    EXPECT_NE(r.err.find("star number 3\n"), std::string::npos) << r.err;
    EXPECT_EQ(countOf(r.err, "star number "), 2u) << r.err;
    EXPECT_NE(r.err.find("[GameScene] current is L02"), std::string::npos) << r.err;
    EXPECT_EQ(journalLines(journal, "play_mode_select").size(), 4u);

    // The stores as the game reads them.
    GameState::reset();
    engine::FileUtils::getInstance().setWritablePath(dir.file("data"));
    EXPECT_EQ(PersistentRecords::updateHighScore("L01", 0), best);  // 0 writes nothing
    const std::string xml = testsupport::readAll(dir.file("data/STUserDefault.xml"));
    EXPECT_NE(xml.find(base64_encode(std::to_string(best))), std::string::npos) << xml;
    for (int m = 0; m < 3; ++m) EXPECT_TRUE(PersistentRecords::isLevelModeCompleted("L01", m)) << kModes[m];
    EXPECT_EQ(PersistentRecords::levelStars("L01"), 3);
    EXPECT_EQ(PersistentRecords::levelStars("L02"), 0);
    EXPECT_EQ(PersistentRecords::getCompleteFlag(), 1);
    EXPECT_TRUE(PersistentRecords::isLevelOpen(1));
    EXPECT_FALSE(PersistentRecords::isLevelOpen(2));
    EXPECT_EQ(PersistentRecords::getHintQuantity(), 4);
    EXPECT_FALSE(PersistentRecords::isFirstPlayGame());
}

// Half the objects found, the game paused and left for the home screen,
// resumed from there: the game comes back paused with the other half still
// to find, and finding just those finishes it. Straight into the game
// (--level), the first game of the run.
TEST_P(ZandrelPlayer, AGameLeftForHomeResumesWithItsFindsAndFinishesWithTheRest) {
    const bool ipad = GetParam();
    const Screen screen = Screen::of(ipad);
    const e2etest::Level level = e2etest::readLevel(gametest::testResourcesDir(), ipad, "L01", "L01");
    ASSERT_TRUE(level.why.empty()) << level.why;
    const Buttons at(screen);
    const float u = screen.unit;
    uint64_t seed = 1;
    std::string why;
    e2etest::ScriptWriter script(screen);
    double pausedAt = 0, resumedAt = 0, foundAt = 0;
    for (; seed < 20; ++seed) {
        script = e2etest::ScriptWriter(screen);
        why.clear();
        const std::vector<std::string> listed = e2etest::listedObjects(level, seed, 1);
        std::vector<std::string> found;
        script.wait(1.0);
        if (!script.findSome(level, listed, listed.size() / 2, found, why)) continue;
        script.comment("pause, and home from the pause panel");
        pausedAt = script.seconds();
        script.key("back");
        script.wait(1.0);
        script.tap({130 * u, 295 * u});
        script.wait(1.5);
        script.comment("home: resume; the game comes back paused, the back key goes on with it");
        script.tap({screen.width / 2, 362 * u});
        script.wait(1.5);
        script.key("back");
        resumedAt = script.seconds();
        script.wait(1.0);
        std::vector<std::string> rest = listed;
        for (const std::string& id : found) rest.erase(std::find(rest.begin(), rest.end(), id));
        if (!script.findAll(level, rest, why)) continue;
        foundAt = script.seconds();
        script.wait(2.0);
        break;
    }
    ASSERT_LT(seed, 20u) << why;
    auto r = playDirect("word", seed, script, "resume.input", true);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string journal = dir.file("data/analytics.jsonl");
    const std::vector<std::string> finished = journalLines(journal, "game_competed");
    ASSERT_EQ(finished.size(), 1u) << script.text() << "\n" << testsupport::readAll(journal);
    EXPECT_EQ(field(finished[0], "game_mode"), "word");
    EXPECT_TRUE(journalLines(journal, "game_failed").empty());
    EXPECT_EQ(countOf(r.err, "[GameScene] current is L01"), 1u) << r.err;
    EXPECT_EQ(countOf(r.err, "[GameScene] recovery level is L01"), 1u) << r.err;  // rebuilt from the snapshot
    // The clock ran only while the game did: not on the pause panel, the
    // home screen or the resumed game's pause panel (whole seconds ticked).
    const double played = pausedAt + (foundAt - resumedAt);
    EXPECT_LE(std::stoi(field(finished[0], "time")), int(played) + 1) << "played " << played << " s";
    EXPECT_GE(std::stoi(field(finished[0], "time")), int(played) - 1) << "played " << played << " s";
    // A resumed game's finish counts like any other.
    GameState::reset();
    engine::FileUtils::getInstance().setWritablePath(dir.file("data"));
    EXPECT_EQ(PersistentRecords::getCompleteFlag(), 1);
    EXPECT_TRUE(PersistentRecords::isLevelModeCompleted("L01", 2));
}

// Level 1 finished, its panel's next button, level 2 (the catalogue's last)
// finished: nothing leads on past the last level, and the records count
// both levels.
TEST_P(ZandrelPlayer, NextLevelFromTheFinishPanelAndTheLastLevelEndsTheCatalogue) {
    const bool ipad = GetParam();
    const Screen screen = Screen::of(ipad);
    const e2etest::Level first = e2etest::readLevel(gametest::testResourcesDir(), ipad, "L01", "L01");
    const e2etest::Level second = e2etest::readLevel(gametest::testResourcesDir(), ipad, "L02", "L02");
    ASSERT_TRUE(first.why.empty() && second.why.empty()) << first.why << second.why;
    const Buttons at(screen);
    uint64_t seed = 1;
    std::string why;
    e2etest::ScriptWriter script(screen);
    for (; seed < 20; ++seed) {
        script = e2etest::ScriptWriter(screen);
        why.clear();
        script.wait(1.0);
        if (!script.findAll(first, e2etest::listedObjects(first, seed, 1), why)) continue;
        script.wait(2.0);
        script.comment("finish panel: next");
        script.tap(at.finishNext());
        script.wait(1.5);
        if (!script.findAll(second, e2etest::listedObjects(second, seed, 2), why)) continue;
        script.wait(2.0);
        script.comment("the last level's panel: a tap where other panels have next starts nothing; home");
        script.tap(at.besideLastReplay());
        script.wait(1.0);
        script.tap(at.lastFinishHome());
        script.wait(1.5);
        script.comment("home: play; the tutorial (never shown yet): skip; the level selection");
        script.tap(at.play());
        script.wait(1.0);
        script.tap(at.skip());
        script.wait(1.5);
        break;
    }
    ASSERT_LT(seed, 20u) << why;
    auto r = playDirect("picture", seed, script, "next.input", false);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string journal = dir.file("data/analytics.jsonl");
    const std::vector<std::string> finished = journalLines(journal, "game_competed");
    ASSERT_EQ(finished.size(), 2u) << script.text() << "\n" << testsupport::readAll(journal);
    EXPECT_EQ(field(finished[0], "scene_ID"), "0");
    EXPECT_EQ(field(finished[1], "scene_ID"), "1");
    EXPECT_EQ(countOf(r.err, "[GameScene] current is L01"), 1u) << r.err;
    EXPECT_EQ(countOf(r.err, "[GameScene] current is L02"), 1u) << r.err;  // once: no next after the last
    // The last panel's home button led home, and on to the level
    // selection: both levels open, one star each.
    EXPECT_EQ(countOf(r.err, "star number 1\n"), 2u) << r.err;
    EXPECT_EQ(countOf(r.err, "star number "), 2u) << r.err;

    GameState::reset();
    engine::FileUtils::getInstance().setWritablePath(dir.file("data"));
    EXPECT_EQ(PersistentRecords::getCompleteFlag(), 2);
    EXPECT_EQ(PersistentRecords::updateHighScore("L02", 0), std::stoi(field(finished[1], "score")));
    EXPECT_EQ(PersistentRecords::levelStars("L01"), 1);
    EXPECT_EQ(PersistentRecords::levelStars("L02"), 1);
    EXPECT_TRUE(PersistentRecords::isLevelModeCompleted("L02", 0));
}

// The back key, or the window going to the background and back, during the
// last object's fade-out: the game still finishes as complete, and no pause
// panel comes up over the finish.
TEST_P(ZandrelPlayer, APauseDuringTheLastFadeOutLeavesTheFinishAlone) {
    const bool ipad = GetParam();
    const Screen screen = Screen::of(ipad);
    const e2etest::Level level = e2etest::readLevel(gametest::testResourcesDir(), ipad, "L01", "L01");
    ASSERT_TRUE(level.why.empty()) << level.why;
    uint64_t seed = 1;
    std::string why;
    e2etest::ScriptWriter script(screen);
    for (; seed < 20; ++seed) {
        script = e2etest::ScriptWriter(screen);
        why.clear();
        script.wait(1.0);
        if (script.findAll(level, e2etest::listedObjects(level, seed, 1), why)) break;
    }
    ASSERT_LT(seed, 20u) << why;
    script.wait(0.1);  // the last find was 0.1 s ago: 0.2 s into its 0.4 s fade-out
    for (const std::string pause : {"back-key", "background"}) {
        e2etest::ScriptWriter paused = script;
        if (pause == "back-key") {
            paused.key("back");
        } else {
            paused.line("background");
            paused.wait(0.5);
            paused.line("foreground");
        }
        paused.wait(2.0);
        auto r = playDirect("picture", seed, paused, pause + ".input", true, pause);
        ASSERT_EQ(r.status, 0) << pause << "\n" << r.err;
        const std::string journal = dir.file(pause + "/analytics.jsonl");
        EXPECT_EQ(journalLines(journal, "game_competed").size(), 1u) << pause << "\n" << testsupport::readAll(journal);
        EXPECT_TRUE(journalLines(journal, "ads_rectangle").empty())  // the pause panel's
            << pause << "\n"
            << testsupport::readAll(journal);
    }
}

// A game finished with a hint, then the next start: the settings panel's
// delete command, yes; the level selection and the stores have forgotten
// the progress, the best score and the stars, but not the hints left.
TEST_P(ZandrelPlayer, DeletingTheDataForgetsTheProgressButKeepsTheHintsLeft) {
    const bool ipad = GetParam();
    const Screen screen = Screen::of(ipad);
    const e2etest::Level level = e2etest::readLevel(gametest::testResourcesDir(), ipad, "L01", "L01");
    ASSERT_TRUE(level.why.empty()) << level.why;
    const Buttons at(screen);
    uint64_t seed = 1;
    std::string why;
    e2etest::ScriptWriter script(screen);
    for (; seed < 20; ++seed) {
        script = e2etest::ScriptWriter(screen);
        why.clear();
        script.wait(1.0);
        script.tap(at.hint());
        script.wait(1.0);
        if (script.findAll(level, e2etest::listedObjects(level, seed, 1), why)) break;
    }
    ASSERT_LT(seed, 20u) << why;
    script.wait(2.0);
    auto r = playDirect("picture", seed, script, "game.input", true);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string journal = dir.file("data/analytics.jsonl");
    ASSERT_EQ(journalLines(journal, "game_competed").size(), 1u) << testsupport::readAll(journal);

    e2etest::ScriptWriter again(screen);
    again.wait(3.0);
    again.comment("home: settings, delete, yes, close");
    again.tap(at.settings());
    again.wait(1.0);
    again.tap(at.deleteData());
    again.wait(1.0);
    again.tap(at.yes());
    again.wait(1.0);
    again.tap(at.closeSettings());
    again.wait(1.0);
    again.comment("home: play, the tutorial: skip, the level selection");
    again.tap(at.play());
    again.wait(1.0);
    again.tap(at.skip());
    again.wait(1.5);
    r = run(dir.write("again.input", again.text()), seed);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> deleted = journalLines(journal, "settings_delete_data");
    ASSERT_EQ(deleted.size(), 1u) << testsupport::readAll(journal);
    EXPECT_NE(deleted[0].find("\"user_choice\":\"yes\""), std::string::npos) << deleted[0];
    // Only level 1 open again, without stars.
    EXPECT_EQ(countOf(r.err, "star number 0\n"), 1u) << r.err;
    EXPECT_EQ(countOf(r.err, "star number "), 1u) << r.err;

    GameState::reset();
    engine::FileUtils::getInstance().setWritablePath(dir.file("data"));
    EXPECT_EQ(PersistentRecords::getCompleteFlag(), 0);
    EXPECT_EQ(PersistentRecords::levelStars("L01"), 0);
    EXPECT_EQ(PersistentRecords::updateHighScore("L01", 0), 0);
    EXPECT_EQ(PersistentRecords::getHintQuantity(), 4);
}

// Replay from the pause panel (its question answered yes): a new game of the
// level, the run's second trim, which finishing completes.
TEST_P(ZandrelPlayer, AReplayFromThePausePanelIsANewGameOfTheLevel) {
    const bool ipad = GetParam();
    const Screen screen = Screen::of(ipad);
    const e2etest::Level level = e2etest::readLevel(gametest::testResourcesDir(), ipad, "L01", "L01");
    ASSERT_TRUE(level.why.empty()) << level.why;
    const Buttons at(screen);
    const float u = screen.unit;
    uint64_t seed = 1;
    std::string why;
    e2etest::ScriptWriter script(screen);
    for (; seed < 20; ++seed) {
        script = e2etest::ScriptWriter(screen);
        why.clear();
        script.wait(1.0);
        script.comment("pause; the pause panel: replay, yes");
        script.key("back");
        script.wait(1.0);
        script.tap({130 * u, 472 * u});
        script.wait(1.0);
        script.tap(at.yes());
        script.wait(1.5);
        if (!script.findAll(level, e2etest::listedObjects(level, seed, 2), why)) continue;
        script.wait(2.0);
        break;
    }
    ASSERT_LT(seed, 20u) << why;
    auto r = playDirect("silhouette", seed, script, "replay.input", true);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string journal = dir.file("data/analytics.jsonl");
    const std::vector<std::string> replays = journalLines(journal, "game_replay");
    ASSERT_EQ(replays.size(), 1u) << testsupport::readAll(journal);
    EXPECT_NE(replays[0].find("\"value\":\"pause_page\""), std::string::npos) << replays[0];
    const std::vector<std::string> finished = journalLines(journal, "game_competed");
    ASSERT_EQ(finished.size(), 1u) << script.text() << "\n" << testsupport::readAll(journal);
    EXPECT_EQ(field(finished[0], "game_mode"), "silhouette");
}

// A game whose clock runs out (one object found first), its panel's replay,
// and the new game finished: one failure, one replay from the failed page,
// one completion, and the completion's score is the level's best.
TEST_P(ZandrelPlayer, ATimeOutThenAReplayFromItsPanelCompletesTheLevel) {
    const bool ipad = GetParam();
    const Screen screen = Screen::of(ipad);
    const e2etest::Level level = e2etest::readLevel(gametest::testResourcesDir(), ipad, "L01", "L01");
    ASSERT_TRUE(level.why.empty()) << level.why;
    const float u = screen.unit;
    // The time-out panel's replay button: the right one of two spread
    // evenly over the box, 135 / 270 above its bottom.
    const Vec2 replay{screen.width / 2 + 145 * u, screen.height / 2 - 160 * u};
    uint64_t seed = 1;
    std::string why;
    e2etest::ScriptWriter script(screen);
    for (; seed < 20; ++seed) {
        script = e2etest::ScriptWriter(screen);
        why.clear();
        std::vector<std::string> found;
        script.wait(1.0);
        if (!script.findSome(level, e2etest::listedObjects(level, seed, 1), 1, found, why)) continue;
        script.wait(121.0 - script.seconds());  // the 120th tick
        script.comment("the time-out panel: replay");
        script.tap(replay);
        script.wait(1.5);
        if (!script.findAll(level, e2etest::listedObjects(level, seed, 2), why)) continue;
        script.wait(2.0);
        break;
    }
    ASSERT_LT(seed, 20u) << why;
    auto r = playDirect("word", seed, script, "timeout.input", true);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string journal = dir.file("data/analytics.jsonl");
    EXPECT_EQ(journalLines(journal, "game_failed").size(), 1u) << testsupport::readAll(journal);
    const std::vector<std::string> replays = journalLines(journal, "game_replay");
    ASSERT_EQ(replays.size(), 1u) << testsupport::readAll(journal);
    EXPECT_NE(replays[0].find("\"value\":\"failed_page\""), std::string::npos) << replays[0];
    const std::vector<std::string> finished = journalLines(journal, "game_competed");
    ASSERT_EQ(finished.size(), 1u) << testsupport::readAll(journal);

    GameState::reset();
    engine::FileUtils::getInstance().setWritablePath(dir.file("data"));
    EXPECT_EQ(PersistentRecords::updateHighScore("L01", 0), std::stoi(field(finished[0], "score")));
    EXPECT_EQ(PersistentRecords::getCompleteFlag(), 1);
}

INSTANTIATE_TEST_SUITE_P(Profiles, ZandrelPlayer, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? std::string("At2048") : std::string("At1024"); });

}  // namespace
