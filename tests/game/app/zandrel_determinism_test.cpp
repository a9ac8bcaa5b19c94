// The same scripted game everywhere: one level played from a run seed and an
// input script (written from the level's map: a hint, the map dragged to its
// corners, every listed object found, the finish panel) gives the same event
// journal, the same score and the same last picture when this build's
// executable plays it twice and when the other build plays it: the plain
// build (build/) and the sanitizer build (build-sanitize/), both made by
// scripts/build.sh. Without the other build that half is skipped.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>

#include "engine/ImageDecoder.h"

#include "../../support/TempDir.h"
#include "../support/Command.h"
#include "../support/TestResources.h"
#include "LevelScript.h"

namespace {

// The game executable of the other build folder beside this one, or "".
std::string otherBuildsGame() {
    const std::filesystem::path bin = testsupport::binaryFolder();
    const std::string mine = bin.parent_path().filename().string();
    const std::string other = mine == "build-sanitize" ? "build" : mine == "build" ? "build-sanitize" : "";
    if (other.empty()) return "";
    const std::filesystem::path game = bin.parent_path().parent_path() / other / "bin" / "zandrel";
    return std::filesystem::exists(game) ? game.string() : "";
}

// FNV-1a over the picture's size and pixels.
std::optional<uint64_t> pictureHash(const std::string& png) {
    std::optional<engine::Image> image = engine::loadImageFile(png);
    if (!image) return std::nullopt;
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](unsigned char byte) { h = (h ^ byte) * 1099511628211ull; };
    for (int v : {image->width, image->height})
        for (int i = 0; i < 4; ++i) mix(static_cast<unsigned char>(v >> (8 * i)));
    for (unsigned char byte : image->pixels) mix(byte);
    return h;
}

struct Played {
    int status = -1;
    std::string err;
    std::string journal;  // without the wall-clock times
    std::string score;
    std::optional<uint64_t> picture;
};

class ZandrelDeterminism : public ::testing::Test {
protected:
    static constexpr uint64_t kSeed = 11;

    // The whole game of level 1 in the silhouette mode, the run's first, as
    // a script; "" when some object is out of reach for the seed.
    std::string writeScript(std::string& why) {
        const e2etest::Level level = e2etest::readLevel(gametest::testResourcesDir(), false, "L01", "L01");
        if (!level.why.empty()) {
            why = level.why;
            return "";
        }
        e2etest::ScriptWriter script(e2etest::Screen::of(false));
        script.wait(1.0);
        script.tap({1024 - 60, 48});  // the hint button
        script.wait(1.0);
        if (!script.findAll(level, e2etest::listedObjects(level, kSeed, 1), why)) return "";
        script.wait(2.0);  // the finish panel settles
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.6f", script.seconds());
        after_ = seconds;
        return dir.write("game.input", script.text());
    }

    Played play(const std::string& program, const std::string& script, const std::string& name) {
        Played p;
        const std::string data = dir.file(name), picture = dir.file(name + ".png");
        auto r = testsupport::runCommand(
            program,
            {"--resources", gametest::testResourcesDir(), "--data-dir", data, "--level", "1", "--mode", "silhouette",
             "--seed", std::to_string(kSeed), "--input", script, "--after", after_, "--screenshot", picture},
            dir.path(), {"SDL_AUDIODRIVER=dummy", "LC_ALL=", "LANG=C"});
        p.status = r.status;
        p.err = r.err;
        const std::regex time(",\"time\":\"[^\"]*\"");
        std::ifstream in(data + "/analytics.jsonl");
        for (std::string line; std::getline(in, line);) {
            p.journal += std::regex_replace(line, time, "") + "\n";
            if (line.rfind("{\"name\":\"game_competed\"", 0) == 0) {
                const size_t at = line.find("\"score\":\"");
                if (at != std::string::npos) p.score = line.substr(at + 9, line.find('"', at + 9) - at - 9);
            }
        }
        p.picture = pictureHash(picture);
        return p;
    }

    static void expectSame(const Played& a, const Played& b, const std::string& what) {
        EXPECT_EQ(a.journal, b.journal) << what;
        EXPECT_EQ(a.score, b.score) << what;
        ASSERT_TRUE(a.picture && b.picture) << what;
        EXPECT_EQ(*a.picture, *b.picture) << what << ": the last pictures differ";
    }

    testsupport::TempDir dir;
    std::string after_;  // the run's length: the script's, the finish panel included
};

TEST_F(ZandrelDeterminism, AScriptedGamePlaysTheSameTwiceAndInTheOtherBuild) {
    const std::string game = testsupport::builtProgram("zandrel");
    ASSERT_FALSE(game.empty()) << "zandrel is not built beside the tests";
    std::string why;
    const std::string script = writeScript(why);
    ASSERT_FALSE(script.empty()) << "out of reach for seed " << kSeed << ":" << why;

    const Played first = play(game, script, "first");
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_FALSE(first.score.empty()) << "the game didn't finish:\n" << first.journal;
    EXPECT_NE(first.journal.find("{\"name\":\"game_hint\""), std::string::npos) << first.journal;
    expectSame(first, play(game, script, "second"), "played twice");

    const std::string other = otherBuildsGame();
    if (other.empty()) GTEST_SKIP() << "the other build (build/ or build-sanitize/ beside this one) has no zandrel";
    const Played there = play(other, script, "other");
    ASSERT_EQ(there.status, 0) << there.err;
    for (const Played* p : {&first, &there})
        for (const char* report : {"runtime error:", "ERROR: AddressSanitizer", "ERROR: LeakSanitizer"})
            EXPECT_EQ(p->err.find(report), std::string::npos) << p->err;
    expectSame(first, there, "this build and " + other);
}

}  // namespace
