// The game in a web page: the same application object and screens as on
// the desktop, on the SDL window that the page's canvas is, with the frame
// loop handed to the browser.
//
// The page (index.html) starts the module with its arguments:
//   --lang CODE    the player's language (the page's ?lang=, else the browser's)
//   --test-hooks   lets the page's tests ask for the game's state (WebTestHooks.h)
// The resources of the 1024 x 768 profile are packed under /Resources; the
// writable folder /data is kept in the browser's storage (WebStorage.h).
//
// The platform is Android's row of the profile choice: the page plays the
// 1024 x 768 profile whatever its size, as phones do, and Escape is the back key.

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "AppDelegate.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/sdl2/Sdl2Backend.h"
#include "engine/web/WebPage.h"
#include "engine/web/WebStorage.h"
#include "host/desktop/DesktopHost.h"
#include "web/WebHost.h"
#include "web/WebTestHooks.h"

namespace {

constexpr const char* kResources = "/Resources";
constexpr const char* kDataFolder = "/data";
constexpr const char* kCanvas = "#canvas";

struct WebGame {
    std::unique_ptr<engine::Sdl2Backend> backend;
    AppDelegate app;
};

// Lives as long as the page: main returns while the browser runs the frames.
WebGame* g_game = nullptr;

void startGame() {
    double cssW = 0, cssH = 0;
    engine::web::cssSize(kCanvas, cssW, cssH);
    const double density = engine::web::devicePixelRatio() > 0 ? engine::web::devicePixelRatio() : 1.0;
    engine::Sdl2Options options;
    options.title = "zandrel";
    options.width = std::max(1, int(std::lround(cssW)));
    options.height = std::max(1, int(std::lround(cssH)));
    options.sizeInPoints = true;  // CSS pixels; the drawable has the screen's density
    options.highDpi = true;
    options.pacedByHost = true;
    options.focusMeansBackground = false;
    options.dpi = float(engine::Sdl2Backend::kDefaultDpi * density);

    g_game = new WebGame();
    g_game->backend = engine::Sdl2Backend::create(options);
    if (!g_game->backend) {
        engine::web::consoleLine("zandrel: the game can't open its canvas (see the log above)");
        return;
    }
    engine::Application& application = engine::Application::getInstance();
    application.setDelegate(&g_game->app);
    if (!application.launch(*g_game->backend)) {
        engine::web::consoleLine("zandrel: the launch failed (see the log above)");
        return;
    }
    engine::web::runFrames([] { return engine::Director::getInstance().mainLoopStep(); });
}

}  // namespace

int main(int argc, char** argv) {
    std::string language = "en";
    bool testHooks = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--lang" && i + 1 < argc) language = argv[++i];
        else if (arg == "--test-hooks") testHooks = true;
        else engine::logLine("web", "Unknown argument %s (ignored)", arg.c_str());
    }
    engine::logLine("main", "main(): starting the application");

    auto& files = engine::FileUtils::getInstance();
    files.setResourceRoot(kResources);
    files.setWritablePath(std::string(kDataFolder) + "/");

    engine::Application& application = engine::Application::getInstance();
    application.setPlatform(engine::Platform::Android);
    application.setLanguageCode(language);

    host::installHost(webHost());
    if (testHooks) WebTestHooks::enable();

    engine::web::unlockAudioOnFirstGesture();
    engine::web::onPageHidden([] { engine::web::WebStorage::save(); });
    // The stores are read only once the records of earlier visits are in.
    engine::web::WebStorage::open(kDataFolder, [](bool) { startGame(); });
    return 0;
}
