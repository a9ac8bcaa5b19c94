// engine-showcase: one scene that shows what the engine draws, in a window or
// offscreen into a PNG (see ShowcaseOptions.h for the command line).

#include <cstdio>
#include <memory>
#include <string>

#include "QuietFramesBackend.h"
#include "ShowcaseAssets.h"
#include "ShowcaseOptions.h"
#include "ShowcaseScene.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/sdl2/Sdl2Backend.h"
#include "engine/shell/FrameRun.h"

namespace {

constexpr float kDesignWidth = 1024, kDesignHeight = 768;

int fail(const std::string& reason) {
    std::fprintf(stderr, "engine-showcase: %s\n", reason.c_str());
    return 1;
}

// At least 1024 x 768 design units are visible: the frame's longer side
// (relative to 4:3) shows more.
void setDesignSize(engine::View& view) {
    const engine::Size frame = view.getFrameSize();
    const bool wide = frame.width * kDesignHeight >= frame.height * kDesignWidth;
    view.setDesignResolutionSize(kDesignWidth, kDesignHeight,
                                 wide ? engine::ResolutionPolicy::FixedHeight : engine::ResolutionPolicy::FixedWidth);
}

int runShowcase(const showcase::ShowcaseOptions& options) {
    showcase::AssetFolder folder;
    showcase::ShowcaseAssets assets;
    std::string error;
    if (!folder.create(error) || !showcase::makeAssets(folder, assets, error)) return fail(error);

    engine::Sdl2Options sdl;
    sdl.title = "Engine showcase";
    sdl.width = options.width;
    sdl.height = options.height;
    sdl.fullscreen = options.fullscreen;
    sdl.offscreen = !options.screenshot.empty();
    sdl.audio = false;
    std::unique_ptr<engine::Sdl2Backend> backend = engine::Sdl2Backend::create(sdl);
    if (!backend) return fail(sdl.offscreen ? "can't make the offscreen frame" : "can't open a window");

    engine::FileUtils::getInstance().setResourceRoot(folder.path());
    engine::Director& director = engine::Director::getInstance();
    // Offscreen, only the frame of the screenshot is drawn; the ones before
    // it just move the scene on.
    showcase::QuietFramesBackend quiet(*backend);
    director.setBackend(sdl.offscreen ? static_cast<engine::Backend*>(&quiet) : backend.get());
    setDesignSize(director.view());
    director.setClearColor({14, 16, 24, 255});

    int status = 0;
    showcase::ShowcaseScene* scene = showcase::ShowcaseScene::create(assets);
    if (!scene) {
        status = fail("can't build the scene (see the log above)");
    } else if (sdl.offscreen) {
        director.runScene(scene);
        // Frame N is drawn at N frame intervals of simulated time; the
        // screenshot is frame round(after / interval) (at least the first),
        // and only that one is drawn.
        const long frames = engine::shell::framesFor(options.after, director.getAnimationInterval());
        const auto drawLastOnly = [&quiet](long, bool last) { quiet.setDrawing(last); };
        if (!engine::shell::runThenScreenshot(frames, backend->renderDevice(), options.screenshot, drawLastOnly))
            status = fail("can't write the screenshot " + options.screenshot);
        else engine::logLine("showcase", "Wrote %s after %.2f s", options.screenshot.c_str(), options.after);
    } else {
        director.runScene(scene);
        director.run();
    }
    // Textures go back to the device before the device goes.
    engine::Director::reset();
    backend.reset();
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    showcase::ShowcaseOptions options;
    std::string error;
    if (!showcase::parseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "engine-showcase: %s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(showcase::usage().c_str(), stdout);
        return 0;
    }
    return runShowcase(options);
}
