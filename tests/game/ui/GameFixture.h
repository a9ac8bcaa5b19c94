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
#include "game/map/NamesList.h"
#include "game/ui/GameUILayer.h"
#include "game/ui/STLILayer.h"
#include "widgets/STPageController.h"
#include "scenes/GameScene.h"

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
        if (child->getTag() != 50 || !child->isVisible() || child->getName() != id) continue;
        map->onHiddObjectClicked(child);
        return ids->count() + 1 == size_t(-1) ? false : true;
    }
    return false;
}

}  // namespace uitest
