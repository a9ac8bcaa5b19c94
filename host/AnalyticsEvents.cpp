/*
 * Builds the parameter maps for the events that carry more than a single value, turning the level
 * index and search mode into text on the way.
 */
#include "host/AnalyticsEvents.h"

#include <cstdio>

namespace host::AnalyticsEvent {

const char* modeName(int searchMode) {
    switch (searchMode) {
        case 0: return "picture";
        case 1: return "silhouette";
        case 2: return "word";
        default: return "";
    }
}

namespace {
std::string levelText(int levelIndex) {
    // The longest int, -2147483648, takes 12 bytes with its terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", levelIndex);
    return text;
}
}  // namespace

host::EventParameters gameCompleted(int levelIndex, const std::string& time, const std::string& score, int searchMode) {
    // Time and score arrive already formatted and are passed on unchanged.
    return {{KEY_SCENE_ID, levelText(levelIndex)},
            {KEY_TIME, time},
            {KEY_SCORE, score},
            {KEY_GAME_MODE, modeName(searchMode)}};
}

host::EventParameters gameFailed(int levelIndex, int searchMode) {
    return {{KEY_SCENE_ID, levelText(levelIndex)}, {KEY_GAME_MODE, modeName(searchMode)}};
}

host::EventParameters userChoice(const std::string& choice) { return {{KEY_USER_CHOICE, choice}}; }

}  // namespace host::AnalyticsEvent
