// Generated levels played to their end through the real game scene, in
// every mode and both profiles: the player looks for the first listed
// object (the view brought there as the hint does) and taps it.

#include <gtest/gtest.h>

#include "MapFixture.h"
#include "game/map/GameFinishLayer.h"
#include "game/map/ScoringSystem.h"

using engine::Vec2;
using maptest::MapGame;

namespace {

// Taps the first listed object until the list is empty; the number of taps.
int findEverything(MapGame& game) {
    int taps = 0;
    while (!game.listed().empty() && taps < 40) {
        const std::string id = game.listed()[0];
        GameMapSprite* target = nullptr;
        for (GameMapSprite* s : game.sprites())
            if (s->getObjectId() == id && s->isEnabled()) target = target ? target : s;
        if (!target) break;
        game.map()->getScrollView()->scrollByHint(target->getPosition());
        const size_t before = game.listed().size();
        game.run().tap(MapGame::screenPointOf(target));
        EXPECT_EQ(game.listed().size(), before - 1) << id;
        ++taps;
    }
    return taps;
}

struct PlayCase {
    bool profile2048;
    SearchMode mode;
    const char* level;
};

std::string caseName(const testing::TestParamInfo<PlayCase>& info) {
    static const char* const modes[] = {"picture", "silhouette", "word"};
    return std::string(info.param.level) + "_" + modes[int(info.param.mode)] +
           (info.param.profile2048 ? "_2048" : "_1024");
}

class PlayLevel : public testing::TestWithParam<PlayCase> {};

TEST_P(PlayLevel, EveryObjectFoundCompletesTheGame) {
    const PlayCase c = GetParam();
    MapGame game(c.profile2048);
    GameScene* scene = game.start(c.level, c.mode);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(findEverything(game), 16);
    EXPECT_EQ(game.soundCount("sounds/tap_error.mp3"), 0u);
    EXPECT_EQ(game.map()->getRemovedNamesList()->count(), 16u);
    game.run().runSeconds(0.5);
    ASSERT_TRUE(scene->isFinished());
    auto* panel = dynamic_cast<GameFinishLayer*>(scene->getChildByTag(GameScene::PANEL_TAG));
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(panel->getType(), GameFinishType::GameOver);
    // Every find was paid and the time left too.
    EXPECT_GE(scene->getScoringSystem()->getFinalScore(), 16 * 250 + 250);
}

INSTANTIATE_TEST_SUITE_P(GeneratedLevels, PlayLevel,
                         testing::Values(PlayCase{false, SearchMode::Picture, "L01"},
                                         PlayCase{false, SearchMode::Silhouette, "L02"},
                                         PlayCase{false, SearchMode::Word, "L01"},
                                         PlayCase{true, SearchMode::Picture, "L02"},
                                         PlayCase{true, SearchMode::Word, "L01"}),
                         caseName);

TEST(PlayLevel, TheClockRunsOutWhenNothingIsFound) {
    MapGame game;
    GameScene* scene = game.start("L01");
    ASSERT_NE(scene, nullptr);
    game.run().runSeconds(121);
    ASSERT_TRUE(scene->isFinished());
    auto* panel = dynamic_cast<GameFinishLayer*>(scene->getChildByTag(GameScene::PANEL_TAG));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getType(), GameFinishType::GameOver);
    EXPECT_EQ(scene->getScoringSystem()->getLifeTimeString(), "00:00");
    EXPECT_EQ(game.listed().size(), 16u);
}

}  // namespace
