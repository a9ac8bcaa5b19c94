// The game on the desktop: reads the command line, sets up files, language,
// platform kind and the desktop host, opens the window (or the offscreen
// surface, or the headless backend) and runs the application object.
//
// Exit status: 0 after a normal end (and after a screenshot was written), 1
// when something the game needs is missing or fails (the resources folder,
// the window, the screenshot file, a loading screen that can't go on), 2 for
// a bad command line.

#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "AppDelegate.h"
#include "LaunchOptions.h"
#include "LoadingLayer.h"
#include "desktop/GameWindow.h"
#include "host/desktop/DesktopHost.h"
#include "engine/Application.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/ScaledBackend.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/sdl2/Sdl2Backend.h"
#include "engine/shell/FrameRun.h"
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
    host::installHost(std::make_unique<host::DesktopHost>(hostSettings));

    // A loading screen that can't go on says so once, besides its log line,
    // and the program ends with status 1 instead of showing a stuck screen.
    bool startFailed = false;
    LoadingLayer::setFailureObserver([&options, &startFailed](const std::string& reason) {
        std::fprintf(stderr, "zandrel: the game can't start: %s in the resources at '%s'\n", reason.c_str(),
                     options.resources.c_str());
        startFailed = true;
    });

    std::unique_ptr<engine::Backend> headless;
    std::unique_ptr<GameWindow> window;  // the window, or the offscreen surface of a screenshot
    std::unique_ptr<engine::ScaledBackend> scaledView;  // the game's frame shown in the window
    engine::Backend* backend = nullptr;
    engine::RenderDevice* screenshotDevice = nullptr;
    if (options.headless) {
        headless = std::make_unique<engine::HeadlessBackend>(options.effectiveFrameWidth(), options.effectiveFrameHeight());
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
        if (window->showsFrameScaled()) {
            scaledView = std::make_unique<engine::ScaledBackend>(*backend, window->frameWidth(), window->frameHeight());
            backend = scaledView.get();
        }
    }

    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);

    AppDelegate app;
    application.setDelegate(&app);
    if (!application.launch(*backend)) {
        std::fprintf(stderr, "zandrel: the launch failed (see the log above)\n");
        shutDown();
        return 1;
    }

    const double interval = engine::Director::getInstance().getAnimationInterval();
    const long frames = options.hasAfter() ? engine::shell::framesFor(options.after, interval) : -1;
    const auto stop = [&startFailed] { return g_stopRequested != 0 || startFailed; };

    int status = 0;
    if (startFailed) {
        // The first screen could not even be shown: nothing to run.
    } else if (!options.screenshot.empty()) {
        if (engine::shell::runThenScreenshot(frames, *screenshotDevice, options.screenshot, {}, stop)) {
            std::printf("zandrel: wrote %s after %.3g s\n", options.screenshot.c_str(), double(frames) * interval);
        } else if (!startFailed) {
            std::fprintf(stderr, "zandrel: can't write the screenshot %s (see the log above)\n",
                         options.screenshot.c_str());
            status = 1;
        }
    } else {
        // Headless without a frame count: real time, until asked to stop.
        const bool paceInRealTime = options.headless && frames < 0;
        const auto step = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(interval));
        auto due = std::chrono::steady_clock::now();
        engine::shell::runFrames(frames, stop, [&](long frame, bool) {
            if (!paceInRealTime || frame == 0) return;
            due += step;
            std::this_thread::sleep_until(due);
        });
    }
    if (startFailed) status = 1;
    if (window) window->remember();
    application.setDelegate(nullptr);
    shutDown();
    return status;
}
