#include "game/map/GameMapLayer.h"

#include "engine/Log.h"

// First version: the interface only; the building and play come next.

GameMapLayer::GameMapLayer(GameScene* scene, bool recovery, const NamesList* displayNames,
                           const NamesList* removedNames)
    : scene_(scene), recovery_(recovery) {
    displayNames_ = recovery ? NamesList::createCopy(displayNames) : NamesList::create();
    removedNames_ = recovery ? NamesList::createCopy(removedNames) : NamesList::create();
}

GameMapLayer::~GameMapLayer() = default;

GameMapLayer* GameMapLayer::create(GameScene* scene) {
    auto* layer = new GameMapLayer(scene, false, nullptr, nullptr);
    return engine::autoreleased(layer, layer->init());
}

GameMapLayer* GameMapLayer::recovery(GameScene* scene, const NamesList* displayNames, const NamesList* removedNames) {
    auto* layer = new GameMapLayer(scene, true, displayNames, removedNames);
    return engine::autoreleased(layer, layer->init());
}

bool GameMapLayer::init() {
    engine::logLine("game", "GameMapLayer: not yet built");
    return false;
}

int GameMapLayer::isInStringList(const NamesList* list, const std::string& id) { return list ? list->indexOf(id) : -1; }

bool GameMapLayer::getBackground() { return false; }
bool GameMapLayer::getBgAnimations() { return false; }
bool GameMapLayer::getHiddObjects() { return false; }
void GameMapLayer::subNamesList() {}
void GameMapLayer::onHiddObjectClicked(engine::Node*) {}
void GameMapLayer::removeHiddObject(engine::Node*) {}
void GameMapLayer::spreadTouch(bool, engine::Touch*, bool) {}
void GameMapLayer::showHint() {}
void GameMapLayer::playHintParticle(const engine::Vec2&) {}
void GameMapLayer::showErrorTip(engine::Touch*) {}
void GameMapLayer::skipErrorTip() {}
void GameMapLayer::resetSharedTouchState() {}
bool GameMapLayer::loadTiledMap() { return false; }
void GameMapLayer::registerBackKey() {}
void GameMapLayer::playFoundEffect(engine::Node*, bool) {}
