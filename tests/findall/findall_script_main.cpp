// zandrel-findall-script: writes an --input script that finds every listed
// object of one level in the first game of a run, from the level's own map
// (the end-to-end tests' script writer, LevelScript.h). scripts/screenshots.sh
// plays it to take the finish panel of a completed game.
//
//     zandrel-findall-script --resources build/Resources --level 3 > find.input
//     seed="$(sed -n 's/^# --seed //p' find.input)"; after="$(sed -n 's/^# --after //p' find.input)"
//     zandrel --level 3 --mode picture --seed "$seed" --after "$after" --input find.input ...
#include <cstdio>
#include <cstdlib>
#include <string>

#include "../game/app/LevelScript.h"
#include "engine/Log.h"

namespace {

const char* const kUsage =
    "usage: zandrel-findall-script --resources DIR --level N [--seed S] [--2048]\n"
    "Writes to stdout an --input script for `zandrel --level N --seed S` (any --mode) that finds every\n"
    "listed object of level N (the catalogue's row N) in the run's first game, from the level's map.\n"
    "Its first line, \"# --seed S\", is the first seed from S (default 1) whose listed objects are all\n"
    "in reach; the second, \"# --after T\", the seconds of play after which the finish panel is up (the\n"
    "run would end one frame after the last find). --2048: for --platform ipad --frame 2048x1536. Status 1 when the "
    "level can't be read\n"
    "or no seed of twenty reaches every object, 2 for a bad command line.\n";

int bad(const std::string& why) {
    std::fprintf(stderr, "zandrel-findall-script: %s (see --help)\n", why.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string resources;
    long level = 0;
    unsigned long long seed = 1;
    bool profile2048 = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        char* end = nullptr;
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--2048") {
            profile2048 = true;
        } else if (arg == "--resources" && hasValue) {
            resources = argv[++i];
        } else if (arg == "--level" && hasValue) {
            level = std::strtol(argv[++i], &end, 10);
            if (*end || level < 1) return bad("--level takes a row of the catalogue, from 1");
        } else if (arg == "--seed" && hasValue) {
            seed = std::strtoull(argv[++i], &end, 10);
            if (*end || seed == 0) return bad("--seed takes a positive number");
        } else {
            return bad("unknown option or missing value: " + arg);
        }
    }
    if (resources.empty() || level == 0) return bad("give --resources DIR and --level N");
    engine::setLogToStderr(false);

    std::string why;
    const std::vector<e2etest::CatalogueRow> catalogue = e2etest::readCatalogue(resources, why);
    if (size_t(level) > catalogue.size()) {
        std::fprintf(stderr, "zandrel-findall-script: %s\n",
                     why.empty()
                         ? ("the catalogue has " + std::to_string(catalogue.size()) + " playable levels").c_str()
                         : why.c_str());
        return 1;
    }
    const e2etest::CatalogueRow& row = catalogue[size_t(level - 1)];
    const e2etest::Level map = e2etest::readLevel(resources, profile2048, row.folderId, row.resId);
    if (!map.why.empty()) {
        std::fprintf(stderr, "zandrel-findall-script: %s\n", map.why.c_str());
        return 1;
    }
    for (unsigned long long s = seed; s < seed + 20; ++s) {
        e2etest::ScriptWriter script(e2etest::Screen::of(profile2048));
        why.clear();
        script.wait(1.0);  // the game comes up
        if (!script.findAll(map, e2etest::listedObjects(map, s, 1), why)) continue;
        script.wait(3.5);  // the last fade-out, then the finish panel comes in
        std::printf("# --seed %llu\n# --after %.2f\n# level %ld (%s), every listed object found\n%s", s,
                    script.seconds(), level, row.folderId.c_str(), script.text().c_str());
        return 0;
    }
    std::fprintf(stderr, "zandrel-findall-script: %s: out of reach for seeds %llu to %llu:%s\n", row.folderId.c_str(),
                 seed, seed + 19, why.c_str());
    return 1;
}
