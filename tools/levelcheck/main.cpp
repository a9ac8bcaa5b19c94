// zandrel-levelcheck: checks one level folder and says, one line each, what
// a player would meet. Exit status 0 when the level is playable, 1 when it
// has problems, 2 for a bad command line.
#include <cstdio>
#include <string>

#include "LevelCheck.h"
#include "engine/Log.h"

int main(int argc, char** argv) {
    const std::string usage =
        "usage: zandrel-levelcheck LEVEL_FOLDER\n"
        "Checks one level the way the game reads it (<resources>/ui-1024X768/maps/NAME) and prints every\n"
        "problem a player would meet, one line each: missing files or frames, objects outside the map\n"
        "or under the bottom bar, objects too small to tap or mostly covered, IDs without a name in a\n"
        "language, animation files naming unknown frames. Exit status 0 when the level is playable.\n"
        "How to make a level: docs/making-levels.md.\n";
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::fputs(usage.c_str(), stdout);
        return 0;
    }
    if (argc != 2 || argv[1][0] == '\0' || argv[1][0] == '-') {
        std::fprintf(stderr, "zandrel-levelcheck: %s (see --help)\n",
                     argc < 2   ? "give one level folder"
                     : argc > 2 ? "give only one level folder"
                                : "unknown option or empty folder name");
        return 2;
    }
    engine::setLogToStderr(false);  // the reasons are in the problem lines
    const LevelReport report = checkLevel(argv[1]);
    for (const std::string& line : report.problems) std::printf("%s\n", line.c_str());
    if (report.problems.empty()) {
        std::printf("%s: playable (%d hidden object%s, %d animation%s)\n", report.name.c_str(), report.objects,
                    report.objects == 1 ? "" : "s", report.animations, report.animations == 1 ? "" : "s");
        return 0;
    }
    std::printf("%s: %zu problem%s\n", report.name.c_str(), report.problems.size(),
                report.problems.size() == 1 ? "" : "s");
    return 1;
}
