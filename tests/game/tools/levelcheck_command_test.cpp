// zandrel-levelcheck on the generated levels, on the hand-made level of
// tests/data/handmade (made as docs/making-levels.md says), and on broken
// copies of a generated level: each fault is one line that says what a
// player would meet, and the status says whether the level is playable.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>

#include "../../support/TempDir.h"
#include "../support/Command.h"

namespace fs = std::filesystem;

namespace {

// Runs the zandrel-levelcheck program on level folders and compares its exit status and printed
// lines with what is expected: 0 for a playable level, 1 for a level with problems, 2 for a bad
// command line. Intact levels are checked where they lie. For the faults, a fixture copies one
// generated level with the tables around it into a temporary folder, and each case damages that
// copy through small text edits or file operations before the checker runs. The copy is put back
// from an untouched one between cases, so that a case meets its own damage alone.
const std::string kGenerated = std::string(TEST_RESOURCES_DIR);
const std::string kHandmade = std::string(TEST_DATA_DIR) + "/handmade/ui-1024X768/maps/H01";

// (Each run has a scratch folder of its own: the output files are kept there.)
testsupport::CommandResult run(const std::vector<std::string>& args) {
    // This function returns a value, so it can only use EXPECT here: gtest's ASSERT macros need a
    // void function. A missing program is reported as a failure and the run is still attempted.
    const std::string program = testsupport::builtProgram("zandrel-levelcheck");
    EXPECT_FALSE(program.empty()) << "zandrel-levelcheck is not built beside the tests";
    testsupport::TempDir scratch;
    return testsupport::runCommand(program, args, scratch.path(), {});
}

testsupport::CommandResult check(const std::string& folder) { return run({folder}); }

// Only text ended by a newline counts as a line: "a\nb" gives just "a", and empty text gives no
// lines. The counts the tests compare therefore also require the last line to be ended.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        out.push_back(text.substr(start, end - start));
    return out;
}

// Replaces the first occurrence only. A failed ASSERT leaves this helper but not its caller, so
// the test goes on with the file unchanged.
void replaceIn(const std::string& path, const std::string& from, const std::string& to) {
    std::string text = testsupport::readAll(path);
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " not in " << path;
    text.replace(at, from.size(), to);
    // The unnamed stream is closed at the end of this statement, so the new text is on disk before
    // the checker starts. Binary mode keeps the line endings as they were read.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Sets the last group of the first match of `pattern` in the file to
// `value` (the generated levels change with the generator, so the cases find
// their object rather than spelling its numbers).
void replaceMatch(const std::string& path, const std::string& pattern, const std::string& value) {
    std::string text = testsupport::readAll(path);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(text, m, std::regex(pattern))) << pattern << " not in " << path;
    // The match refers into `text`, so position and length must be read before the text changes.
    // Earlier groups can hold context that is kept: with groups "(prefix)([0-9]+)" only the number
    // is replaced. A pattern without groups would have its whole match replaced.
    const size_t group = m.size() - 1;
    text.replace(size_t(m.position(group)), size_t(m.length(group)), value);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The place and size of the map object named `name`, as its TMX writes them.
struct MapObject {
    std::string x, y, width, height;
};
// The attributes must stand in the order name, x, y, width, height, and `name` goes into the
// pattern unescaped. Without a match all four strings are empty, which callers test before using
// them.
MapObject mapObject(const std::string& tmx, const std::string& name) {
    std::smatch m;
    const std::string text = testsupport::readAll(tmx);
    const std::regex object("name=\"" + name +
                            "\" x=\"([0-9.]+)\" y=\"([0-9.]+)\" width=\"([0-9.]+)\" height=\"([0-9.]+)\"");
    if (!std::regex_search(text, m, object)) return {};
    return {m[1], m[2], m[3], m[4]};
}

TEST(LevelCheck, TheGeneratedLevelsAndTheHandMadeOneArePlayable) {
    for (const std::string& folder :
         {kGenerated + "/ui-1024X768/maps/L01", kGenerated + "/ui-1024X768/maps/L02", kHandmade, kHandmade + "/"}) {
        auto r = check(folder);
        EXPECT_EQ(r.status, 0) << folder << "\n" << r.out;
        ASSERT_EQ(lines(r.out).size(), 1u) << r.out;
        EXPECT_NE(r.out.find(": playable ("), std::string::npos) << r.out;
    }
    // The hand-made level doesn't change with the generator, so its whole output can be compared,
    // counts included.
    EXPECT_EQ(check(kHandmade).out, "H01: playable (3 hidden objects, 1 animation)\n");
}

TEST(LevelCheck, ABadCommandLineIsStatusTwoAndAMissingFolderAProblem) {
    // The first entry is an empty argument list: giving no folder is an error as well as giving
    // two.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{}, {"a", "b"}, {"--frobnicate"}}) {
        auto r = run(args);
        EXPECT_EQ(r.status, 2) << testing::PrintToString(args);
        // Searching backwards from position 0 can only match at the start, so this tests that the
        // message begins with the program's name.
        EXPECT_EQ(r.err.rfind("zandrel-levelcheck: ", 0), 0u) << r.err;
    }
    EXPECT_EQ(run({"--help"}).status, 0);
    auto r = check("/nonexistent/ui-1024X768/maps/L09");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("L09: there is no level folder at /nonexistent/ui-1024X768/maps/L09"), std::string::npos);
}

// A copy of generated level L01 with what the game reads around it: the
// language folders' name tables and the catalogue (the 2048 tree only when asked).
class BrokenLevel : public ::testing::Test {
public:
    void SetUp() override {
        const fs::path from = fs::path(kGenerated) / "ui-1024X768";
        const fs::path to = fs::path(dir.path()) / "ui-1024X768";
        // Copying a folder creates that folder but not its parents, so "maps" has to exist first.
        fs::create_directories(to / "maps");
        fs::copy(from / "maps" / "L01", to / "maps" / "L01", fs::copy_options::recursive);
        fs::copy(from / "maps" / "Description.csv", to / "maps" / "Description.csv");
        fs::copy(from / "maps" / "MapsConfig.csv", to / "maps" / "MapsConfig.csv");
        for (const char* language : {"en", "zh", "fr", "it", "de", "es", "ru", "ko", "ja", "hu", "pt", "ar"}) {
            const fs::path names = fs::path("ui-" + std::string(language)) / "maps" / "L01" / "DisplayName.csv";
            // A language without a name table for this level is skipped, so the copy has the same
            // set of tables as the generated level.
            if (!fs::exists(from / names)) continue;
            fs::create_directories((to / names).parent_path());
            fs::copy(from / names, to / names);
        }
        level = (to / "maps" / "L01").string();
    }
    // These members are public because the cases reach them through a BrokenLevel reference, which
    // protected access wouldn't allow from the derived test classes.
    std::string file(const std::string& name) const { return level + "/" + name; }
    testsupport::TempDir dir;
    std::string level;
};

TEST_F(BrokenLevel, EachFaultIsOneLineThatSaysWhatThePlayerWouldMeet) {
    struct Case {
        const char* name;
        std::function<void(BrokenLevel&)> breakIt;
        const char* line;  // a part of the one problem line expected
    };
    const Case cases[] = {
        {"no map", [](BrokenLevel& b) { fs::remove(b.file("L01.tmx")); }, "L01: missing L01.tmx (the level's map)"},
        {"map not XML", [](BrokenLevel& b) { std::ofstream(b.file("L01.tmx")) << "<map"; },
         "L01: L01.tmx doesn't read as a tiled map ("},
        {"no background", [](BrokenLevel& b) { fs::remove(b.file("L01_bg.jpg")); },
         "L01: missing L01_bg.jpg (the background the map's \"BGObject\" names)"},
        {"no scene sheet", [](BrokenLevel& b) { fs::remove(b.file("L01_word.plist")); },
         "L01: missing L01_word.plist (the hidden objects' pictures in the scene)"},
        {"no scene texture", [](BrokenLevel& b) { fs::remove(b.file("L01_word.pvr.ccz")); },
         "L01: missing L01_word.png (the texture of L01_word.plist)"},
        {"a frame missing",
         [](BrokenLevel& b) {
             // The sheet stays readable and keeps its number of frames; just the name looked up is
             // gone.
             replaceIn(b.file("L01_picture.plist"), "<key>L01_05_p.png</key>", "<key>L01_05x.png</key>");
         },
         "L01: L01_picture.plist lacks the frames L01_05_p.png"},
        {"outside the map",
         [](BrokenLevel& b) { replaceMatch(b.file("L01.tmx"), "name=\"L01_01\" x=\"([0-9.]+)\"", "1500"); },
         "L01: object L01_01 at (1500, "},
        {"under the bar",
         [](BrokenLevel& b) {
             // Its lower edge 60 units above the map's (1152 high): inside
             // the map, under the bar.
             const MapObject first = mapObject(b.file("L01.tmx"), "L01_01");
             // Guards the conversion below: std::stod throws on an empty string.
             ASSERT_FALSE(first.height.empty());
             // y is the upper edge. For a height of 100 this gives 992 and a lower edge at 1092,
             // which is past 1032, where the bottom 120 units begin, but still within 1152.
             const int top = 1152 - 60 - int(std::stod(first.height));
             replaceMatch(b.file("L01.tmx"), "name=\"L01_01\" x=\"[0-9.]+\" y=\"([0-9.]+)\"", std::to_string(top));
         },
         "reaches into the bottom 120 units, which the game's bar covers"},
        {"too small",
         [](BrokenLevel& b) {
             // L01_01's picture 30 units wide, in its frame and its sizes.
             const std::string entry =
                 "(<key>L01_01_w.png</key>\\s*<dict>\\s*<key>frame</"
                 "key>\\s*<string>\\{\\{[0-9]+,[0-9]+\\},\\{)([0-9]+)";
             // The width is changed in all three places where the sheet states it, so the entry
             // stays consistent and its size is the only fault. The later patterns use [\s\S]*?
             // since a dot doesn't match line breaks, and the lazy repeat stops at the first such
             // key after the frame's name.
             replaceMatch(b.file("L01_word.plist"), entry, "30");
             replaceMatch(
                 b.file("L01_word.plist"),
                 "(<key>L01_01_w.png</key>[\\s\\S]*?<key>sourceColorRect</key>\\s*<string>\\{\\{0,0\\},\\{)([0-9]+)",
                 "30");
             replaceMatch(b.file("L01_word.plist"),
                          "(<key>L01_01_w.png</key>[\\s\\S]*?<key>sourceSize</key>\\s*<string>\\{)([0-9]+)", "30");
         },
         "is too small to tap (under 40 units on a side)"},
        {"covered",
         [](BrokenLevel& b) {
             // A second object of the same picture drawn over the first.
             const MapObject first = mapObject(b.file("L01.tmx"), "L01_01");
             ASSERT_FALSE(first.x.empty());
             // The text searched for matches just the group that closes right before the end of
             // the map, so the new object comes last in it. Having the same place and size, it
             // hides the first completely, hence 0%. The single expected problem also means that
             // two objects sharing an ID are not reported for that.
             replaceIn(
                 b.file("L01.tmx"), " </objectgroup>\n</map>",
                 "  <object id=\"99\" name=\"L01_01\" x=\"" + first.x + "\" y=\"" + first.y + "\" width=\"" +
                     first.width + "\" height=\"" + first.height +
                     "\">\n"
                     "   <properties>\n    <property name=\"ID\" value=\"L01_01\"/>\n   </properties>\n  </object>\n"
                     " </objectgroup>\n</map>");
         },
         "is mostly covered by the objects drawn over it (0% visible)"},
        {"a name missing in French",
         [](BrokenLevel& b) {
             // The comma ties the match to the end of the ID. The renamed row is left in the
             // table, and it must not add a problem of its own.
             replaceIn(b.dir.file("ui-1024X768/ui-fr/maps/L01/DisplayName.csv"), "L01_02,", "L01_02x,");
         },
         "L01: IDs without a name in fr (ui-1024X768/ui-fr/maps/L01/DisplayName.csv): L01_02"},
        {"unknown animation frame",
         [](BrokenLevel& b) {
             replaceIn(b.file("L01_anim.xml"), "<spriteFrame>L01_a1_02.png</spriteFrame>",
                       "<spriteFrame>L01_a1_99.png</spriteFrame>");
         },
         "L01: L01_anim.xml: animation L01_a1 names unknown frames: L01_a1_99.png"},
        {"unknown animation name",
         [](BrokenLevel& b) { replaceIn(b.file("L01.tmx"), "value=\"L01_a1\"", "value=\"L01_zz\""); },
         "L01: animation L01_zz: L01_anim.xml defines no animation of that name"},
        {"no objects group",
         [](BrokenLevel& b) { replaceIn(b.file("L01.tmx"), "name=\"Objects\"", "name=\"Things\""); },
         "L01: the map has no \"Objects\" group: the level can't be opened"},
        {"a thumbnail of another size",
         [](BrokenLevel& b) {
             // The background is a valid picture, so only its size is wrong for a thumbnail.
             // Without overwrite_existing the copy would throw on the file already there.
             fs::copy_file(b.file("L01_bg.jpg"), b.file("L01_bg_thumb.jpg"), fs::copy_options::overwrite_existing);
         },
         ", not the 224x168 the level selection's frame holds"},
        {"not in the catalogue",
         [](BrokenLevel& b) { replaceIn(b.dir.file("ui-1024X768/maps/Description.csv"), ",L01,L01,", ",L99,L01,"); },
         "L01: maps/Description.csv has no row with folderid L01: the level selection won't offer it"},
    };
    // The untouched copy lies outside ui-1024X768, since that folder is deleted before each case.
    const std::string pristine = dir.file("pristine");
    fs::copy(dir.file("ui-1024X768"), pristine, fs::copy_options::recursive);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Deleting first removes files a former case added, and the plain copy below would fail on
        // files that exist. The path is the same each time, so `level` stays valid.
        fs::remove_all(dir.file("ui-1024X768"));
        fs::copy(pristine, dir.file("ui-1024X768"), fs::copy_options::recursive);
        c.breakIt(*this);
        auto r = check(level);
        EXPECT_EQ(r.status, 1) << r.out;
        const auto got = lines(r.out);
        // This must hold before got[0] and got[1] are read. A failure here ends the whole test, so
        // the cases after it don't run.
        ASSERT_EQ(got.size(), 2u) << r.out;  // the problem and the count
        EXPECT_NE(got[0].find(c.line), std::string::npos) << got[0];
        EXPECT_EQ(got[1], "L01: 1 problem");
    }
}

// A scene smaller than the screen: the rest of the screen would stay black
// (and the objects beyond the picture are off the map, each a line too).
TEST_F(BrokenLevel, ABackgroundSmallerThanTheScreenIsAProblem) {
    fs::copy_file(file("L01_bg_thumb.jpg"), file("L01_bg.jpg"), fs::copy_options::overwrite_existing);
    auto r = check(level);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("L01: L01_bg.jpg is 224x168, smaller than the 1024x768 screen: the scene would leave black "
                         "bands\n"),
              std::string::npos)
        << r.out;
}

TEST_F(BrokenLevel, TheLargeProfileMustHoldTheLevelsPicturesToo) {
    const fs::path other = fs::path(dir.path()) / "ui-2048X1536" / "maps" / "L01";
    fs::create_directories(other);
    // The 2048 tree gets just these four files, and the check below must pass with them, so the
    // textures of the sheets are not needed there.
    for (const char* name : {"L01_bg.jpg", "L01_word.plist", "L01_picture.plist", "L01_silhouette.plist"})
        fs::copy(fs::path(kGenerated) / "ui-2048X1536" / "maps" / "L01" / name, other / name);
    // The second check runs only if the first fails, to show its output: gtest evaluates the
    // streamed message on failure alone.
    EXPECT_EQ(check(level).status, 0) << check(level).out;
    // With the other three files left in place, the line expected below can name this one alone.
    fs::remove(other / "L01_bg.jpg");
    auto r = check(level);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("L01: the 2048x1536 profile lacks ui-2048X1536/maps/L01/: L01_bg.jpg"), std::string::npos)
        << r.out;
}

}  // namespace
