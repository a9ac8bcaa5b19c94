// The window the game opens: the file that remembers it, the plan made from
// the command line and the remembered state, and the game itself on a real X
// screen (Xvfb) keeping its window between runs.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../../support/TempDir.h"
#include "../support/Command.h"
#include "../support/ResourceTree.h"
#include "LaunchOptions.h"
#include "desktop/GameWindow.h"
#include "desktop/WindowSettings.h"
#include "engine/Log.h"

namespace {

// Tests the window state from its text form up to the running program. The file tests call the
// parser, the saver and the loader directly; the plan test sends command lines through
// parseLaunchOptions into planGameWindow together with a remembered state. The screen tests start
// the executable under xvfb-run and then read its window.ini and its messages back, using the same
// parser. Their folder is new for each test, so a remembered window passes between runs of one
// test and never from one test to another.
TEST(WindowSettingsFile, ReadsWhatItWritesAndRefusesAnythingElseWithTheLine) {
    const WindowSettings kept{1280, 800, true, false};
    std::string error;
    EXPECT_EQ(parseWindowSettings(formatWindowSettings(kept), error), kept) << error;
    // Windows line ends are accepted, and a file without fullscreen and maximised reads as false
    // for both.
    EXPECT_EQ(parseWindowSettings("width=640\r\nheight=480\r\n", error), (WindowSettings{640, 480, false, false}));
    // Comment lines and blank lines are skipped, the settings may come in any order, and both
    // limits, 1 and 16384, are themselves allowed.
    EXPECT_EQ(parseWindowSettings("# c\n\nmaximised=1\nwidth=1\nheight=16384\n", error),
              (WindowSettings{1, 16384, false, true}));

    struct Bad {
        const char* text;
        const char* error;
    };
    // A missing setting is named without a line number, because no line holds it; the other
    // refusals count lines from 1. The refused value is quoted as it stands: ' 800' shows that a
    // leading space isn't trimmed. The twenty-digit width is more than 64 bits can hold and has to
    // come out as out of range, not wrapped round to some smaller number.
    const Bad cases[] = {
        {"", "the width is missing"},
        {"width=800\n", "the height is missing"},
        {"width=800\nheight=0\n", "line 2: height takes 1 to 16384 pixels, not '0'"},
        {"width=16385\nheight=600\n", "line 1: width takes 1 to 16384 pixels, not '16385'"},
        {"width=-5\nheight=600\n", "line 1: width takes 1 to 16384 pixels, not '-5'"},
        {"width= 800\nheight=600\n", "line 1: width takes 1 to 16384 pixels, not ' 800'"},
        {"width=800\nheight=600\nfullscreen=yes\n", "line 3: fullscreen takes 0 or 1, not 'yes'"},
        {"width=800\nheight=600\ncolour=blue\n", "line 3: unknown setting 'colour'"},
        {"<xml/>\n", "line 1: '<xml/>' is not name=value"},
        {"width=99999999999999999999\nheight=1\n", "line 1: width takes 1 to 16384 pixels, not '99999999999999999999'"},
    };
    for (const Bad& c : cases) {
        // Cleared so that a message left by the case before can't pass for this one's.
        error.clear();
        EXPECT_FALSE(parseWindowSettings(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(WindowSettingsFile, ADamagedFileIsSaidKeptAsACopyAndNotUsed) {
    testsupport::TempDir dir;
    const std::string path = dir.file("window.ini");
    // The complaint provoked below stays off the test's own output; the capture still receives it.
    engine::setLogToStderr(false);
    engine::LogCapture log;
    EXPECT_FALSE(loadWindowSettings(path));  // no file: the first run, nothing said
    EXPECT_TRUE(log.lines().empty());

    ASSERT_TRUE(saveWindowSettings(path, {900, 700, false, true}));
    EXPECT_EQ(loadWindowSettings(path), (WindowSettings{900, 700, false, true}));

    { std::ofstream(path, std::ios::binary | std::ios::trunc) << "width=900\nheight=tall\n"; }
    // The stream above lives in a block of its own, so it is flushed and closed before the file is
    // read here.
    EXPECT_FALSE(loadWindowSettings(path));
    // The count covers the whole test so far, so it also proves that the good save and load logged
    // nothing.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("line 2: height takes"), std::string::npos) << log.lines()[0];
    // The copy holds the refused text byte for byte, so nothing the player had in the file is
    // lost.
    EXPECT_EQ(testsupport::readAll(path + ".damaged"), "width=900\nheight=tall\n");
    engine::setLogToStderr(true);
}

// Turns arguments into options for the table below. A refused command line is recorded with
// EXPECT, since ASSERT can't be used in a function that returns a value; the default options then
// let the caller go on.
LaunchOptions parsed(std::vector<std::string> args) {
    std::string error;
    auto options = parseLaunchOptions(args, error);
    EXPECT_TRUE(options) << error;
    return options ? *options : LaunchOptions{};
}

TEST(GameWindowPlan, TheCommandLineWinsOverWhatWasRememberedAndTheFrameIsFixedOnlyWhenAskedFor) {
    const WindowSettings left{1500, 900, false, true};
    const WindowSettings leftFullscreen{1500, 900, true, false};
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::optional<WindowSettings> remembered;
        // A frame of 0 x 0 means the command line fixed none.
        int windowW, windowH, frameW, frameH;
        bool fullscreen, maximised, offscreen;
    };
    // A size on the command line replaces the remembered size and drops the remembered fullscreen
    // and maximised states. --frame alone sets the window too: 2436x1125 appears in both pairs.
    // With --window beside it the two part: a 2048 x 1536 frame in a 1024 x 768 window.
    // --fullscreen gives no size, so 1500 x 900 and the maximised flag stay.
    const Case cases[] = {
        {"first run", {}, std::nullopt, 1024, 768, 0, 0, false, false, false},
        {"remembered", {}, left, 1500, 900, 0, 0, false, true, false},
        {"remembered fullscreen", {}, leftFullscreen, 1500, 900, 0, 0, true, false, false},
        {"--window wins", {"--window", "800x600"}, leftFullscreen, 800, 600, 0, 0, false, false, false},
        {"--frame wins", {"--frame", "2436x1125"}, left, 2436, 1125, 2436, 1125, false, false, false},
        {"--fullscreen", {"--fullscreen"}, left, 1500, 900, 0, 0, true, true, false},
        {"--frame and --window",
         {"--frame", "2048x1536", "--window", "1024x768"},
         left,
         1024,
         768,
         2048,
         1536,
         false,
         false,
         false},
        {"screenshot: the frame",
         {"--screenshot", "s.png", "--after", "1", "--frame", "1920x1080"},
         left,
         1920,
         1080,
         1920,
         1080,
         false,
         false,
         true},
        {"screenshot in a larger window",
         {"--screenshot", "s.png", "--after", "1", "--frame", "1024x768", "--window", "2048x1536"},
         left,
         2048,
         1536,
         1024,
         768,
         false,
         false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GameWindowPlan plan = planGameWindow(parsed(c.args), c.remembered);
        EXPECT_EQ(plan.sdl.width, c.windowW);
        EXPECT_EQ(plan.sdl.height, c.windowH);
        EXPECT_EQ(plan.frameWidth, c.frameW);
        EXPECT_EQ(plan.frameHeight, c.frameH);
        EXPECT_EQ(plan.sdl.fullscreen, c.fullscreen);
        EXPECT_EQ(plan.sdl.maximised, c.maximised);
        EXPECT_EQ(plan.sdl.offscreen, c.offscreen);
        // A window is the desktop's kind; a screenshot keeps nothing.
        EXPECT_EQ(plan.sdl.resizable, !c.offscreen);
        EXPECT_EQ(plan.sdl.fitToScreen, !c.offscreen);
        EXPECT_EQ(plan.sdl.fullscreenKeys, !c.offscreen);
        EXPECT_EQ(plan.remembersState, !c.offscreen);
    }
}

// The game under Xvfb, twice in the same data folder.
class GameOnAScreen : public ::testing::Test {
protected:
    // The program is looked for before xvfb-run, so a missing build fails even on a machine where
    // these tests would be skipped. After a skip or a failed ASSERT here GoogleTest doesn't run
    // the test's body.
    void SetUp() override {
        game = testsupport::builtProgram("zandrel");
        ASSERT_FALSE(game.empty());
        if (::access("/usr/bin/xvfb-run", X_OK) != 0) GTEST_SKIP() << "no xvfb-run here";
        tree.loadingScreen("ui-1024X768", 1024, 768);
        tree.text("ui-1024X768/maps/Description.csv", "location,folderid,resid,background,thumbnail\nA,L01,L01,a,b\n");
        tree.text("ui-1024X768/maps/MapsConfig.csv", "Version,Capacity\n1,1\n");
        tree.text("ui-1024X768/strings/strings.csv", "id,Name\nbutton_ok,OK\n");
    }
    testsupport::CommandResult run(const std::string& screen, std::vector<std::string> args) {
        // A free display searched from a number of this process's own, so that
        // servers started side by side don't pick the same one.
        const std::string display = std::to_string(200 + ::getpid() % 600);
        // What stands before the game's path is for xvfb-run, the rest is for the game, with the
        // caller's options last. The text after -s is one argument handed to the X server:
        // "-screen 0 1280x1024x24" is a screen of that size with 24 bits of colour.
        args.insert(args.begin(), {"-a", "-n", display, "-s", "-screen 0 " + screen + "x24", game, "--resources",
                                   tree.root(), "--data-dir", dir.file("data"), "--after", "0.5"});
        // SDL is held to X11 so that the window opens on the Xvfb display, and the dummy audio
        // driver needs no sound device. An empty LC_ALL counts as unset, which leaves LANG=C to
        // decide the language.
        return testsupport::runCommand("/usr/bin/xvfb-run", args, dir.path(),
                                       {"SDL_AUDIODRIVER=dummy", "SDL_VIDEODRIVER=x11", "LC_ALL=", "LANG=C",
                                        // the X, D-Bus and GL libraries keep memory of their own
                                        "ASAN_OPTIONS=detect_leaks=0"});
    }
    std::string settings() { return testsupport::readAll(dir.file("data/window.ini")); }
    testsupport::TempDir dir;
    // Takes its path from dir, so dir has to be declared first.
    testsupport::ResourceTree tree{dir.file("res")};
    std::string game;
};

TEST_F(GameOnAScreen, FullscreenLaysTheGameOutForTheWholeScreenAndIsRemembered) {
    for (const char* screen : {"1280x1024", "1920x1080"}) {
        SCOPED_TRACE(screen);
        // Starts the second screen without a remembered state, so that fullscreen there comes from
        // the option and not from the round before.
        std::filesystem::remove_all(dir.file("data"));
        auto r = run(screen, {"--fullscreen"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.err.find(std::string("The game's frame is ") + screen + " pixels"), std::string::npos) << r.err;
        EXPECT_NE(settings().find("fullscreen=1"), std::string::npos) << settings();
        // The size kept is the window's, 1024 x 768, and not the screen's, so the size outside
        // fullscreen isn't lost.
        EXPECT_NE(settings().find("width=1024\nheight=768"), std::string::npos) << settings();
        // The next run, without the option, is fullscreen again.
        r = run(screen, {});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.err.find(std::string("The game's frame is ") + screen + " pixels"), std::string::npos) << r.err;
    }
}

TEST_F(GameOnAScreen, AFrameLargerThanTheScreenPlaysInAWindowThatFits) {
    // Too large both ways: 2436 is over 1280 and 1125 is over 1024.
    auto r = run("1280x1024", {"--frame", "2436x1125"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("A 2436x1125 window does not fit the screen's 1280x1024"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("The game's frame is 2436x1125 pixels"), std::string::npos) << r.err;
    std::string error;
    const auto kept = parseWindowSettings(settings(), error);
    ASSERT_TRUE(kept) << error;
    EXPECT_LE(kept->width, 1280);
    // The window shrinks but keeps the frame's shape, 2436 / 1125 = 2.165. A width of 1280 would
    // go with a height of 591, which gives 2.166; the tolerance leaves room for rounding to whole
    // pixels.
    EXPECT_NEAR(double(kept->width) / kept->height, 2436.0 / 1125.0, 0.01);
}

TEST_F(GameOnAScreen, ADamagedWindowFileIsSaidOnceKeptAndReplaced) {
    // Made by hand because the game hasn't run yet and an ofstream doesn't create folders.
    std::filesystem::create_directories(dir.file("data"));
    { std::ofstream(dir.file("data/window.ini")) << "width=lots\n"; }
    auto r = run("1280x1024", {});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("zandrel: the window settings in"), std::string::npos) << r.err;
    // The height is missing as well, but the bad line is what gets reported.
    EXPECT_NE(r.err.find("line 1: width takes 1 to 16384 pixels, not 'lots'"), std::string::npos) << r.err;
    EXPECT_EQ(testsupport::readAll(dir.file("data/window.ini.damaged")), "width=lots\n");
    std::string error;
    // After refusing the file the game behaves as on a first run, and by the time it has ended a
    // valid file with the default window stands in the damaged one's place.
    EXPECT_EQ(parseWindowSettings(settings(), error), (WindowSettings{1024, 768, false, false})) << error;
}

}  // namespace
