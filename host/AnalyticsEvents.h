#pragma once
// Every analytics event that the game sends, in one place. Events with a value
// go through STSystemFunction::sendEvent(name, value), events with parameters
// through sendEvent(name, parameters); the builders below make the parameter
// maps so that the keys are spelled once.
//
//   event                  value or parameters                         sent by
//   game_competed          scene_ID, time, score, game_mode            game scene, level completed
//   game_failed            scene_ID, game_mode                         game scene, level ended unfinished
//   rate_us                ""                                          game scene, rating request
//   game_replay            completed_page / failed_page / pause_page   finish panel, pause panel
//   ads_rectangle          ""                                          pause panel
//   game_pause             ""                                          in-game pause button
//   game_hint              ""                                          a hint used
//   game_hint_invalid      ""                                          hint button with no hint left
//   play_mode_select       user_choice: picture / silhouette / word    mode selection
//   settings_share         pause_page / start_screen                   settings panel's share button
//   settings_delete_data   user_choice: yes / no                       settings panel's delete question
//   more_games             ""                                          home screen's more-games button

#include <array>
#include <string>
#include <string_view>

#include "host/HostServices.h"

namespace host::AnalyticsEvent {

// Event names. "game_competed" is spelled without an l, and must stay so:
// the host's analytics know the event by this name.
inline constexpr const char* GAME_COMPLETED = "game_competed";
inline constexpr const char* GAME_FAILED = "game_failed";
inline constexpr const char* RATE_US = "rate_us";
inline constexpr const char* GAME_REPLAY = "game_replay";
inline constexpr const char* ADS_RECTANGLE = "ads_rectangle";
inline constexpr const char* GAME_PAUSE = "game_pause";
inline constexpr const char* GAME_HINT = "game_hint";
inline constexpr const char* GAME_HINT_INVALID = "game_hint_invalid";
inline constexpr const char* PLAY_MODE_SELECT = "play_mode_select";
inline constexpr const char* SETTINGS_SHARE = "settings_share";
inline constexpr const char* SETTINGS_DELETE_DATA = "settings_delete_data";
inline constexpr const char* MORE_GAMES = "more_games";

// Values of the value events.
inline constexpr const char* VALUE_COMPLETED_PAGE = "completed_page";  // game_replay
inline constexpr const char* VALUE_FAILED_PAGE = "failed_page";        // game_replay
inline constexpr const char* VALUE_PAUSE_PAGE = "pause_page";          // game_replay, settings_share
inline constexpr const char* VALUE_START_SCREEN = "start_screen";      // settings_share

// Parameter keys.
inline constexpr const char* KEY_SCENE_ID = "scene_ID";
inline constexpr const char* KEY_TIME = "time";
inline constexpr const char* KEY_SCORE = "score";
inline constexpr const char* KEY_GAME_MODE = "game_mode";
inline constexpr const char* KEY_USER_CHOICE = "user_choice";

// The search mode as the events name it: 0 picture, 1 silhouette, 2 word.
// Any other number gives the empty text.
const char* modeName(int searchMode);

// "game_competed": the level index (0-based, "%d"), the scoring system's play
// time and final score texts, the mode.
host::EventParameters gameCompleted(int levelIndex, const std::string& time, const std::string& score, int searchMode);
// "game_failed": the level index and the mode.
host::EventParameters gameFailed(int levelIndex, int searchMode);
// "play_mode_select" ("picture", "silhouette", "word") and
// "settings_delete_data" ("yes", "no").
host::EventParameters userChoice(const std::string& choice);

// The table above, for tools and tests that check an event against it.
enum class Form { Value, Parameters };
struct Entry {
    std::string_view name;
    Form form;
};
inline constexpr std::array<Entry, 12> ALL = {{
    {"game_competed", Form::Parameters},
    {"game_failed", Form::Parameters},
    {"rate_us", Form::Value},
    {"game_replay", Form::Value},
    {"ads_rectangle", Form::Value},
    {"game_pause", Form::Value},
    {"game_hint", Form::Value},
    {"game_hint_invalid", Form::Value},
    {"play_mode_select", Form::Parameters},
    {"settings_share", Form::Value},
    {"settings_delete_data", Form::Parameters},
    {"more_games", Form::Value},
}};

}  // namespace host::AnalyticsEvent
