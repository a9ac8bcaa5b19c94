#pragma once
// The scene of one game: one level played in one search mode against the
// 120-second clock. It owns the game's state (level, mode, scoring, pause and
// finish flags, the hit and skill bonus windows), builds the level map
// (z-order 1) and the interface bar (z-order 5), turns the map's finds and
// wrong taps into bonus windows, and ends the game with the finish panel.
// The pause or finish panel carries tag 20 at z-order 2147483647; the scene
// itself carries tag 11, by which the application recognises a running game.
//
//     auto* scene = GameScene::create(levelIndex, SearchMode::Picture);
//     if (scene) engine::Director::getInstance().replaceScene(scene);
//
//     if (GameScene::hasSnapshot()) scene = GameScene::recovery();   // home's resume
//
// Main thread only: the clock and the windows are engine timers on the scene.

#include <cstdint>
#include <string>

#include "AppGlobal.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"

class GameMapLayer;
class GameUILayer;
class ScoringSystem;
class GameSaveHelper;
class NamesList;

// The search mode of a game. In the Word mode the item list shows names.
enum class SearchMode : int32_t { Picture = 0, Silhouette = 1, Word = 2 };

// How a game ended (the finish panel's page).
enum class GameFinishType : int32_t { GameOver = 0, GameComplete = 1, AllLevelFinish = 2 };

// The one resume snapshot, null when there is none. It holds the count it
// was created with; GameScene::discardSnapshot() drops it.
extern GameSaveHelper* s_pGameSaveHelper;

class GameScene : public engine::Scene {
public:
    static constexpr int TAG = 11;
    static constexpr int PANEL_TAG = 20;
    static constexpr int PANEL_Z_ORDER = 2147483647;
    static constexpr int MAP_Z_ORDER = 1;
    static constexpr int UI_Z_ORDER = 5;
    static constexpr float CLOCK_INTERVAL = 1.0f;
    static constexpr float BONUS_WINDOW_SECONDS = 5.0f;
    // Finds (after the last window) that open the next skill window.
    static constexpr int SKILL_WINDOW_FINDS = 5;
    static constexpr unsigned NO_SKILL_BONUS = 2147483648u;
    // The rating request waits this many hours since the last one: 24 while
    // the player has never been asked, 72 afterwards.
    static constexpr int RATE_US_FIRST_HOURS = 24;
    static constexpr int RATE_US_AGAIN_HOURS = 72;
    // The finished game of a process run that may bring the rating request.
    static constexpr int RATE_US_PLAYED_LEVELS = 4;

    // Index in the display names list of the item highlighted for the skill
    // bonus; NO_SKILL_BONUS means none.
    static unsigned s_uSkillBonusIndex;
    // Games finished (complete or time out) since the process started.
    static int s_PlayedLevels;

    // A new game of level `levelIndex` (0-based in the catalogue) in `mode`;
    // discards any snapshot first. Null when the level can't be built.
    static GameScene* create(unsigned levelIndex, SearchMode mode);
    // The game of the snapshot, resumed and paused. The snapshot is used up
    // whether the build succeeds or not. Null without a snapshot (logged) or
    // when the level can't be built.
    static GameScene* recovery();
    static bool hasSnapshot() { return s_pGameSaveHelper != nullptr; }
    // Destroys the snapshot, if any.
    static void discardSnapshot();

    ~GameScene() override;

    // The engine scene's set-up, then build(recovery); a resumed game is then
    // paused. Tags the scene 11.
    bool init(bool recovery);
    bool build(bool recovery);
    // Reads the Word mode's names table from the level's "DisplayName.csv".
    bool loadObjectsName();

    void onEnter() override;
    void onExit() override;

    // Flow.
    void pauseGame();
    void resumeGame();
    void finishGame(bool complete);
    void replayGame();
    void nextLevel();
    void returnToHome();
    bool _pauseInternal();
    bool _resumeInternal();

    // Reports from the map layer.
    void updateSkillBonus(bool hit);
    void refreshUIContent(unsigned index);
    void interruptByError();

    // Bonus windows.
    void enableHitBonus();
    void disableHitBonus(float value);
    void enableSkillBonus();
    void disableSkillBonus(float value);
    // Back to an empty scene before a rebuild.
    void clear();

    // Queries.
    // The map layer's display names list (null before the map is built).
    NamesList* getHiddObjs() const;
    void onTips();
    float getHintRechargeTime() const;
    SearchMode getMode() const { return mode_; }
    // Object ID -> display name; null outside the Word mode (or without the
    // table).
    AppGlobal::TextDictionary* getObjectNames() const { return names_.get(); }

    // State, for the panels and tests.
    unsigned getLevelIndex() const { return levelIndex_; }
    const std::string& getResourceId() const { return resourceId_; }
    const std::string& getLevelFolder() const { return levelFolder_; }
    ScoringSystem* getScoringSystem() const { return scoring_.get(); }
    GameMapLayer* getMapLayer() const { return mapLayer_; }
    GameUILayer* getUILayer() const { return uiLayer_; }
    bool isPaused() const { return paused_; }
    bool isFinished() const { return finished_; }
    bool isRateUsDue() const { return rateUsDue_; }
    size_t getPlayableLevelCount() const;
    int getHitCount() const { return hitCount_; }
    bool isHitWindowOpen() const { return hitWindowOpen_; }
    int getSkillCounter() const { return skillCounter_; }
    bool isSkillWindowOpen() const { return skillWindowOpen_; }

private:
    GameScene(unsigned levelIndex, SearchMode mode);

    void onTimeUpdate(float dt);
    void startClock();
    void stopClock();
    void sendFinishEvent(bool complete);
    void askForRatingIfDue();

    GameMapLayer* mapLayer_ = nullptr;
    GameUILayer* uiLayer_ = nullptr;
    bool paused_ = false;
    bool finished_ = false;
    engine::RefPtr<ScoringSystem> scoring_;
    unsigned levelIndex_ = 0;
    engine::RefPtr<AppGlobal::LevelArray> playableLevels_;
    bool rateUsDue_ = false;
    SearchMode mode_ = SearchMode::Picture;
    std::string resourceId_;
    std::string levelFolder_;
    engine::RefPtr<AppGlobal::TextDictionary> names_;
    int hitCount_ = 0;
    bool hitWindowOpen_ = false;
    int skillCounter_ = 0;
    bool skillWindowOpen_ = false;
};
