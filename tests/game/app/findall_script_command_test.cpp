// zandrel-findall-script: the script it writes, played by the game with the
// seed it names, completes the level at both profiles; a bad command line is
// status 2 and a level the catalogue doesn't have status 1.

#include <gtest/gtest.h>

#include "../../support/TempDir.h"
#include "../support/Command.h"
#include "../support/TestResources.h"
#include "PlayerPath.h"

namespace {

// Runs the script writer with `args` in a scratch folder of its own. The check that it is built is
// an EXPECT because gtest's ASSERT macros need a function returning void, so the run is still
// attempted after a failure.
testsupport::CommandResult findAll(const std::vector<std::string>& args) {
    const std::string program = testsupport::builtProgram("zandrel-findall-script");
    EXPECT_FALSE(program.empty()) << "zandrel-findall-script is not built beside the tests";
    testsupport::TempDir scratch;
    return testsupport::runCommand(program, args, scratch.path(), {});
}

TEST(FindAllScript, ItsScriptCompletesTheLevelInTheGame) {
    const std::string game = testsupport::builtProgram("zandrel");
    ASSERT_FALSE(game.empty()) << "zandrel is not built beside the tests";
    for (const bool ipad : {false, true}) {
        SCOPED_TRACE(ipad ? "2048" : "1024");
        std::vector<std::string> args{"--resources", gametest::testResourcesDir(), "--level", "2", "--seed", "5"};
        if (ipad) args.push_back("--2048");
        auto script = findAll(args);
        ASSERT_EQ(script.status, 0) << script.err;
        ASSERT_EQ(script.out.rfind("# --seed ", 0), 0u) << script.out;
        // The prefix "# --seed " is 9 characters long, so the seed is what lies between index 9
        // and the line's end: for "# --seed 5" the newline is at 10, which leaves one character.
        const std::string seed = script.out.substr(9, script.out.find('\n') - 9);
        // The seed printed may be higher than the 5 asked for, so the game below is started with
        // the printed one.
        EXPECT_GE(std::stoull(seed), 5u);
        const size_t after = script.out.find("\n# --after ");
        ASSERT_NE(after, std::string::npos) << script.out;
        // The match is 11 characters long, its leading newline included. The search for the line's
        // end starts at `after + 1` because from `after` it would find that same newline again.
        const std::string seconds = script.out.substr(after + 11, script.out.find('\n', after + 1) - after - 11);

        testsupport::TempDir dir;
        std::vector<std::string> play{"--resources",
                                      gametest::testResourcesDir(),
                                      "--data-dir",
                                      dir.file("data"),
                                      "--headless",
                                      "--level",
                                      "2",
                                      "--mode",
                                      "word",
                                      "--seed",
                                      seed,
                                      "--after",
                                      seconds,
                                      "--input",
                                      dir.write("find.input", script.out)};
        // The two programs choose the larger profile by different options, and both must agree or
        // the taps would land in the wrong places.
        if (ipad) play.insert(play.end(), {"--platform", "ipad", "--frame", "2048x1536"});
        // SDL's dummy audio driver lets the game run on a machine with no sound device.
        auto r = testsupport::runCommand(game, play, dir.path(), {"SDL_AUDIODRIVER=dummy", "LC_ALL=", "LANG=C"});
        ASSERT_EQ(r.status, 0) << r.err;
        const auto finished = e2etest::journalLines(dir.file("data/analytics.jsonl"), "game_competed");
        ASSERT_EQ(finished.size(), 1u) << script.out << "\n" << testsupport::readAll(dir.file("data/analytics.jsonl"));
        // The journal counts levels from 0, so `--level 2` is logged as "1".
        EXPECT_EQ(e2etest::field(finished[0], "scene_ID"), "1");
    }
}

TEST(FindAllScript, ABadCommandLineIsStatusTwoAndAnUnknownLevelStatusOne) {
    const std::string resources = gametest::testResourcesDir();
    // In order: nothing at all, no resources, no level, a level below 1, a seed that is no number,
    // an unknown option, and an option without its value.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{},
                                               {"--level", "1"},
                                               {"--resources", resources},
                                               {"--resources", resources, "--level", "0"},
                                               {"--resources", resources, "--level", "1", "--seed", "x"},
                                               {"--frobnicate"},
                                               {"--resources"}}) {
        auto r = findAll(args);
        EXPECT_EQ(r.status, 2) << testing::PrintToString(args);
        EXPECT_EQ(r.err.rfind("zandrel-findall-script: ", 0), 0u) << r.err;
        // Output stays empty on an error, so a caller that saves it can't mistake a message for a
        // script.
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
    EXPECT_EQ(findAll({"--help"}).status, 0);
    // Level 3 is a well-formed number just past the catalogue's two levels, hence status 1, where
    // level 0 above is status 2.
    auto r = findAll({"--resources", resources, "--level", "3"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("the catalogue has 2 playable levels"), std::string::npos) << r.err;
    r = findAll({"--resources", "/nonexistent", "--level", "1"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("no catalogue"), std::string::npos) << r.err;
}

}  // namespace
