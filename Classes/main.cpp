// The game on the desktop: reads the command line, sets up files, language,
// platform kind and the desktop host, opens the window (or the offscreen
// surface, or the headless backend) and runs the application object.
//
// For testers: --level/--mode start a game straight away (DirectGame.h),
// --seed fixes every random choice (RunSeed.h), --input plays a script into
// the real backend and --record-input records one (engine/InputScript.h).
// Scripted, recorded, offscreen and headless runs take fixed steps of the
// frame interval, so the same script plays the same frames everywhere.
//
// Exit status: 0 after a normal end (and after a screenshot was written), 1
// when something the game needs is missing or fails (the resources folder,
// the window, a screenshot or shot file, the level's building, a loading
// screen that can't go on), 2 for a bad command line (an input script
// with a bad line, a level out of range, a recording that can't be
// written, a --data-dir that is a file or can't be created included).

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "AppDelegate.h"
#include "DirectGame.h"
#include "LaunchOptions.h"
#include "LoadingLayer.h"
#include "RunSeed.h"
#include "desktop/GameWindow.h"
#include "engine/Application.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/InputPlayer.h"
#include "engine/InputRecorder.h"
#include "engine/InputScript.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/ScaledBackend.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/sdl2/Sdl2Backend.h"
#include "engine/sdl2/Sdl2Screenshot.h"
#include "engine/shell/FrameRun.h"
#include "host/desktop/DesktopHost.h"
#include "utilities/AudioHelper.h"
#include "utilities/STUserDefault.h"

namespace {

volatile std::sig_atomic_t g_stopRequested = 0;
void requestStop(int) { g_stopRequested = 1; }

// Everything that holds textures or sounds goes before the backend does.
void shutDown() {
    AudioHelper::destroy();
    engine::Director::reset();
    engine::AudioEngine::destroyInstance();
    engine::KeyValueStore::destroyInstance();
    namespaceST::STUserDefault::destroy();
}

// The command line that replays a recording: the same options, the seed,
// and --input in place of --record-input.
std::string replayCommand(const std::vector<std::string>& args, uint64_t seed, const std::string& recording) {
    std::string command = "zandrel";
    auto add = [&command](const std::string& arg) {
        const bool plain = !arg.empty() && arg.find_first_of(" \t'\"\\$#") == std::string::npos;
        command += " " + (plain ? arg : "'" + arg + "'");
    };
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--record-input") {
            ++i;
            continue;
        }
        if (args[i].rfind("--record-input=", 0) == 0) continue;
        add(args[i]);
    }
    bool hasSeed = false;
    for (const std::string& arg : args) hasSeed = hasSeed || arg == "--seed" || arg.rfind("--seed=", 0) == 0;
    if (!hasSeed) add("--seed=" + std::to_string(seed));
    add("--input=" + recording);
    return command;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto parsed = parseLaunchOptions(args, error);
    if (!parsed) {
        std::fprintf(stderr, "zandrel: %s\n", error.c_str());
        return 2;
    }
    LaunchOptions options = *parsed;
    if (options.resources.empty()) options.resources = defaultResourcesFolder();
    if (options.help) {
        std::fputs(launchUsage().c_str(), stdout);
        return 0;
    }

    // A bad script is a bad command line: refused before anything opens.
    std::optional<engine::InputScript> script;
    if (!options.input.empty()) {
        engine::InputScriptError scriptError;
        script = engine::loadInputScript(options.input, scriptError);
        if (!script) {
            std::fprintf(stderr, "zandrel: %s\n", scriptError.describe(options.input).c_str());
            return 2;
        }
    }
    // A recording replays exactly only from a known seed: the time's, if the
    // tester gave none, written at its top.
    if (!options.recordInput.empty() && !options.seed) options.seed = uint64_t(std::time(nullptr));
    if (options.seed) RunSeed::choose(*options.seed);

    // An explicit data folder that can't be one is a command-line error: a
    // run that could keep nothing is not started.
    if (!options.dataDir.empty()) {
        std::error_code error;
        if (std::filesystem::exists(options.dataDir, error) && !std::filesystem::is_directory(options.dataDir, error)) {
            std::fprintf(stderr, "zandrel: --data-dir '%s' is a file, not a folder\n", options.dataDir.c_str());
            return 2;
        }
        if (!engine::FileUtils::createDirectories(options.dataDir)) {
            std::fprintf(stderr, "zandrel: --data-dir '%s' can't be created (%s)\n", options.dataDir.c_str(),
                         std::strerror(errno));
            return 2;
        }
    }

    engine::logLine("main", "main(): starting the application");

    auto& files = engine::FileUtils::getInstance();
    if (!engine::FileUtils::isDirectoryExist(options.resources)) {
        engine::logLine("zandrel", "No resources folder at %s", options.resources.c_str());
        std::fprintf(stderr,
                     "zandrel: there is no resources folder at '%s'; give one with --resources DIR "
                     "(scripts/play.sh generates it)\n",
                     options.resources.c_str());
        return 1;
    }
    files.setResourceRoot(options.resources);
    if (!options.dataDir.empty()) files.setWritablePath(options.dataDir);

    engine::Application& application = engine::Application::getInstance();
    application.setPlatform(options.platform);
    application.setLanguageCode(options.language.empty() ? languageFromEnvironment() : options.language);

    host::DesktopHostSettings hostSettings;
    hostSettings.dataFolder = files.getWritablePath();
    // The privacy page shipped with the resources, in the player's language.
    hostSettings.policyPage = [] {
        return engine::FileUtils::getInstance().fullPathForFilename("privacy-policy.html");
    };
    host::installHost(std::make_unique<host::DesktopHost>(hostSettings));

    // A loading screen that can't go on says so once, besides its log line,
    // and the program ends with status 1 instead of showing a stuck screen.
    bool startFailed = false;
    LoadingLayer::setFailureObserver([&options, &startFailed](const std::string& reason) {
        std::fprintf(stderr, "zandrel: the game can't start: %s in the resources at '%s'\n", reason.c_str(),
                     options.resources.c_str());
        startFailed = true;
    });

    // The real backend (the window, its offscreen surface, or the headless
    // one), then the script's player or the recorder over it (they work in its
    // pixels, the window's), then the scaled view the game sees when its frame
    // differs from the window.
    std::unique_ptr<engine::Backend> headless;
    std::unique_ptr<GameWindow> window;  // the window, or the offscreen surface of a screenshot
    engine::Backend* backend = nullptr;
    engine::RenderDevice* screenshotDevice = nullptr;  // null: headless, no pixels
    const bool offscreen = !options.headless && !options.screenshot.empty();
    if (options.headless) {
        headless =
            std::make_unique<engine::HeadlessBackend>(options.effectiveFrameWidth(), options.effectiveFrameHeight());
        backend = headless.get();
    } else {
        window = GameWindow::open(options, files.getWritablePath(), options.resources);
        if (!window) {
            std::fprintf(stderr, "zandrel: can't open %s (see the log above)\n",
                         options.screenshot.empty() ? "a window" : "the offscreen surface");
            return 1;
        }
        backend = &window->sdl();
        screenshotDevice = &window->screenshotDevice();
    }

    std::unique_ptr<engine::InputPlayer> player;
    if (script) {
        player = std::make_unique<engine::InputPlayer>(*backend, *script);
        backend = player.get();
    }
    std::unique_ptr<engine::InputRecorder> recorder;
    if (!options.recordInput.empty()) {
        const engine::RenderDevice& device = backend->renderDevice();
        const std::vector<std::string> header{
            "# zandrel input, recorded in a " + std::to_string(device.frameWidth()) + "x" +
                std::to_string(device.frameHeight()) + " window (its pixels, top-left origin)",
            "# replay: " + replayCommand(args, *options.seed, options.recordInput),
            "# from the stored data as it was when the recording began (progress, hints and best scores count)",
        };
        std::string recordError;
        recorder = engine::InputRecorder::open(*backend, options.recordInput, header, recordError);
        if (!recorder) {
            std::fprintf(stderr, "zandrel: %s\n", recordError.c_str());
            shutDown();
            return 2;
        }
        backend = recorder.get();
    }

    std::unique_ptr<engine::ScaledBackend> scaledView;
    if (window && window->showsFrameScaled()) {
        // The game sees its own frame; the window shows it scaled and centred.
        scaledView = std::make_unique<engine::ScaledBackend>(*backend, window->frameWidth(), window->frameHeight());
        backend = scaledView.get();
    }

    // Every frame one interval long where time is virtual anyway, and where a
    // script or a recording must see the same frames as its replay.
    engine::Director::getInstance().setFixedStep(options.headless || offscreen || player || recorder);

    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);

    // --level: the game itself as the first scene, in place of the loading screen.
    DirectGame::Start direct;
    AppDelegate::FirstSceneFactory firstScene;
    if (options.level > 0)
        firstScene = [&direct, &options] {
            direct = DirectGame::start(options.level, options.mode);
            return direct.scene;
        };
    AppDelegate app(firstScene);
    application.setDelegate(&app);
    if (!application.launch(*backend)) {
        int status = 1;
        if (options.level > 0 && direct.outcome == DirectGame::Outcome::LevelOutOfRange) {
            std::fprintf(stderr, "zandrel: %s\n", direct.why.c_str());
            status = 2;
        } else if (options.level > 0 && direct.outcome == DirectGame::Outcome::CantLoad) {
            std::fprintf(stderr, "zandrel: the game can't start: %s in the resources at '%s'\n", direct.why.c_str(),
                         options.resources.c_str());
        } else if (options.level > 0) {
            std::fprintf(stderr, "zandrel: %s\n", direct.why.c_str());
        } else {
            std::fprintf(stderr, "zandrel: the launch failed (see the log above)\n");
        }
        application.setDelegate(nullptr);
        shutDown();
        return status;
    }

    const double interval = engine::Director::getInstance().getAnimationInterval();
    // --after wins; else a script runs to its end; else the loop runs on.
    long frames = -1;
    if (options.hasAfter()) frames = engine::shell::framesFor(options.after, interval);
    else if (player) frames = std::max<long>(1, long(player->framesNeeded()));

    int status = 0;
    // The script's shots, once their frame has been drawn.
    auto takeShots = [&] {
        if (!player) return;
        for (const std::string& file : player->takeShots()) {
            const double at = double(player->framesPolled() - 1) * interval;
            if (!screenshotDevice) {
                std::fprintf(stderr, "zandrel: --headless draws no pixels: the shot %s at %.3f s is not taken\n",
                             file.c_str(), at);
            } else if (engine::saveScreenshot(*screenshotDevice, file)) {
                std::printf("zandrel: wrote %s at %.3f s\n", file.c_str(), at);
            } else {
                std::fprintf(stderr, "zandrel: can't write the shot %s (see the log above)\n", file.c_str());
                status = 1;
            }
        }
    };
    auto beforeFrame = [&](long, bool) { takeShots(); };

    const auto stop = [&startFailed] { return g_stopRequested != 0 || startFailed; };
    if (startFailed) {
        // The first screen could not even be shown: nothing to run.
    } else if (!options.screenshot.empty()) {
        if (engine::shell::runThenScreenshot(frames, *screenshotDevice, options.screenshot, beforeFrame, stop)) {
            std::printf("zandrel: wrote %s after %.3g s\n", options.screenshot.c_str(), double(frames) * interval);
        } else if (!startFailed) {
            std::fprintf(stderr, "zandrel: can't write the screenshot %s (see the log above)\n",
                         options.screenshot.c_str());
            status = 1;
        }
    } else {
        // Headless without a frame count: real time, until asked to stop.
        const bool paceInRealTime = options.headless && frames < 0;
        const auto step =
            std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(interval));
        auto due = std::chrono::steady_clock::now();
        engine::shell::runFrames(frames, stop, [&](long frame, bool last) {
            beforeFrame(frame, last);
            if (!paceInRealTime || frame == 0) return;
            due += step;
            std::this_thread::sleep_until(due);
        });
    }
    takeShots();
    if (startFailed) status = 1;
    if (player && !player->finished())
        std::fprintf(stderr, "zandrel: the run ended at %.3f s, before the end of %s\n",
                     double(player->framesPolled()) * interval, options.input.c_str());
    if (recorder)
        std::printf("zandrel: recorded %llu events in %s (seed %llu)\n",
                    static_cast<unsigned long long>(recorder->linesWritten()), options.recordInput.c_str(),
                    static_cast<unsigned long long>(*options.seed));
    if (window) window->remember();
    application.setDelegate(nullptr);
    shutDown();
    return status;
}
