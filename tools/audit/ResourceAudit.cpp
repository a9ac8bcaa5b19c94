/*
 * Compares fixed lists of names, plus names computed from level and item numbers, with what the
 * engine's file lookup and the sheet descriptions contain. checkResource goes through the common
 * files and then both profile folders; each folder check covers loose files, interface sheets and
 * the levels' maps. All of them end in two tests, checkFile for a file and
 * scanPlistContentFile_Func for frames in a sheet, which print a line for each miss and carry on.
 * Nothing is counted or returned, so the printed text is the only result.
 */
#include "ResourceAudit.h"

#include <optional>

#include "engine/FileUtils.h"
#include "engine/Plist.h"

namespace {

// Items are numbered 1 to 32, and each has a frame in three sheets, which makes 96 frame names per
// level and profile.
constexpr int kItemsPerLevel = 32;

// These names are looked up as they stand, without a profile folder in front.
const char* const kCommonFiles[] = {
    "fonts/Lucida Bright.ttf", "sounds/game_complete.mp3", "sounds/game_over.mp3",   "sounds/hint.mp3",
    "sounds/in_game.mp3",      "sounds/popup.mp3",         "sounds/skill_bonus.mp3", "sounds/tap_button.mp3",
    "sounds/tap_correct.mp3",  "sounds/tap_error.mp3",     "sounds/turn_page.mp3",
};

// The files of each profile folder.
const char* const kProfileFiles[] = {
    "choose-map.pvr.ccz",
    "in-game.pvr.ccz",
    "load-home.pvr.ccz",
    "pop-window.pvr.ccz",
    "choose-map.plist",
    "in-game.plist",
    "load-home.plist",
    "pop-window.plist",
    "ui01_menu_bg.jpg",
    "ui03_bg.jpg",
    "ui05_box.png",
    "tutorial/tutorial_1.jpg",
    "tutorial/tutorial_2.jpg",
    "tutorial/tutorial_3.jpg",
    "tutorial/tutorial_4.jpg",
    "tutorial/tutorial_5.jpg",
    "tutorial/tutorial_skip.png",
    "particles/hint.plist",
    "particles/particleTexture.png",
    "particles/skill_bonus.plist",
    "particles/tap_correct.plist",
};
// Only in the 1024 folder.
const char* const kFiles1024[] = {"strings/DisplayName.csv", "strings/strings.csv", "maps/Description.csv"};

// The frame lists below are used twice by checkSheets: as loose picture files and as keys in the
// packed sheet. A name added here is therefore expected in both places.
const char* const kChooseMapFrames[] = {
    "dot_1.png",        "dot_2.png",           "ui02_button.png", "ui02_button_h.png", "ui02_choose_mode.png",
    "ui02_picture.png", "ui02_silhouette.png", "ui02_word.png",   "ui03_back.png",     "ui03_back_h.png",
    "ui03_frame.png",   "ui03_star.png",       "ui03_star_u.png",
};
const char* const kInGameFrames[] = {
    "ui04_bar.png",        "ui04_frame.png",      "ui04_frame_h.png", "ui04_hint.png",          "ui04_hint_u.png",
    "ui04_next.png",       "ui04_next_h.png",     "ui04_number.png",  "ui04_pause.png",         "ui04_plus.png",
    "ui04_previous.png",   "ui04_previous_h.png", "ui04_wrong.png",   "ui05_game_complete.png", "ui05_game_over.png",
    "ui05_high_score.png", "ui05_next.png",       "ui05_next_h.png",  "ui05_replay.png",        "ui05_replay_h.png",
    "ui05_score.png",      "ui05_text_bg.png",    "ui05_time.png",    "ui06_menu.png",          "ui06_menu_h.png",
    "ui06_pause_bg.png",   "ui06_play.png",       "ui06_play_h.png",  "ui06_replay.png",        "ui06_replay_h.png",
    "ui06_settings.png",   "ui06_settings_h.png",
};
const char* const kLoadHomeFrames[] = {
    "ui01_btn_more.png",       "ui01_btn_more_h.png",     "ui01_btn_new_game.png", "ui01_btn_new_game_h.png",
    "ui01_btn_play.png",       "ui01_btn_play_h.png",     "ui01_btn_resume.png",   "ui01_btn_resume_h.png",
    "ui01_btn_settings.png",   "ui01_btn_settings_h.png", "ui01_logo.png",         "ui09_bar.png",
    "ui09_bar_bg.png",         "ui09_loading.png",        "ui10_popup.png",        "ui10_popup_button.png",
    "ui10_popup_button_h.png",
};
// ui05_box.png is also in kProfileFiles, so it is expected directly in the profile folder as well
// as in this sheet.
const char* const kPopWindowFrames[] = {
    "ui05_box.png",           "ui07_bar.png",
    "ui07_bar_bg.png",        "ui07_button.png",
    "ui07_close.png",         "ui07_close_h.png",
    "ui07_delete.png",        "ui07_delete_h.png",
    "ui07_line.png",          "ui07_music.png",
    "ui07_settings.png",      "ui07_sound.png",
    "ui07_tell_a_friend.png", "ui07_tell_a_friend_h.png",
};

// Ties a sheet to its list of frames. It only points at the static arrays above and owns nothing.
struct Sheet {
    // Serves both as the folder of the loose pictures and as the base name of the .plist.
    const char* name;
    const char* const* frames;
    int count;
};
// Takes the count from the array's type, so a list can grow without a number to keep in step:
// kChooseMapFrames gives 13.
template <size_t N>
constexpr Sheet sheet(const char* name, const char* const (&frames)[N]) {
    return {name, frames, int(N)};
}
const Sheet kSheets[] = {
    sheet("choose-map", kChooseMapFrames),
    sheet("in-game", kInGameFrames),
    sheet("load-home", kLoadHomeFrames),
    sheet("pop-window", kPopWindowFrames),
};

// An empty name counts as missing and never reaches the engine.
bool exists(const std::string& name) { return !name.empty() && engine::FileUtils::getInstance().isFileExist(name); }

void reportMissingFile(const std::string& name, std::FILE* out) { std::fprintf(out, "file:%s 不存在\n", name.c_str()); }

void checkFile(const std::string& name, std::FILE* out) {
    if (!exists(name)) reportMissingFile(name, out);
}

// The frames dictionary of a sheet description, or nothing.
std::optional<engine::PlistValue> loadFrames(const std::string& description) {
    // An empty name, a file that is not found, one that does not parse and one without a "frames"
    // dictionary all give the same empty result, so the caller cannot tell them apart.
    if (description.empty()) return std::nullopt;
    const std::string full = engine::FileUtils::getInstance().fullPathForFilename(description);
    if (full.empty() || !engine::FileUtils::getInstance().isFileExist(description)) return std::nullopt;
    auto root = engine::loadPlistFile(full);
    if (!root) return std::nullopt;
    const engine::PlistValue* frames = root->find("frames");
    if (!frames || !frames->isDictionary()) return std::nullopt;
    // Returns a copy, because frames points into root, which is gone when the function returns.
    return *frames;
}

// The common part of both profile folders.
void checkProfileFolder(const std::string& folder, std::FILE* out) {
    for (const char* name : kProfileFiles) checkFile(folder + "/" + name, out);
}

// A missing description shows up more than once: if choose-map.plist is absent, checkProfileFolder
// prints its file line and this function adds a frame line for each of its 13 frames.
void checkSheets(const std::string& folder, std::FILE* out) {
    for (const Sheet& s : kSheets) {
        // The loose pictures the sheet was packed from...
        for (int i = 0; i < s.count; ++i) checkFile(folder + "/" + s.name + "/" + s.frames[i], out);
        // ...and the frames inside its description.
        scanPlistContentFile_Func(s.frames, s.count, folder + "/" + s.name + ".plist", folder, out);
    }
}

}  // namespace

// Pads to two digits: 7 gives "L07", 12 gives "L12" and 100 gives "L100".
std::string levelName(int level) {
    char text[32];
    std::snprintf(text, sizeof text, level < 10 ? "L0%d" : "L%d", level);
    return text;
}

// Level and item are padded independently, hence four formats: level 12, item 3, kind 's' gives
// "L12_03_s.png". The result must match the keys in the level sheets exactly.
std::string levelItemFrame(int level, int item, char kind) {
    char text[64];
    if (level < 10 && item < 10) std::snprintf(text, sizeof text, "L0%d_0%d_%c.png", level, item, kind);
    else if (level < 10) std::snprintf(text, sizeof text, "L0%d_%d_%c.png", level, item, kind);
    else if (item < 10) std::snprintf(text, sizeof text, "L%d_0%d_%c.png", level, item, kind);
    else std::snprintf(text, sizeof text, "L%d_%d_%c.png", level, item, kind);
    return text;
}

void scanPlistContentFile_Func(const std::vector<std::string>& names, const std::string& description,
                               const std::string& folder, std::FILE* out) {
    // Loaded once for the whole list. When it is empty, the !frames test below comes first, so the
    // dictionary is not touched and each name is reported.
    const auto frames = loadFrames(description);
    for (const std::string& name : names)
        if (!frames || !frames->asDictionary().contains(name))
            std::fprintf(out, "dir=%s file:%s 不能在在所有的plist文件中找到 \n", folder.c_str(), name.c_str());
}

void scanPlistContentFile_Func(const char* const names[], int count, const std::string& description,
                               const std::string& folder, std::FILE* out) {
    std::vector<std::string> list;
    // A null entry becomes an empty name, since a std::string must not be built from a null
    // pointer. A count of 0 gives an empty list and prints nothing.
    for (int i = 0; i < count; ++i) list.emplace_back(names[i] ? names[i] : "");
    scanPlistContentFile_Func(list, description, folder, out);
}

// Checks nine files and then the three item sheets of one level. For level 3 in the 1024 folder
// the first name is "ui-1024X768/maps/L03/L03_bg_thumb.jpg".
void checkMapLevel(const std::string& folder, int level, bool flag, std::FILE* out) {
    const std::string name = levelName(level);
    const std::string dir = folder + "/maps/" + name + "/";
    for (const char* suffix : {"_bg_thumb.jpg", "_bg.jpg", "_picture.plist", "_picture.pvr.ccz", "_silhouette.plist",
                               "_silhouette.pvr.ccz", "_word.plist", "_word.pvr.ccz"})
        checkFile(dir + name + suffix, out);
    // DisplayName.csv carries no level prefix, unlike the other files in the folder.
    if (flag) checkFile(dir + "DisplayName.csv", out);
    else checkFile(dir + name + ".tmx", out);

    // Used only as the dir text in the output. It stops at maps/ because the frame names already
    // contain the level.
    const std::string framesFolder = folder + "/maps/";
    // Pairs each sheet with the letter its frame names end in; a wrong pairing would report all 32
    // frames as missing.
    for (auto [sheetSuffix, kind] :
         {std::pair{"_picture.plist", 'p'}, std::pair{"_silhouette.plist", 's'}, std::pair{"_word.plist", 'w'}}) {
        std::vector<std::string> frames;
        for (int item = 1; item <= kItemsPerLevel; ++item) frames.push_back(levelItemFrame(level, item, kind));
        scanPlistContentFile_Func(frames, dir + name + sheetSuffix, framesFolder, out);
    }
}

// Levels count from 1, and a number below 1 checks nothing.
void checkMap(const std::string& folder, int levels, bool flag, std::FILE* out) {
    for (int n = 1; n <= levels; ++n) checkMapLevel(folder, n, flag, out);
}

// The string tables and map descriptions are looked for in this folder only; false makes each
// level expect its .tmx.
void checkResourceUI_1024(const std::string& folder, int levels, std::FILE* out) {
    checkProfileFolder(folder, out);
    for (const char* name : kFiles1024) checkFile(folder + "/" + name, out);
    checkSheets(folder, out);
    checkMap(folder, levels, false, out);
}

// The same walk without the kFiles1024 names; true asks for each level's DisplayName.csv in place
// of the .tmx.
void checkResourceUI_2048(const std::string& folder, int levels, std::FILE* out) {
    checkProfileFolder(folder, out);
    checkSheets(folder, out);
    checkMap(folder, levels, true, out);
}

// The start and end lines are printed whatever is found, so a report without the end line was cut
// short.
void checkResource(int levels, std::FILE* out) {
    std::fprintf(out, "%s\n", std::string(56, '-').c_str());
    std::fprintf(out, "----------------开始扫描---------------------------------\n");
    std::fprintf(out, "\n");
    for (const char* name : kCommonFiles) checkFile(name, out);
    checkResourceUI_1024("ui-1024X768", levels, out);
    checkResourceUI_2048("ui-2048X1536", levels, out);
    std::fprintf(out, "----------------扫描结束---------------------------------\n");
}

void checkResource(int levels) { checkResource(levels, stdout); }
