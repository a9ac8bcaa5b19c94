#pragma once
// What the tests of the menu screens share: the game fixture with the sheets
// the loading screen leaves in the cache, the hand-off of Interstitial going
// through the engine's custom events as at launch, the desktop host writing
// its analytics events into the test's data folder, level catalogues made to
// measure from the generated levels, and ways to find what a player sees.
//
//     screentest::Screens s;
//     s.useCatalogue(screentest::levels(10));
//     s.run.runScene(LevelMapLayer::scene({0, 0, 0, 0}));
//     s.run.runFrames(1);
//     s.run.tap(s.levelCentre(0));

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../support/GameRunner.h"
#include "AppDelegate.h"
#include "AppGlobal.h"
#include "HostServices.h"
#include "Interstitial.h"
#include "desktop/DesktopHost.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "utilities/AudioHelper.h"
#include "widgets/STAlertDialog.h"

namespace screentest {

// One level record as the catalogue reads it.
struct Level {
    std::string folderid;
    std::string resid;
    std::string thumbnail;
};

// `count` records that take turns over the generated levels L01 and L02;
// resid equals folderid unless `residSuffix` makes them differ.
inline std::vector<Level> levels(size_t count, const std::string& residSuffix = "") {
    std::vector<Level> out;
    for (size_t i = 0; i < count; ++i) {
        const std::string name = i % 2 == 0 ? "L01" : "L02";
        out.push_back({name, name + residSuffix, name + "_bg_thumb.jpg"});
    }
    return out;
}

inline const char* const kTapSound = "sounds/tap_button.mp3";

struct Screens {
    gametest::GameRunner run;

    explicit Screens(const gametest::GameRunnerConfig& config = {}) : run(config) {
        // The audio front of an earlier runner must not play into this one.
        AudioHelper::destroy();
        engine::AudioEngine::destroyInstance();
        // The loading screen leaves these in the cache for the whole run.
        auto& frames = engine::SpriteFrameCache::getInstance();
        frames.addSpriteFramesWithFile("load-home.plist");
        frames.addSpriteFramesWithFile("pop-window.plist");
        AppDelegate::installInterstitialPoster();
        host::DesktopHostSettings settings;
        settings.dataFolder = run.dataDir();
        host::installHost(std::make_unique<host::DesktopHost>(settings));
    }
    ~Screens() {
        AudioHelper::destroy();
        engine::AudioEngine::destroyInstance();
        host::installHost(nullptr);
        Interstitial::setEventPoster(nullptr);
    }

    void useCatalogue(const std::vector<Level>& records) {
        auto* array = AppGlobal::LevelArray::create();
        for (const Level& l : records) {
            auto* record = AppGlobal::TextDictionary::create();
            record->setValue("location", "");
            record->setValue("folderid", l.folderid);
            record->setValue("resid", l.resid);
            record->setValue("background", l.folderid + "_bg");
            record->setValue("thumbnail", l.thumbnail);
            array->add(record);
        }
        AppGlobal::stAllLevelsInformation = array;
    }

    engine::Scene* scene() const { return run.runningScene(); }

    // The screen of the running scene, or null when it is another one.
    template <class T>
    T* screen() const {
        engine::Scene* s = scene();
        if (!s) return nullptr;
        if (auto* self = dynamic_cast<T*>(s)) return self;
        for (engine::Node* child : s->getChildren())
            if (auto* t = dynamic_cast<T*>(child)) return t;
        return nullptr;
    }

    // The alert dialog on a node, or null.
    static STAlertDialog* dialogOn(engine::Node* parent) {
        if (!parent) return nullptr;
        for (engine::Node* child : parent->getChildren())
            if (auto* d = dynamic_cast<STAlertDialog*>(child)) return d;
        return nullptr;
    }

    // The centre of a node in design space.
    static engine::Vec2 centreOf(const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace({size.width / 2, size.height / 2});
    }

    size_t tapSounds() const {
        size_t n = 0;
        for (const std::string& path : const_cast<gametest::GameRunner&>(run).audio().effectsPlayed())
            n += path.size() >= std::strlen(kTapSound) &&
                 path.compare(path.size() - std::strlen(kTapSound), std::string::npos, kTapSound) == 0;
        return n;
    }

    // The analytics lines the desktop host wrote so far.
    std::vector<std::string> analytics() const {
        std::vector<std::string> lines;
        std::ifstream in(run.dataDir() + "/analytics.jsonl");
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
};

}  // namespace screentest
