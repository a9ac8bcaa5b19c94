// A level's pictures leave the process-wide caches with the level: playing
// one level after another must not keep every level decoded (that grew the
// process to seven times its first level's memory over thirty levels).

#include <gtest/gtest.h>

#include <string>

#include "../support/GameRunner.h"
#include "DirectGame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

namespace {

// Starts level `level` (from 1) in the picture mode and lets it run a second.
GameScene* play(gametest::GameRunner& run, int level) {
    DirectGame::Start start = DirectGame::start(level, SearchMode::Picture);
    EXPECT_NE(start.scene, nullptr) << start.why;
    if (!start.scene) return nullptr;
    run.runScene(start.scene);
    run.runSeconds(1);
    return dynamic_cast<GameScene*>(run.runningScene());
}

bool cachesTexturesOf(const std::string& folder) {
    return engine::TextureCache::getInstance().describe().find(folder + "/") != std::string::npos;
}

std::string sheetOf(const GameScene* game, const char* suffix) {
    return game->getLevelFolder() + "/" + game->getResourceId() + suffix;
}

TEST(LevelResources, TheNextLevelLeavesNothingOfThePreviousInTheCaches) {
    gametest::GameRunner run;
    GameScene* first = play(run, 1);
    ASSERT_NE(first, nullptr);
    const std::string folder = first->getLevelFolder(), word = sheetOf(first, "_word.plist"),
                      items = sheetOf(first, "_picture.plist");
    EXPECT_TRUE(cachesTexturesOf(folder));
    EXPECT_TRUE(engine::SpriteFrameCache::getInstance().isSpriteFramesWithFileLoaded(word));
    EXPECT_TRUE(engine::SpriteFrameCache::getInstance().isSpriteFramesWithFileLoaded(items));

    GameScene* second = play(run, 2);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second->getLevelFolder(), folder);
    EXPECT_FALSE(cachesTexturesOf(folder)) << engine::TextureCache::getInstance().describe();
    EXPECT_FALSE(engine::SpriteFrameCache::getInstance().isSpriteFramesWithFileLoaded(word));
    EXPECT_FALSE(engine::SpriteFrameCache::getInstance().isSpriteFramesWithFileLoaded(items));
    EXPECT_TRUE(cachesTexturesOf(second->getLevelFolder()));
}

TEST(LevelResources, AReplayOfTheSameLevelKeepsItsSheets) {
    gametest::GameRunner run;
    GameScene* first = play(run, 1);
    ASSERT_NE(first, nullptr);
    const std::string folder = first->getLevelFolder(), word = sheetOf(first, "_word.plist"),
                      items = sheetOf(first, "_picture.plist");
    GameScene* replay = play(run, 1);  // built while the first still runs, as the finish panel's replay
    ASSERT_NE(replay, nullptr);
    ASSERT_NE(replay, first);
    EXPECT_TRUE(cachesTexturesOf(folder));
    EXPECT_TRUE(engine::SpriteFrameCache::getInstance().isSpriteFramesWithFileLoaded(word));
    EXPECT_TRUE(engine::SpriteFrameCache::getInstance().isSpriteFramesWithFileLoaded(items));
}

}  // namespace
