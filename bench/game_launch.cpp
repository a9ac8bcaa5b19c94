// Launch to the home screen's first frame, without the loading screen's
// designed waits: the application launched as the program launches it (the
// profile chosen from the frame, search paths, the loading screen), then
// frames (headless: the clock moves one frame interval per frame, so the
// loading screen's 2.1 s of bar fills and pauses cost only their frames'
// drawing), until the home screen has run one frame.
//
// Every frame is timed. Frames that take under twice the median frame are the
// loading screen waiting (drawing its bar); they are counted apart. The rest
// (the first frame, the frame that reads the strings, the hand-over that
// builds the home screen, and the home screen's first frame) are the launch's
// work. Against it, in the same round: the plain floor of PlainLaunch.h,
// reading and decoding the same files with the bare libraries (after the
// launch, so both find the files in the page cache). Counters (medians over
// rounds, each round a fresh process state):
//   launch_ms     launch() + the work frames: what a player waits for
//   plain_ms      the floor;  ratio = launch_ms / plain_ms
//   ratio_cpu     the same ratio in the thread's processor time (the game
//                 runs on one thread), which a loaded machine disturbs less
//   launch_call_ms, work_frames, wait_frames, wait_frame_ms (median of one)
//
//   bench_game_launch [--resources DIR] --benchmark_counters_tabular=true

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "AppDelegate.h"
#include "GameBenchMain.h"
#include "GameRunner.h"
#include "PlainLaunch.h"
#include "RawFloor.h"  // median
#include "engine/Scene.h"
#include "scenes/HomeLayer.h"

namespace {

std::string g_resources;
constexpr int kRounds = 7;
constexpr int kMaxFrames = 600;  // 10 s of frames: the home screen never came

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

// The launch's share of a run of frames: the frames that take at least twice
// the median (the others are the loading screen waiting).
double workOf(const std::vector<double>& frames, int* workFrames = nullptr, int* waitFrames = nullptr) {
    const double typical = bench::median(frames);
    double work = 0;
    int worked = 0;
    for (double ms : frames)
        if (ms >= 2 * typical) {
            work += ms;
            ++worked;
        }
    if (workFrames) *workFrames = worked;
    if (waitFrames) *waitFrames = int(frames.size()) - worked;
    return work;
}

void LaunchToHome(benchmark::State& state) {
    const bool profile2048 = state.range(0) != 0;
    using Clock = std::chrono::steady_clock;
    std::vector<double> launchMs, callMs, waitFrameMs, plainMs, ratios, cpuRatios;
    int workFrames = 0, waitFrames = 0;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            gametest::GameRunnerConfig config;
            config.frameWidth = profile2048 ? 2048 : 1024;
            config.frameHeight = profile2048 ? 1536 : 768;
            config.platform = profile2048 ? engine::Platform::IPad : engine::Platform::Desktop;
            config.launched = false;
            if (!g_resources.empty()) config.resources = g_resources;
            gametest::GameRunner run(config);
            AppDelegate app;
            const double c0 = threadCpuMs();
            auto t0 = Clock::now();
            if (!run.launch(app)) {
                state.SkipWithError("the launch failed");
                return;
            }
            const double call = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            const double callCpu = threadCpuMs() - c0;
            std::vector<double> frames, frameCpus;
            bool home = false;
            for (int i = 0; i < kMaxFrames && !home; ++i) {
                // The home screen's first frame is the one after the frame
                // that handed over to it.
                engine::Scene* before = run.runningScene();
                const bool homeBefore = before && before->getTag() == HomeLayer::SCENE_TAG;
                const double fc0 = threadCpuMs();
                auto f0 = Clock::now();
                run.runFrames(1);
                frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - f0).count());
                frameCpus.push_back(threadCpuMs() - fc0);
                home = homeBefore;
            }
            if (!home) {
                state.SkipWithError("the home screen never came up");
                return;
            }
            const double typical = bench::median(frames);
            const double work = workOf(frames, &workFrames, &waitFrames);
            const double workCpu = workOf(frameCpus);
            const double pc0 = threadCpuMs();
            auto p0 = Clock::now();
            if (bench::plainLaunch() == 0) {
                state.SkipWithError("a file of the launch is missing for the plain floor");
                return;
            }
            const double plain = std::chrono::duration<double, std::milli>(Clock::now() - p0).count();
            const double plainCpu = threadCpuMs() - pc0;
            plainMs.push_back(plain);
            cpuRatios.push_back((callCpu + workCpu) / plainCpu);
            ratios.push_back((call + work) / plain);
            launchMs.push_back(call + work);
            callMs.push_back(call);
            waitFrameMs.push_back(typical);
        }
    }
    state.counters["launch_ms"] = bench::median(launchMs);
    state.counters["plain_ms"] = bench::median(plainMs);
    state.counters["ratio"] = bench::median(ratios);
    state.counters["ratio_cpu"] = bench::median(cpuRatios);
    state.counters["launch_call_ms"] = bench::median(callMs);
    state.counters["work_frames"] = workFrames;
    state.counters["wait_frames"] = waitFrames;
    state.counters["wait_frame_ms"] = bench::median(waitFrameMs);
}
BENCHMARK(LaunchToHome)->ArgName("profile2048")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::runGameBenchmarks(argc, argv, g_resources); }
