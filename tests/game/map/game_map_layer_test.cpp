// The level map inside the real game scene: building, the choice of the
// objects to find, finds, wrong taps, the hint, the back key and resuming.

#include <gtest/gtest.h>

#include <set>

#include "MapFixture.h"
#include "engine/ParticleSystem.h"
#include "game/map/GameFinishLayer.h"
#include "game/map/GameSaveHelper.h"
#include "game/map/ScoringSystem.h"
#include "game/ui/GameUILayer.h"
#include "game/ui/STLILayer.h"

using maptest::AnimationGroup;
using maptest::MapGame;
using maptest::grid;
using engine::Vec2;

namespace {

std::vector<std::string> idsOf(const std::vector<maptest::ObjectSpec>& objects) {
    std::vector<std::string> out;
    for (auto& o : objects) out.push_back(o.id);
    return out;
}

// Particle systems in the background at z-order `z`.
std::vector<engine::ParticleSystem*> particles(GameMapLayer* map, int z) {
    std::vector<engine::ParticleSystem*> out;
    for (engine::Node* child : map->getBackgroundSprite()->getChildren())
        if (auto* p = dynamic_cast<engine::ParticleSystem*>(child); p && child->getLocalZOrder() == z) out.push_back(p);
    return out;
}

TEST(GameMapLayer, AGeneratedLevelListsSixteenTargetsAndShowsEveryObject) {
    MapGame game;
    GameScene* scene = game.start("L01");
    ASSERT_NE(scene, nullptr);
    GameMapLayer* map = game.map();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getLocalZOrder(), 1);
    EXPECT_EQ(game.listed().size(), 16u);
    EXPECT_TRUE(map->getRemovedNamesList()->empty());
    // Every object of the map is a sprite; exactly the listed ones are targets.
    const auto sprites = game.sprites();
    EXPECT_EQ(sprites.size(), 32u);
    int targets = 0;
    for (GameMapSprite* s : sprites) {
        EXPECT_EQ(s->isTarget(), GameMapLayer::isInStringList(map->getDisplayNamesList(), s->getObjectId()) >= 0)
            << s->getObjectId();
        targets += s->isTarget();
    }
    EXPECT_EQ(targets, 16);
    // Node tree.
    EXPECT_EQ(map->getScrollView()->getParent(), map);
    EXPECT_EQ(map->getScrollView()->getLocalZOrder(), 0);
    EXPECT_EQ(map->getScrollView()->getContainer(), map->getBackgroundSprite());
    EXPECT_EQ(map->getErrorTip()->getLocalZOrder(), 100);
    EXPECT_FALSE(map->getErrorTip()->isVisible());
    EXPECT_EQ(map->getObjectBatch()->getParent(), map->getBackgroundSprite());
    EXPECT_EQ(map->getObjectBatch()->getLocalZOrder(), 5);
    EXPECT_EQ(map->getAnimationFilePath(), "maps/L01/L01_anim.xml");
    int decorations = 0;
    for (engine::Node* child : map->getBackgroundSprite()->getChildren())
        if (child->getLocalZOrder() == 3) {
            ++decorations;
            EXPECT_EQ(child->getNumberOfRunningActions(), 1u);
        }
    EXPECT_EQ(decorations, 3);
}

}  // namespace
