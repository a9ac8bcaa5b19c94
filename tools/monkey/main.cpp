// zandrel-monkey: the real game on the headless backend under random
// gestures (Monkey.h). Prints what it sent and saw; exit status 0 without a
// fault, 1 on an assertion line or a failed launch (a crash, a sanitizer
// report or a leak ends the process with a status of its own), 2 for a bad
// command line.
//
//     zandrel-monkey --events 1000000 --seed 3 --resources build/Resources

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "LaunchOptions.h"
#include "Monkey.h"

// Under the sanitizers: every report ends the run with a stack, and leaks are
// looked for at exit. Unused in a plain build.
extern "C" const char* __asan_default_options();
extern "C" const char* __ubsan_default_options();
// The sanitizer runtime finds this function by its plain C name, and nothing in the program calls
// it. extern "C" and the used attribute keep that name in the binary; without them the options
// would be silently ignored.
extern "C" __attribute__((used)) const char* __asan_default_options() { return "detect_leaks=1"; }
// Without halt_on_error the undefined behaviour sanitizer prints its report and carries on, so a
// run with reports could still end with status 0.
extern "C" __attribute__((used)) const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }

namespace {

const char* const kUsage =
    "usage: zandrel-monkey [--events N] [--seed S] [--resources DIR] [--data-dir DIR] [--2048] [--progress N] "
    "[--trace]\n"
    "  --events N      gestures to send (default 10000)\n"
    "  --seed S        the run's seed (default 1); the same seed plays the same run\n"
    "  --resources DIR the game's resources (default: the game's own default)\n"
    "  --data-dir DIR  the writable folder, kept (default: a fresh temporary one, removed)\n"
    "  --2048          an iPad frame of 2048 x 1536 (the large profile)\n"
    "  --progress N    a line on standard error every N events\n"
    "  --trace         every gesture as a line on standard output\n";

// Accepts plain decimal digits only, so signs and spaces, which std::stoull would take, are
// refused. On false `out` keeps what it held, which for the options is their default.
bool parseCount(const std::string& text, uint64_t& out) {
    // The limit of 19 digits keeps std::stoull from throwing: the largest such number,
    // 9999999999999999999, is still below the 64-bit limit of 18446744073709551615.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 19) return false;
    out = std::stoull(text);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    MonkeyOptions options;
    const std::vector<std::string> args(argv + 1, argv + argc);
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the argument after the option and moves `i` onto it, so the loop's own step then
        // goes past it. `arg` was bound before the move and still names the option, which the
        // error message further down relies on.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string text;
        bool ok = true;
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--events") {
            // The order matters: with no argument left, value() fails first and parseCount never
            // sees the empty text.
            ok = value(text) && parseCount(text, options.events);
        } else if (arg == "--seed") {
            ok = value(text) && parseCount(text, options.seed);
        } else if (arg == "--progress") {
            ok = value(text) && parseCount(text, options.progressEvery);
        } else if (arg == "--resources") {
            // An empty value is refused because an empty string means "not given" below, where it
            // would quietly be replaced by the default folder.
            ok = value(options.resources) && !options.resources.empty();
        } else if (arg == "--data-dir") {
            ok = value(options.dataDir) && !options.dataDir.empty();
        } else if (arg == "--trace") {
            options.trace = true;
        } else if (arg == "--2048") {
            options.profile2048 = true;
        } else {
            std::fprintf(stderr, "zandrel-monkey: unknown option '%s'\n%s", arg.c_str(), kUsage);
            return 2;
        }
        if (!ok) {
            std::fprintf(stderr, "zandrel-monkey: %s takes a value (a whole number for counts)\n%s", arg.c_str(),
                         kUsage);
            return 2;
        }
    }
    if (options.resources.empty()) options.resources = defaultResourcesFolder();
    std::error_code error;
    // The overloads that take an error code report through it and don't throw, so a path that is
    // missing or can't be read simply ends in this message.
    if (!std::filesystem::is_directory(options.resources, error)) {
        std::fprintf(stderr, "zandrel-monkey: there is no resources folder at '%s'\n", options.resources.c_str());
        return 2;
    }
    // Resolved once against the current directory, so the path still holds if the working
    // directory changes during the run.
    options.resources = std::filesystem::absolute(options.resources, error).string();

    // Set only when the folder is made here. It alone decides the removal after the run, so a
    // folder named by --data-dir is never deleted.
    std::string madeDir;
    if (options.dataDir.empty()) {
        // mkdtemp overwrites the six X characters in place, so it needs a writable string, and
        // afterwards `pattern` holds the real folder name.
        std::string pattern = (std::filesystem::temp_directory_path(error) / "zandrel-monkey-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            std::fprintf(stderr, "zandrel-monkey: can't make a temporary data folder\n");
            return 1;
        }
        options.dataDir = madeDir = pattern;
    } else if (!std::filesystem::create_directories(options.dataDir, error) && error) {
        std::fprintf(stderr, "zandrel-monkey: can't make the data folder '%s'\n", options.dataDir.c_str());
        return 2;
    }

    const MonkeyReport report = runMonkey(options);
    // Removed before the report is printed, with or without faults. To look at the records after a
    // run, pass --data-dir.
    if (!madeDir.empty()) std::filesystem::remove_all(madeDir, error);

    const double perSecond = report.seconds > 0 ? double(report.events) / report.seconds : 0;
    std::printf(
        "zandrel-monkey: seed %llu: %llu events (%llu aimed taps), %llu frames, %llu launches in %.1f s "
        "(%.0f events/s)\n",
        static_cast<unsigned long long>(options.seed), static_cast<unsigned long long>(report.events),
        static_cast<unsigned long long>(report.aimedTaps), static_cast<unsigned long long>(report.frames),
        static_cast<unsigned long long>(report.launches), report.seconds, perSecond);
    // The levels are a set, so repeats count once: three games on levels 0, 0 and 4 print as 3
    // started (2 levels).
    std::printf("games: %llu started (%zu levels), %llu finished, %llu complete; opener calls: %llu\n",
                static_cast<unsigned long long>(report.gamesStarted), report.levelsPlayed.size(),
                static_cast<unsigned long long>(report.gamesFinished),
                static_cast<unsigned long long>(report.gamesComplete),
                static_cast<unsigned long long>(report.openerCalls));
    std::printf("events by kind:");
    // A std::map is walked in key order, so the kinds come out sorted by name and the output of
    // two runs can be compared directly.
    for (const auto& [kind, count] : report.kinds)
        std::printf(" %s %llu", kind.c_str(), static_cast<unsigned long long>(count));
    std::printf("\nscreens (events sent while up):");
    for (const auto& [screen, count] : report.screens)
        std::printf(" %s %llu", screen.c_str(), static_cast<unsigned long long>(count));
    std::printf("\n");
    // Only the faults decide the exit status; a run that never got as far as starting a game still
    // returns 0 if none were recorded.
    if (report.faults.empty()) {
        std::printf("faults: none\n");
        return 0;
    }
    std::printf("FAULTS:\n");
    for (const std::string& fault : report.faults) std::printf("  %s\n", fault.c_str());
    std::printf("the last events before it:\n");
    for (const std::string& event : report.lastEvents) std::printf("  %s\n", event.c_str());
    return 1;
}
