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
#include "GameRunner.h"
#include "RawFloor.h"  // median
#include "engine/FileUtils.h"

namespace {

std::string g_resources;
constexpr int kRounds = 5;

std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

size_t plainJpeg(const std::vector<uint8_t>& bytes) {
    jpeg_decompress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_decompress(&c);
    jpeg_mem_src(&c, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&c, TRUE);
    c.out_color_space = JCS_RGB;
    jpeg_start_decompress(&c);
    const size_t stride = size_t(c.output_width) * 3;
    std::unique_ptr<uint8_t[]> pixels(new uint8_t[stride * c.output_height]);
    while (c.output_scanline < c.output_height) {
        JSAMPROW row = pixels.get() + size_t(c.output_scanline) * stride;
        jpeg_read_scanlines(&c, &row, 1);
    }
    jpeg_finish_decompress(&c);
    jpeg_destroy_decompress(&c);
    benchmark::DoNotOptimize(pixels.get());
    return stride * c.output_height;
}

size_t plainInflate(const std::vector<uint8_t>& ccz) {
    if (ccz.size() < 16) return 0;
    const size_t size = size_t(ccz[12]) << 24 | size_t(ccz[13]) << 16 | size_t(ccz[14]) << 8 | ccz[15];
    std::unique_ptr<uint8_t[]> out(new uint8_t[size]);
    z_stream zs{};
    inflateInit(&zs);
    zs.next_in = const_cast<Bytef*>(ccz.data() + 16);
    zs.avail_in = uInt(ccz.size() - 16);
    zs.next_out = out.get();
    zs.avail_out = uInt(size);
    inflate(&zs, Z_FINISH);
    inflateEnd(&zs);
    benchmark::DoNotOptimize(out.get());
    return size;
}

// What a program without the engine does with the level's pictures.
void plainLevel(const std::string& folder, const std::string& id) {
    auto& files = engine::FileUtils::getInstance();
    plainJpeg(readFile(files.fullPathForFilename(folder + "/" + id + "_bg.jpg")));
    for (const char* sheet : {"_anim.pvr.ccz", "_word.pvr.ccz", "_picture.pvr.ccz"}) {
        const std::string path = files.fullPathForFilename(folder + "/" + id + sheet);
        if (!path.empty()) plainInflate(readFile(path));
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

int main(int argc, char** argv) {
    // --resources DIR is ours; the rest goes to the benchmark library.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--resources") == 0 && i + 1 < argc) {
            g_resources = argv[++i];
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
