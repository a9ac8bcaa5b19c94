// The level build against plain decoding of the same files: building a game
// scene (its map read, background, decorations and their animations, the
// hidden objects' and the item list's sheets, the interface bar) from cold
// caches, against reading and decoding the level's pictures with the bare
// libraries (libjpeg-turbo for the background, zlib inflate for the .pvr.ccz
// sheets), alternately in one process.
//
// Counters: build_ms and plain_ms (medians over the rounds), ratio (build /
// plain), levels, rounds. Each round builds every level of the set once; the
// built scene is shown for two frames and then replaced, which lets the
// level's pictures go (so every build is cold).
//
//   bench_game_level_build [--resources DIR] --benchmark_counters_tabular=true

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdio>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>
#include <zlib.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "AppGlobal.h"
#include "DirectGame.h"
#include "GameBenchMain.h"
#include "GameRunner.h"
#include "PlainDecode.h"
#include "RawFloor.h"  // median
#include "engine/FileUtils.h"

namespace {

std::string g_resources;
constexpr int kRounds = 5;

std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What a program without the engine does with the level's pictures.
void plainLevel(const std::string& folder, const std::string& id) {
    auto& files = engine::FileUtils::getInstance();
    bench::plainJpeg(readFile(files.fullPathForFilename(folder + "/" + id + "_bg.jpg")));
    for (const char* sheet : {"_anim.pvr.ccz", "_word.pvr.ccz", "_picture.pvr.ccz"}) {
        const std::string path = files.fullPathForFilename(folder + "/" + id + sheet);
        if (!path.empty()) bench::plainInflate(readFile(path));
    }
}

void LevelBuild(benchmark::State& state) {
    const bool profile2048 = state.range(0) != 0;
    gametest::GameRunnerConfig config;
    config.profile2048 = profile2048;
    if (!g_resources.empty()) config.resources = g_resources;
    gametest::GameRunner run(config);
    if (!run.cataloguesLoaded()) {
        state.SkipWithError("the catalogues can't be read");
        return;
    }
    const int levels = std::min(int(AppGlobal::stAllLevelsInformation->count()), AppGlobal::getCapacity());
    // The shared sheets are the loading screen's work, not the level's.
    run.runScene(engine::Scene::create());
    DirectGame::start(1, SearchMode::Picture);
    run.runFrames(2);

    std::vector<double> buildMs, plainMs;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            double build = 0, plain = 0;
            for (int level = 1; level <= levels; ++level) {
                auto t0 = Clock::now();
                DirectGame::Start start = DirectGame::start(level, SearchMode::Picture);
                auto t1 = Clock::now();
                if (!start.scene) {
                    state.SkipWithError(start.why.c_str());
                    return;
                }
                auto* game = static_cast<GameScene*>(start.scene);
                const std::string folder = game->getLevelFolder(), id = game->getResourceId();
                run.runScene(start.scene);
                run.runFrames(2);
                run.runScene(engine::Scene::create());
                run.runFrames(2);  // the level goes, and its pictures with it
                auto t2 = Clock::now();
                plainLevel(folder, id);
                auto t3 = Clock::now();
                build += std::chrono::duration<double, std::milli>(t1 - t0).count();
                plain += std::chrono::duration<double, std::milli>(t3 - t2).count();
            }
            buildMs.push_back(build / levels);
            plainMs.push_back(plain / levels);
        }
    }
    const double build = bench::median(buildMs), plain = bench::median(plainMs);
    state.counters["levels"] = levels;
    state.counters["rounds"] = double(buildMs.size());
    state.counters["build_ms"] = build;
    state.counters["plain_ms"] = plain;
    state.counters["ratio"] = plain > 0 ? build / plain : 0;
}
BENCHMARK(LevelBuild)->ArgName("profile2048")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::runGameBenchmarks(argc, argv, g_resources); }
