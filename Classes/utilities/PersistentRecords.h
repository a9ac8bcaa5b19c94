#pragma once
// Every record the game keeps from one run to the next, with its store, key,
// encoding and default, in one place.
//
// In the game's XML store (namespaceST::STUserDefault, wiped by the settings
// panel's delete command):
//   "key_music_volume", "key_sound_volume"   float 0..1 written as "%f", default 0.8
//   "NormalHighScore" + resid                 base64 of the "%d" score, default "0"
//   "key_level_picture_" / "key_level_silhouette_" / "key_level_word_" + id
//                                             bool "true" once completed in that mode
//   "key_complete_flag"                       integer "%d": levels completed in order, default 0
// In the engine's key-value store (kept by the delete command):
//   base64("key_hint_quantity")               integer, default 5
//   base64("key_rate_us_timestamp")           base64 of the "%ld" time, default 0
//   "key_rate_us_never"                       bool, default true
//   "key_first_play_game"                     bool, default true

#include <string>

namespace PersistentRecords {

// XML store keys.
inline constexpr const char* kMusicVolume = "key_music_volume";
inline constexpr const char* kSoundVolume = "key_sound_volume";
inline constexpr const char* kHighScorePrefix = "NormalHighScore";
inline constexpr const char* kLevelPicturePrefix = "key_level_picture_";
inline constexpr const char* kLevelSilhouettePrefix = "key_level_silhouette_";
inline constexpr const char* kLevelWordPrefix = "key_level_word_";
inline constexpr const char* kCompleteFlag = "key_complete_flag";
// Engine store keys (the first two are stored base64-encoded).
inline constexpr const char* kHintQuantity = "key_hint_quantity";
inline constexpr const char* kRateUsTimestamp = "key_rate_us_timestamp";
inline constexpr const char* kRateUsNever = "key_rate_us_never";
inline constexpr const char* kFirstPlayGame = "key_first_play_game";

inline constexpr float kDefaultVolume = 0.8f;

// "NormalHighScore" + resid.
std::string highScoreKey(const std::string& resid);
// The completion key of a search mode (0 picture, 1 silhouette, 2 word, as
// SearchMode numbers them) + id; "" for any other mode.
std::string levelModeKey(int searchMode, const std::string& id);

float getMusicVolume();
void setMusicVolume(float volume);
float getSoundVolume();
void setSoundVolume(float volume);

// The best score of a level after offering `score` (EncryptDataHelper).
int updateHighScore(const std::string& resid, int score);

bool isLevelModeCompleted(const std::string& id, int searchMode);
// Only true is ever written.
void setLevelModeCompleted(const std::string& resid, int searchMode);
// The stars of a level: how many of its three modes are completed.
int levelStars(const std::string& id);

int getCompleteFlag();
void setCompleteFlag(int levels);
// After finishing level `finishedIndex` (0-based) of `playableLevels`:
// max(stored, min(finishedIndex + 1, playableLevels)); returns the new value.
int recordLevelCompleted(int finishedIndex, int playableLevels);
// Level `index` (0-based) is open when index <= the complete flag.
bool isLevelOpen(int index);

int getHintQuantity();
void setHintQuantity(unsigned int quantity);

long getRateUsTimestamp();
void setRateUsTimestamp(long seconds);
bool getRateUsNever();
void setRateUsNever(bool never);

bool isFirstPlayGame();
void setFirstPlayGame(bool first);

}  // namespace PersistentRecords
