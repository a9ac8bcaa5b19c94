// The game scene's frame against the raw floor of the same triangles, at
// both display profiles: a level of the game (its map, decorations, hidden
// objects and the interface bar, the clock running) drawn by SDL's software
// renderer into an offscreen frame of the profile's size, alternating with
// a raw loop in the same process that sends the triangles of the engine frame
// just before it straight to SDL_RenderGeometry (bench/RawFloor.h).
//
// Counters: engine_ms and raw_ms (medians over the frames), ratio (goal: at
// most 1.05), identical (1 when both pictures matched at every check),
// draw_calls and runs per frame, nodes in the scene.
//
//   bench_game_frame_ratio [--resources DIR] [--level N] --benchmark_counters_tabular=true
//
// Without --resources the tests' generated two-level set is used.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "DirectGame.h"
#include "DisplayProfile.h"
#include "GameRunner.h"
#include "RawFloor.h"

using namespace engine;

namespace {

std::string g_resources;
int g_level = 1;

constexpr int kFrames = 200;
constexpr int kWarmUpFrames = 30;
constexpr int kCheckEvery = 20;

int countNodes(const Node* node) {
    int n = 1;
    for (const Node* child : node->getChildren()) n += countNodes(child);
    return n;
}

void GameSceneFrame(benchmark::State& state) {
    const bool profile2048 = state.range(0) != 0;
    Sdl2Options options;
    options.offscreen = true;
    options.audio = false;
    options.width = profile2048 ? 2048 : 1024;
    options.height = profile2048 ? 1536 : 768;
    std::unique_ptr<Sdl2Backend> sdl = Sdl2Backend::create(options);
    if (!sdl) {
        state.SkipWithError("no offscreen SDL renderer");
        return;
    }
    bench::TwinTextureBackend twins(*sdl);
    {
        // Made after the SDL frame, so it goes first: its reset drops the
        // scene's textures while their device is still there.
        gametest::GameRunnerConfig config;
        config.profile2048 = profile2048;
        if (!g_resources.empty()) config.resources = g_resources;
        gametest::GameRunner run(config);
        Director& director = Director::getInstance();
        director.setBackend(&twins);
        AppGlobal::applyDisplayProfile(profile2048);
        director.setClearColor(bench::kClear);
        DirectGame::Start start = DirectGame::start(g_level, SearchMode::Picture);
        if (!start.scene) {
            state.SkipWithError(start.why.c_str());
            return;
        }
        director.runScene(start.scene);
        for (int i = 0; i < kWarmUpFrames; ++i) director.mainLoopStep();

        SDL_Renderer* renderer = sdl->sdlRenderDevice().sdlRenderer();
        bench::Captured frame;
        Image enginePixels, rawPixels;
        std::vector<double> engineMs, rawMs;
        int checks = 0, identical = 0, drawCalls = 0, runs = 0;
        for (auto _ : state) {
            engineMs.clear();
            rawMs.clear();
            for (int i = 0; i < kFrames; ++i) {
                auto t0 = std::chrono::steady_clock::now();
                director.mainLoopStep();
                auto t1 = std::chrono::steady_clock::now();
                frame.take(director.drawList());
                const bool check = i % kCheckEvery == 0;
                if (check) twins.renderDevice().readPixels(enginePixels);
                auto t2 = std::chrono::steady_clock::now();
                bench::rawFrame(renderer, twins, frame);
                auto t3 = std::chrono::steady_clock::now();
                if (check) {
                    twins.renderDevice().readPixels(rawPixels);
                    ++checks;
                    identical += enginePixels.pixels == rawPixels.pixels;
                }
                engineMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
                rawMs.push_back(std::chrono::duration<double, std::milli>(t3 - t2).count());
                drawCalls = sdl->sdlRenderDevice().drawCallsLastFrame();
                runs = int(frame.runs.size());
            }
        }
        const double engine = bench::median(engineMs), raw = bench::median(rawMs);
        state.counters["nodes"] = director.runningScene() ? countNodes(director.runningScene()) : 0;
        state.counters["frames"] = double(engineMs.size());
        state.counters["engine_ms"] = engine;
        state.counters["raw_ms"] = raw;
        state.counters["ratio"] = raw > 0 ? engine / raw : 0;
        state.counters["identical"] = checks > 0 && identical == checks ? 1 : 0;
        state.counters["draw_calls"] = drawCalls;
        state.counters["runs"] = runs;
    }
}
BENCHMARK(GameSceneFrame)->ArgName("profile2048")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // --resources DIR and --level N are ours; the rest goes to the benchmark library.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--resources") == 0 && i + 1 < argc) {
            g_resources = argv[++i];
        } else if (std::strcmp(argv[i], "--level") == 0 && i + 1 < argc) {
            g_level = std::atoi(argv[++i]);
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
