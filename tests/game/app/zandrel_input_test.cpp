// The game executable's options for testers, from the outside: straight into
// a level, the run seed, replayed and recorded input, the script's shots,
// the bad command lines they can make, and the promise behind them all: the
// same --seed and --input give the same final score and the same last
// screenshot, every time, headless or offscreen.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "engine/InputScript.h"

#include "../../support/TempDir.h"
#include "../support/Command.h"
#include "../support/ResourceTree.h"
#include "DirectGame.h"
#include "ScriptedGame.h"
#include "engine/ImageDecoder.h"

namespace {

// Each test runs the built executable as a child process and judges it from outside: exit status,
// captured output, the analytics journal in the data folder, and the screenshots. googletest makes
// a new fixture object for each test, so the temporary folder, and with it the stored progress and
// journals, is not carried from one test to the next. Whole games are first recorded through
// scripttest inside the test process, then replayed by the executable with the same seed, mode and
// length.
class ZandrelInput : public ::testing::Test {
protected:
    void SetUp() override {
        game = testsupport::builtProgram("zandrel");
        // A fatal failure in SetUp makes googletest skip the test body, so no test goes on to
        // launch an empty program path.
        ASSERT_FALSE(game.empty()) << "zandrel is not built beside the tests";
    }
    // The common options go in front, so whatever a test passes comes after them, even a second
    // --resources. `data` names a folder inside the temporary one: runs with the same name share
    // progress and journal, runs with different names start apart.
    testsupport::CommandResult run(std::vector<std::string> args, const std::string& data = "data") {
        args.insert(args.begin(), {"--resources", TEST_RESOURCES_DIR, "--data-dir", dir.file(data)});
        // SDL's dummy audio driver needs no sound device. An empty LC_ALL counts as unset, which
        // lets LANG=C decide the locale; the tests compare system error texts such as "No such
        // file or directory", which would otherwise follow the tester's language.
        return testsupport::runCommand(game, args, dir.path(), {"SDL_AUDIODRIVER=dummy", "LC_ALL=", "LANG=C"});
    }
    std::string script(const std::string& name, const std::string& text) { return dir.write(name, text); }
    // Takes the same `data` name as the run() whose journal is wanted.
    std::string journal(const std::string& data = "data") { return dir.file(data) + "/analytics.jsonl"; }
    // True when the first newline is also the last character: "a\n" passes, "a" and "a\nb\n"
    // don't. The check for empty text is needed because size() - 1 would wrap round to npos, which
    // is also what find() returns when there is no newline.
    static bool oneLine(const std::string& text) { return !text.empty() && text.find('\n') == text.size() - 1; }

    testsupport::TempDir dir;
    std::string game;
};

TEST_F(ZandrelInput, HelpListsTheTestersOptionsAndTheScriptsForm) {
    // Called without run(), so that --help stands alone on the command line.
    auto r = testsupport::runCommand(game, {"--help"}, dir.path());
    EXPECT_EQ(r.status, 0);
    for (const char* text :
         {"--level N", "--mode MODE", "picture, silhouette or word", "--seed S", "--input FILE", "--record-input FILE",
          "T tap X Y", "T down ID X Y", "T move ID X Y", "T up ID X Y", "T drag X1 Y1 X2 Y2 SECONDS",
          "T wheel X Y STEPS", "T key back", "T background", "T foreground", "T shot FILE.png", "# starts a comment"})
        EXPECT_NE(r.out.find(text), std::string::npos) << text;
}

TEST_F(ZandrelInput, ABadCommandLineOrScriptIsOneLineAndStatusTwoBeforeAnythingRuns) {
    const std::string bad = script("bad.input", "# a game\n0.5 tap 10 10\n\n1 tap 10\n");
    const std::string backwards = script("backwards.input", "2 tap 1 1\n1 key back\n");
    // Lifts touch 4 though no earlier line put it down: the form of the line is right, its place
    // in the sequence is not.
    const std::string story = script("story.input", "1 up 4 1 1\n");
    struct Case {
        std::vector<std::string> args;
        // The start of the message after "zandrel: ". A row may stop early, as the second --seed
        // row does, and the rest of the line is then left open.
        std::string says;
    };
    // The level and seed rows sit at the edges of what is accepted: level 0 is one below the
    // first, level 3 one above the last of the two in the test resources, and 18446744073709551616
    // is 2^64, one more than a 64-bit unsigned seed can hold.
    const Case cases[] = {
        {{"--level", "0", "--mode", "word"}, "--level takes a level number from 1"},
        {{"--level", "x", "--mode", "word"}, "--level takes a level number from 1 (the catalogue's first), not 'x'"},
        {{"--level", "1"}, "--level needs --mode picture, silhouette or word"},
        {{"--mode", "word"}, "--mode goes with --level N"},
        {{"--level", "1", "--mode", "names"}, "--mode takes picture, silhouette or word, not 'names'"},
        {{"--level", "3", "--mode", "word", "--headless", "--after", "1"},
         "--level 3 is not in the catalogue, which has levels 1 to 2"},
        {{"--seed", "-1"}, "--seed takes a whole number from 0 to 18446744073709551615, not '-1'"},
        {{"--seed", "18446744073709551616"}, "--seed takes a whole number"},
        {{"--seed"}, "option --seed needs a value"},
        {{"--input", dir.file("missing.input"), "--headless"},
         dir.file("missing.input") + ": can't read the input script: No such file or directory"},
        {{"--input", bad, "--headless"}, bad + ":4: tap takes X Y (1 value given)"},
        {{"--input", backwards, "--headless"}, backwards + ":2: the time 1 comes before 2 of line 1"},
        {{"--input", story, "--headless"}, story + ":1: touch 4 is not down"},
        {{"--screenshot", dir.file("x.png")}, "--screenshot needs --after SECONDS (or --input FILE)"},
        {{"--record-input", dir.file("r.input"), "--headless"}, "--record-input records a player in a window"},
        {{"--record-input", dir.file("r.input"), "--input", bad},
         "--record-input records a player; it can't go with --input"},
        {{"--input="}, "--input needs a file name"},
    };
    for (const Case& c : cases) {
        auto r = run(c.args);
        EXPECT_EQ(r.status, 2) << testing::PrintToString(c.args) << "\n" << r.err;
        // Takes the text from the last "zandrel: " on, so anything printed before it is not held
        // against the one-line rule. Without that prefix the whole error output is used, and the
        // next check fails and shows it.
        const std::string said =
            r.err.substr(r.err.rfind("zandrel: ") == std::string::npos ? 0 : r.err.rfind("zandrel: "));
        // rfind with position 0 can match only at the very start, which makes this a "starts with"
        // test.
        EXPECT_EQ(said.rfind("zandrel: " + c.says, 0), 0u) << testing::PrintToString(c.args) << "\n" << r.err;
        EXPECT_TRUE(oneLine(said)) << said;
        // All rows share one data folder, so a journal left by an earlier row would show up here
        // too.
        EXPECT_FALSE(std::filesystem::exists(journal())) << testing::PrintToString(c.args);  // nothing ran
    }
    // The script's faults come before anything else is looked at.
    auto r = run({"--input", bad, "--headless", "--resources", dir.file("nowhere")});
    EXPECT_EQ(r.status, 2);
    // Compared as a whole, not searched: a complaint about the resources folder, before or after
    // the script's message, would fail this.
    EXPECT_EQ(r.err, "zandrel: " + bad + ":4: tap takes X Y (1 value given)\n");
}

// A level can be refused in two ways. The table of bad command lines above asks for one that has
// no catalogue row; here level 2 has its row, but the Capacity of 1 stops short of it, and the
// message has to tell the two apart.
TEST_F(ZandrelInput, ALevelBeyondThePlayableOnesIsABadCommandLine) {
    testsupport::ResourceTree tree(dir.file("res"));
    tree.text("ui-1024X768/maps/Description.csv",
              "location,folderid,resid,background,thumbnail\nA,L01,L01,a,b\nB,L02,L02,a,b\n");
    tree.text("ui-1024X768/maps/MapsConfig.csv", "Version,Capacity\n1,1\n");
    tree.text("ui-1024X768/strings/strings.csv", "id,Name\nbutton_ok,OK\n");
    // Not through run(), which would put the standard test resources in front of this small tree.
    auto r = testsupport::runCommand(
        game,
        {"--resources", tree.root(), "--data-dir", dir.file("data"), "--headless", "--level", "2", "--mode", "picture"},
        dir.path(), {"SDL_AUDIODRIVER=dummy"});
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find("zandrel: --level 2 can't be played: the catalogue's Capacity makes levels 1 to 1 playable\n"),
              std::string::npos)
        << r.err;

    // A missing table: the game can't start, as from the loading screen.
    std::filesystem::remove(tree.path("ui-1024X768/strings/strings.csv"));
    // Level 1 is within the Capacity, so the removed strings table is what is left to stop the
    // start.
    r = testsupport::runCommand(
        game,
        {"--resources", tree.root(), "--data-dir", dir.file("data"), "--headless", "--level", "1", "--mode", "picture"},
        dir.path(), {"SDL_AUDIODRIVER=dummy"});
    // Status 1, not 2: the command line is right and the game itself can't start. Status 2 is kept
    // for what the user typed or the script says.
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("zandrel: the game can't start: can't read strings/strings.csv in the resources at '" +
                         tree.root() + "'\n"),
              std::string::npos)
        << r.err;
}

TEST_F(ZandrelInput, StartsStraightInTheGameOfTheLevelAndModeWhateverTheProgress) {
    // A fresh data folder: nothing played, only level 1 open. Level 2 in the
    // word mode runs its 120 s out.
    auto r = run({"--headless", "--level", "2", "--mode", "word", "--after", "121"});
    // The run goes one second past the 120 s limit, so the time-out has happened and its journal
    // line is written before the process ends.
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("[GameScene] current is L02"), std::string::npos);
    EXPECT_EQ(r.err.find("LoadingLayer"), std::string::npos);  // no loading screen
    // scene_ID counts from 0 while --level counts from 1, so level 2 is logged as "1".
    EXPECT_EQ(scripttest::journalValue(journal(), "game_failed", "scene_ID"), "1");
    EXPECT_EQ(scripttest::journalValue(journal(), "game_failed", "game_mode"), "word");
}

// ---- input reaching the game ----

TEST_F(ZandrelInput, EachEventKindReachesTheGame) {
    // Level 1 at 1024 x 768, seed 3. The pause button sits at the bar's left
    // end, the hint button at its right end; (512, 300) is the open map.
    // Each run: the script, then the last screen after `seconds` of play.
    auto play = [&](const std::string& name, const std::string& text, const char* seconds = "2") {
        // The name serves for the script, the data folder and the screenshot, so no run inherits
        // another's progress or journal lines.
        const std::string path = script(name + ".input", text);
        // Level, mode and seed are the same for all runs, so a difference between two screenshots
        // taken at the same time comes from the script alone.
        auto r = run({"--level", "1", "--mode", "picture", "--seed", "3", "--input", path, "--after", seconds,
                      "--screenshot", dir.file(name + ".png")},
                     name);
        EXPECT_EQ(r.status, 0) << name << "\n" << r.err;
        return testsupport::readAll(dir.file(name + ".png"));
    };
    auto events = [&](const std::string& name) { return testsupport::readAll(journal(name)); };

    const std::string base = play("base", "");
    // An empty string differs from any real screenshot, so without this check the "not equal"
    // comparisons with `base` could pass with no picture taken.
    ASSERT_FALSE(base.empty());
    // A tap on the pause button and the back key on the map both pause the
    // game on the same frame: the same pause panel, pixel for pixel.
    const std::string paused = play("tap", "1 tap 60 720\n");
    EXPECT_NE(paused, base);
    EXPECT_NE(events("tap").find("\"name\":\"game_pause\""), std::string::npos);
    // Compared inside EXPECT_TRUE, so a mismatch doesn't print the bytes of two PNG files.
    EXPECT_TRUE(play("key", "1 key back\n") == paused);
    // The same tap as a touch going down, moving a little and lifting.
    EXPECT_TRUE(play("touch", "1 down 3 58 718\n1 move 3 60 720\n1.0167 up 3 60 720\n") == paused);
    // The hint button.
    play("hint", "1 tap 964 720\n");
    EXPECT_NE(events("hint").find("\"name\":\"game_hint\""), std::string::npos);
    // Going to the background pauses the game (its pause panel opens), but
    // nothing is drawn until the foreground: the screen stays the one of the
    // frame before.
    const std::string away = play("background", "1 background\n");
    EXPECT_NE(events("background").find("\"name\":\"ads_rectangle\""), std::string::npos);  // the pause panel's
    // The event comes at 1 s and the shot at 2 s. A run with an empty script that stops at 1 s
    // gives the picture the screen should have kept through that second.
    EXPECT_TRUE(away == play("base-at-1", "", "1"));
    // Coming back at 1.5 s leaves half a second for the pause panel to be drawn before the shot at
    // 2 s.
    const std::string back = play("foreground", "1 background\n1.5 foreground\n");
    EXPECT_NE(back, away);
    // The wheel zooms the map in; a drag then moves it.
    const std::string zoomed = play("wheel", "1 wheel 512 300 5\n");
    EXPECT_NE(zoomed, base);
    // Repeats the same zoom first, so the drag is the one thing that sets this run apart from
    // `zoomed`. It lasts from 1.2 s to 1.5 s and is over before the shot.
    EXPECT_NE(play("drag", "1 wheel 512 300 5\n1.2 drag 512 300 300 200 0.3\n"), zoomed);
}

// ---- a whole game, recorded and replayed ----

// Records a whole game of level 1 in the headless runner from the first
// seed (from `firstSeed` on) whose objects are all in reach.
scripttest::RecordedGame recordReachableGame(const std::string& path, uint64_t firstSeed, uint64_t& seed,
                                             SearchMode mode, bool profile2048 = false) {
    scripttest::RecordedGame game;
    // The caller's `seed` is the loop counter itself. After a success it holds the seed that was
    // recorded; after 20 failures it is one past the last one tried (21 when starting from 1) and
    // `completed` is false, with `why` from the last try. Callers therefore check `completed`
    // before they use the seed or the file.
    for (seed = firstSeed; seed < firstSeed + 20; ++seed) {
        game = scripttest::recordWholeGame(path, seed, mode, profile2048);
        if (game.completed) break;
    }
    return game;
}

// Turns a frame count into the value for --after, at 60 frames a second: 90 frames give
// "1.500000", 100 give "1.666667". Six decimals keep the rounding far below the length of one
// frame, about 0.0167 s, so the replay stops where the recording did. `extra` is in seconds and is
// added on top.
std::string secondsOf(uint64_t frames, double extra = 0) {
    // Large enough for any frame count: the highest 64-bit value divided by 60 has 18 digits, and
    // the point, six decimals and the ending zero make 26 characters.
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", double(frames) / 60.0 + extra);
    return text;
}

// Six games, three modes by two profiles. Each has its own name for the recording and the data
// folder, so the journal read at the end holds that game alone.
TEST_F(ZandrelInput, AGameRecordedInEachModeAndProfileReplaysHeadlessToTheSameFinish) {
    for (const char* mode : {"picture", "silhouette", "word"})
        for (bool ipad : {false, true}) {
            const std::string name = std::string(mode) + (ipad ? "-2048" : "-1024");
            const std::string path = dir.file(name + ".input");
            SearchMode m = SearchMode::Picture;
            // The recorder wants the enum and the executable the word. Deriving one from the other
            // keeps both on the same mode; the value set above is just a start that parseMode
            // replaces.
            ASSERT_TRUE(DirectGame::parseMode(mode, m));
            uint64_t seed = 0;
            const scripttest::RecordedGame recorded = recordReachableGame(path, 1, seed, m, ipad);
            ASSERT_TRUE(recorded.completed) << name << ": " << recorded.why;
            std::vector<std::string> args{"--headless",
                                          "--level",
                                          "1",
                                          "--mode",
                                          mode,
                                          "--seed",
                                          std::to_string(seed),
                                          "--input",
                                          path,
                                          "--after",
                                          secondsOf(recorded.frames)};
            // The game was recorded in this profile, so the replay has to run in it too. Without
            // these options the executable uses the 1024 x 768 one.
            if (ipad) args.insert(args.end(), {"--platform", "ipad", "--frame", "2048x1536"});
            auto r = run(args, name);
            ASSERT_EQ(r.status, 0) << name << "\n" << r.err;
            // Score and time are compared as the text in the journal, with no conversion to
            // numbers that could hide a difference.
            EXPECT_EQ(scripttest::journalValue(journal(name), "game_competed", "score"), recorded.score) << name;
            EXPECT_EQ(scripttest::journalValue(journal(name), "game_competed", "time"), recorded.time) << name;
            EXPECT_EQ(scripttest::journalValue(journal(name), "game_competed", "game_mode"), mode) << name;
        }
}

TEST_F(ZandrelInput, ARecordedGameReplaysOffscreenToTheSameFinish) {
    const std::string path = dir.file("game.input");
    uint64_t seed = 0;
    const scripttest::RecordedGame recorded = recordReachableGame(path, 1, seed, SearchMode::Silhouette);
    ASSERT_TRUE(recorded.completed) << recorded.why;
    // No --headless here: asking for a screenshot is what sets this run apart from the window run
    // of the next test. The picture itself is not examined, just the journal.
    auto r = run({"--level", "1", "--mode", "silhouette", "--seed", std::to_string(seed), "--input", path, "--after",
                  secondsOf(recorded.frames), "--screenshot", dir.file("finish.png")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(scripttest::journalValue(journal(), "game_competed", "score"), recorded.score);
    EXPECT_EQ(scripttest::journalValue(journal(), "game_competed", "time"), recorded.time);
}

TEST_F(ZandrelInput, AWindowReplaysARecordedGameInRealTimeToTheSameFinish) {
    const std::string path = dir.file("game.input");
    uint64_t seed = 0;
    const scripttest::RecordedGame recorded = recordReachableGame(path, 1, seed, SearchMode::Picture);
    ASSERT_TRUE(recorded.completed) << recorded.why;
    // A steady clock, because a change of the system time during the run must not alter the
    // measured length. The bound below is 80 % of the game's length: a game of 3000 frames, 50 s,
    // has to take more than 40 s. There is no upper bound, so a slow machine doesn't fail the
    // test.
    const auto started = std::chrono::steady_clock::now();
    // Not through run(), because a window is wanted without a display: SDL's dummy video driver
    // provides it.
    auto r = testsupport::runCommand(
        game,
        {"--resources", TEST_RESOURCES_DIR, "--data-dir", dir.file("data"), "--level", "1", "--mode", "picture",
         "--seed", std::to_string(seed), "--input", path, "--after", secondsOf(recorded.frames)},
        dir.path(), {"SDL_AUDIODRIVER=dummy", "SDL_VIDEODRIVER=dummy"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Paced like a player's window, not run as fast as possible...
    EXPECT_GT(std::chrono::steady_clock::now() - started,
              std::chrono::duration<double>(double(recorded.frames) / 60.0 * 0.8));
    // ...and yet the same frames: the same finish.
    EXPECT_EQ(scripttest::journalValue(journal(), "game_competed", "score"), recorded.score);
    EXPECT_EQ(scripttest::journalValue(journal(), "game_competed", "time"), recorded.time);
}

TEST_F(ZandrelInput, TheSameSeedAndInputGiveTheSameFinalScoreAndLastScreenshotTwice) {
    const std::string path = dir.file("game.input");
    uint64_t seed = 0;
    // The search starts at 40, so the seeds tried are 40 to 59, apart from the 1 to 20 of the
    // other recorded games.
    const scripttest::RecordedGame recorded = recordReachableGame(path, 40, seed, SearchMode::Word);
    ASSERT_TRUE(recorded.completed) << recorded.why;
    const std::string after = secondsOf(recorded.frames, 0.5);  // the panel settled
    std::string score[2];
    std::string screen[2];
    for (int i = 0; i < 2; ++i) {
        // A data folder for each run: with a shared one the second run would start with the first
        // one's records, and the two would no longer have equal conditions.
        const std::string data = "run" + std::to_string(i);
        auto r = run({"--level", "1", "--mode", "word", "--seed", std::to_string(seed), "--input", path, "--after",
                      after, "--screenshot", dir.file(data + ".png")},
                     data);
        ASSERT_EQ(r.status, 0) << r.err;
        score[i] = scripttest::journalValue(journal(data), "game_competed", "score");
        screen[i] = testsupport::readAll(dir.file(data + ".png"));
    }
    // Two missing scores would be equal as well, so the comparison counts only once there is a
    // score. The same holds for the screenshots below.
    EXPECT_FALSE(score[0].empty());
    EXPECT_EQ(score[0], score[1]);
    EXPECT_FALSE(screen[0].empty());
    EXPECT_TRUE(screen[0] == screen[1]) << "the last screenshots differ";
}

TEST_F(ZandrelInput, ShotsAreTakenAtTheirTimesInEitherProfile) {
    const std::string first = dir.file("first.png"), second = dir.file("second.png");
    const std::string path = script("shots.input", "0.5 shot " + first + "\n1 tap 600 300\n1.5 shot " + second + "\n");
    // There is no --after, so the script's last event, the shot at 1.5 s, sets the end of the run.
    auto r = run({"--level", "1", "--mode", "picture", "--input", path, "--screenshot", dir.file("last.png")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("zandrel: wrote " + first + " at 0.500 s"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("zandrel: wrote " + second + " at 1.500 s"), std::string::npos) << r.out;
    // The run ends with the script: its last shot is the last screen.
    EXPECT_TRUE(testsupport::readAll(second) == testsupport::readAll(dir.file("last.png")));

    const std::string big = script("big.input", "0.5 shot " + dir.file("big.png") + "\n");
    r = run({"--platform", "ipad", "--frame", "2048x1536", "--level", "1", "--mode", "word", "--input", big,
             "--screenshot", dir.file("big-last.png")});
    ASSERT_EQ(r.status, 0) << r.err;
    for (const auto& [file, width] : {std::pair{first, 1024}, std::pair{dir.file("big.png"), 2048}}) {
        auto image = engine::loadImageFile(file);
        ASSERT_TRUE(image) << file;
        // Shows that the shots have the frame size of their profile: 1024 gives a height of 768,
        // 2048 gives 1536.
        EXPECT_EQ(image->width, width);
        EXPECT_EQ(image->height, width * 3 / 4);
    }

    // A shot that can't be written is reported and fails the run; headless
    // has no pixels and says so.
    const std::string lost = dir.file("no/such/folder/x.png");
    const std::string nowhere = script("nowhere.input", "0.1 shot " + lost + "\n");
    // Status 1 again, as for a game that can't start: the script reads well, and it is the writing
    // that fails once the game runs.
    r = run({"--input", nowhere, "--screenshot", dir.file("l.png")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("zandrel: can't write the shot " + lost), std::string::npos) << r.err;
    // The same script without drawing: the shot is never tried, so its missing folder doesn't
    // matter, and the run ends with a notice and status 0.
    r = run({"--input", nowhere, "--headless"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("zandrel: --headless draws no pixels: the shot " + lost + " at 0.100 s is not taken"),
              std::string::npos)
        << r.err;
}

TEST_F(ZandrelInput, ARecordingInAWindowStartsWithTheCommandThatReplaysIt) {
    const std::string path = dir.file("recorded.input");
    auto r = testsupport::runCommand(
        game,
        {"--resources", TEST_RESOURCES_DIR, "--data-dir", dir.file("data"), "--after", "0.5", "--record-input", path},
        dir.path(), {"SDL_AUDIODRIVER=dummy", "SDL_VIDEODRIVER=dummy"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string text = testsupport::readAll(path);
    EXPECT_EQ(text.rfind("# zandrel input, recorded in a 1024x768 window", 0), 0u) << text;
    const size_t replay = text.find("# replay: zandrel --resources ");
    // Has to stop the test here, since substr throws when its start is npos.
    ASSERT_NE(replay, std::string::npos) << text;
    // Cuts out the one line. If no newline follows, the count becomes very large and substr ends
    // at the end of the text.
    const std::string line = text.substr(replay, text.find('\n', replay) - replay);
    EXPECT_NE(line.find(" --after 0.5 --seed="), std::string::npos) << line;  // the time's seed, written down
    EXPECT_NE(line.find(" --input=" + path), std::string::npos) << line;
    // The command must have swapped --record-input for --input: the two together are refused, as
    // the table of bad command lines shows.
    EXPECT_EQ(line.find("--record-input"), std::string::npos) << line;
    // Whatever the window reported reads back as a script.
    engine::InputScriptError error;
    // The header and the replay command start with '#', so the script reader takes them as
    // comments and the file can be used as it is.
    EXPECT_TRUE(engine::loadInputScript(path, error)) << error.describe(path);

    // A recording that can't be written: before the game starts.
    r = testsupport::runCommand(game,
                                {"--resources", TEST_RESOURCES_DIR, "--data-dir", dir.file("data2"), "--after", "0.5",
                                 "--record-input", dir.file("no/folder/r.input")},
                                dir.path(), {"SDL_AUDIODRIVER=dummy", "SDL_VIDEODRIVER=dummy"});
    // Status 2, like the other bad command lines, because the file is tried before the game
    // starts.
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("zandrel: can't write the input recording " + dir.file("no/folder/r.input") +
                         ": No such file or directory\n"),
              std::string::npos)
        << r.err;
}

}  // namespace
