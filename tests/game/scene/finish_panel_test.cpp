// The end of a game: the three finish panels with their records, sounds and
// buttons; completion records; replay, next level and home from the panel.

#include <gtest/gtest.h>

#include "../support/GeneratedNames.h"
#include "ScenePlay.h"
#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"
#include "host/Interstitial.h"
#include "utilities/PersistentRecords.h"
#include "utilities/STUserDefault.h"

using scenetest::Journal;
using scenetest::ScenePlay;

namespace {

// Ends the game as time-out at once.
void timeOut(ScenePlay& play, GameScene* game) {
    // The clock is first run down to its last second, so the one second that follows holds the
    // final tick and the panel must be up after it. A failed ASSERT here returns from this helper,
    // not from the test that called it.
    ASSERT_TRUE(play.runUntilLifeTime(game, 1));
    play.run.runSeconds(1.0);
    ASSERT_NE(play.finishPanel(), nullptr);
}

void complete(ScenePlay& play, GameScene* game) {
    ASSERT_TRUE(play.findAll(game));
    ASSERT_NE(play.finishPanel(), nullptr);
}

// A catalogue of `levels` records that take turns over the two test levels:
// the level index and the catalogue's length are what the records depend on.
void longCatalogue(size_t levels) {
    // The new list is filled completely before it replaces the global one, because `a` and `b` are
    // read from the old one. Call this after the ScenePlay exists and before start().
    auto* catalogue = AppGlobal::LevelArray::create();
    const auto* a = AppGlobal::stAllLevelsInformation->at(0);
    const auto* b = AppGlobal::stAllLevelsInformation->at(1);
    for (size_t i = 0; i < levels; ++i) {
        auto* record = AppGlobal::TextDictionary::create();
        // Even indexes copy the first test level and odd ones the second, so index 4 plays the
        // first. Each entry gets a record of its own.
        for (const auto& [key, value] : (i % 2 ? b : a)->entries()) record->setValue(key, value);
        catalogue->add(record);
    }
    AppGlobal::stAllLevelsInformation = catalogue;
    // A longer catalogue alone doesn't make its levels playable: GameScene::create refuses a level
    // index at or above Capacity, so both numbers have to grow together.
    AppGlobal::stMapsConfig->setValue("Capacity", std::to_string(levels));
}

// Reads the integer straight from its key instead of through PersistentRecords; 0 comes back when
// nothing is stored.
int storedCompleteFlag() { return namespaceST::STUserDefault::getInstance()->getIntegerForKey("key_complete_flag", 0); }

}  // namespace

// The flag becomes the larger of the stored value and the completed level's index plus one. Index
// 4 gives 5, which raises a stored 2, leaves a stored 9 alone and equals a stored 5.
TEST(FinishPanel, CompletionRaisesTheCompleteFlagToTheLevelAndNeverLowersIt) {
    struct Case {
        int stored;
        unsigned level;
        int expected;
    } cases[] = {{2, 4, 5}, {9, 4, 9}, {0, 0, 1}, {5, 4, 5}};
    for (const Case& c : cases) {
        ScenePlay play;
        // Thirty levels keep index 4 inside the catalogue and short of its end. As the last level
        // it would give AllLevelFinish, and the type check below would fail.
        longCatalogue(30);
        PersistentRecords::setCompleteFlag(c.stored);
        GameScene* game = play.start(c.level, SearchMode::Picture);
        ASSERT_NE(game, nullptr);
        complete(play, game);
        EXPECT_EQ(storedCompleteFlag(), c.expected) << c.stored << " level " << c.level;
        EXPECT_EQ(play.finishPanel()->getType(), GameFinishType::GameComplete);
    }
}

TEST(FinishPanel, ATimeOutRecordsNoCompletion) {
    ScenePlay play;
    // The flag starts at 0, the value a completion of level 0 would raise to 1, so finding 0
    // afterwards shows that the time-out left it alone.
    PersistentRecords::setCompleteFlag(0);
    GameScene* game = play.start(0, SearchMode::Picture);
    ASSERT_NE(game, nullptr);
    timeOut(play, game);
    EXPECT_EQ(storedCompleteFlag(), 0);
    EXPECT_FALSE(PersistentRecords::isLevelModeCompleted("L01", 0));
    EXPECT_EQ(play.effectCount("sounds/game_over.mp3"), 1u);
}

// Level 1 is the last of the two test levels, so completing it gives the panel without a next
// button. Each case runs in both picture profiles, with the fixed distances doubled in the 2048
// one.
TEST(FinishPanel, ThreeButtonsOnACompletedLevelTwoEvenlySpacedOnTheLastAndOnTimeOut) {
    for (bool hd : {false, true}) {
        struct Case {
            unsigned level;
            bool completeIt;
            GameFinishType type;
        } cases[] = {{0, true, GameFinishType::GameComplete},
                     {1, true, GameFinishType::AllLevelFinish},
                     {0, false, GameFinishType::GameOver}};
        for (const Case& c : cases) {
            ScenePlay play({.profile2048 = hd});
            GameScene* game = play.start(c.level, SearchMode::Picture);
            ASSERT_NE(game, nullptr);
            if (c.completeIt) complete(play, game);
            else timeOut(play, game);
            GameFinishLayer* panel = play.finishPanel();
            ASSERT_EQ(panel->getType(), c.type);
            STButton* home = play.finishButton(GameFinishLayer::HOME_TAG);
            STButton* replay = play.finishButton(GameFinishLayer::REPLAY_TAG);
            STButton* next = play.finishButton(GameFinishLayer::NEXT_TAG);
            ASSERT_NE(home, nullptr);
            ASSERT_NE(replay, nullptr);
            const float boxWidth = panel->getBox()->getContentSize().width;
            const float k = hd ? 2.f : 1.f;
            if (c.type == GameFinishType::GameComplete) {
                ASSERT_NE(next, nullptr);
                EXPECT_FLOAT_EQ(home->getPositionX(), 125 * k);
                EXPECT_FLOAT_EQ(replay->getPositionX(), boxWidth / 2);
                EXPECT_FLOAT_EQ(next->getPositionX(), boxWidth - 125 * k);
                EXPECT_FLOAT_EQ(next->getPositionY(), 105 * k);
            } else {
                EXPECT_EQ(next, nullptr);
                const float w = home->getContentSize().width;
                // The width that two buttons leave over is split into three equal parts. With a
                // box of 600 and buttons of 90 the gap is 140, which puts home at x 140 and replay
                // at 2 * 140 + 90 = 370.
                const float gap = (boxWidth - 2 * w) / 3;
                EXPECT_FLOAT_EQ(home->getPositionX(), gap);
                EXPECT_FLOAT_EQ(replay->getPositionX(), 2 * gap + w);
                EXPECT_FLOAT_EQ(home->getPositionY(), (c.type == GameFinishType::GameOver ? 135 : 105) * k);
                EXPECT_FLOAT_EQ(replay->getPositionY(), home->getPositionY());
            }
            EXPECT_EQ(play.effectCount(c.completeIt ? "sounds/game_complete.mp3" : "sounds/game_over.mp3"), 1u);
        }
    }
}

TEST(FinishPanel, TheBestScoreIsKeptAcrossGamesAndTheModeMarkedCompleted) {
    ScenePlay play;
    GameScene* game = play.start(0, SearchMode::Silhouette);
    ASSERT_NE(game, nullptr);
    complete(play, game);
    const int first = game->getScoringSystem()->getFinalScore();
    ASSERT_GT(first, 0);
    EXPECT_EQ(play.finishPanel()->getBestScore(), first);
    EXPECT_TRUE(PersistentRecords::isLevelModeCompleted("L01", 1));
    EXPECT_FALSE(PersistentRecords::isLevelModeCompleted("L01", 0));
    // A score of 0 can't beat the stored one, so this call serves as a read: it returns the best
    // score and leaves the record as it was.
    EXPECT_EQ(PersistentRecords::updateHighScore("L01", 0), first);

    // A lower score shows the stored best and doesn't replace it.
    play.tapNode(play.finishButton(GameFinishLayer::REPLAY_TAG));
    ASSERT_TRUE(play.findSome(game, 1) == 1);
    timeOut(play, game);
    EXPECT_LT(game->getScoringSystem()->getFinalScore(), first);
    EXPECT_EQ(PersistentRecords::updateHighScore("L01", 0), first);
}

// Two finds in one hit window pay 500 + 250 = 750, and that window closes well before the clock
// runs out. A time-out records no completion, but its score still counts for the best.
TEST(FinishPanel, ATimeOutScoreAboveTheBestBecomesTheBest) {
    ScenePlay play;
    GameScene* game = play.start(0, SearchMode::Picture);
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(play.findSome(game, 2), 2);
    timeOut(play, game);
    EXPECT_EQ(game->getScoringSystem()->getFinalScore(), 750);
    EXPECT_EQ(PersistentRecords::updateHighScore("L01", 0), 750);
}

TEST(FinishPanel, ReplayStartsAFreshGameAndNamesThePage) {
    struct Case {
        bool completeIt;
        const char* value;
    } cases[] = {{false, "failed_page"}, {true, "completed_page"}};
    for (const Case& c : cases) {
        ScenePlay play;
        GameScene* game = play.start(1, SearchMode::Picture);
        ASSERT_NE(game, nullptr);
        if (c.completeIt) complete(play, game);
        else timeOut(play, game);
        play.tapNode(play.finishButton(GameFinishLayer::REPLAY_TAG));
        EXPECT_EQ(play.game(), game);  // the same scene, rebuilt
        EXPECT_EQ(play.finishPanel(), nullptr);
        EXPECT_FALSE(game->isFinished());
        EXPECT_FALSE(game->isPaused());
        EXPECT_EQ(game->getScoringSystem()->getFinalScore(), 0);
        EXPECT_EQ(game->getScoringSystem()->getLifeTime(), 120);
        // The scene is rebuilt behind an unchanged pointer, so lists and scoring are fetched from
        // `game` again after the tap instead of being kept from before it.
        EXPECT_EQ(game->getHiddObjs()->count(), 16u);
        EXPECT_EQ(game->getResourceId(), "L02");
        Journal journal = play.journal();
        ASSERT_EQ(journal.count("game_replay"), 1u) << c.value;
        EXPECT_EQ(Journal::body(journal.of("game_replay")[0]), std::string("\"value\":\"") + c.value + "\"");
        play.run.runSeconds(2.0);
        EXPECT_EQ(game->getScoringSystem()->getLifeTime(), 118);  // the clock runs again
    }
}

TEST(FinishPanel, NextGoesToTheNextPlayableLevelAndDoesNothingOnTheLastOne) {
    {
        ScenePlay play;
        // Word mode is the one that loads object names, so the names of L02 found later show that
        // the table changed along with the level.
        GameScene* game = play.start(0, SearchMode::Word);
        ASSERT_NE(game, nullptr);
        complete(play, game);
        play.tapNode(play.finishButton(GameFinishLayer::NEXT_TAG));
        EXPECT_EQ(host::Interstitial::getInstance()->getName(), "Game_Interstitial");
        EXPECT_EQ(play.game(), game);
        EXPECT_EQ(game->getLevelIndex(), 1u);
        EXPECT_EQ(game->getResourceId(), "L02");
        EXPECT_EQ(play.finishPanel(), nullptr);
        EXPECT_EQ(game->getObjectNames()->valueForKey("L02_01"),
                  gametest::generatedName("L02", "L02_01"));  // names of the new level
        EXPECT_EQ(game->getScoringSystem()->getFinalScore(), 0);
        // The old panel's listener went with it.
        engine::Director::getInstance().eventDispatcher().dispatchCustomEvent("Game_Interstitial");
        EXPECT_EQ(game->getLevelIndex(), 1u);
    }
    {
        // One playable level of two: the first is the last playable one but
        // not the catalogue's last, so its panel has a next button.
        ScenePlay play;
        // Capacity limits which levels can be played while the catalogue keeps both records. The
        // next button depends on the catalogue's length, but the move itself depends on Capacity
        // and finds no level 1 to go to.
        AppGlobal::stMapsConfig->setValue("Capacity", "1");
        GameScene* game = play.start(0, SearchMode::Picture);
        ASSERT_NE(game, nullptr);
        complete(play, game);
        ASSERT_NE(play.finishButton(GameFinishLayer::NEXT_TAG), nullptr);
        GameFinishLayer* panel = play.finishPanel();
        play.tapNode(play.finishButton(GameFinishLayer::NEXT_TAG));
        EXPECT_EQ(game->getLevelIndex(), 0u);
        EXPECT_EQ(play.finishPanel(), panel);  // the panel stays
        EXPECT_TRUE(game->isFinished());
    }
}

TEST(FinishPanel, HomeAndTheBackKeyLeaveWithoutResume) {
    // Both ways out must end alike: the home scene offers no resume and no snapshot is left, since
    // the game is already over.
    for (bool backKey : {false, true}) {
        ScenePlay play;
        GameScene* game = play.start(0, SearchMode::Picture);
        ASSERT_NE(game, nullptr);
        timeOut(play, game);
        if (backKey) play.run.pressBack();
        else play.tapNode(play.finishButton(GameFinishLayer::HOME_TAG));
        play.run.runFrames(2);
        ASSERT_NE(play.home(), nullptr) << backKey;
        EXPECT_FALSE(play.home()->isWithResume());
        EXPECT_FALSE(GameScene::hasSnapshot());
        EXPECT_FALSE(play.musicIs("sounds/in_game.mp3"));
    }
}

TEST(FinishPanel, ThePanelSwallowsTouchesToTheGameBeneath) {
    ScenePlay play;
    GameScene* game = play.start(0, SearchMode::Picture);
    ASSERT_NE(game, nullptr);
    timeOut(play, game);
    const size_t left = game->getHiddObjs()->count();
    // Tap every listed object where some part of it lies on screen (outside
    // the panel's box and its buttons): none is found.
    const engine::Rect panelBox = scenetest::worldBox(play.finishPanel()->getBox());
    const engine::Rect area = play.playArea();
    int tapped = 0;
    for (GameMapSprite* s : ScenePlay::sprites(game)) {
        if (!s->isTarget()) continue;
        const engine::Rect box = scenetest::worldBox(s);
        for (float fy : {0.5f, 0.2f, 0.8f})
            for (float fx : {0.5f, 0.2f, 0.8f}) {
                const engine::Vec2 p{box.origin.x + box.size.width * fx, box.origin.y + box.size.height * fy};
                // Points under the panel's box are left out because the test is about the game
                // around it, and points outside the play area because they wouldn't aim at the
                // map.
                if (scenetest::inside(panelBox, p) || !scenetest::inside(area, p) || p.y <= area.origin.y) continue;
                play.run.tap(p);
                ++tapped;
                fy = fx = 2.f;  // one tap per object
            }
    }
    // And the bare map around the panel: a tap that got through would be a wrong tap.
    auto bare =
        play.barePoint(game, [&](engine::Vec2 p) { return !scenetest::inside(panelBox, p) && p.y > area.origin.y; });
    if (bare) {
        play.run.tap(*bare);
        ++tapped;
    }
    EXPECT_FALSE(game->getMapLayer()->getErrorTip()->isVisible());
    // Without at least one tap sent, the other checks would pass without having tested anything.
    EXPECT_GT(tapped, 0);
    play.tapNode(game->getUILayer()->getPauseButton());
    EXPECT_EQ(game->getHiddObjs()->count(), left);
    EXPECT_EQ(play.pausePanel(), nullptr);
}

TEST(FinishPanel, APanelThatCantBeBuiltLeavesForHomeWithTheRecordsKept) {
    // A picture of the panel gone from the frame cache mid-game.
    ScenePlay play;
    GameScene* game = play.start(0, SearchMode::Picture);
    ASSERT_NE(game, nullptr);
    // The picture is removed after the scene is built and before the last find, so the one thing
    // that fails is the creation of the panel.
    engine::SpriteFrameCache::getInstance().removeSpriteFrameByName("ui05_game_complete.png");
    engine::LogCapture log;
    ASSERT_TRUE(play.findAll(game));
    EXPECT_TRUE(log.contains("Can't create the finish panel!"));
    play.run.runFrames(2);
    ASSERT_NE(play.home(), nullptr);
    EXPECT_FALSE(play.home()->isWithResume());
    // Completing level 0 stores 0 + 1 = 1 and sends its event even though no panel came up, so the
    // records must not depend on the panel being built.
    EXPECT_EQ(storedCompleteFlag(), 1);
    EXPECT_EQ(play.journal().count("game_competed"), 1u);
}

TEST(FinishPanel, BuildingFailsOnEachMissingPicture) {
    ScenePlay play;
    GameScene* game = play.start(0, SearchMode::Picture);
    ASSERT_NE(game, nullptr);
    ScoringSystem* scoring = game->getScoringSystem();
    auto& frames = engine::SpriteFrameCache::getInstance();
    // Each picture is paired with a panel type that needs it. For example, ui05_next.png goes with
    // GameComplete, the type that has a next button.
    struct Case {
        const char* frame;
        GameFinishType type;
    } cases[] = {{"ui05_game_over.png", GameFinishType::GameOver},
                 {"ui05_text_bg.png", GameFinishType::GameComplete},
                 {"ui05_high_score.png", GameFinishType::AllLevelFinish},
                 {"ui05_next.png", GameFinishType::GameComplete},
                 {"ui06_menu.png", GameFinishType::GameOver}};
    for (const Case& c : cases) {
        engine::SpriteFrame* kept = frames.getSpriteFrameByName(c.frame);
        ASSERT_NE(kept, nullptr) << c.frame;
        // Holds a reference of the test's own while the cache drops the frame. Without it the
        // removal could free the frame, and adding it back below would use a dead pointer.
        engine::RefPtr<engine::SpriteFrame> hold(kept);
        // The same call succeeds while the picture is present, so the null that follows can be put
        // down to this one picture.
        EXPECT_NE(GameFinishLayer::create(game, scoring, c.type), nullptr) << c.frame;
        frames.removeSpriteFrameByName(c.frame);
        EXPECT_EQ(GameFinishLayer::create(game, scoring, c.type), nullptr) << c.frame;
        frames.addSpriteFrame(kept, c.frame);
    }
    EXPECT_EQ(GameFinishLayer::create(nullptr, scoring, GameFinishType::GameOver), nullptr);
    EXPECT_EQ(GameFinishLayer::create(game, nullptr, GameFinishType::GameOver), nullptr);
}

TEST(FinishPanel, APanelDroppedBeforeTheStageLeavesNoListenerBehind) {
    ScenePlay play;
    // With both levels playable, a listener left behind would have a level 1 to go to, and the
    // index check at the end would notice it.
    AppGlobal::stMapsConfig->setValue("Capacity", "2");
    GameScene* game = play.start(0, SearchMode::Picture);
    ASSERT_NE(game, nullptr);
    auto& dispatcher = engine::Director::getInstance().eventDispatcher();
    const size_t before = dispatcher.listenerCount();
    {
        // The panel is created but not added to the scene. The RefPtr keeps it through one frame,
        // and the end of the block gives it up, so its listeners have to go without its ever
        // having been shown.
        engine::RefPtr<GameFinishLayer> dropped(
            GameFinishLayer::create(game, game->getScoringSystem(), GameFinishType::GameComplete));
        ASSERT_NE(dropped, nullptr);
        play.run.runFrames(1);
    }
    play.run.runFrames(1);
    // Its touch and key listeners go with it as well as the hand-off's.
    EXPECT_EQ(dispatcher.listenerCount(), before);
    host::Interstitial::getInstance()->show(host::Interstitial::GAME_INTERSTITIAL);  // nobody answers
    EXPECT_EQ(game->getLevelIndex(), 0u);
}
