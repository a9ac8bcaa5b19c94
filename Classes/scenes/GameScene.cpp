/*
 * Runs one game from construction to its end: it builds the map and the bar, ticks the clock, pays
 * the bonuses and leaves for the home screen. create() and recovery() both lead through init() to
 * build(); onEnter() then starts the clock unless the game is paused. Finds and wrong taps open
 * and close two timed bonus windows that feed scoring_. The paused_ flag gates the clock, the
 * pause panel and the finish alike. A global snapshot carries a game left for home over to the
 * scene that resumes it, sharing the same scoring object.
 */
#include "scenes/GameScene.h"

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"
#include "game/map/GameFinishLayer.h"
#include "game/map/GameMapLayer.h"
#include "game/map/GameSaveHelper.h"
#include "game/map/NamesList.h"
#include "game/map/ScoringSystem.h"
#include "game/ui/GamePauseLayer.h"
#include "game/ui/GameUILayer.h"
#include "host/AnalyticsEvents.h"
#include "host/STSystemFunction.h"
#include "scenes/HomeLayer.h"
#include "utilities/AudioHelper.h"
#include "utilities/CSVParse.h"
#include "utilities/PersistentRecords.h"
#include "utilities/STUtility.h"
#include "widgets/CoverLayer.h"

namespace {
constexpr const char* kTag = "GameScene";
// Loaded by build() and dropped by the destructor, so both must name the same sheet.
constexpr const char* kSheet = "in-game.plist";
constexpr const char* kMusic = "sounds/in_game.mp3";
constexpr const char* kNamesFile = "DisplayName.csv";
}  // namespace

GameSaveHelper* s_pGameSaveHelper = nullptr;

// Static, so it outlives a scene; the constructor, clear() and disableSkillBonus() each reset it
// to keep an old highlight out of a new game.
unsigned GameScene::s_uSkillBonusIndex = GameScene::NO_SKILL_BONUS;
int GameScene::s_PlayedLevels = 0;

// ---- creation ----

void GameScene::discardSnapshot() {
    // The global is cleared before the release, so code run by the helper's destruction already
    // sees that there is no snapshot.
    if (!s_pGameSaveHelper) return;
    GameSaveHelper* old = s_pGameSaveHelper;
    s_pGameSaveHelper = nullptr;
    old->release();
}

GameScene* GameScene::create(unsigned levelIndex, SearchMode mode) {
    // Must come before the constructor, which takes its scoring object from any snapshot it finds;
    // a new game would otherwise start with the old score and time.
    discardSnapshot();
    auto* scene = new GameScene(levelIndex, mode);
    return engine::autoreleased(scene, scene->init(false));
}

GameScene* GameScene::recovery() {
    // The home screen offers resume only after a snapshot was stored, but a
    // second tap (or a stale screen) must not rebuild from nothing.
    if (!s_pGameSaveHelper) {
        engine::logLine(kTag, "No saved game to resume!");
        return nullptr;
    }
    // Level and mode are read here, the score in the constructor and the rest in build(), so the
    // snapshot has to last until build() discards it.
    auto* scene = new GameScene(s_pGameSaveHelper->getLevelIndex(), s_pGameSaveHelper->getMode());
    return engine::autoreleased(scene, scene->init(true));
}

GameScene::GameScene(unsigned levelIndex, SearchMode mode) : levelIndex_(levelIndex), mode_(mode) {
    s_uSkillBonusIndex = NO_SKILL_BONUS;

    // A resumed game goes on with the score and time left of the one it was
    // taken from.
    if (s_pGameSaveHelper && s_pGameSaveHelper->getScoringSystem()) scoring_ = s_pGameSaveHelper->getScoringSystem();
    else scoring_ = ScoringSystem::create();

    int capacity = AppGlobal::getCapacity();
    if (AppGlobal::stAllLevelsInformation) playableLevels_ = AppGlobal::stAllLevelsInformation->first(size_t(capacity));
    else playableLevels_ = AppGlobal::LevelArray::create();

    long now = namespaceST::STUtility::getCurrentTimeSeconds();
    long hours = namespaceST::STUtility::getHoursByTimeInterval(PersistentRecords::getRateUsTimestamp(), now);
    bool neverAsked = PersistentRecords::getRateUsNever();
    // The flag is true while the player has never been asked. After 30 hours, a player never asked
    // is due (30 >= 24), but one asked before is not (30 < 72). The answer is fixed for the life
    // of the scene; replays don't work it out again.
    rateUsDue_ = neverAsked ? hours >= RATE_US_FIRST_HOURS : hours >= RATE_US_AGAIN_HOURS;
}

GameScene::~GameScene() {
    // A game that replaced this one is built, and running, before this one
    // goes: its pictures come from the same sheet.
    engine::Director* director = engine::Director::instanceIfAny();
    engine::Scene* running = director ? director->runningScene() : nullptr;
    // With no running scene, or one of another type, the cast gives null and the frames are
    // removed.
    if (running != this && dynamic_cast<GameScene*>(running)) return;
    engine::SpriteFrameCache::getInstance().removeSpriteFramesFromFile(kSheet);
}

bool GameScene::init(bool recovery) {
    if (!engine::Scene::init()) return false;
    if (!build(recovery)) return false;
    // Needs the built map, since pauseGame() looks at its list of names. It also sets paused_
    // before the scene is entered, so onEnter() leaves the clock stopped.
    if (recovery) pauseGame();
    setTag(TAG);
    return true;
}

size_t GameScene::getPlayableLevelCount() const { return playableLevels_ ? playableLevels_->count() : 0; }

// Returns true only when both the map and the bar exist. The two members are plain pointers to
// children of the scene, set only for a layer that was made, so other methods check them for null.
bool GameScene::build(bool recovery) {
    bool built = false;
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(kSheet);

    if (recovery && s_pGameSaveHelper) {
        resourceId_ = s_pGameSaveHelper->getResourceId();
        levelFolder_ = s_pGameSaveHelper->getLevelFolder();
        engine::logLine(kTag, "recovery level is %s", resourceId_.c_str());
    } else {
        AppGlobal::TextDictionary* record = playableLevels_ ? playableLevels_->at(levelIndex_) : nullptr;
        if (!record) {
            engine::logLine(kTag, "Can't get level informations!");
            discardSnapshot();
            return false;
        }
        resourceId_ = record->valueForKey("resid");
        levelFolder_ = "maps/" + record->valueForKey("folderid");
        engine::logLine(kTag, "current is %s", record->valueForKey("folderid").c_str());
    }

    // Has to follow the branches above, which set levelFolder_, and precede the layers, so that
    // getObjectNames() is filled when they are made. The result is ignored: a level without a
    // readable table is still built.
    if (mode_ == SearchMode::Word) loadObjectsName();

    GameMapLayer* map = nullptr;
    if (recovery && s_pGameSaveHelper)
        map = GameMapLayer::recovery(this, s_pGameSaveHelper->getDisplayNames(), s_pGameSaveHelper->getRemovedNames());
    else map = GameMapLayer::create(this);
    if (map) {
        mapLayer_ = map;
        addChild(map, MAP_Z_ORDER);
        GameUILayer* bar = recovery && s_pGameSaveHelper
                               ? GameUILayer::recovery(this, s_pGameSaveHelper->getHintCharge())
                               : GameUILayer::create(this);
        if (bar) {
            uiLayer_ = bar;
            addChild(bar, UI_Z_ORDER);
            bar->updateGameTime(scoring_->getLifeTimeString());
            built = true;
        }
    }

    // The snapshot is used up whether or not the level could be built.
    discardSnapshot();
    return built;
}

bool GameScene::loadObjectsName() {
    names_ = AppGlobal::TextDictionary::create();
    std::string path = levelFolder_ + "/" + kNamesFile;
    auto table = CSVParse::create(path);
    if (!table) {
        engine::logLine(kTag, "Can't load CSV file: %s", path.c_str());
        return false;
    }
    // Starts at 1, so row 0 is passed over; a table of one row or none leaves the dictionary
    // empty.
    for (unsigned row = 1; row < table->getRows(); ++row)
        names_->setValue(table->getDatas(row, "id"), table->getDatas(row, "Name"));
    return true;
}

// ---- stage ----

void GameScene::onEnter() {
    engine::Scene::onEnter();
    AudioHelper::getInstance()->playMusic(kMusic, true);
    // A resumed game arrives here paused and gets its clock from _resumeInternal() instead.
    if (!paused_) startClock();
}

void GameScene::onExit() {
    AudioHelper::getInstance()->stopMusic();
    engine::Scene::onExit();
}

void GameScene::startClock() { schedule(&GameScene::onTimeUpdate, CLOCK_INTERVAL); }
void GameScene::stopClock() { unschedule(&GameScene::onTimeUpdate); }

// One tick a second. The bar is refreshed before the time-up check, so the last time value is
// shown before the finish panel comes.
void GameScene::onTimeUpdate(float) {
    if (paused_) return;
    bool timeUp = scoring_->updateLifetime();
    if (uiLayer_) uiLayer_->updateGameTime(scoring_->getLifeTimeString());
    if (!timeUp) return;
    // The last object found, its fade-out still running: the player found
    // everything in time, so the game is complete, not lost.
    NamesList* shown = getHiddObjs();
    finishGame(shown && shown->empty());
}

// ---- queries ----

NamesList* GameScene::getHiddObjs() const { return mapLayer_ ? mapLayer_->getDisplayNamesList() : nullptr; }

void GameScene::onTips() {
    if (mapLayer_) mapLayer_->showHint();
}

float GameScene::getHintRechargeTime() const { return scoring_->getRechargeTime(); }

// ---- finds, wrong taps and the bonus windows ----

void GameScene::updateSkillBonus(bool hit) {
    if (skillWindowOpen_) {
        unschedule(&GameScene::disableSkillBonus);
        disableSkillBonus(-1);
    }
    if (hit) {
        scoring_->skillBonus();
        // The next enableSkillBonus() raises this to 0, so that find does not count towards the
        // next window, which then takes five more.
        skillCounter_ = -1;
    }
}

void GameScene::refreshUIContent(unsigned index) {
    // Both windows are updated before the bar is refreshed, so a newly chosen highlight index is
    // already set by then.
    enableHitBonus();
    enableSkillBonus();
    if (uiLayer_) uiLayer_->refreshContent(int(index));
}

// The first find opens a five-second window and later ones only add to the count, without
// extending it. Finds at 0, 2 and 4 seconds are paid as hitBonus(3) at 5 seconds; a find at 6
// opens a new window.
void GameScene::enableHitBonus() {
    ++hitCount_;
    if (hitWindowOpen_) return;
    hitWindowOpen_ = true;
    scheduleOnce(&GameScene::disableHitBonus, BONUS_WINDOW_SECONDS);
}

void GameScene::disableHitBonus(float) {
    hitWindowOpen_ = false;
    scoring_->hitBonus(hitCount_);
    hitCount_ = 0;
}

void GameScene::enableSkillBonus() {
    ++skillCounter_;
    // With the counter at 0, four finds bring it to 4 and return here; the fifth makes it 5 and
    // opens the window. Finds during an open window are counted too, but closing it sets the
    // counter back to 0.
    if (skillWindowOpen_ || skillCounter_ < SKILL_WINDOW_FINDS) return;
    skillWindowOpen_ = true;
    skillCounter_ = 0;
    s_uSkillBonusIndex = uiLayer_ ? uiLayer_->getRandomIdxInPage() : NO_SKILL_BONUS;
    scheduleOnce(&GameScene::disableSkillBonus, BONUS_WINDOW_SECONDS);
}

void GameScene::disableSkillBonus(float value) {
    skillWindowOpen_ = false;
    skillCounter_ = 0;
    s_uSkillBonusIndex = NO_SKILL_BONUS;
    // The timer passes elapsed time, which is not negative, so a window that runs out redraws the
    // bar without its highlight. Callers that pass -1 skip the redraw.
    if (value >= 0 && uiLayer_) uiLayer_->refreshContent(-1);
}

// A wrong tap ends both windows early. The timers are cancelled first, or they would fire later
// and close a window opened since. Finds counted so far are still paid, and the run of finds
// towards a skill window starts again from 0.
void GameScene::interruptByError() {
    if (hitWindowOpen_) unschedule(&GameScene::disableHitBonus);
    if (skillWindowOpen_) unschedule(&GameScene::disableSkillBonus);
    disableHitBonus(0);
    disableSkillBonus(0);
}

// ---- pause and resume ----

bool GameScene::_pauseInternal() {
    if (paused_) return false;
    paused_ = true;
    stopClock();
    if (uiLayer_) uiLayer_->pauseHintCharging();
    return true;
}

bool GameScene::_resumeInternal() {
    if (!paused_) return false;
    paused_ = false;
    startClock();
    if (uiLayer_) uiLayer_->resumeHintCharging();
    return true;
}

void GameScene::pauseGame() {
    if (getChildByTag(PANEL_TAG)) return;
    NamesList* shown = getHiddObjs();
    // The last object may be found while its fade-out still runs. finishGame() then sets paused_,
    // so the check below returns and no pause panel is put over the finish panel.
    if (shown && shown->empty()) finishGame(true);
    if (!_pauseInternal()) return;
    auto* panel = GamePauseLayer::create(this, false);
    if (!panel) {
        // Paused behind nothing, the player could neither go on nor leave.
        engine::logLine(kTag, "Can't create the pause panel!");
        _resumeInternal();
        return;
    }
    panel->setTag(PANEL_TAG);
    addChild(panel, PANEL_Z_ORDER);
}

void GameScene::resumeGame() {
    // The state changes before the panel is told, so a call back into resumeGame() from its
    // handler would stop here.
    if (!_resumeInternal()) return;
    if (auto* cover = dynamic_cast<CoverLayer*>(getChildByTag(PANEL_TAG))) cover->onKeyBackClicked();
}

// ---- the end of a game ----

void GameScene::finishGame(bool complete) {
    // Lets a game finish only once, and not while it is paused.
    if (!_pauseInternal()) return;
    finished_ = true;

    // Open windows are settled before the time bonus, the panel and the analytics event, so the
    // finds already made count in the score those use.
    if (hitWindowOpen_) {
        unschedule(&GameScene::disableHitBonus);
        disableHitBonus(0);
    }
    if (skillWindowOpen_) {
        unschedule(&GameScene::disableSkillBonus);
        disableSkillBonus(-1);
    }

    GameFinishLayer* panel = nullptr;
    if (complete) {
        scoring_->timeBonus();
        size_t catalogue = AppGlobal::stAllLevelsInformation ? AppGlobal::stAllLevelsInformation->count() : 0;
        GameFinishType type =
            size_t(levelIndex_) + 1 == catalogue ? GameFinishType::AllLevelFinish : GameFinishType::GameComplete;
        panel = GameFinishLayer::create(this, scoring_.get(), type);
        PersistentRecords::recordLevelCompleted(int(levelIndex_), int(getPlayableLevelCount()));
    } else {
        panel = GameFinishLayer::create(this, scoring_.get(), GameFinishType::GameOver);
    }

    sendFinishEvent(complete);

    if (panel) {
        panel->setTag(PANEL_TAG);
        addChild(panel, PANEL_Z_ORDER);
    } else {
        // Without its panel a finished game has no way on: go home.
        engine::logLine(kTag, "Can't create the finish panel!");
        engine::Director::getInstance().replaceScene(HomeLayer::scene(false));
    }

    ++s_PlayedLevels;
    askForRatingIfDue();
}

void GameScene::sendFinishEvent(bool complete) {
    host::STSystemFunction host;
    int mode = int(mode_);
    if (complete)
        host.sendEvent(host::AnalyticsEvent::GAME_COMPLETED,
                       host::AnalyticsEvent::gameCompleted(int(levelIndex_), scoring_->getUseTime(),
                                                           scoring_->getFinalScoreByString(), mode));
    else host.sendEvent(host::AnalyticsEvent::GAME_FAILED, host::AnalyticsEvent::gameFailed(int(levelIndex_), mode));
}

void GameScene::askForRatingIfDue() {
    // An exact match, so only the fourth finished game of the process can ask; if the request is
    // not due then, later games in the same run don't ask either.
    if (!rateUsDue_ || s_PlayedLevels != RATE_US_PLAYED_LEVELS) return;
    rateUsDue_ = false;
    host::STSystemFunction host;
    host.sendEvent(host::AnalyticsEvent::RATE_US, std::string());
    host.rateUs();
    PersistentRecords::setRateUsTimestamp(namespaceST::STUtility::getCurrentTimeSeconds());
    // From now on the longer wait of 72 hours applies.
    PersistentRecords::setRateUsNever(false);
}

// ---- replay, next level, home ----

void GameScene::clear() {
    resourceId_.clear();
    levelFolder_.clear();
    paused_ = false;
    finished_ = false;
    hitWindowOpen_ = false;
    skillWindowOpen_ = false;
    hitCount_ = 0;
    skillCounter_ = 0;
    s_uSkillBonusIndex = NO_SKILL_BONUS;
    unscheduleAllCallbacks();
    mapLayer_ = nullptr;
    uiLayer_ = nullptr;
    names_ = nullptr;
    removeAllChildren();
}

void GameScene::replayGame() {
    // The caller is usually a panel's button, removed below with the rest of
    // the scene's children: keep this scene alive until the rebuild is done.
    engine::RefPtr<GameScene> self(this);
    clear();
    scoring_ = ScoringSystem::create();
    if (build(false)) {
        // The scene is already on stage and onEnter() won't run again, so the clock is started
        // here.
        startClock();
        return;
    }
    engine::logAssert("Game Scene init error!", "Classes/scenes/GameScene", "replayGame", 447);
    // An empty scene has no way on; the home screen has.
    engine::Director::getInstance().replaceScene(HomeLayer::scene(false));
}

void GameScene::nextLevel() {
    // With 20 playable levels, index 18 moves on to 19, while at 19 the test 20 >= 20 holds and
    // nothing happens.
    if (size_t(levelIndex_) + 1 >= getPlayableLevelCount()) return;
    ++levelIndex_;
    replayGame();
}

void GameScene::returnToHome() {
    discardSnapshot();
    bool resumable = false;
    // A scene left empty by a failed rebuild has nothing to save.
    if (!finished_ && mapLayer_ && uiLayer_) {
        // Taken before the pause below, so the hint charge is read while charging still runs. The
        // global keeps the reference from new until discardSnapshot() releases it.
        s_pGameSaveHelper =
            new GameSaveHelper(mapLayer_->getDisplayNamesList(), mapLayer_->getRemovedNamesList(), mode_, resourceId_,
                               levelFolder_, scoring_.get(), uiLayer_->getHintChargingPercentage(), levelIndex_);
        resumable = true;
    }
    // The scene stays up until the home screen replaces it, a frame or so.
    // Meanwhile nothing it still has running may count: a bonus window
    // closing would pay into the score the snapshot shares, and the last
    // fade-out ending would finish the game that the snapshot resumes.
    _pauseInternal();
    unscheduleAllCallbacks();
    engine::Director::getInstance().replaceScene(HomeLayer::scene(resumable));
}
