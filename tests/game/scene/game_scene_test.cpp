// The game scene played on the generated test levels: building and its
// failures, the clock and the time-out, the hit and skill windows, wrong
// taps, pause during the last fade-out, going to the background.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "../../support/TempDir.h"
#include "../support/GeneratedNames.h"
#include "ScenePlay.h"
#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"
#include "utilities/PersistentRecords.h"

using scenetest::Journal;
using scenetest::ScenePlay;

// Builds the first level in both picture profiles and checks the starting state before any time
// passes: 120 seconds on the clock, shown as 02:00. Three seconds later 117 are left, shown as
// 01:57.
TEST(GameSceneBuild, NewGameLaysOutMapAndBarAndRunsTheClock) {
    for (bool hd : {false, true}) {
        ScenePlay play({.profile2048 = hd});
        GameScene* game = play.start(0, SearchMode::Picture);
        ASSERT_NE(game, nullptr) << hd;
        EXPECT_EQ(game->getTag(), GameScene::TAG);
        EXPECT_EQ(game->getResourceId(), "L01");
        EXPECT_EQ(game->getLevelFolder(), "maps/L01");
        EXPECT_TRUE(play.run.log().contains("current is L01"));
        ASSERT_NE(game->getMapLayer(), nullptr);
        ASSERT_NE(game->getUILayer(), nullptr);
        EXPECT_EQ(game->getMapLayer()->getLocalZOrder(), GameScene::MAP_Z_ORDER);
        EXPECT_EQ(game->getUILayer()->getLocalZOrder(), GameScene::UI_Z_ORDER);
        EXPECT_EQ(game->getHiddObjs()->count(), 16u);  // 32 objects in the level, trimmed
        EXPECT_EQ(game->getUILayer()->getClockLabel()->getString(), "02:00");
        EXPECT_EQ(game->getObjectNames(), nullptr);  // only the word mode reads names
        EXPECT_EQ(GameScene::s_uSkillBonusIndex, GameScene::NO_SKILL_BONUS);
        EXPECT_TRUE(play.musicIs("sounds/in_game.mp3"));

        play.run.runSeconds(3.0);
        EXPECT_EQ(game->getScoringSystem()->getLifeTime(), 117);
        EXPECT_EQ(game->getUILayer()->getClockLabel()->getString(), "01:57");
    }
}

TEST(GameSceneBuild, FailuresGiveNoScene) {
    ScenePlay play;
    {
        // Each block has its own capture, so a message logged by an earlier failure can't satisfy
        // the check of a later one that expects the same text.
        engine::LogCapture log;
        EXPECT_EQ(GameScene::create(2, SearchMode::Picture), nullptr);  // two levels: 0 and 1
        EXPECT_TRUE(log.contains("Can't get level informations!"));
    }
    {
        // A level beyond the playable ones is not built either.
        AppGlobal::stMapsConfig->setValue("Capacity", "1");
        engine::LogCapture log;
        EXPECT_EQ(GameScene::create(1, SearchMode::Picture), nullptr);
        EXPECT_TRUE(log.contains("Can't get level informations!"));
        // Both levels must be playable again before the next block. With Capacity still 1, level 1
        // would be refused for its index, and the missing map would not be reached.
        AppGlobal::stMapsConfig->setValue("Capacity", "2");
    }
    {
        // A level record whose folder holds no map: the map layer fails.
        AppGlobal::stAllLevelsInformation->at(1)->setValue("folderid", "missing");
        EXPECT_EQ(GameScene::create(1, SearchMode::Picture), nullptr);
    }
    {
        // Resume without a snapshot: refused, nothing built.
        engine::LogCapture log;
        EXPECT_EQ(GameScene::recovery(), nullptr);
        EXPECT_TRUE(log.contains("No saved game to resume!"));
    }
}

TEST(GameSceneBuild, WordModeReadsTheNamesTable) {
    ScenePlay play;
    GameScene* game = play.start(1, SearchMode::Word);
    ASSERT_NE(game, nullptr);
    AppGlobal::TextDictionary* names = game->getObjectNames();
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->valueForKey("L02_01"), gametest::generatedName("L02", "L02_01"));
    EXPECT_EQ(names->valueForKey("L02_03"), gametest::generatedName("L02", "L02_03"));
    // Every object on the list needs a name, since this mode shows words; an id that the table
    // lacks would come back empty.
    for (const std::string& id : game->getHiddObjs()->entries()) EXPECT_FALSE(names->valueForKey(id).empty()) << id;
}

TEST(GameSceneBuild, WordModeWithoutNamesTableStillPlays) {
    // A copy of the test resources whose first level lacks DisplayName.csv.
    testsupport::TempDir tree;
    const std::string root = tree.file("res");
    // The copy follows symbolic links (-L), so the tree holds real files and the removal below
    // can't touch the original resources.
    ASSERT_EQ(std::system(("cp -RL '" + std::string(TEST_RESOURCES_DIR) + "' '" + root + "'").c_str()), 0);
    // The paths are collected first and removed afterwards, because deleting entries during the
    // walk would change the directories being iterated.
    std::vector<std::filesystem::path> tables;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        if (entry.path().filename() == "DisplayName.csv" && entry.path().parent_path().filename() == "L01")
            tables.push_back(entry.path());
    ASSERT_FALSE(tables.empty());
    for (const auto& table : tables) std::filesystem::remove(table);
    ScenePlay play({.resources = root});
    engine::LogCapture log;
    GameScene* game = play.start(0, SearchMode::Word);
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(log.contains("Can't load CSV file: maps/L01/DisplayName.csv"));
    // A table that can't be loaded leaves an empty dictionary, not a null one. Null is what the
    // scene holds in picture mode, where no names are read.
    EXPECT_EQ(game->getObjectNames()->count(), 0u);
    EXPECT_EQ(game->getHiddObjs()->count(), 16u);
}

// With one second left after 119 ticks the game must still be running; the next second brings the
// tick that ends it. The clock then shows 00:00 and the used time is the full 120.
TEST(GameSceneClock, The120thTickEndsTheGameAsTimeOut) {
    ScenePlay play;
    GameScene* game = play.start(0, SearchMode::Silhouette);
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(play.runUntilLifeTime(game, 1));
    EXPECT_FALSE(game->isFinished());
    EXPECT_EQ(play.finishPanel(), nullptr);
    play.run.runSeconds(1.0);  // the 120th tick

    EXPECT_TRUE(game->isFinished());
    EXPECT_TRUE(game->isPaused());
    ASSERT_NE(play.finishPanel(), nullptr);
    EXPECT_EQ(play.finishPanel()->getType(), GameFinishType::GameOver);
    EXPECT_EQ(play.finishPanel()->getLocalZOrder(), GameScene::PANEL_Z_ORDER);
    EXPECT_EQ(game->getUILayer()->getClockLabel()->getString(), "00:00");
    EXPECT_EQ(game->getScoringSystem()->getUseTime(), "120");

    Journal journal = play.journal();
    ASSERT_EQ(journal.count("game_failed"), 1u);
    // The whole body is compared, so a failed game reports its mode and level index and nothing
    // about score or time.
    EXPECT_EQ(Journal::body(journal.of("game_failed")[0]), R"("parameters":{"game_mode":"silhouette","scene_ID":"0"})");
    EXPECT_EQ(journal.count("game_competed"), 0u);
    // The counter is static and outlives a scene, so this value holds when the test starts with it
    // at 0 and the finish counts once.
    EXPECT_EQ(GameScene::s_PlayedLevels, 1);

    // The clock is stopped: no second finish, no further ticks.
    play.run.runSeconds(3.0);
    EXPECT_EQ(play.journal().count("game_failed"), 1u);
    EXPECT_EQ(game->getScoringSystem()->getLifeTime(), 0);
}

TEST(GameSceneClock, PausedTimeDoesNotCount) {
    ScenePlay play;
    GameScene* game = play.start(0, SearchMode::Picture);
    ASSERT_NE(game, nullptr);
    play.run.runSeconds(2.0);
    play.tapNode(game->getUILayer()->getPauseButton());
    ASSERT_NE(play.pausePanel(), nullptr);
    EXPECT_TRUE(game->isPaused());
    play.run.runSeconds(10.0);
    // Two seconds ran before the pause and the ten paused ones don't count: 120 - 2 = 118.
    EXPECT_EQ(game->getScoringSystem()->getLifeTime(), 118);
    game->resumeGame();
    play.run.runFrames(1);
    EXPECT_FALSE(game->isPaused());
    EXPECT_EQ(play.pausePanel(), nullptr);  // the panel closes with the resume
    play.run.runSeconds(2.0);
    EXPECT_EQ(game->getScoringSystem()->getLifeTime(), 116);
}

// A find isn't paid when it happens: it raises the hit count, and the score stays 0 until the
// window closes. The first find of a window is worth 500 and each further one 250, so three finds
// pay 1000.
TEST(GameSceneBonus, FindsInOneWindowArePaidTogetherWhenItCloses) {
    ScenePlay play;
    GameScene* game = play.start(0, SearchMode::Picture);
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(play.findSome(game, 3), 3);
    EXPECT_TRUE(game->isHitWindowOpen());
    EXPECT_EQ(game->getHitCount(), 3);
    EXPECT_EQ(game->getScoringSystem()->getFinalScore(), 0);
    EXPECT_EQ(game->getHiddObjs()->count(), 13u);
    EXPECT_EQ(game->getMapLayer()->getRemovedNamesList()->count(), 3u);
    play.run.runSeconds(5.0);
    EXPECT_FALSE(game->isHitWindowOpen());
    EXPECT_EQ(game->getScoringSystem()->getFinalScore(), 1000);  // 500 + 250 + 250
}

// Finds one at a time, each in its own window, until the skill window opens.
static void openSkillWindow(ScenePlay& play, GameScene* game) {
    // The wait of 5.1 seconds lets each of the first four hit windows close and pay 500, 2000 in
    // all. There is no wait after the fifth find, because the skill window it opens lasts five
    // seconds too and would be over. The caller gets both windows open.
    for (int i = 0; i < 5; ++i) {
        ASSERT_FALSE(game->isSkillWindowOpen()) << i;
        ASSERT_EQ(play.findSome(game, 1), 1);
        if (i < 4) play.run.runSeconds(5.1);  // the hit window pays 500
    }
}

TEST(GameSceneBonus, FiveFindsOpenASkillWindowAndTheHighlightedFindIsWorth1500) {
    ScenePlay play;
    GameScene* game = play.start(0, SearchMode::Picture);
    ASSERT_NE(game, nullptr);
    openSkillWindow(play, game);
    ASSERT_TRUE(game->isSkillWindowOpen());
    // The index points into the list of objects still to be found, so it has to be read before the
    // next find takes an entry out of that list.
    const unsigned highlighted = GameScene::s_uSkillBonusIndex;
    ASSERT_LT(highlighted, game->getHiddObjs()->count());
    EXPECT_EQ(game->getScoringSystem()->getFinalScore(), 2000);  // four windows paid

    const std::string id = game->getHiddObjs()->at(highlighted);
    ASSERT_TRUE(play.find(game, id));
    // The skill bonus doesn't wait for a window to close: 2000 + 1500 = 3500 right after the find.
    // The ordinary pay for the same find is still pending in the hit window.
    EXPECT_EQ(game->getScoringSystem()->getFinalScore(), 3500);  // the skill bonus at once
    EXPECT_FALSE(game->isSkillWindowOpen());
    EXPECT_EQ(GameScene::s_uSkillBonusIndex, GameScene::NO_SKILL_BONUS);
    EXPECT_EQ(play.effectCount("sounds/skill_bonus.mp3"), 1u);
    play.run.runSeconds(5.1);
    EXPECT_EQ(game->getScoringSystem()->getFinalScore(), 3500 + 750);  // the window of the 5th and 6th finds

    // The next window needs five new finds: four more don't open it.
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(play.findSome(game, 1), 1);
        EXPECT_FALSE(game->isSkillWindowOpen()) << i;
    }
    ASSERT_EQ(play.findSome(game, 1), 1);
    EXPECT_TRUE(game->isSkillWindowOpen());
}

TEST(GameSceneBonus, TheSkillWindowEndsAfterFiveSecondsOrWithAnotherFind) {
    ScenePlay play;
    GameScene* game = play.start(0, SearchMode::Picture);
    ASSERT_NE(game, nullptr);
    openSkillWindow(play, game);
    ASSERT_TRUE(game->isSkillWindowOpen());
    // Slightly more than the five seconds of the window, so the check doesn't depend on the exact
    // frame in which it ends.
    play.run.runSeconds(5.1);
    EXPECT_FALSE(game->isSkillWindowOpen());
    EXPECT_EQ(GameScene::s_uSkillBonusIndex, GameScene::NO_SKILL_BONUS);

    // Five more finds open the next one; finding another object ends it
    // without the bonus.
    for (int i = 0; i < 5; ++i) ASSERT_EQ(play.findSome(game, 1), 1);
    ASSERT_TRUE(game->isSkillWindowOpen());
    const unsigned highlighted = GameScene::s_uSkillBonusIndex;
    const NamesList* shown = game->getHiddObjs();
    // Takes the first listed object, or the second if the first is the highlighted one. The id is
    // copied because the find changes the list that `shown` points to.
    const std::string other = shown->at(highlighted == 0 ? 1 : 0);
    ASSERT_NE(other, shown->at(highlighted));
    const int before = game->getScoringSystem()->getFinalScore();
    const int inWindow = game->getHitCount();
    const size_t skillSounds = play.effectCount("sounds/skill_bonus.mp3");
    ASSERT_TRUE(play.find(game, other));
    EXPECT_FALSE(game->isSkillWindowOpen());
    EXPECT_EQ(GameScene::s_uSkillBonusIndex, GameScene::NO_SKILL_BONUS);
    // The sound tells the two payments apart: a hit window with five finds pays 500 + 4 * 250 =
    // 1500, the same amount as the skill bonus.
    EXPECT_EQ(play.effectCount("sounds/skill_bonus.mp3"), skillSounds);
    // No 1500: at most the hit window, if its 5 s ran out on the way.
    const int paid = game->getHitCount() == inWindow + 1 ? 0 : 250 * (inWindow - 1) + 500;
    EXPECT_EQ(game->getScoringSystem()->getFinalScore(), before + paid);
}

TEST(GameSceneBonus, AWrongTapPaysTheHitWindowAndEndsTheSkillWindow) {
    ScenePlay play;
    GameScene* game = play.start(0, SearchMode::Picture);
    ASSERT_NE(game, nullptr);
    openSkillWindow(play, game);
    ASSERT_TRUE(game->isSkillWindowOpen());
    ASSERT_TRUE(game->isHitWindowOpen());
    const int before = game->getScoringSystem()->getFinalScore();

    // A wrong tap needs a place on the map with no object under it. None may be in reach, so the
    // result is checked before it is used.
    auto bare = play.barePoint(game);
    ASSERT_TRUE(bare.has_value());
    play.run.tap(*bare);
    EXPECT_TRUE(game->getMapLayer()->getErrorTip()->isVisible());
    EXPECT_FALSE(game->isHitWindowOpen());
    EXPECT_FALSE(game->isSkillWindowOpen());
    EXPECT_EQ(GameScene::s_uSkillBonusIndex, GameScene::NO_SKILL_BONUS);
    EXPECT_EQ(game->getSkillCounter(), 0);
    // The fifth find was still unpaid when the wrong tap closed its window, so the score goes from
    // 2000 to 2500 at once.
    EXPECT_EQ(game->getScoringSystem()->getFinalScore(), before + 500);  // the open window's one find

    // The windows' timers were cancelled: nothing more is paid later.
    play.run.runSeconds(6.0);
    EXPECT_EQ(game->getScoringSystem()->getFinalScore(), before + 500);
    // A wrong tap costs no time.
    EXPECT_FALSE(game->isFinished());
}

TEST(GameSceneFinish, PausingDuringTheLastFadeOutFinishesAsComplete) {
    ScenePlay play;
    GameScene* game = play.start(0, SearchMode::Picture);
    ASSERT_NE(game, nullptr);
    while (game->getHiddObjs()->count() > 1) ASSERT_EQ(play.findSome(game, 1), 1);
    play.run.runSeconds(0.5);              // the earlier fade-outs end
    ASSERT_EQ(play.findSome(game, 1), 1);  // the last object starts fading out
    EXPECT_TRUE(game->getHiddObjs()->empty());
    EXPECT_FALSE(game->isFinished());
    // The list is already empty, so a pause now finishes the game instead of opening the pause
    // panel. The fade-out still running must not finish it again when it ends.
    play.run.pressBack();  // the back key on the map pauses
    EXPECT_TRUE(game->isFinished());
    ASSERT_NE(play.finishPanel(), nullptr);
    EXPECT_EQ(play.finishPanel()->getType(), GameFinishType::GameComplete);
    EXPECT_EQ(play.pausePanel(), nullptr);
    play.run.runSeconds(0.5);  // the fade-out ends: no second finish
    EXPECT_EQ(play.journal().count("game_competed"), 1u);
    EXPECT_EQ(GameScene::s_PlayedLevels, 1);
}

TEST(GameSceneFinish, TheLastFindEndsTheGameWhenItsFadeOutEnds) {
    ScenePlay play;
    GameScene* game = play.start(0, SearchMode::Picture);
    ASSERT_NE(game, nullptr);
    while (game->getHiddObjs()->count() > 1) ASSERT_EQ(play.findSome(game, 1), 1);
    // The fade-outs before the last one end first (the end of any fade-out
    // with nothing left on the list finishes the game).
    play.run.runSeconds(0.5);
    ASSERT_EQ(play.findSome(game, 1), 1);
    // The two waits bracket the end of the fade-out: after 0.3 seconds it must still be running,
    // and after 0.5 it must be over and have finished the game.
    play.run.runSeconds(0.3);
    EXPECT_FALSE(game->isFinished());
    play.run.runSeconds(0.2);
    EXPECT_TRUE(game->isFinished());
    ASSERT_NE(play.finishPanel(), nullptr);

    Journal journal = play.journal();
    ASSERT_EQ(journal.count("game_competed"), 1u);
    ScoringSystem* scoring = game->getScoringSystem();
    // A completed game reports score and time besides the mode and level index. Both are read from
    // the scoring system as strings, so the text has to match exactly, order of the fields
    // included.
    EXPECT_EQ(Journal::body(journal.of("game_competed")[0]),
              "\"parameters\":{\"game_mode\":\"picture\",\"scene_ID\":\"0\",\"score\":\"" +
                  scoring->getFinalScoreString() + "\",\"time\":\"" + scoring->getUseTime() + "\"}");
}

TEST(GameSceneFinish, TimeRunningOutDuringTheLastFadeOutStillCompletes) {
    // Everything was found before the clock ran out.
    ScenePlay play;
    GameScene* game = play.start(0, SearchMode::Picture);
    ASSERT_NE(game, nullptr);
    while (game->getHiddObjs()->count() > 1) ASSERT_EQ(play.findSome(game, 1), 1);
    GameMapSprite* last = ScenePlay::target(game, game->getHiddObjs()->at(0));
    // Scrolling and the search for a free point are done before the clock is run down, as both
    // could use up the short time left for the tap at the end.
    ASSERT_TRUE(play.bringIntoView(last));
    auto point = play.freePoint(game, last);
    ASSERT_TRUE(point.has_value());
    ASSERT_TRUE(play.runUntilLifeTime(game, 1));
    // About 0.1 seconds remain after this, while a fade-out takes more than 0.3. The last tick
    // therefore falls inside the fade-out of the object tapped next.
    play.run.runSeconds(0.9);
    play.run.tap(*point);  // the last find, a few frames before the last tick
    ASSERT_TRUE(game->getHiddObjs()->empty());
    ASSERT_FALSE(game->isFinished());
    play.run.runSeconds(0.5);
    ASSERT_NE(play.finishPanel(), nullptr);
    EXPECT_EQ(play.finishPanel()->getType(), GameFinishType::GameComplete);
    EXPECT_EQ(play.journal().count("game_failed"), 0u);
    EXPECT_EQ(play.journal().count("game_competed"), 1u);
}

TEST(GameSceneLifecycle, GoingToTheBackgroundPausesAndComingBackKeepsThePause) {
    ScenePlay play;
    AppDelegate app;
    // The trips to the background and back reach the game through the application's delegate, so
    // one has to be set. It is a local object and is taken out again at the end.
    engine::Application::getInstance().setDelegate(&app);
    GameScene* game = play.start(0, SearchMode::Picture);
    ASSERT_NE(game, nullptr);
    play.run.enterBackground();
    EXPECT_TRUE(game->isPaused());
    ASSERT_NE(play.pausePanel(), nullptr);
    play.run.enterForeground();
    play.run.runSeconds(2.0);
    EXPECT_TRUE(game->isPaused());
    EXPECT_NE(play.pausePanel(), nullptr);
    EXPECT_EQ(game->getScoringSystem()->getLifeTime(), 120);

    // A second trip to the background shows no second panel.
    play.run.enterBackground();
    play.run.enterForeground();
    int panels = 0;
    // Counts the children that carry the panel tag: each comparison adds 0 or 1, so a second pause
    // panel would give 2.
    for (engine::Node* child : game->getChildren()) panels += child->getTag() == GameScene::PANEL_TAG;
    EXPECT_EQ(panels, 1);
    engine::Application::getInstance().setDelegate(nullptr);
}

TEST(GameSceneLifecycle, TheHintButtonAsksTheMapAndTheRechargeStopsWithThePause) {
    ScenePlay play;
    GameScene* game = play.start(0, SearchMode::Picture);
    ASSERT_NE(game, nullptr);
    EXPECT_FLOAT_EQ(game->getHintRechargeTime(), 30.f);
    play.tapNode(game->getUILayer()->getHintButton());
    EXPECT_TRUE(game->getUILayer()->isCharging());
    // Half of the 30 second recharge, so the charge should be near 50 percent; the tolerance of 1
    // allows for the frames around the tap.
    play.run.runSeconds(15.0);
    const float half = game->getUILayer()->getHintChargingPercentage();
    EXPECT_NEAR(half, 50.f, 1.f);
    game->pauseGame();
    play.run.runSeconds(10.0);
    EXPECT_FLOAT_EQ(game->getUILayer()->getHintChargingPercentage(), half);
    game->resumeGame();
    // Together with the 15 seconds before the pause this makes 30.5, just past the full recharge.
    // The ten paused seconds must not be needed to get there.
    play.run.runSeconds(15.5);
    EXPECT_FALSE(game->getUILayer()->isCharging());
}

TEST(GameSceneLifecycle, TheInGameSheetGoesWithTheLastGameSceneOnly) {
    ScenePlay play;
    auto& frames = engine::SpriteFrameCache::getInstance();
    GameScene* first = play.start(0, SearchMode::Picture);
    ASSERT_NE(first, nullptr);
    // A game that replaces a game: the old one goes after the new one is built.
    GameScene* second = play.start(1, SearchMode::Picture);
    ASSERT_NE(second, nullptr);
    play.run.runFrames(2);
    EXPECT_NE(frames.getSpriteFrameByName("ui05_game_over.png"), nullptr);
    ASSERT_TRUE(play.runUntilLifeTime(second, 1));
    play.run.runSeconds(1.0);
    EXPECT_NE(play.finishPanel(), nullptr);  // its pictures were still there

    second->returnToHome();
    play.run.runFrames(2);
    // One frame of the sheet stands for the whole of it here: it was still cached after the first
    // scene had gone, and it is dropped once the second has gone too.
    EXPECT_EQ(frames.getSpriteFrameByName("ui05_game_over.png"), nullptr);
}

TEST(GameSceneLifecycle, WithoutItsPausePanelTheGameGoesOn) {
    ScenePlay play;
    GameScene* game = play.start(0, SearchMode::Picture);
    ASSERT_NE(game, nullptr);
    // With this picture gone the pause panel can't be built. The game must then stay unpaused, as
    // the player would have no panel to resume it from, and the clock runs on from 120 to 118.
    engine::SpriteFrameCache::getInstance().removeSpriteFrameByName("ui06_pause_bg.png");
    engine::LogCapture log;
    game->pauseGame();
    EXPECT_TRUE(log.contains("Can't create the pause panel!"));
    EXPECT_FALSE(game->isPaused());
    play.run.runSeconds(2.0);
    EXPECT_EQ(game->getScoringSystem()->getLifeTime(), 118);
}
