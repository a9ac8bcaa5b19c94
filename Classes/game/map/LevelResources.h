#pragma once
// What one level brings into the process-wide caches, let go when the level
// goes: the frames of its own sprite sheets and the textures read from its
// folder. Without this every level played stays decoded in the texture cache
// for the rest of the run (the memory benchmark, bench/game_memory.cpp,
// measured seven times the first level's memory after thirty levels).
//
// The map layer and the item list each keep one and call release() from
// their destructors. Nothing is let go while a game of the same level is
// running (a replay is built before the game it replaces goes), and only
// what comes from the level's folder is noted, so the shared sheets stay.
//
//     resources_.setLevelFolder(scene->getLevelFolder());
//     resources_.noteSheet(folder + "/" + id + "_word.plist");
//     resources_.noteTexturesOf(this);   // once built
//     ...
//     resources_.release(scene_);        // in the destructor

#include <string>
#include <vector>

class GameScene;

namespace engine {
class Node;
class Texture;
}  // namespace engine

class LevelResources {
public:
    void setLevelFolder(const std::string& folder) { folder_ = folder; }
    // A sprite sheet (its description's name) whose frames go with the level.
    void noteSheet(const std::string& plist);
    // The texture, when it comes from the level's folder.
    void noteTexture(const engine::Texture* texture);
    // Every texture that `node` and the nodes below it draw with.
    void noteTexturesOf(const engine::Node* node);
    // Removes the noted sheets' frames and the noted textures from the caches
    // (sprites that still show them keep them alive), unless the running
    // scene is another game of the same level. `leaving` is the game being
    // destroyed: only compared, never called.
    void release(const GameScene* leaving);

private:
    bool fromLevelFolder(const std::string& key) const;

    std::string folder_;
    std::vector<std::string> sheets_;
    std::vector<std::string> textureKeys_;  // the texture cache's keys
};
