// widget-gallery: the toolkit's widgets on one screen, with the generated
// interface art, in a window or offscreen for a screenshot.
//
//     widget-gallery --resources /tmp/res --profile 2048 --screenshot gallery.png --after 1
//
// Exit status: 0 after a normal end or a written screenshot, 1 when the
// resources, the window or the screenshot fail, 2 for a bad command line.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "AppGlobal.h"
#include "DisplayProfile.h"
#include "GalleryLayer.h"
#include "GalleryOptions.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"
#include "engine/sdl2/Sdl2Backend.h"
#include "engine/shell/FrameRun.h"
#include "utilities/STResManager.h"

namespace {

// GalleryLayer and GalleryPage make their widgets from frame names, so these sheets have to be
// loaded before the scene is built.
const char* const kSheets[] = {"choose-map.plist", "in-game.plist", "load-home.plist", "pop-window.plist"};

// The display profile and the search paths, as the game's launch sets them.
void setUpProfile(const GalleryOptions& options) {
    engine::Director& director = engine::Director::getInstance();
    director.setAnimationInterval(1.0 / 60.0);
    AppGlobal::applyDisplayProfile(options.profile2048);
    const char* suffix = namespaceST::STResManager::languageSuffixFor(options.language);
    engine::FileUtils::getInstance().setSearchPaths(
        namespaceST::STResManager::searchPathFor(options.profile2048, suffix ? suffix : "en"));
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto parsed = parseGalleryOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!parsed) {
        std::fprintf(stderr, "widget-gallery: %s\n", error.c_str());
        return 2;
    }
    const GalleryOptions& options = *parsed;
    if (options.help) {
        std::fputs(galleryUsage().c_str(), stdout);
        return 0;
    }
    if (!engine::FileUtils::isDirectoryExist(options.resources)) {
        std::fprintf(stderr, "widget-gallery: there is no resources folder at '%s'\n", options.resources.c_str());
        return 1;
    }
    engine::FileUtils::getInstance().setResourceRoot(options.resources);

    engine::Sdl2Options sdl;
    sdl.title = "widget gallery";
    // A screenshot file is what selects offscreen drawing; such a run also does without audio.
    sdl.offscreen = !options.screenshot.empty();
    sdl.audio = !sdl.offscreen;
    sdl.width = options.effectiveFrameWidth();
    sdl.height = options.effectiveFrameHeight();
    sdl.highDpi = false;
    auto backend = engine::Sdl2Backend::create(sdl);
    if (!backend) {
        std::fprintf(stderr, "widget-gallery: can't open %s (see the log above)\n",
                     sdl.offscreen ? "the offscreen surface" : "a window");
        return 1;
    }
    engine::Director& director = engine::Director::getInstance();
    // The director gets a bare pointer while this function keeps the ownership. backend must
    // therefore stay alive until Director::reset() has run, on each way out from here on.
    director.setBackend(backend.get());
    // Must come before the sheets are loaded, because they are found along the search paths set
    // here.
    setUpProfile(options);

    int status = 0;
    // Goes on after a failure, so that one run names each sheet that can't be loaded.
    for (const char* sheet : kSheets) {
        if (!engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet)) {
            std::fprintf(stderr, "widget-gallery: can't load the sheet %s from '%s'\n", sheet,
                         options.resources.c_str());
            status = 1;
        }
    }
    // With a sheet missing the scene isn't even tried. The null then stands for both failures, and
    // the message below appears only if the sheets were fine, as they have reported their own
    // trouble already.
    engine::Scene* scene = status == 0 ? GalleryLayer::scene(options.dialogButtons) : nullptr;
    if (!scene) {
        if (status == 0) std::fprintf(stderr, "widget-gallery: the gallery can't be built (see the log above)\n");
        engine::Director::reset();
        engine::AudioEngine::destroyInstance();
        return 1;
    }
    director.runScene(scene);

    if (options.screenshot.empty()) {
        director.run();
    } else {
        // The delay is turned into a number of frames at the director's interval instead of being
        // timed by a clock: 1 second at 1/60 is about 60 frames.
        const long frames = engine::shell::framesFor(options.after, director.getAnimationInterval());
        if (engine::shell::runThenScreenshot(frames, backend->renderDevice(), options.screenshot)) {
            std::printf("widget-gallery: wrote %s\n", options.screenshot.c_str());
        } else {
            std::fprintf(stderr, "widget-gallery: can't write %s (see the log above)\n", options.screenshot.c_str());
            status = 1;
        }
    }
    // Done by hand before returning, since backend is destroyed at the end of main() and the
    // director must have let go of it by then.
    engine::Director::reset();
    engine::AudioEngine::destroyInstance();
    return status;
}
