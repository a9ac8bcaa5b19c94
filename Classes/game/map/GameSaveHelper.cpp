/*
 * Captures a game for resuming: both lists are copied, so later finds in the live layer leave the
 * snapshot unchanged, while the scoring object is shared, so changes to it show up here too.
 */
#include "game/map/GameSaveHelper.h"

#include "game/map/ScoringSystem.h"

GameSaveHelper::GameSaveHelper(const NamesList* displayNames, const NamesList* removedNames, SearchMode mode,
                               const std::string& resourceId, const std::string& levelFolder, ScoringSystem* scoring,
                               float hintCharge, unsigned levelIndex)
    : displayNames_(NamesList::createCopy(displayNames)),
      removedNames_(NamesList::createCopy(removedNames)),
      mode_(mode),
      resourceId_(resourceId),
      levelFolder_(levelFolder),
      scoring_(scoring),
      hintCharge_(hintCharge),
      levelIndex_(levelIndex) {}

GameSaveHelper::~GameSaveHelper() = default;
