// menu-preview: the level selection, the mode selection or the tutorial,
// launched as the game launches (profile, search paths, hand-offs) but as
// the first scene, drawn offscreen and written as a PNG.
//
//     menu-preview --screen levels --progress 4 --lang ar --frame 1920x1080
//                  --resources build/Resources --screenshot levels.png --after 1
//
// Besides the game's own options (zandrel --help): --screen levels|modes|guide,
// --progress N (the levels completed, "key_complete_flag"), --stars N (the
// modes completed of level 0), --notice (the level selection with the notice
// of a level not yet open). The records go to a fresh folder unless
// --data-dir is given. Exit status: 0 with the PNG written, 1 when something
// fails, 2 for a bad command line.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "AppDelegate.h"
#include "AppGlobal.h"
#include "Catalogue.h"
#include "HostServices.h"
#include "LaunchOptions.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/KeyValueStore.h"
#include "engine/SpriteFrameCache.h"
#include "engine/sdl2/Sdl2Backend.h"
#include "engine/sdl2/Sdl2Screenshot.h"
#include "scenes/ChooseModeLayer.h"
#include "scenes/GuideScene.h"
#include "scenes/LevelMapItem.h"
#include "scenes/LevelMapLayer.h"
#include "scenes/LevelMapPage.h"
#include "utilities/AudioHelper.h"
#include "utilities/PersistentRecords.h"
#include "utilities/STUserDefault.h"

namespace {

struct PreviewOptions {
    std::string screen = "levels";
    int progress = 0;
    int stars = 0;
    bool notice = false;
};

// Takes the preview's own options out of `args`; false with `error` set.
bool takePreviewOptions(std::vector<std::string>& args, PreviewOptions& preview, std::string& error) {
    // Whatever isn't recognised here goes into `rest` in its original order, so an unknown option
    // is no error at this point; main hands the rest to parseLaunchOptions.
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        // A reference into `args`, so the vector must not change inside the loop; that is why the
        // leftovers are gathered apart and assigned at the end.
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--screen") {
            if (!value(v)) return false;
            if (v != "levels" && v != "modes" && v != "guide") {
                error = "--screen takes levels, modes or guide, not '" + v + "'";
                return false;
            }
            preview.screen = v;
        } else if (a == "--progress" || a == "--stars") {
            if (!value(v)) return false;
            char* end = nullptr;
            const long n = std::strtol(v.c_str(), &end, 10);
            // `*end` catches trailing text, as in "4x", where strtol stops at the x. An empty
            // value also leaves `*end` at zero and needs its own test. The upper bound keeps the
            // cast to int in range and also refuses numbers too large for long, which strtol
            // clamps.
            if (v.empty() || *end || n < 0 || n > 1000) {
                error = a + " takes a number from 0, not '" + v + "'";
                return false;
            }
            (a == "--progress" ? preview.progress : preview.stars) = int(n);
        } else if (a == "--notice") {
            preview.notice = true;
        } else {
            rest.push_back(a);
        }
    }
    // Reached only on success: after an error `args` is still whole, though `preview` may already
    // hold some of the values.
    args = rest;
    return true;
}

// What the loading screen leaves behind: the catalogues and two sheets.
bool loadAsTheLoadingScreenDoes() {
    // Any failure here makes previewScene return null before it touches the records.
    if (!Catalogue::loadAll()) return false;
    auto& frames = engine::SpriteFrameCache::getInstance();
    return frames.addSpriteFramesWithFile("load-home.plist") && frames.addSpriteFramesWithFile("pop-window.plist");
}

// Handed to AppDelegate as the maker of the first scene. The records are written before the scene
// is created, so that layers reading them while being built find the requested state.
engine::Scene* previewScene(const PreviewOptions& preview) {
    if (!loadAsTheLoadingScreenDoes()) return nullptr;
    // Also called when --progress is left out, with 0, so a folder given by --data-dir gets this
    // value too.
    PersistentRecords::setCompleteFlag(preview.progress);
    const std::string resid =
        AppGlobal::stAllLevelsInformation->count() ? AppGlobal::stAllLevelsInformation->at(0)->valueForKey("resid") : "";
    // The modes are numbered 0 to 2: --stars 2 marks modes 0 and 1, and anything above 3 has the
    // effect of 3.
    for (int mode = 0; mode < preview.stars && mode < 3; ++mode) PersistentRecords::setLevelModeCompleted(resid, mode);

    if (preview.screen == "guide") return GuideScene::create();
    if (preview.screen == "modes") {
        // The mode selection opens here without the level selection before it, so the sheet named
        // by LevelMapLayer has to be loaded by hand.
        engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(LevelMapLayer::SHEET);
        return ChooseModeLayer::scene(0);
    }
    engine::Scene* scene = LevelMapLayer::scene({0, 0, 0, 0});
    // Only the level selection gets this far; with the other two screens --notice has no effect.
    if (preview.notice && scene && !scene->getChildren().empty()) {
        // An unchecked cast: it relies on the layer being the first child of the scene that
        // LevelMapLayer::scene builds. If another node is ever put in front of it, this must
        // change too.
        auto* layer = static_cast<LevelMapLayer*>(scene->getChildren().front());
        auto* page = static_cast<LevelMapPage*>(layer->getPageController()->cellAtIndex(0));
        // With no page the loop runs over an empty vector. The conditional yields a vector by
        // value, so the click below can't disturb the list being walked.
        for (engine::Node* frame : page ? page->getFrameBatch()->getChildren() : std::vector<engine::Node*>{}) {
            auto* item = dynamic_cast<LevelMapItem*>(frame->getUserObject());
            if (item && !item->isPlayable()) {
                // Sends the first frame that isn't playable through the layer's own click handler,
                // then stops. If every frame on the page is playable, the scene is returned
                // without a notice.
                layer->onPageClicked(frame, item->getItemCellIndex());
                break;
            }
        }
    }
    return scene;
}

// Called while main's `backend` and `app` are still alive, since both are destroyed only when main
// returns. Whatever is torn down here can therefore still reach them.
void shutDown() {
    AudioHelper::destroy();
    engine::Director::reset();
    engine::AudioEngine::destroyInstance();
    engine::KeyValueStore::destroyInstance();
    namespaceST::STUserDefault::destroy();
    host::installHost(nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    PreviewOptions preview;
    std::string error;
    if (!takePreviewOptions(args, preview, error)) {
        std::fprintf(stderr, "menu-preview: %s\n", error.c_str());
        return 2;
    }
    auto parsed = parseLaunchOptions(args, error);
    if (!parsed) {
        std::fprintf(stderr, "menu-preview: %s\n", error.c_str());
        return 2;
    }
    LaunchOptions options = *parsed;
    // Both are required: there is no window to look at, so the PNG is the only result, and the
    // time decides when it is taken.
    if (options.screenshot.empty() || !options.hasAfter()) {
        std::fprintf(stderr, "menu-preview: give --screenshot FILE and --after SECONDS\n");
        return 2;
    }
    if (options.resources.empty()) options.resources = defaultResourcesFolder();
    if (!engine::FileUtils::isDirectoryExist(options.resources)) {
        std::fprintf(stderr, "menu-preview: there is no resources folder at '%s'\n", options.resources.c_str());
        return 1;
    }

    // Records of this preview only, unless the caller names a folder.
    std::string scratch;
    if (options.dataDir.empty()) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "menu-preview-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) {
            std::fprintf(stderr, "menu-preview: can't make a folder for the records\n");
            return 1;
        }
        scratch = options.dataDir = tmpl;
    }

    auto& files = engine::FileUtils::getInstance();
    // The folders, platform and language are set before the launch, because the first scene loads
    // its sheets and writes its records while it is being made.
    files.setResourceRoot(options.resources);
    files.setWritablePath(options.dataDir);
    engine::Application& application = engine::Application::getInstance();
    application.setPlatform(options.platform);
    application.setLanguageCode(options.language.empty() ? "en" : options.language);

    engine::Sdl2Options sdl;
    sdl.title = "menu-preview";
    sdl.offscreen = true;
    sdl.audio = false;
    sdl.width = options.effectiveFrameWidth();
    sdl.height = options.effectiveFrameHeight();
    auto backend = engine::Sdl2Backend::create(sdl);
    if (!backend) {
        std::fprintf(stderr, "menu-preview: can't open the offscreen surface (see the log above)\n");
        return 1;
    }

    // From here on failures set `status` and fall through, so that the teardown below runs in
    // every case.
    int status = 0;
    // `preview` is captured by reference and must outlive `app`; being declared earlier in main,
    // it is destroyed later.
    AppDelegate app([&preview] { return previewScene(preview); });
    application.setDelegate(&app);
    if (!application.launch(*backend)) {
        std::fprintf(stderr, "menu-preview: the %s screen can't be made (see the log above)\n", preview.screen.c_str());
        status = 1;
    } else {
        engine::Director& director = engine::Director::getInstance();
        // Seconds become whole frames, and the added 0.5 rounds to the nearest. With an interval
        // of 1/60, 1 second gives 60 frames and 0.02 seconds gives 1.2, so 1. Zero is raised to 1
        // so that a frame is run before the picture is taken.
        long frames = long(options.after / director.getAnimationInterval() + 0.5);
        if (frames < 1) frames = 1;
        // The step itself is the work, so the body is empty. A step that returns false ends the
        // loop early, and the picture is still taken.
        for (long i = 0; i < frames && director.mainLoopStep(); ++i) {
        }
        if (engine::saveScreenshot(backend->renderDevice(), options.screenshot)) {
            std::printf("menu-preview: wrote %s\n", options.screenshot.c_str());
        } else {
            std::fprintf(stderr, "menu-preview: can't write %s (see the log above)\n", options.screenshot.c_str());
            status = 1;
        }
    }
    // `app` is a local of main, so the application must let go of the pointer before it goes out
    // of scope.
    application.setDelegate(nullptr);
    shutDown();
    if (!scratch.empty()) {
        std::error_code ec;
        // With an error code the removal can't throw, and a folder that can't be removed doesn't
        // change the exit status.
        std::filesystem::remove_all(scratch, ec);
    }
    return status;
}
