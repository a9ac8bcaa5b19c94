// The game executable ended from its home screen by a scripted player: the
// back key and "yes" in the exit dialog end the run there (exit status 0,
// what the player set kept), "no" leaves the game running.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../../support/TempDir.h"
#include "../support/Command.h"

namespace {

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(HomeExitCommand, YesEndsTheGameWithItsStoresWrittenAndNoOnlyClosesTheDialog) {
    const std::string game = testsupport::builtProgram("zandrel");
    ASSERT_FALSE(game.empty()) << "zandrel is not built beside the tests";
    struct Case {
        const char* answer;
        const char* tap;  // the answer's button, in window pixels of a 1024 x 768 frame
        bool stillRunning;
    };
    for (const Case& c : {Case{"yes", "378 485", false}, Case{"no", "646 485", true}}) {
        SCOPED_TRACE(c.answer);
        testsupport::TempDir dir;
        const std::string script = dir.file("exit.input");
        // The home screen is up after the loading screen's 2.1 s: the music
        // slider to zero in the settings, which the back key closes, then the
        // exit dialog. The more-apps tap at the end leaves a trace only in a
        // game that still runs.
        std::ofstream(script) << "2.5 tap 512 663\n"
                              << "3.2 drag 694 291 300 291 0.3\n"
                              << "4.0 key back\n"
                              << "4.5 key back\n"
                              << "5.0 tap " << c.tap << "\n"
                              << "5.5 tap 960 711\n";
        auto r = testsupport::runCommand(
            game, {"--resources", TEST_RESOURCES_DIR, "--data-dir", dir.file("data"), "--headless", "--input", script},
            dir.path(), {"SDL_AUDIODRIVER=dummy", "LC_ALL=", "LANG=C"});
        EXPECT_EQ(r.status, 0) << r.err;
        const std::string events = readText(dir.file("data") + "/analytics.jsonl");
        EXPECT_EQ(events.find(R"("name":"more_games")") != std::string::npos, c.stillRunning) << events;
        // Nothing the player set is lost.
        const std::string settings = readText(dir.file("data") + "/STUserDefault.xml");
        EXPECT_NE(settings.find("<key_music_volume>0.000000</key_music_volume>"), std::string::npos) << settings;
        EXPECT_NE(settings.find("<key_sound_volume>0.800000</key_sound_volume>"), std::string::npos) << settings;
        EXPECT_EQ(r.err.find("before the end of") != std::string::npos, !c.stillRunning) << r.err;
    }
}

}  // namespace
