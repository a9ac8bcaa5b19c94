// Reading an XML property list (a sprite sheet's frame list, the largest kind
// the game loads) through parsePlist against the floor of the same bytes: a
// bare tinyxml2 parse that keeps white space, as the reader's parse does.
// What the reader adds on top is its text pass (the encoding and the blank
// strings) and the value tree. The list is made here, so no files are needed.
//
//     build/bin/bench_plist_read --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>
#include <tinyxml2.h>

#include <cstdint>
#include <span>
#include <string>

#include "engine/Log.h"
#include "engine/Plist.h"

namespace {

// `frames` entries of a sheet, each a dictionary of rectangles, flags and
// a blank alias string, with the indentation and comments a tool writes.
std::string sheetList(int frames) {
    std::string s =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<plist version=\"1.0\">\n    <dict>\n        <key>frames</key>\n        <dict>\n";
    for (int i = 0; i < frames; ++i) {
        const std::string n = std::to_string(i);
        s += "            <!-- frame " + n + " -->\n";
        s += "            <key>object_" + n + ".png</key>\n            <dict>\n";
        s += "                <key>aliases</key>\n                <array/>\n";
        s += "                <key>spriteOffset</key>\n                <string>{0,0}</string>\n";
        s += "                <key>spriteSize</key>\n                <string>{" + std::to_string(20 + i % 90) + "," +
             std::to_string(30 + i % 70) + "}</string>\n";
        s += "                <key>textureRect</key>\n                <string>{{" + std::to_string(i % 40 * 50) + "," +
             std::to_string(i / 40 * 50) + "},{48,48}}</string>\n";
        s += "                <key>textureRotated</key>\n                <" + std::string(i % 3 ? "false" : "true") +
             "/>\n";
        s += "                <key>note</key>\n                <string> </string>\n";
        s += "            </dict>\n";
    }
    s += "        </dict>\n        <key>metadata</key>\n        <dict>\n"
         "            <key>format</key>\n            <integer>3</integer>\n"
         "            <key>textureFileName</key>\n            <string>sheet.png</string>\n"
         "        </dict>\n    </dict>\n</plist>\n";
    return s;
}

const std::string& list() {
    static const std::string text = sheetList(4000);
    return text;
}

std::span<const uint8_t> bytesOf(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

void ReaderParsePlist(benchmark::State& state) {
    engine::setLogToStderr(false);
    for (auto _ : state) {
        auto value = engine::parsePlist(bytesOf(list()), "sheet.plist");
        if (!value) state.SkipWithError("the list did not read");
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(list().size()));
}

void FloorTinyxml2Parse(benchmark::State& state) {
    for (auto _ : state) {
        tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
        if (doc.Parse(list().data(), list().size()) != tinyxml2::XML_SUCCESS)
            state.SkipWithError("the list did not parse");
        benchmark::DoNotOptimize(doc.RootElement());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(list().size()));
}

BENCHMARK(ReaderParsePlist)->Unit(benchmark::kMillisecond);
BENCHMARK(FloorTinyxml2Parse)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
