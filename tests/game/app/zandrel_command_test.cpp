// The game executable from the outside: options, bad command lines, missing
// resources, a headless run, a screenshot, and stopping on a signal.

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <thread>

#include "../../support/TempDir.h"
#include "../support/Command.h"
#include "../support/ResourceTree.h"
#include "engine/ImageDecoder.h"

namespace {

// Runs the built game as a child process and judges it by its exit status, its output and the
// files it leaves. SetUp writes a small resource tree into a temporary folder, new for each test,
// so a test may damage it before starting the game. Arguments go to the program through run,
// usually after withTree has put the resource and data folders in front. The tests tell three
// endings apart: status 0 for a run that went well, 1 for a start-up that failed, and 2 for a
// command line or data folder that was refused.
class ZandrelCommand : public ::testing::Test {
protected:
    void SetUp() override {
        game = testsupport::builtProgram("zandrel");
        // A fatal failure here keeps the test's body from running, so no test tries to start an
        // empty path.
        ASSERT_FALSE(game.empty()) << "zandrel is not built beside the tests";
        tree.loadingScreen("ui-1024X768", 1024, 768);
        tree.text("ui-1024X768/maps/Description.csv", "location,folderid,resid,background,thumbnail\nA,L01,L01,a,b\n");
        tree.text("ui-1024X768/maps/MapsConfig.csv", "Version,Capacity\n1,1\n");
        tree.text("ui-1024X768/strings/strings.csv", "id,Name\nbutton_ok,OK\n");
    }
    testsupport::CommandResult run(std::vector<std::string> args) {
        return testsupport::runCommand(game, args, dir.path(), {"SDL_AUDIODRIVER=dummy", "LC_ALL=", "LANG=C"});
    }
    // Works on its own copy of the arguments: {"--headless"} becomes --resources, the tree,
    // --data-dir, the data folder, --headless. Tests about the folders themselves call run
    // directly.
    std::vector<std::string> withTree(std::vector<std::string> args) {
        args.insert(args.begin(), {"--resources", tree.root(), "--data-dir", dir.file("data")});
        return args;
    }
    testsupport::TempDir dir;
    // Built from dir's path, so it must stay declared after dir.
    testsupport::ResourceTree tree{dir.file("res")};
    std::string game;
};

TEST_F(ZandrelCommand, HelpListsTheOptions) {
    // No resources are given, so the help has to come before any look at them; it goes to standard
    // output, not to the error stream.
    auto r = run({"--help"});
    EXPECT_EQ(r.status, 0);
    for (const char* option : {"--resources", "--data-dir", "--lang", "--platform", "--frame", "--window",
                               "--fullscreen", "--headless", "--screenshot", "--after"})
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
}

TEST_F(ZandrelCommand, ABadCommandLineGivesOneLineAndStatusTwo) {
    // An unknown platform, a frame that isn't a size, a screenshot without --after, a stray word,
    // and an option without its value.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--platform", "amiga"}, {"--frame", "big"}, {"--screenshot", "x.png"}, {"extra"}, {"--lang"}}) {
        auto r = run(args);
        EXPECT_EQ(r.status, 2) << testing::PrintToString(args);
        // rfind with position 0 can match at the very start and nowhere else, so this is a "begins
        // with" check.
        EXPECT_EQ(r.err.rfind("zandrel: ", 0), 0u) << r.err;
        // The first line break is also the last character, so there is exactly one line. Empty
        // output would pass here, as npos equals 0 - 1 in size_t; the check above rules that out.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    }
}

TEST_F(ZandrelCommand, AMissingResourcesFolderIsAClearMessageNotACrash) {
    auto r = run({"--resources", dir.file("nowhere"), "--headless", "--after", "1"});
    // The command line itself is well formed, so this counts as a failed start, 1, and not as a
    // refused line, 2.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("there is no resources folder at '" + dir.file("nowhere") + "'"), std::string::npos) << r.err;
}

TEST_F(ZandrelCommand, AMissingTableGivesItsLogLineAndSaysTheGameCantStart) {
    std::filesystem::remove(tree.path("ui-1024X768/maps/Description.csv"));
    auto r = run(withTree({"--headless", "--after", "3"}));
    EXPECT_EQ(r.status, 1);  // the start-up can't go on: status 1, as --help says
    // Two messages are expected: the table reader's own log line, then the program's closing one
    // with the reason.
    EXPECT_NE(r.err.find("Can't load CSV file: maps/Description.csv"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("zandrel: the game can't start: can't read maps/Description.csv"), std::string::npos) << r.err;
}

// Whatever stops the loading screen ends the program with status 1 after its
// one message, in every mode: no run that never ends on a stuck screen, no
// screenshot of one.
TEST_F(ZandrelCommand, AStartThatCantGoOnEndsWithStatusOne) {
    struct Case {
        const char* what;
        std::vector<std::string> remove;  // under the tree
        const char* reason;
    };
    // A path to remove may be a single file or the whole profile folder; remove_all takes both.
    // The reason is the text that follows the fixed "can't start" words.
    const Case cases[] = {
        {"an empty resources folder", {"ui-1024X768"}, "can't load the picture ui01_menu_bg.jpg"},
        {"no loading pictures", {"ui-1024X768/load-home.plist"}, "the loading bar's frames"},
        {"no strings table", {"ui-1024X768/strings/strings.csv"}, "can't read strings/strings.csv"},
        {"no configuration table", {"ui-1024X768/maps/MapsConfig.csv"}, "can't read maps/MapsConfig.csv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir scratch;
        testsupport::ResourceTree broken{scratch.file("res")};
        // Each case damages a new copy of the intact tree, so the losses don't add up from one
        // case to the next. overwrite_existing keeps the copy from failing on files that are
        // already there.
        std::filesystem::copy(
            tree.root(), broken.root(),
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        for (const std::string& gone : c.remove) std::filesystem::remove_all(broken.path(gone));
        const std::vector<std::string> base{"--resources", broken.root(), "--data-dir", scratch.file("data")};

        std::vector<std::string> headless = base;
        // A run left waiting on a stuck screen would reach its --after time and end with 0, so
        // status 1 shows that the failure itself ended it.
        headless.insert(headless.end(), {"--headless", "--after", "30"});
        auto r = run(headless);
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find(std::string("zandrel: the game can't start: ") + c.reason), std::string::npos) << r.err;

        std::vector<std::string> shot = base;
        const std::string png = scratch.file("shot.png");
        shot.insert(shot.end(), {"--screenshot", png, "--after", "3"});
        r = run(shot);
        EXPECT_EQ(r.status, 1) << r.err;
        // No picture, and no complaint about writing one either: the program ended before it
        // tried.
        EXPECT_FALSE(std::filesystem::exists(png));
        EXPECT_EQ(r.err.find("can't write the screenshot"), std::string::npos) << r.err;
    }
}

// An explicit data folder that can't be one stops the program before it
// starts (one line, status 2); the default folder's failure is said once
// and the game still runs.
TEST_F(ZandrelCommand, ADataFolderThatCantBeOneIsACommandLineError) {
    // One file serves both cases: named as the data folder it is of the wrong kind, and as the
    // parent of one it makes creating the folder impossible.
    dir.write("plain-file", "not a folder");
    const struct {
        std::string folder;
        const char* says;
    } cases[] = {
        {dir.file("plain-file"), "is a file, not a folder"},
        {dir.file("plain-file/data"), "can't be created"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        auto r = run({"--resources", tree.root(), "--data-dir", c.folder, "--headless", "--after", "1"});
        EXPECT_EQ(r.status, 2);
        // The closing quote and space after the name make sure the whole path is quoted, not just
        // the beginning of a longer one.
        EXPECT_EQ(r.err.rfind("zandrel: --data-dir '" + c.folder + "' ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;  // that line and nothing else
    }
}

TEST_F(ZandrelCommand, ADefaultDataFolderThatCantBeMadeIsSaidOnce) {
    // The default data folder lies under XDG_DATA_HOME. With a file in that place, xdg/zandrel/
    // can't be created.
    dir.write("xdg", "a file where the data folders should be");
    // Started without run, because this test needs one more environment variable, and without
    // --data-dir, so that the default folder is used.
    auto r =
        testsupport::runCommand(game, {"--resources", tree.root(), "--headless", "--after", "2.5"}, dir.path(),
                                {"SDL_AUDIODRIVER=dummy", "LC_ALL=", "LANG=C", "XDG_DATA_HOME=" + dir.file("xdg")});
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string line = "Can't create the writable folder " + dir.file("xdg") + "/zandrel/";
    const size_t first = r.err.find(line);
    ASSERT_NE(first, std::string::npos) << r.err;
    EXPECT_NE(r.err.find("settings and records will not be kept", first), std::string::npos) << r.err;
    // The search goes on one character after the first match, so it would find a second message
    // but not the same one again.
    EXPECT_EQ(r.err.find(line, first + 1), std::string::npos) << r.err;  // once
}

TEST_F(ZandrelCommand, RunsHeadlessThroughTheLoadingScreen) {
    // SetUp fills only the ui-1024X768 folder, so the larger iPad frame must manage with those
    // resources.
    auto r = run(withTree({"--headless", "--after", "2.5", "--platform", "ipad", "--frame", "2048x1536"}));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("can't start"), std::string::npos) << r.err;
    // This text holds the header line of strings.csv, which the game logs as it reads the table.
    EXPECT_NE(r.err.find("pBuffer : id,Name"), std::string::npos) << r.err;  // the strings were read
}

TEST_F(ZandrelCommand, WritesAScreenshotOfTheLoadingScreen) {
    const std::string shot = dir.file("shot.png");
    // 800 x 600 has the same 4:3 shape as the 1024 x 768 design, so one scale, 600 / 768, serves
    // both directions.
    auto r = run(withTree({"--screenshot", shot, "--after", "1", "--frame", "800x600"}));
    ASSERT_EQ(r.status, 0) << r.err;
    auto image = engine::loadImageFile(shot);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 800);
    EXPECT_EQ(image->height, 600);
    // The middle of the bar is the bar's colour, a corner the background's.
    auto rgb = [&](int x, int y) {
        // Pixels lie row by row, four bytes each: at width 800 the point (5, 5) starts at byte (5
        // * 800 + 5) * 4 = 16020. The fourth byte, alpha, is left out.
        const engine::Image rgba = engine::toRGBA8888(*image);
        const uint8_t* p = &rgba.pixels[(size_t(y) * size_t(rgba.width) + size_t(x)) * 4];
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(rgb(5, 5), (std::array<int, 3>{40, 70, 110}));
    // The bar sits 345 design units up in a 1024 x 768 design, shown at 800 x 600.
    const int barY = int(600 - 345 * 600.0 / 768.0);
    const auto bar = rgb(400, barY);
    // Limits instead of exact values: strong red and green with little blue, a yellow that the
    // background's 40, 70, 110 can't meet.
    EXPECT_GT(bar[0], 200) << bar[0] << "," << bar[1] << "," << bar[2];
    EXPECT_GT(bar[1], 150);
    EXPECT_LT(bar[2], 90);
}

TEST_F(ZandrelCommand, AHeadlessRunWithoutAnEndStopsOnTermination) {
    // Spawned directly because run returns a finished program's result, and this one goes on until
    // it is told to stop.
    const std::string out = dir.file("long.out"), err = dir.file("long.err");
    std::vector<std::string> args = withTree({"--headless"});
    // The pointers lead into game and args, so both must stay alive and unchanged until
    // posix_spawn has returned. The program's path comes first by convention, and the null pointer
    // ends the list.
    std::vector<char*> argv{game.data()};
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptors 1 and 2, standard output and errors, go to files in the temporary folder.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    // posix_spawn returns 0 or an error number, and pid is meaningful only after 0; the ASSERT
    // keeps the kill below from using it otherwise.
    ASSERT_EQ(posix_spawn(&pid, game.c_str(), &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    int status = 0;
    // With WNOHANG, waitpid returns at once: 0 while the child is running, its pid if it has
    // already ended.
    EXPECT_EQ(::waitpid(pid, &status, WNOHANG), 0);  // still running, in real time
    ::kill(pid, SIGTERM);
    // This call blocks until the child is gone and collects its status, so no zombie process stays
    // behind.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // By default SIGTERM kills a process, and WIFEXITED would then be false. A normal exit shows
    // that the game caught the signal and left by itself, with status 0.
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
