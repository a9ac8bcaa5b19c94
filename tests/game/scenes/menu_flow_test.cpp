// A player's way through the menus with real taps: from start-up through
// the tutorial, the level selection and the mode selection into a game, and
// back from the mode selection to the level selection and home.

#include <gtest/gtest.h>

#include "LoadingLayer.h"
#include "ScreenFixture.h"
#include "scenes/ChooseModeLayer.h"
#include "scenes/GameScene.h"
#include "scenes/GuideScene.h"
#include "scenes/HomeLayer.h"
#include "scenes/LevelMapLayer.h"
#include "scenes/LevelMapPage.h"
#include "utilities/PersistentRecords.h"
#include "widgets/STButton.h"
#include "widgets/STButtonMenu.h"

using screentest::Screens;

namespace {

// Searches depth first: each child is tested and then its whole subtree before the next sibling,
// and the first match wins. The root's own tag isn't tested, and a null root gives null.
engine::Node* findByTag(engine::Node* root, int tag) {
    if (!root) return nullptr;
    for (engine::Node* child : root->getChildren()) {
        if (child->getTag() == tag) return child;
        if (engine::Node* found = findByTag(child, tag)) return found;
    }
    return nullptr;
}

// Looks at direct children only. On the level selection and the mode selection this is the back
// button.
STButton* firstButton(engine::Node* layer) {
    for (engine::Node* child : layer->getChildren())
        if (auto* b = dynamic_cast<STButton*>(child)) return b;
    return nullptr;
}

// The frame of a level on the first page of the level selection.
engine::Vec2 levelOnScreen(LevelMapLayer* levels, unsigned level) {
    // The first page must exist and have a frame for the level, so this serves levels 0 to 8 only;
    // nothing is checked.
    auto* page = static_cast<LevelMapPage*>(levels->getPageController()->cellAtIndex(0));
    engine::Node* frame = page->getFrameBatch()->getChildren()[level];
    return page->getFrameBatch()->convertToWorldSpace(frame->getPosition());
}

TEST(MenuFlow, FromStartUpThroughTheTutorialIntoAGame) {
    Screens s;
    s.run.runScene(LoadingLayer::scene());
    // Long enough for the loading screen to hand over to the home screen by itself.
    s.run.runSeconds(2.5);
    auto* home = s.screen<HomeLayer>();
    ASSERT_NE(home, nullptr);

    s.run.tap(Screens::centreOf(findByTag(home, HomeLayer::TAG_PLAY)));
    s.run.runFrames(1);
    auto* guide = dynamic_cast<GuideScene*>(s.scene());
    ASSERT_NE(guide, nullptr);
    // The first-play mark is cleared as soon as the tutorial opens, not when it has been played
    // through.
    EXPECT_FALSE(PersistentRecords::isFirstPlayGame());

    // The skip button is the first entry of the tutorial's button menu.
    engine::Node* skip = nullptr;
    for (engine::Node* child : guide->getChildren())
        if (dynamic_cast<STButtonMenu*>(child)) skip = child->getChildren().front();
    ASSERT_NE(skip, nullptr);
    s.run.tap(Screens::centreOf(skip));
    s.run.runSeconds(0.6);  // the slide
    auto* levels = s.screen<LevelMapLayer>();
    ASSERT_NE(levels, nullptr);

    // A new player has only level 0 open, so no other would lead on from here.
    s.run.tap(levelOnScreen(levels, 0));
    s.run.runFrames(1);
    auto* modes = s.screen<ChooseModeLayer>();
    ASSERT_NE(modes, nullptr);
    EXPECT_EQ(modes->getLevel(), 0u);

    s.run.tap(Screens::centreOf(modes->getModeButton(ChooseModeLayer::SILHOUETTE_TAG)));
    s.run.runFrames(1);
    auto* game = dynamic_cast<GameScene*>(s.scene());
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getLevelIndex(), 0u);
    EXPECT_EQ(game->getMode(), SearchMode::Silhouette);
}

TEST(MenuFlow, BackFromTheModeSelectionToTheLevelsAndHome) {
    Screens s;
    // Without this the play button would open the tutorial and not the level selection.
    PersistentRecords::setFirstPlayGame(false);
    s.run.runScene(HomeLayer::scene(false));
    s.run.runFrames(1);
    s.run.tap(Screens::centreOf(findByTag(s.screen<HomeLayer>(), HomeLayer::TAG_PLAY)));
    s.run.runFrames(1);
    auto* levels = s.screen<LevelMapLayer>();
    ASSERT_NE(levels, nullptr);

    s.run.tap(levelOnScreen(levels, 0));
    s.run.runFrames(1);
    auto* modes = s.screen<ChooseModeLayer>();
    ASSERT_NE(modes, nullptr);
    s.run.tap(Screens::centreOf(firstButton(modes)));
    s.run.runFrames(1);
    // Looked up anew, since the earlier pointer belongs to the scene that was left.
    levels = s.screen<LevelMapLayer>();
    ASSERT_NE(levels, nullptr);

    s.run.tap(Screens::centreOf(firstButton(levels)));
    s.run.runFrames(1);
    auto* home = s.screen<HomeLayer>();
    ASSERT_NE(home, nullptr);
    EXPECT_FALSE(home->isWithResume());
    // One sound for each tap: play, the level, back from the modes and back from the levels.
    EXPECT_EQ(s.tapSounds(), 4u);
}

}  // namespace
