/*
 * Gives named access to saved settings, scores and progress, tying each record to its key, default
 * and store. Calls to the XML store go through xmlStore, which may give null; getters then return
 * their default and setters do nothing. Scores, hints and the rating time are handed to
 * EncryptDataHelper for encoding. Completed modes, which make the stars, and the complete flag,
 * which opens levels, are separate records: writing one doesn't update the other.
 */
#include "utilities/PersistentRecords.h"

#include <algorithm>

#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "utilities/EncryptDataHelper.h"
#include "utilities/STUserDefault.h"

namespace PersistentRecords {

namespace {

// The pointer is fetched anew for each access and not kept, since STUserDefault::destroy() would
// leave a kept one dangling.
namespaceST::STUserDefault* xmlStore() {
    namespaceST::STUserDefault* store = namespaceST::STUserDefault::getInstance();
    if (!store) engine::logLine("PersistentRecords", "The settings store can't be opened");
    return store;
}

engine::KeyValueStore& engineStore() { return engine::KeyValueStore::getInstance(); }

}  // namespace

std::string highScoreKey(const std::string& resid) { return kHighScorePrefix + resid; }

std::string levelModeKey(int searchMode, const std::string& id) {
    switch (searchMode) {
        case 0: return kLevelPicturePrefix + id;
        case 1: return kLevelSilhouettePrefix + id;
        case 2: return kLevelWordPrefix + id;
        // The empty key marks an unknown mode. Both completion functions test for it before asking
        // for the store, so such a mode reads as not completed and is never written.
        default: return "";
    }
}

float getMusicVolume() {
    auto* s = xmlStore();
    return s ? s->getFloatForKey(kMusicVolume, kDefaultVolume) : kDefaultVolume;
}
void setMusicVolume(float volume) {
    if (auto* s = xmlStore()) s->setFloatForKey(kMusicVolume, volume);
}
float getSoundVolume() {
    auto* s = xmlStore();
    return s ? s->getFloatForKey(kSoundVolume, kDefaultVolume) : kDefaultVolume;
}
void setSoundVolume(float volume) {
    if (auto* s = xmlStore()) s->setFloatForKey(kSoundVolume, volume);
}

int updateHighScore(const std::string& resid, int score) {
    return EncryptDataHelper::updateHighScore(highScoreKey(resid), score);
}

bool isLevelModeCompleted(const std::string& id, int searchMode) {
    std::string key = levelModeKey(searchMode, id);
    auto* s = key.empty() ? nullptr : xmlStore();
    return s && s->getBoolForKey(key, false);
}
void setLevelModeCompleted(const std::string& resid, int searchMode) {
    std::string key = levelModeKey(searchMode, resid);
    if (key.empty()) return;
    if (auto* s = xmlStore()) s->setBoolForKey(key, true);
}
int levelStars(const std::string& id) {
    int stars = 0;
    // Each completed mode adds one, so picture and word without silhouette give 1 + 0 + 1 = 2.
    for (int mode = 0; mode < 3; ++mode) stars += isLevelModeCompleted(id, mode) ? 1 : 0;
    return stars;
}

int getCompleteFlag() {
    auto* s = xmlStore();
    return s ? s->getIntegerForKey(kCompleteFlag, 0) : 0;
}
void setCompleteFlag(int levels) {
    if (auto* s = xmlStore()) s->setIntegerForKey(kCompleteFlag, levels);
}
int recordLevelCompleted(int finishedIndex, int playableLevels) {
    int stored = getCompleteFlag();
    // Replaying an early level can't lower the progress: with 5 stored, finishing index 2 of 20
    // gives max(5, min(3, 20)) = 5 and nothing is written. Finishing index 5 gives 6, which is
    // stored.
    int value = std::max(stored, std::min(finishedIndex + 1, playableLevels));
    if (value != stored) setCompleteFlag(value);
    return value;
}
// The flag counts completed levels, so it is also the index of the next one to play. With the
// default of 0, index 0 is open.
bool isLevelOpen(int index) { return index <= getCompleteFlag(); }

int getHintQuantity() { return EncryptDataHelper::getHintQuantity(kHintQuantity); }
void setHintQuantity(unsigned int quantity) { EncryptDataHelper::setHintQuantity(kHintQuantity, quantity); }

long getRateUsTimestamp() { return EncryptDataHelper::getRateUsTimestamp(kRateUsTimestamp); }
void setRateUsTimestamp(long seconds) { EncryptDataHelper::setRateUsTimestamp(kRateUsTimestamp, seconds); }
bool getRateUsNever() { return engineStore().getBoolForKey(kRateUsNever, true); }
void setRateUsNever(bool never) { engineStore().setBoolForKey(kRateUsNever, never); }

// Reading doesn't clear the record: it stays true until setFirstPlayGame(false) is called.
bool isFirstPlayGame() { return engineStore().getBoolForKey(kFirstPlayGame, true); }
void setFirstPlayGame(bool first) { engineStore().setBoolForKey(kFirstPlayGame, first); }

}  // namespace PersistentRecords
