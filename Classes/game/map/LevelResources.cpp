/*
 * Collects, without duplicates, the sheets and textures a level uses, then drops them from the
 * shared caches on release. The level folder must be set before textures are noted, because it
 * decides which ones are kept in the list.
 */
#include "game/map/LevelResources.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteBatchNode.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "scenes/GameScene.h"

namespace {
void addOnce(std::vector<std::string>& list, const std::string& value) {
    if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}
}  // namespace

void LevelResources::noteSheet(const std::string& plist) { addOnce(sheets_, plist); }

bool LevelResources::fromLevelFolder(const std::string& key) const {
    // With an empty folder the patterns below would shrink to slashes, and any absolute path would
    // match.
    if (folder_.empty()) return false;
    // Keys are the full paths found along the search paths.
    return key.rfind(folder_ + "/", 0) == 0 || key.find("/" + folder_ + "/") != std::string::npos;
}

void LevelResources::noteTexture(const engine::Texture* texture) {
    if (!texture) return;
    const std::string key = engine::TextureCache::getInstance().getKeyForTexture(texture);
    if (!key.empty() && fromLevelFolder(key)) addOnce(textureKeys_, key);
}

void LevelResources::noteTexturesOf(const engine::Node* node) {
    if (!node) return;
    if (auto* sprite = dynamic_cast<const engine::Sprite*>(node)) noteTexture(sprite->getTexture());
    if (auto* batch = dynamic_cast<const engine::SpriteBatchNode*>(node)) noteTexture(batch->getTexture());
    for (const engine::Node* child : node->getChildren()) noteTexturesOf(child);
}

void LevelResources::release(const GameScene* leaving) {
    engine::Director* director = engine::Director::instanceIfAny();
    const engine::Scene* running = director ? director->runningScene() : nullptr;
    // The leaving scene may still be the running one, and must not block its own cleanup. Another
    // running game with the same folder does, since it still uses these entries.
    if (running && running != leaving) {
        auto* game = dynamic_cast<const GameScene*>(running);
        if (game && game->getLevelFolder() == folder_) return;
    }
    for (const std::string& plist : sheets_) engine::SpriteFrameCache::getInstance().removeSpriteFramesFromFile(plist);
    for (const std::string& key : textureKeys_) engine::TextureCache::getInstance().removeTextureForKey(key);
    // Emptying both lists makes a repeated release do nothing.
    sheets_.clear();
    textureKeys_.clear();
}
