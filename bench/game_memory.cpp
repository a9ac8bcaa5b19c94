// Memory across levels: every level of a resources folder played one after
// another in one process (each game scene replaced by the next, as the finish
// panel's "next level" does, after the same number of frames), against the
// same measures after the first level. A level that leaves something behind
// shows as growth; the goal is none beyond a few percent.
//
// Counters (per profile):
//   levels         levels played
//   rss_first_MB   resident set after the first level
//   rss_last_MB    resident set after the last level
//   rss_ratio      last / first
//   heap_ratio     heap bytes in use (malloc), last / first
//   tex_ratio      texture bytes the render device holds, last / first
//   tex_first_MB / tex_last_MB, heap_first_MB / heap_last_MB
//
// The measures are taken with level 2's scene running, one frame in (so the
// level before has been released); nothing is purged by hand, so what
// the caches keep is what the game leaves in them.
//
//   bench_game_memory --resources DIR --benchmark_counters_tabular=true
//
// DIR is a generated level set (build/bin/zandrel-assetgen --levels 30
// --out DIR); without it the tests' two-level set is used.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "AppGlobal.h"
#include "DirectGame.h"
#include "GameBenchMain.h"
#include "GameRunner.h"
#include "engine/AnimationCache.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

namespace {

std::string g_resources;

double residentMB() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

double heapMB() { return double(mallinfo2().uordblks) / (1 << 20); }

struct Sample {
    double rss = 0, heap = 0, tex = 0;
};

void LevelsOneAfterAnother(benchmark::State& state) {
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
    Sample first, last;
    int played = 0;
    auto sample = [&] {
        run.runFrames(2);  // what the frame's pool held lets go
        malloc_trim(0);
        return Sample{residentMB(), heapMB(), double(run.renderer().residentTextureBytes()) / (1 << 20)};
    };
    for (auto _ : state) {
        for (int level = 1; level <= levels; ++level) {
            DirectGame::Start start = DirectGame::start(level, SearchMode::Picture);
            if (!start.scene) {
                state.SkipWithError(start.why.c_str());
                return;
            }
            run.runScene(start.scene);
            run.runSeconds(3);
            ++played;
            // Measured with the same scene in both times, level 2's (the
            // first level of a one-level set), started after the first and
            // after the last level.
            if (level == 1 || level == levels) {
                DirectGame::Start next = DirectGame::start(std::min(2, levels), SearchMode::Picture);
                run.runScene(next.scene);
                run.runFrames(1);
                (level == 1 ? first : last) = sample();
            }
        }
    }
    if (std::getenv("BENCH_DESCRIBE"))
        std::fprintf(stderr, "%s\nframes %zu animations %zu\n", engine::TextureCache::getInstance().describe().c_str(),
                     engine::SpriteFrameCache::getInstance().frameCount(),
                     engine::AnimationCache::getInstance().animationCount());
    state.counters["levels"] = played;
    state.counters["rss_first_MB"] = first.rss;
    state.counters["rss_last_MB"] = last.rss;
    state.counters["rss_ratio"] = first.rss > 0 ? last.rss / first.rss : 0;
    state.counters["heap_first_MB"] = first.heap;
    state.counters["heap_last_MB"] = last.heap;
    state.counters["heap_ratio"] = first.heap > 0 ? last.heap / first.heap : 0;
    state.counters["tex_first_MB"] = first.tex;
    state.counters["tex_last_MB"] = last.tex;
    state.counters["tex_ratio"] = first.tex > 0 ? last.tex / first.tex : 0;
}
BENCHMARK(LevelsOneAfterAnother)->ArgName("profile2048")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::runGameBenchmarks(argc, argv, g_resources); }
