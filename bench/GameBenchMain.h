#pragma once
// The main of the game's benchmarks: `--resources DIR` is theirs (the level
// set to play; empty keeps the test resources), every other argument goes to
// the benchmark library.
//
//     int main(int argc, char** argv) { return bench::runGameBenchmarks(argc, argv, g_resources); }

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

namespace bench {

inline int runGameBenchmarks(int argc, char** argv, std::string& resources) {
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--resources") == 0 && i + 1 < argc) {
            resources = argv[++i];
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

}  // namespace bench
