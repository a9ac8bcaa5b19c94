// zandrel-assetgen: generates the game's whole resource tree.
#include "ContactSheet.h"
#include "Icons.h"
#include "Options.h"
#include "PrivacyPage.h"
#include "Tasks.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <mutex>
#include <thread>

#ifndef ASSETGEN_SOURCE_DIR
// Fallback when the build does not define the source folder: the default node_modules and data
// folders are then looked for under the working directory.
#define ASSETGEN_SOURCE_DIR "."
#endif

using namespace assetgen;

// Libraries below cairo and pango keep caches for the life of the process;
// the leak checker of the sanitizer build need not report them.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer finds this function by its plain C name, hence the extern "C". Each pattern
    // needs its own line, so keep the \n at the end when adding a library.
    return "leak:libfontconfig\nleak:libglib\nleak:libgobject\nleak:libpango\nleak:libcairo\nleak:libpixman\n"
           "leak:librsvg\nleak:libharfbuzz\nleak:libfreetype\nleak:libgio\n";
}

namespace {

// One unit of work for the pool. Tasks run at the same time and in no fixed order of finishing, so
// none may rely on the result of another.
struct Task {
    std::string label;
    std::function<void()> run;
};

// Counts finished steps and prints them to stderr; done() may be called from several threads.
class Progress {
public:
    explicit Progress(std::size_t total) : total_(total), tty_(isatty(2) != 0) {}
    void done(const std::string& label) {
        // The lock covers the printing as well as the count, so numbers come out in order and
        // lines do not mix.
        std::lock_guard<std::mutex> lock(m_);
        ++count_;
        if (tty_) {
            // The \r redraws one terminal line, and padding the label to 40 columns wipes what a
            // longer one left behind. The newline comes only with the last step, so total must
            // match the number of done() calls.
            std::fprintf(stderr, "\rassetgen: %zu/%zu %-40s", count_, total_, label.c_str());
            if (count_ == total_) std::fprintf(stderr, "\n");
        } else {
            std::fprintf(stderr, "assetgen: %zu/%zu %s\n", count_, total_, label.c_str());
        }
        std::fflush(stderr);
    }

private:
    std::mutex m_;
    std::size_t total_, count_ = 0;
    bool tty_;
};

// Runs the tasks on a pool of threads and returns when all threads have ended. The first failure
// is kept and thrown again here, on the caller's thread, because an exception that left a worker
// would end the process.
void runAll(std::vector<Task>& tasks, int jobs, Progress& progress) {
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex errMutex;
    std::string firstError;
    auto worker = [&] {
        for (;;) {
            // The atomic increment gives each index to one worker only. After a failure no new
            // task starts, but those already running go on to their end.
            std::size_t i = next++;
            if (i >= tasks.size() || failed) return;
            try {
                const auto t0 = std::chrono::steady_clock::now();
                tasks[i].run();
                const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
                progress.done(tasks[i].label +
                              (std::getenv("ASSETGEN_TIMING") ? " (" + std::to_string(secs) + " s)" : ""));
            } catch (const std::exception& e) {
                std::lock_guard<std::mutex> lock(errMutex);
                // exchange lets just the first failure store its message; later ones are dropped.
                if (!failed.exchange(true)) firstError = tasks[i].label + ": " + e.what();
            }
        }
    };
    std::vector<std::thread> pool;
    for (int j = 0; j < std::max(1, jobs); ++j) pool.emplace_back(worker);
    for (auto& t : pool) t.join();
    // firstError needs no lock here, as the joins above have ended all the writers.
    if (failed) throw std::runtime_error(firstError);
}

// One line per level: how the objects spread over the scene, how fair they
// are to find and how alike their silhouettes are. The tests read these lines.
void reportLevel(const LevelSummary& s) {
    // The visible share is a fraction printed as a rounded percentage, so 0.668 shows as 67%
    // although main rejects it for being below 0.67.
    std::fprintf(stderr,
                 "assetgen: %s bands %d/%d/%d alone %d visible %.0f%% side %d px themed %zu/%zu silhouette-overlap "
                 "%.2f %s (%s)\n",
                 s.name.c_str(), s.bands[0], s.bands[1], s.bands[2], s.alone, s.leastVisible * 100, s.smallestSide,
                 s.themed, s.items.size(), s.worstSilhouettePair, s.mostAlike.c_str(), s.location.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Contact sheets of an existing preview folder (of this or an older run), nothing else.
    if (args.size() == 2 && args[0] == "--contact-sheets") {
        std::vector<std::string> names;
        // Stops at the first gap: with previews for levels 1, 2 and 4, only 1 and 2 get onto the
        // sheets.
        for (int n = 1; std::filesystem::exists(std::filesystem::path(args[1]) / (levelName(n) + "_scene.png")); ++n)
            names.push_back(levelName(n));
        if (names.empty()) {
            std::fprintf(stderr, "zandrel-assetgen: no level previews in %s\n", args[1].c_str());
            return 2;
        }
        writeContactSheets(args[1], names);
        return 0;
    }
    std::string error;
    auto parsed = parseOptions(args, error);
    if (!parsed) {
        std::fprintf(stderr, "zandrel-assetgen: %s\n", error.c_str());
        return 2;
    }
    Options opt = *parsed;
    if (opt.help) {
        std::fputs(usageText().c_str(), stdout);
        return 0;
    }
    const std::filesystem::path source = ASSETGEN_SOURCE_DIR;
    if (opt.npmDir.empty()) opt.npmDir = source / "node_modules";
    if (opt.dataDir.empty()) opt.dataDir = source / "data";
    // hardware_concurrency may return 0 when the number is unknown, so at least one job is used.
    if (opt.jobs <= 0) opt.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));

    namespace fs = std::filesystem;
    // Made absolute because a bare name such as "res" has no parent path, and the temporary tree
    // is placed beside the output.
    const fs::path out = fs::absolute(opt.out).lexically_normal();
    const fs::path marker = ".assetgen-tree";
    std::error_code ec;
    // A missing, empty or marked folder may be replaced; anything else is left alone with exit
    // code 2. The error_code forms are used since this runs outside the try block below.
    if (fs::exists(out, ec) && !fs::is_empty(out, ec) && !fs::exists(out / marker, ec)) {
        std::fprintf(stderr, "zandrel-assetgen: %s exists and was not made by this tool; not touching it\n",
                     out.c_str());
        return 2;
    }
    // For an output of /x/res and process 4321 the tree is built in /x/.res.partial-4321. The
    // process id keeps parallel runs apart, and a place in the same parent lets a plain rename
    // finish the job.
    const std::string partialPrefix = "." + out.filename().string() + ".partial-";
    const fs::path temp = out.parent_path() / (partialPrefix + std::to_string(getpid()));
    // Half-built trees of runs that were killed: their process is gone.
    for (const auto& e : fs::directory_iterator(out.parent_path(), ec)) {
        const std::string n = e.path().filename().string();
        if (n.rfind(partialPrefix, 0) != 0) continue;
        const long pid = std::strtol(n.c_str() + partialPrefix.size(), nullptr, 10);
        // Signal 0 only asks whether the process exists. ESRCH means it does not; a process of
        // another user gives a different error and its tree is kept. The pid > 0 test matters
        // because kill takes 0 and negative numbers as process groups, and strtol returns 0 for a
        // name without digits.
        if (pid > 0 && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) fs::remove_all(e.path(), ec);
    }
    const auto started = std::chrono::steady_clock::now();
    try {
        fs::remove_all(temp);
        fs::create_directories(temp);
        EmojiArt art(opt.npmDir);
        ObjectNames names(opt.npmDir, opt.dataDir, art);
        auto catalogue = loadCatalogue(opt.dataDir / "objects.txt", art);
        // The context gets temp, not out, so the existing tree stays as it is until the swap at
        // the end.
        Context ctx{art, names, catalogue, FontFiles::locate(opt.fontsDir), temp, opt.seed, {}, opt.dataDir};
        if (opt.want1024) ctx.profiles.push_back(kProfile1024);
        if (opt.want2048) ctx.profiles.push_back(kProfile2048);
        initText(ctx.fonts);

        // Sized before any task starts: each level task writes only its own element, so the vector
        // needs no lock and must not grow while they run.
        std::vector<LevelSummary> levels(static_cast<std::size_t>(opt.levels));
        std::vector<Task> tasks;
        if (opt.sound) tasks.push_back({"sounds and music", [&] { buildSounds(ctx); }});
        for (int n = 1; n <= opt.levels; ++n)
            tasks.push_back({"level " + levelName(n),
                             [&ctx, &levels, n] { levels[static_cast<std::size_t>(n - 1)] = buildLevel(ctx, n); }});
        for (const Profile& p : ctx.profiles) {
            tasks.push_back({std::string("interface ") + p.folder, [&ctx, p] { buildInterface(ctx, p, ""); }});
            for (const Language& l : kLanguages) {
                if (std::string(l.code) == "en") continue;
                tasks.push_back({std::string("interface ") + p.folder + "/ui-" + l.code,
                                 [&ctx, p, code = std::string(l.code)] { buildInterface(ctx, p, code); }});
            }
        }
        tasks.push_back({"fonts", [&] { copyFonts(ctx); }});
        tasks.push_back({"icons", [&] { buildIcons(ctx); }});
        // One more than the tasks, for the tables step that reports after the pool is done.
        Progress progress(tasks.size() + 1);
        runAll(tasks, opt.jobs, progress);
        // Must follow runAll, since the level tasks fill the summaries passed here.
        writeTables(ctx, levels);
        writeCredits(ctx);
        writePrivacyPages(ctx);
        progress.done("tables and credits");
        double leastVisible = 1;
        int smallest = 1 << 20;
        for (const LevelSummary& s : levels) {
            reportLevel(s);
            // The limits themselves pass: exactly 0.67 visible and 40 px are accepted. The level's
            // line is printed first, so the figures behind a failure can be read above the error.
            if (s.leastVisible < 0.67 || s.smallestSide < 40)
                throw std::runtime_error(s.name + ": an object is too hidden or too small");
            // An empty band or a lone object gives the hiding place away.
            for (int band : s.bands)
                if (band * 5 < static_cast<int>(s.items.size()))
                    throw std::runtime_error(s.name + ": a third of the scene holds less than a fifth of the objects");
            if (s.alone > 0) throw std::runtime_error(s.name + ": an object stands alone in its neighbourhood");
            leastVisible = std::min(leastVisible, s.leastVisible);
            smallest = std::min(smallest, s.smallestSide);
        }
        std::fprintf(stderr, "assetgen: every hidden object is at least %.0f%% visible and %d px across\n",
                     leastVisible * 100, smallest);
        if (const char* preview = std::getenv("ASSETGEN_PREVIEW")) {
            std::vector<std::string> names;
            for (const LevelSummary& s : levels) names.push_back(s.name);
            writeContactSheets(preview, names);
        }
        // Written only after the checks have passed; it is what lets the next run recognise the
        // tree and replace it.
        writeFile(temp / marker, std::string("zandrel-assetgen seed ") + std::to_string(opt.seed) + " levels " +
                                     std::to_string(opt.levels) + "\n");

        // Swap the finished tree into place.
        fs::path old;
        if (fs::exists(out)) {
            old = out.parent_path() / ("." + out.filename().string() + ".old-" + std::to_string(getpid()));
            // The old tree is moved aside first, because a folder cannot be renamed onto one that
            // has content, and it is deleted only once the new tree is in place.
            fs::rename(out, old);
        }
        fs::rename(temp, out);
        if (!old.empty()) fs::remove_all(old);
    } catch (const std::exception& e) {
        // The leading newline leaves the progress line that \r may have kept open. Cleaning up
        // uses ec so that a second error cannot throw from the handler. Exit code 1 means the
        // generation failed, 2 a refused command line or folder.
        std::fprintf(stderr, "\nzandrel-assetgen: %s\n", e.what());
        fs::remove_all(temp, ec);
        return 1;
    }
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::fprintf(stderr, "assetgen: wrote %s (%d levels) in %.1f s\n", out.c_str(), opt.levels, secs);
    return 0;
}
