#pragma once
// The snapshot of a game left for the home screen, from which the home
// screen's resume button rebuilds it: the objects still to find and those
// found, the mode, the level, the scoring object (shared with the scene it
// was taken from: it carries the score and the seconds left) and the part of
// the hint's recharge still to run. Held in memory only, never written: it is
// gone when the process ends.
//
//     s_pGameSaveHelper = new GameSaveHelper(map->getDisplayNamesList(), map->getRemovedNamesList(),
//                                            mode, resid, folder, scoring, bar->getHintChargingPercentage(),
//                                            levelIndex);
//     ...
//     GameScene::discardSnapshot();   // release()s it and clears the pointer
//
// Not kept: the bonus windows, the skill highlight, the item list's page and
// the map's scroll position and zoom.

#include <string>

#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "game/map/NamesList.h"
#include "scenes/GameScene.h"

class ScoringSystem;

class GameSaveHelper : public engine::Object {
public:
    // Copies both lists (null reads as empty) and the texts; holds a count on
    // `scoring`. Starts with one count, owned by the caller.
    GameSaveHelper(const NamesList* displayNames, const NamesList* removedNames, SearchMode mode,
                   const std::string& resourceId, const std::string& levelFolder, ScoringSystem* scoring,
                   float hintCharge, unsigned levelIndex);
    ~GameSaveHelper() override;

    NamesList* getDisplayNames() const { return displayNames_.get(); }
    NamesList* getRemovedNames() const { return removedNames_.get(); }
    SearchMode getMode() const { return mode_; }
    const std::string& getResourceId() const { return resourceId_; }
    const std::string& getLevelFolder() const { return levelFolder_; }
    ScoringSystem* getScoringSystem() const { return scoring_.get(); }
    // Percent of the recharge still to run; 0 when the hint was not charging.
    float getHintCharge() const { return hintCharge_; }
    unsigned getLevelIndex() const { return levelIndex_; }

private:
    engine::RefPtr<NamesList> displayNames_;
    engine::RefPtr<NamesList> removedNames_;
    SearchMode mode_;
    std::string resourceId_;
    std::string levelFolder_;
    engine::RefPtr<ScoringSystem> scoring_;
    float hintCharge_;
    unsigned levelIndex_;
};
