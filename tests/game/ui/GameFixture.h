#pragma once
// A real game for the bar, item list and pause panel tests: the generated
// level played from GameScene::create in the headless runner, with the
// recording host installed.

#include <gtest/gtest.h>

#include <string>

#include "../support/GameRunner.h"
#include "UiFixture.h"
#include "engine/Engine.h"
#include "game/map/GameMapLayer.h"
#include "game/map/GameMapSprite.h"
#include "game/map/NamesList.h"
#include "game/ui/GameUILayer.h"
#include "game/ui/STLILayer.h"
#include "scenes/GameScene.h"
#include "widgets/STPageController.h"

namespace uitest {

inline engine::SpriteFrame* frameNamed(const std::string& name) {
    return engine::SpriteFrameCache::getInstance().getSpriteFrameByName(name);
}

inline const char* modeName(SearchMode mode) {
    switch (mode) {
        case SearchMode::Picture: return "picture";
        case SearchMode::Silhouette: return "silhouette";
        case SearchMode::Word: return "word";
    }
    return "?";
}

// Whether the last effect played is `name` (the audio engine hands the
// resolved path to the device).
inline bool lastEffectIs(engine::HeadlessRunner& run, const std::string& name) {
    const auto& played = run.audio().effectsPlayed();
    if (played.empty()) return false;
    const std::string& last = played.back();
    return last.size() >= name.size() + 1 && last.compare(last.size() - name.size(), name.size(), name) == 0 &&
           last[last.size() - name.size() - 1] == '/';
}

// The centre of a node's content, in design space: where a finger taps it.
inline engine::Vec2 centreOf(const engine::Node* node) {
    const engine::Size& s = node->getContentSize();
    return node->convertToWorldSpace({s.width / 2, s.height / 2});
}

struct GameFixture {
    gametest::GameRunner run;
    HostScope hostScope;
    GameScene* scene = nullptr;

    explicit GameFixture(bool profile2048 = false, std::string language = "en")
        : run({.profile2048 = profile2048, .language = std::move(language)}) {}

    // Starts level `level` in `mode` and runs its first frame.
    GameScene* start(SearchMode mode, unsigned level = 0) {
        // The sheets the loading screen leaves in the cache for every screen
        // after it (the dialogs' and the settings panel's pictures).
        engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("load-home.plist");
        engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("pop-window.plist");
        scene = GameScene::create(level, mode);
        if (!scene) return nullptr;
        run.runScene(scene);
        run.runFrames(1);
        return scene;
    }
    GameUILayer* bar() const { return scene ? scene->getUILayer() : nullptr; }
    STLILayer* list() const { return bar() ? bar()->getItemList() : nullptr; }
    NamesList* names() const { return scene ? scene->getHiddObjs() : nullptr; }
    HostJournal& host() { return hostScope.journal; }

    // Finds list entry `index` the way a tap on its hidden object does: the
    // map's click operation on the first sprite of that ID.
    bool find(size_t index);
    // Taps a node's centre.
    void tapNode(const engine::Node* node) { run.tap(centreOf(node)); }
};

}  // namespace uitest

namespace uitest {

inline bool GameFixture::find(size_t index) {
    NamesList* ids = names();
    GameMapLayer* map = scene ? scene->getMapLayer() : nullptr;
    if (!ids || !map || index >= ids->count() || !map->getObjectBatch()) return false;
    const std::string id = ids->at(index);
    for (engine::Node* child : map->getObjectBatch()->getChildren()) {
        auto* sprite = dynamic_cast<GameMapSprite*>(child);
        if (!sprite || !sprite->isVisible() || !sprite->isTarget() || sprite->getObjectId() != id) continue;
        const size_t before = ids->count();
        map->onHiddObjectClicked(sprite);
        return ids->count() + 1 == before;
    }
    return false;
}

}  // namespace uitest
