// zandrel-audit on resource trees made here: a complete tree prints only the
// header and the closing line; what is taken away is listed, byte for byte.

#include <gtest/gtest.h>

#include <sstream>

#include "../../support/TempDir.h"
#include "../support/Command.h"

namespace {

// The tests compare the whole output with these two strings, so each dash and the empty line that
// ends the header count.
const std::string kHeader = std::string(56, '-') + "\n----------------开始扫描---------------------------------\n\n";
const std::string kFooter = "----------------扫描结束---------------------------------\n";

// Splits at white space, so a file name with a space in it can't stand in the lists below; the
// font's name is written out separately for that reason.
std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// The layout the game expects, written down once more here from the resource
// documentation, so that the audit's own lists are checked against it.
const char* kCommon =
    "sounds/game_complete.mp3 sounds/game_over.mp3 sounds/hint.mp3 sounds/in_game.mp3 sounds/popup.mp3 "
    "sounds/skill_bonus.mp3 sounds/tap_button.mp3 sounds/tap_correct.mp3 sounds/tap_error.mp3 sounds/turn_page.mp3";
// Written into both profile folders, unlike the common files above, which the complete tree holds
// once.
const char* kProfileFiles =
    "choose-map.pvr.ccz in-game.pvr.ccz load-home.pvr.ccz pop-window.pvr.ccz ui01_menu_bg.jpg ui03_bg.jpg "
    "ui05_box.png tutorial/tutorial_1.jpg tutorial/tutorial_2.jpg tutorial/tutorial_3.jpg tutorial/tutorial_4.jpg "
    "tutorial/tutorial_5.jpg tutorial/tutorial_skip.png particles/hint.plist particles/particleTexture.png "
    "particles/skill_bonus.plist particles/tap_correct.plist";
// The complete tree has these in the small profile's folder and not in the large one, and the
// audit is expected to accept that.
const char* kOnly1024 = "strings/DisplayName.csv strings/strings.csv maps/Description.csv";
// Each sheet's name with its frames. Every frame is written twice, as a loose file in the sheet's
// folder and as an entry of the sheet's description. The order matters: a test below takes
// pop-window as entry 3 and ui07_bar.png as its frame 1.
const std::pair<const char*, const char*> kSheets[] = {
    {"choose-map",
     "dot_1.png dot_2.png ui02_button.png ui02_button_h.png ui02_choose_mode.png ui02_picture.png "
     "ui02_silhouette.png ui02_word.png ui03_back.png ui03_back_h.png ui03_frame.png ui03_star.png ui03_star_u.png"},
    {"in-game",
     "ui04_bar.png ui04_frame.png ui04_frame_h.png ui04_hint.png ui04_hint_u.png ui04_next.png ui04_next_h.png "
     "ui04_number.png ui04_pause.png ui04_plus.png ui04_previous.png ui04_previous_h.png ui04_wrong.png "
     "ui05_game_complete.png ui05_game_over.png ui05_high_score.png ui05_next.png ui05_next_h.png ui05_replay.png "
     "ui05_replay_h.png ui05_score.png ui05_text_bg.png ui05_time.png ui06_menu.png ui06_menu_h.png "
     "ui06_pause_bg.png ui06_play.png ui06_play_h.png ui06_replay.png ui06_replay_h.png ui06_settings.png "
     "ui06_settings_h.png"},
    {"load-home",
     "ui01_btn_more.png ui01_btn_more_h.png ui01_btn_new_game.png ui01_btn_new_game_h.png ui01_btn_play.png "
     "ui01_btn_play_h.png ui01_btn_resume.png ui01_btn_resume_h.png ui01_btn_settings.png ui01_btn_settings_h.png "
     "ui01_logo.png ui09_bar.png ui09_bar_bg.png ui09_loading.png ui10_popup.png ui10_popup_button.png "
     "ui10_popup_button_h.png"},
    {"pop-window",
     "ui05_box.png ui07_bar.png ui07_bar_bg.png ui07_button.png ui07_close.png ui07_close_h.png ui07_delete.png "
     "ui07_delete_h.png ui07_line.png ui07_music.png ui07_settings.png ui07_sound.png ui07_tell_a_friend.png "
     "ui07_tell_a_friend_h.png"},
};

// The least a description needs here: the frame names as keys, all with the same 1 by 1 rectangle,
// since the tests vary nothing but the names.
std::string sheetDescription(const std::vector<std::string>& frames) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n<key>frames</key>\n<dict>\n";
    for (const auto& f : frames)
        xml += "<key>" + f + "</key><dict><key>frame</key><string>{{0,0},{1,1}}</string></dict>\n";
    return xml + "</dict>\n</dict>\n</plist>\n";
}

// Pads to two digits: 3 gives "L03", 10 gives "L10".
std::string level(int n) { return (n < 10 ? "L0" : "L") + std::to_string(n); }
// Level 3, item 7, kind 'w' gives "L03_07_w.png".
std::string itemFrame(int lv, int item, char kind) {
    return level(lv) + "_" + (item < 10 ? "0" : "") + std::to_string(item) + "_" + kind + ".png";
}

// A complete tree for `levels` levels.
void writeCompleteTree(const testsupport::TempDir& dir, int levels) {
    // Fonts live only in the small profile's folder, as the generator puts them.
    dir.write("res/ui-1024X768/fonts/Lucida Bright.ttf", "font");
    for (const auto& name : words(kCommon)) dir.write("res/ui-2048X1536/" + name, "x");
    for (std::string profile : {"ui-1024X768", "ui-2048X1536"}) {
        const std::string d = "res/" + profile + "/";
        for (const auto& name : words(kProfileFiles)) dir.write(d + name, "x");
        if (profile == "ui-1024X768")
            for (const auto& name : words(kOnly1024)) dir.write(d + name, "x");
        for (const auto& [sheet, frames] : kSheets) {
            for (const auto& f : words(frames)) dir.write(d + sheet + "/" + f, "png");
            // Built from the same list as the loose files, so a test can take a frame from one
            // place and leave it in the other.
            dir.write(d + sheet + ".plist", sheetDescription(words(frames)));
        }
        for (int n = 1; n <= levels; ++n) {
            // The level's name is both the folder and the start of the file name: for level 3 the
            // path ends in "maps/L03/L03", and a suffix such as "_bg.jpg" completes it.
            const std::string ld = d + "maps/" + level(n) + "/" + level(n);
            for (const char* suffix :
                 {"_bg_thumb.jpg", "_bg.jpg", "_picture.pvr.ccz", "_silhouette.pvr.ccz", "_word.pvr.ccz"})
                dir.write(ld + suffix, "x");
            // The kind letter must go with its sheet, because the expected lines build the missing
            // names from the same letter.
            for (auto [suffix, kind] : {std::pair{"_picture.plist", 'p'}, std::pair{"_silhouette.plist", 's'},
                                        std::pair{"_word.plist", 'w'}}) {
                std::vector<std::string> frames;
                for (int item = 1; item <= 32; ++item) frames.push_back(itemFrame(n, item, kind));
                dir.write(ld + suffix, sheetDescription(frames));
            }
            // The two profiles differ here: the map goes to the small one, the table of names to
            // the large one.
            if (profile == "ui-1024X768") dir.write(ld + ".tmx", "<map/>");
            else dir.write(d + "maps/" + level(n) + "/DisplayName.csv", "id,Name\n");
        }
    }
}

class AuditCommand : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test's body, so no test tries to start an
    // empty path.
    void SetUp() override {
        audit = testsupport::builtProgram("zandrel-audit");
        ASSERT_FALSE(audit.empty()) << "zandrel-audit is not built beside the tests";
    }
    testsupport::CommandResult run(std::vector<std::string> args) {
        // An entry with nothing after the "=" removes that variable. LC_ALL and LC_MESSAGES would
        // override LANG, so both must go before LANG=C can settle the language of the messages,
        // whatever the machine's own settings are. The captured output lands beside "res", outside
        // the tree being audited.
        return testsupport::runCommand(audit, args, dir.path(), {"LC_ALL=", "LC_MESSAGES=", "LANG=C"});
    }
    testsupport::TempDir dir;
    std::string audit;
};

TEST_F(AuditCommand, ACompleteTreePrintsOnlyTheHeaderAndTheClosingLine) {
    writeCompleteTree(dir, 10);  // L10 checks the two-digit names too
    auto r = run({"--resources", dir.file("res"), "--levels", "10"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, kHeader + kFooter);
}

TEST_F(AuditCommand, ALevelWithoutItsWordSheetListsTheTwoFilesAndThe32Frames) {
    writeCompleteTree(dir, 3);
    std::filesystem::remove(dir.file("res/ui-1024X768/maps/L03/L03_word.plist"));
    std::filesystem::remove(dir.file("res/ui-1024X768/maps/L03/L03_word.pvr.ccz"));
    auto r = run({"--resources", dir.file("res"), "--levels", "3"});
    // Missing files are what the audit reports, not a failure of the audit, so the status stays 0.
    EXPECT_EQ(r.status, 0) << r.err;
    std::string expected = kHeader;
    expected += "file:ui-1024X768/maps/L03/L03_word.plist 不存在\n";
    expected += "file:ui-1024X768/maps/L03/L03_word.pvr.ccz 不存在\n";
    // The large profile still has its word sheet, yet all 32 names are expected: a frame must be
    // found among the sheets of its own profile.
    for (int item = 1; item <= 32; ++item)
        expected += "dir=ui-1024X768/maps/ file:" + itemFrame(3, item, 'w') + " 不能在在所有的plist文件中找到 \n";
    expected += kFooter;
    EXPECT_EQ(r.out, expected);
}

TEST_F(AuditCommand, MissingCommonFilesLooseFramesAndSheetEntriesAreListedInOrder) {
    writeCompleteTree(dir, 1);
    std::filesystem::remove(dir.file("res/ui-1024X768/fonts/Lucida Bright.ttf"));
    // The sheet's description still names this frame, so one "file:" line is expected and no
    // "dir=" line.
    std::filesystem::remove(dir.file("res/ui-2048X1536/load-home/ui09_bar.png"));
    // A sheet that lost one frame, and a level sheet that is not a property list.
    std::vector<std::string> popFrames = words(kSheets[3].second);
    // The reverse case: the loose picture stays and the entry goes, which gives a "dir=" line
    // alone.
    popFrames.erase(popFrames.begin() + 1);  // ui07_bar.png
    dir.write("res/ui-2048X1536/pop-window.plist", sheetDescription(popFrames));
    // The file exists, so it isn't listed as missing, but no frame name can be read from it and
    // all 32 picture frames are.
    dir.write("res/ui-2048X1536/maps/L01/L01_picture.plist", "not a property list");
    std::filesystem::remove(dir.file("res/ui-2048X1536/maps/L01/DisplayName.csv"));

    auto r = run({"--resources", dir.file("res"), "--levels", "1"});
    EXPECT_EQ(r.status, 0) << r.err;
    // The order is part of the check: the font, the loose frame, the sheet entry, then the level's
    // missing file before its missing frames.
    std::string expected = kHeader;
    expected += "file:fonts/Lucida Bright.ttf 不存在\n";
    expected += "file:ui-2048X1536/load-home/ui09_bar.png 不存在\n";
    expected += "dir=ui-2048X1536 file:ui07_bar.png 不能在在所有的plist文件中找到 \n";
    expected += "file:ui-2048X1536/maps/L01/DisplayName.csv 不存在\n";
    for (int item = 1; item <= 32; ++item)
        expected += "dir=ui-2048X1536/maps/ file:" + itemFrame(1, item, 'p') + " 不能在在所有的plist文件中找到 \n";
    expected += kFooter;
    EXPECT_EQ(r.out, expected);
}

TEST_F(AuditCommand, BadCommandLinesGiveOneLineAndStatusTwo) {
    // Makes "res" a real folder, so the rows that name it are refused for their other arguments
    // and not for a missing folder.
    dir.write("res/x", "x");
    // In turn: nothing at all, one of the two options missing, a level count that isn't a number
    // or is negative, a folder that doesn't exist, an unknown option, and an option without its
    // value.
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"--resources", dir.file("res")},
        {"--levels", "3"},
        {"--resources", dir.file("res"), "--levels", "three"},
        {"--resources", dir.file("res"), "--levels", "-1"},
        {"--resources", dir.file("missing"), "--levels", "1"},
        {"--resources", dir.file("res"), "--levels", "1", "--colour"},
        {"--resources"},
    };
    for (const auto& args : bad) {
        auto r = run(args);
        // The arguments are printed on failure, since the loop alone wouldn't show which row
        // broke.
        EXPECT_EQ(r.status, 2) << testing::PrintToString(args);
        EXPECT_EQ(r.out, "");
        // Must stop the test here: with empty text, find gives npos and size() - 1 wraps round to
        // the same value, so the next check would pass.
        ASSERT_FALSE(r.err.empty());
        // The first line break has to be the last character, which rules out both a second line
        // and an unfinished one.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;  // one line
        // Searching backwards from position 0 can match at the start alone, so this tests the
        // prefix.
        EXPECT_EQ(r.err.rfind("zandrel-audit: ", 0), 0u) << r.err;
    }
    // Help that was asked for is no error: it goes to standard output with status 0.
    auto help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--resources DIR"), std::string::npos);
    EXPECT_NE(help.out.find("--levels N"), std::string::npos);
}

}  // namespace
