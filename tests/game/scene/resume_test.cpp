// Leaving a game for the home screen and coming back to it: the snapshot in
// memory, what it carries over, and when there is none.

#include <gtest/gtest.h>

#include "../support/GeneratedNames.h"
#include "RunSeed.h"
#include "ScenePlay.h"
#include "engine/Log.h"
#include "game/map/GameSaveHelper.h"
#include "utilities/PersistentRecords.h"

using scenetest::ScenePlay;

namespace {

// Pause through the bar's button, then the pause panel's home button.
void leaveThroughThePausePanel(ScenePlay& play, GameScene* game) {
    play.tapNode(game->getUILayer()->getPauseButton());
    ASSERT_NE(play.pausePanel(), nullptr);
    play.run.runSeconds(0.5);  // the panel slides in
    play.tapNode(play.pausePanel()->getHomeButton());
    play.run.runFrames(2);
}

// The home screen's resume button (tag 104): the scene of the snapshot
// replaces home.
GameScene* resume(ScenePlay& play) {
    HomeLayer* home = play.home();
    if (!home || !home->isWithResume()) return nullptr;
    engine::Node* button = ScenePlay::findTagged(home, HomeLayer::TAG_RESUME);
    if (!button) return nullptr;
    play.tapNode(button);
    play.run.runFrames(2);
    return play.game();
}

bool hasSpriteFor(GameScene* game, const std::string& id) {
    for (GameMapSprite* s : ScenePlay::sprites(game))
        if (s->getObjectId() == id) return true;
    return false;
}

}  // namespace

TEST(Resume, LeaveWithNineLeftAnd63SecondsAndComeBackPausedWithEverything) {
    for (bool hd : {false, true}) {
        ScenePlay play({.profile2048 = hd});
        // One fixed choice of the 16 objects: the seven finds must fit before
        // the hint's tick at 01:18, and some choices need long drags.
        RunSeed::choose(2);
        PersistentRecords::setHintQuantity(3);
        GameScene* game = play.start(0, SearchMode::Picture);
        ASSERT_NE(game, nullptr);
        // Seven finds, each in a window of its own: 7 x 500. The next object
        // is dragged into view while the window runs, so that the finds are
        // done well before the hint's tick.
        for (int i = 0; i < 7; ++i) {
            ASSERT_EQ(play.findSome(game, 1), 1) << i;
            const uint64_t found = play.run.frame();
            if (i < 6) play.bringIntoView(ScenePlay::target(game, game->getHiddObjs()->at(0)));
            while (play.run.frame() < found + uint64_t(5.1 * 60)) play.run.runFrames(1);
            ASSERT_FALSE(game->isHitWindowOpen()) << i;
        }
        ASSERT_EQ(game->getScoringSystem()->getFinalScore(), 3500);
        // A hint 15 s before leaving: half of its recharge is still to run.
        ASSERT_TRUE(play.runUntilLifeTime(game, 78)) << game->getScoringSystem()->getLifeTime();
        play.tapNode(game->getUILayer()->getHintButton());
        ASSERT_TRUE(game->getUILayer()->isCharging());
        ASSERT_TRUE(play.runUntilLifeTime(game, 63));

        const std::vector<std::string> shown = game->getHiddObjs()->entries();
        const std::vector<std::string> found = game->getMapLayer()->getRemovedNamesList()->entries();
        ASSERT_EQ(shown.size(), 9u);
        ASSERT_EQ(found.size(), 7u);

        leaveThroughThePausePanel(play, game);
        ASSERT_NE(play.home(), nullptr);
        EXPECT_TRUE(play.home()->isWithResume());
        ASSERT_TRUE(GameScene::hasSnapshot());
        EXPECT_NEAR(s_pGameSaveHelper->getHintCharge(), 50.f, 0.5f);
        EXPECT_EQ(s_pGameSaveHelper->getLevelIndex(), 0u);
        EXPECT_EQ(s_pGameSaveHelper->getResourceId(), "L01");

        GameScene* back = resume(play);
        ASSERT_NE(back, nullptr);
        EXPECT_FALSE(GameScene::hasSnapshot());  // used up
        EXPECT_TRUE(play.run.log().contains("recovery level is L01"));
        EXPECT_EQ(back->getLevelIndex(), 0u);
        EXPECT_EQ(back->getMode(), SearchMode::Picture);
        EXPECT_EQ(back->getHiddObjs()->entries(), shown);
        EXPECT_EQ(back->getMapLayer()->getRemovedNamesList()->entries(), found);
        for (const std::string& id : found) EXPECT_FALSE(hasSpriteFor(back, id)) << id;
        for (const std::string& id : shown) EXPECT_NE(ScenePlay::target(back, id), nullptr) << id;
        EXPECT_EQ(back->getUILayer()->getClockLabel()->getString(), "01:03");
        EXPECT_EQ(back->getScoringSystem()->getFinalScore(), 3500);
        EXPECT_EQ(back->getUILayer()->getHintQuantity(), 2);

        // It comes back paused, behind the pause panel, the recharge held.
        EXPECT_TRUE(back->isPaused());
        ASSERT_NE(play.pausePanel(), nullptr);
        EXPECT_TRUE(back->getUILayer()->isCharging());
        play.run.runSeconds(5.0);
        EXPECT_EQ(back->getScoringSystem()->getLifeTime(), 63);
        EXPECT_NEAR(back->getUILayer()->getHintChargingPercentage(), 50.f, 0.5f);

        // Play: the clock and the recharge go on from where they were.
        play.tapNode(play.pausePanel()->getPlayButton());
        EXPECT_FALSE(back->isPaused());
        play.run.runSeconds(14.5);
        EXPECT_TRUE(back->getUILayer()->isCharging());
        EXPECT_EQ(back->getScoringSystem()->getLifeTime(), 49);
        play.run.runSeconds(1.0);
        EXPECT_FALSE(back->getUILayer()->isCharging());
    }
}

TEST(Resume, LeavingWhileTheHintIsReadyStoresNoCharge) {
    ScenePlay play;
    GameScene* game = play.start(1, SearchMode::Silhouette);
    ASSERT_NE(game, nullptr);
    leaveThroughThePausePanel(play, game);
    ASSERT_TRUE(GameScene::hasSnapshot());
    EXPECT_FLOAT_EQ(s_pGameSaveHelper->getHintCharge(), 0.f);
    GameScene* back = resume(play);
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(back->getUILayer()->isCharging());
    EXPECT_EQ(back->getMode(), SearchMode::Silhouette);
    EXPECT_EQ(back->getHiddObjs()->count(), 16u);
}

TEST(Resume, TheWordModeReadsItsNamesAgain) {
    ScenePlay play;
    GameScene* game = play.start(1, SearchMode::Word);
    ASSERT_NE(game, nullptr);
    leaveThroughThePausePanel(play, game);
    GameScene* back = resume(play);
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->getObjectNames(), nullptr);
    EXPECT_EQ(back->getObjectNames()->valueForKey("L02_01"), gametest::generatedName("L02", "L02_01"));
}

TEST(Resume, LeavingDuringTheLastFadeOutComesBackAsACompletedGame) {
    ScenePlay play;
    GameScene* game = play.start(0, SearchMode::Picture);
    ASSERT_NE(game, nullptr);
    while (game->getHiddObjs()->count() > 1) ASSERT_EQ(play.findSome(game, 1), 1);
    play.run.runSeconds(0.5);  // the earlier fade-outs end
    GameMapSprite* last = ScenePlay::target(game, game->getHiddObjs()->at(0));
    ASSERT_EQ(play.findSome(game, 1), 1);
    // Leave in the last frame of the fade-out (no panel is up meanwhile): it
    // ends while the left game is still on screen, and must not finish it.
    while (last->getOpacity() > 16) play.run.runFrames(1);
    ASSERT_FALSE(game->isFinished());
    game->returnToHome();
    play.run.runFrames(3);
    EXPECT_EQ(play.journal().count("game_competed"), 0u);
    EXPECT_EQ(GameScene::s_PlayedLevels, 0);
    ASSERT_TRUE(GameScene::hasSnapshot());
    EXPECT_TRUE(s_pGameSaveHelper->getDisplayNames()->empty());

    GameScene* back = resume(play);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->isFinished());
    ASSERT_NE(play.finishPanel(), nullptr);
    EXPECT_EQ(play.finishPanel()->getType(), GameFinishType::GameComplete);
    EXPECT_EQ(play.pausePanel(), nullptr);
    EXPECT_EQ(play.journal().count("game_competed"), 1u);
    EXPECT_EQ(GameScene::s_PlayedLevels, 1);
}

TEST(Resume, ANewGameDiscardsTheSnapshotAndNothingSurvivesAnotherWayHome) {
    ScenePlay play;
    GameScene* game = play.start(0, SearchMode::Picture);
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(play.findSome(game, 2), 2);
    leaveThroughThePausePanel(play, game);
    ASSERT_TRUE(GameScene::hasSnapshot());
    // Any new game throws it away: the level starts afresh.
    GameScene* fresh = play.start(0, SearchMode::Picture);
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(GameScene::hasSnapshot());
    EXPECT_EQ(fresh->getHiddObjs()->count(), 16u);
    EXPECT_EQ(fresh->getScoringSystem()->getFinalScore(), 0);
    EXPECT_EQ(GameScene::recovery(), nullptr);
}

TEST(Resume, ALevelThatCantBeRebuiltStillUsesUpTheSnapshot) {
    ScenePlay play;
    GameScene* game = play.start(1, SearchMode::Picture);
    ASSERT_NE(game, nullptr);
    leaveThroughThePausePanel(play, game);
    ASSERT_TRUE(GameScene::hasSnapshot());
    // The snapshot points at a folder that has gone.
    GameSaveHelper* broken =
        new GameSaveHelper(s_pGameSaveHelper->getDisplayNames(), s_pGameSaveHelper->getRemovedNames(),
                           SearchMode::Picture, "L02", "maps/gone", s_pGameSaveHelper->getScoringSystem(), 0.f, 1);
    GameScene::discardSnapshot();
    s_pGameSaveHelper = broken;
    EXPECT_EQ(resume(play), nullptr);
    EXPECT_FALSE(GameScene::hasSnapshot());
    EXPECT_NE(play.home(), nullptr);  // home stays
}

TEST(Resume, TheSnapshotSharesTheScoringObjectAndCopiesTheLists) {
    ScenePlay play;
    GameScene* game = play.start(0, SearchMode::Picture);
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(play.findSome(game, 1), 1);
    NamesList* shown = game->getHiddObjs();
    GameSaveHelper saved(shown, game->getMapLayer()->getRemovedNamesList(), SearchMode::Word, "L01", "maps/L01",
                         game->getScoringSystem(), 25.f, 0);
    EXPECT_EQ(saved.getScoringSystem(), game->getScoringSystem());
    EXPECT_NE(saved.getDisplayNames(), shown);
    EXPECT_EQ(saved.getDisplayNames()->entries(), shown->entries());
    ASSERT_EQ(play.findSome(game, 1), 1);  // the game goes on; the copy doesn't follow
    EXPECT_EQ(saved.getDisplayNames()->count(), shown->count() + 1);
    GameSaveHelper empty(nullptr, nullptr, SearchMode::Picture, "", "", nullptr, 0.f, 0);
    EXPECT_TRUE(empty.getDisplayNames()->empty());
    EXPECT_EQ(empty.getScoringSystem(), nullptr);
}

TEST(Resume, FindsInAWindowStillOpenWhenLeavingAreNeverPaid) {
    ScenePlay play;
    GameScene* game = play.start(0, SearchMode::Picture);
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(play.findSome(game, 3), 3);
    ASSERT_TRUE(game->isHitWindowOpen());
    leaveThroughThePausePanel(play, game);
    play.run.runSeconds(6.0);  // longer than the window, on the home screen
    GameScene* back = resume(play);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getHiddObjs()->count(), 13u);
    EXPECT_FALSE(back->isHitWindowOpen());
    play.tapNode(play.pausePanel()->getPlayButton());
    play.run.runSeconds(6.0);
    EXPECT_EQ(back->getScoringSystem()->getFinalScore(), 0);
}
