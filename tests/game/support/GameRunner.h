#pragma once
// The fixture of every game test: the headless runner with the game's state
// reset before and after, the display profile applied as the launch applies
// it, the generated test resources on the search paths, a fresh data folder
// of the test's own for both stores, and the catalogues read.
//
//     gametest::GameRunner run({.profile2048 = true});
//     run.runScene(HomeLayer::scene(false));
//     run.runFrames(1);
//     run.tap({512, 384});
//
// A test of the launch itself asks for the engine as it is before the
// launch (no profile, no search paths, no catalogues) and launches:
//
//     gametest::GameRunner run({.frameWidth = 2048, .frameHeight = 1536,
//                               .platform = engine::Platform::IPad, .launched = false});
//     AppDelegate app;
//     ASSERT_TRUE(run.launch(app));
//
// Hooks and hosts a test installs go in after the runner is made (making it
// resets them). Touch helpers take design points (see HeadlessRunner).

#include <string>

#include "../../support/TempDir.h"
#include "AppGlobal.h"
#include "Catalogue.h"
#include "DisplayProfile.h"
#include "GameState.h"
#include "TestResources.h"
#include "engine/Application.h"
#include "engine/FileUtils.h"
#include "engine/headless/HeadlessRunner.h"
#include "utilities/STResManager.h"

namespace gametest {

struct GameRunnerConfig {
    bool profile2048 = false;
    // The frame in pixels; 0 takes the profile's design size.
    int frameWidth = 0;
    int frameHeight = 0;
    std::string language = "en";
    engine::Platform platform = engine::Platform::Desktop;
    float dpi = 160;
    // The resources root: the generated test resources unless a test brings
    // a tree of its own.
    std::string resources = testResourcesDir();
    // Read the level catalogue, its configuration and the strings.
    bool loadCatalogues = true;
    // False: the engine as the launch finds it (headless defaults, no
    // profile, no search paths, no catalogues), for tests that launch.
    bool launched = true;
};

namespace detail {
// The test's own writable folder: a base listed first, so it is made before
// the state is reset and removed after the last reset (which may still store
// what a piece keeps, the audio volumes for one).
struct DataFolder {
    testsupport::TempDir data;
};

// Resets the game's state when the runner is made and again after it is gone
// (a base listed before the runner: built first, destroyed last).
struct StateReset {
    StateReset() { GameState::reset(); }
    ~StateReset() { GameState::reset(); }
};

inline engine::HeadlessConfig headlessConfigFor(const GameRunnerConfig& c) {
    engine::HeadlessConfig h;
    if (c.launched) {
        h.designWidth = c.profile2048 ? 2048.f : 1024.f;
        h.designHeight = c.profile2048 ? 1536.f : 768.f;
    }
    h.frameWidth = c.frameWidth > 0 ? c.frameWidth : int(h.designWidth);
    h.frameHeight = c.frameHeight > 0 ? c.frameHeight : int(h.designHeight);
    h.platform = c.platform;
    h.language = c.language;
    h.dpi = c.dpi;
    return h;
}
}  // namespace detail

class GameRunner : private detail::DataFolder, private detail::StateReset, public engine::HeadlessRunner {
public:
    explicit GameRunner(const GameRunnerConfig& config = {})
        : engine::HeadlessRunner(detail::headlessConfigFor(config)), gameConfig_(config) {
        auto& files = engine::FileUtils::getInstance();
        if (!config.resources.empty()) files.setResourceRoot(config.resources);
        files.setWritablePath(dataDir());
        if (!config.launched) return;
        AppGlobal::applyDisplayProfile(config.profile2048);
        files.setSearchPaths(namespaceST::STResManager::searchPathFor(
            config.profile2048, namespaceST::STResManager::languageSuffixFor(config.language)));
        if (config.loadCatalogues) cataloguesLoaded_ = Catalogue::loadAll();
    }

    const GameRunnerConfig& gameConfig() const { return gameConfig_; }
    // The writable folder of this runner (both stores live there).
    std::string dataDir() const { return data.file("data"); }
    const testsupport::TempDir& scratch() const { return data; }
    bool cataloguesLoaded() const { return cataloguesLoaded_; }

private:
    GameRunnerConfig gameConfig_;
    bool cataloguesLoaded_ = false;
};

}  // namespace gametest
