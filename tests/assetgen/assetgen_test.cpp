// Generates one level with the real generator into a temporary folder and
// checks what the game and the resource audit rely on.
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <tinyxml2.h>
#include <zlib.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Runs the generator as a child process and inspects the files it leaves: their presence, binary
// headers, map geometry, tables and pages. The GeneratedTree tests share one output tree, made
// once per suite and only read by them, while the other tests run the generator with their own
// options in their own temporary folders. Small readers turn JPEG, plist and CSV files into plain
// values to compare. The file reader returns an empty string when a file can't be opened, so a
// missing file shows up as a failed content check further on.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Returns the child's exit code, or -1 when a signal ended it. Two codes come from the child's
// side of the fork: 126 when stderr can't be redirected to errorLog, and 127 when the program
// can't be started. With no errorLog the child writes to the test's own stderr.
int runGenerator(const std::vector<std::string>& args, const fs::path& errorLog = {}) {
    std::vector<char*> argv;
    std::string exe = ASSETGEN_EXE;
    argv.push_back(exe.data());
    // execv takes pointers to mutable characters, so the arguments are copied. argv points into
    // these strings: copy must not grow or go away before the child has called execv.
    std::vector<std::string> copy = args;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        if (!errorLog.empty() && !std::freopen(errorLog.c_str(), "w", stderr)) _exit(126);
        // execv returns only on failure. _exit then ends the child without running the test
        // program's exit handlers or flushing its inherited output buffers a second time.
        execv(exe.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// mkdtemp replaces the XXXXXX in place, so the template must be a mutable string of its own. An
// empty path means the folder could not be made, and callers assert on that before building paths
// from it. The caller also removes the folder.
fs::path makeTempDir(const char* tag) {
    std::string templ = (fs::temp_directory_path() / (std::string("assetgen-") + tag + "-XXXXXX")).string();
    char* made = mkdtemp(templ.data());
    return made ? fs::path(made) : fs::path();
}

struct JpegSize {
    int w = 0, h = 0;
};

// Takes the size from the header alone; no pixels are decoded.
JpegSize jpegSize(const fs::path& p) {
    std::string data = readFile(p);
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&cinfo);
    // libjpeg reads straight from these bytes without copying them, so data has to live until the
    // decompressor is destroyed.
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(data.data()), data.size());
    JpegSize s;
    if (jpeg_read_header(&cinfo, TRUE) == JPEG_HEADER_OK) {
        s.w = static_cast<int>(cinfo.image_width);
        s.h = static_cast<int>(cinfo.image_height);
    }
    jpeg_destroy_decompress(&cinfo);
    return s;
}

// Frame name -> {w, h} from a sheet description.
std::map<std::string, std::pair<int, int>> plistFrames(const fs::path& p) {
    std::map<std::string, std::pair<int, int>> out;
    tinyxml2::XMLDocument doc;
    // A missing or malformed sheet gives an empty map, so callers report absent frames or a
    // differing count.
    if (doc.LoadFile(p.c_str()) != tinyxml2::XML_SUCCESS) return out;
    auto* dict = doc.FirstChildElement("plist")->FirstChildElement("dict");
    for (auto* k = dict->FirstChildElement("key"); k; k = k->NextSiblingElement("key")) {
        if (std::string(k->GetText()) != "frames") continue;
        // In a property list a key and its value are neighbours, not parent and child. The value
        // of a key is therefore the next sibling of the expected type, here and for the frames and
        // sourceSize below.
        auto* frames = k->NextSiblingElement("dict");
        for (auto* fk = frames->FirstChildElement("key"); fk; fk = fk->NextSiblingElement("key")) {
            auto* fd = fk->NextSiblingElement("dict");
            // A string such as {80,64} gives w = 80 and h = 64. A frame without a sourceSize keeps
            // 0 by 0 but is still listed, so tests of names alone can find it.
            int w = 0, h = 0;
            for (auto* e = fd->FirstChildElement("key"); e; e = e->NextSiblingElement("key"))
                if (std::string(e->GetText()) == "sourceSize")
                    std::sscanf(e->NextSiblingElement("string")->GetText(), "{%d,%d}", &w, &h);
            out[fk->GetText()] = {w, h};
        }
    }
    return out;
}

// Splits on commas outside quotes and drops the quote marks, so a,"b,c" becomes the two cells a
// and b,c. Rows end at each newline even inside quotes, and a doubled quote leaves no character
// behind. An empty line still counts as a row with one empty cell, which matters to the tests that
// check exact row counts.
std::vector<std::vector<std::string>> csvRows(const fs::path& p) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(readFile(p));
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> row;
        std::string cell;
        bool quoted = false;
        for (char c : line) {
            if (c == '"') quoted = !quoted;
            else if (c == ',' && !quoted) {
                row.push_back(cell);
                cell.clear();
            } else cell += c;
        }
        // No comma follows the last cell, so it is added after the loop; a line ending in a comma
        // gets an empty last cell.
        row.push_back(cell);
        rows.push_back(row);
    }
    return rows;
}

// These are folder names in the output. The second profile is expected to hold the same level at
// twice the pixel size.
const char* kProfiles[] = {"ui-1024X768", "ui-2048X1536"};
// Each code names a ui-<code> folder. The list has 12 entries, and the texture total and the
// number of distinct privacy pages below use 12 as a literal, so a new language means changing
// those too.
const char* kLanguages[] = {"en", "zh", "fr", "it", "de", "es", "ru", "ko", "ja", "hu", "pt", "ar"};

// Holds one generated tree for the whole suite, because a run is shared instead of repeated per
// test. Tests must not write into it, or the result would depend on their order.
class GeneratedTree : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        base_ = makeTempDir("tree");
        // A failure here only leaves this function. exitCode_ then keeps its starting -1, and
        // SetUp fails each test instead of letting it examine a tree that was never made.
        ASSERT_FALSE(base_.empty());
        root_ = base_ / "res";
        // The log sits beside the output folder, not in it, and is read again by SetUp and by the
        // test of the generator's level report.
        exitCode_ = runGenerator({"--out", root_.string(), "--levels", "1", "--seed", "7"}, base_ / "stderr.txt");
    }
    static void TearDownTestSuite() { fs::remove_all(base_); }
    // A fatal failure in SetUp skips the test body, so a failed run is reported with the
    // generator's own message and not as a long list of missing files.
    void SetUp() override { ASSERT_EQ(exitCode_, 0) << "the generator failed: " << readFile(base_ / "stderr.txt"); }

    static fs::path base_, root_;
    static int exitCode_;
};
fs::path GeneratedTree::base_, GeneratedTree::root_;
int GeneratedTree::exitCode_ = -1;

// Each interface frame is looked for twice, as a loose picture in the sheet's folder and as an
// entry in the sheet's plist, so the two forms can't drift apart unnoticed. The level's own frames
// are checked in the plists alone.
TEST_F(GeneratedTree, HasEveryFileAndFrameTheAuditLooksFor) {
    const std::vector<std::string> common{
        "fonts/Lucida Bright.ttf", "sounds/game_complete.mp3", "sounds/game_over.mp3",   "sounds/hint.mp3",
        "sounds/in_game.mp3",      "sounds/popup.mp3",         "sounds/skill_bonus.mp3", "sounds/tap_button.mp3",
        "sounds/tap_correct.mp3",  "sounds/tap_error.mp3",     "sounds/turn_page.mp3"};
    for (const auto& f : common) EXPECT_TRUE(fs::exists(root_ / "ui-1024X768" / f)) << f;
    const std::map<std::string, std::vector<std::string>> sheets{
        {"choose-map",
         {"dot_1.png", "dot_2.png", "ui02_button.png", "ui02_button_h.png", "ui02_choose_mode.png", "ui02_picture.png",
          "ui02_silhouette.png", "ui02_word.png", "ui03_back.png", "ui03_back_h.png", "ui03_frame.png", "ui03_star.png",
          "ui03_star_u.png"}},
        {"in-game", {"ui04_bar.png",    "ui04_frame.png",         "ui04_frame_h.png",   "ui04_hint.png",
                     "ui04_hint_u.png", "ui04_next.png",          "ui04_next_h.png",    "ui04_number.png",
                     "ui04_pause.png",  "ui04_plus.png",          "ui04_previous.png",  "ui04_previous_h.png",
                     "ui04_wrong.png",  "ui05_game_complete.png", "ui05_game_over.png", "ui05_high_score.png",
                     "ui05_next.png",   "ui05_next_h.png",        "ui05_replay.png",    "ui05_replay_h.png",
                     "ui05_score.png",  "ui05_text_bg.png",       "ui05_time.png",      "ui06_menu.png",
                     "ui06_menu_h.png", "ui06_pause_bg.png",      "ui06_play.png",      "ui06_play_h.png",
                     "ui06_replay.png", "ui06_replay_h.png",      "ui06_settings.png",  "ui06_settings_h.png"}},
        {"load-home",
         {"ui01_btn_more.png", "ui01_btn_more_h.png", "ui01_btn_new_game.png", "ui01_btn_new_game_h.png",
          "ui01_btn_play.png", "ui01_btn_play_h.png", "ui01_btn_resume.png", "ui01_btn_resume_h.png",
          "ui01_btn_settings.png", "ui01_btn_settings_h.png", "ui01_logo.png", "ui09_bar.png", "ui09_bar_bg.png",
          "ui09_loading.png", "ui10_popup.png", "ui10_popup_button.png", "ui10_popup_button_h.png"}},
        {"pop-window",
         {"ui05_box.png", "ui07_bar.png", "ui07_bar_bg.png", "ui07_button.png", "ui07_close.png", "ui07_close_h.png",
          "ui07_delete.png", "ui07_delete_h.png", "ui07_line.png", "ui07_music.png", "ui07_settings.png",
          "ui07_sound.png", "ui07_tell_a_friend.png", "ui07_tell_a_friend_h.png"}}};
    for (const char* d : kProfiles) {
        const fs::path D = root_ / d;
        for (const char* f :
             {"ui01_menu_bg.jpg", "ui03_bg.jpg", "ui05_box.png", "tutorial/tutorial_1.jpg", "tutorial/tutorial_5.jpg",
              "tutorial/tutorial_skip.png", "particles/hint.plist", "particles/particleTexture.png",
              "particles/skill_bonus.plist", "particles/tap_correct.plist"})
            EXPECT_TRUE(fs::exists(D / f)) << d << "/" << f;
        for (const auto& [sheet, frames] : sheets) {
            EXPECT_TRUE(fs::exists(D / (sheet + ".pvr.ccz"))) << sheet;
            // Names are matched against this base sheet, and its frame count is then the measure
            // for the language folders.
            auto inPlist = plistFrames(D / (sheet + ".plist"));
            for (const auto& f : frames) {
                EXPECT_TRUE(fs::exists(D / sheet / f)) << d << "/" << sheet << "/" << f;
                EXPECT_TRUE(inPlist.count(f)) << d << " " << sheet << ".plist lacks " << f;
            }
            // Every language folder has the same sheet with the same frames.
            for (const char* lang : kLanguages) {
                if (std::string(lang) == "en") continue;
                auto local = plistFrames(D / (std::string("ui-") + lang) / (sheet + ".plist"));
                // Compares the number of frames, not their names. A language sheet that is absent
                // counts as 0 and fails against a filled base sheet.
                EXPECT_EQ(local.size(), inPlist.size()) << d << " ui-" << lang << " " << sheet;
            }
        }
        const fs::path L = D / "maps" / "L01";
        for (const char* f : {"L01_bg_thumb.jpg", "L01_bg.jpg", "L01_picture.plist", "L01_picture.pvr.ccz",
                              "L01_silhouette.plist", "L01_silhouette.pvr.ccz", "L01_word.plist", "L01_word.pvr.ccz"})
            EXPECT_TRUE(fs::exists(L / f)) << d << " " << f;
        for (const char* kind : {"picture", "silhouette", "word"}) {
            auto frames = plistFrames(L / (std::string("L01_") + kind + ".plist"));
            for (int i = 1; i <= 32; ++i) {
                // The last letter follows the kind, so the names run from L01_01_p.png to
                // L01_32_p.png for picture, with s for silhouette and w for word.
                char name[32];
                std::snprintf(name, sizeof name, "L01_%02d_%c.png", i,
                              kind[0] == 'p'   ? 'p'
                              : kind[0] == 's' ? 's'
                                               : 'w');
                EXPECT_TRUE(frames.count(name)) << d << " " << kind << " lacks " << name;
            }
        }
    }
    EXPECT_TRUE(fs::exists(root_ / "ui-1024X768/maps/L01/L01.tmx"));
    EXPECT_TRUE(fs::exists(root_ / "ui-2048X1536/maps/L01/DisplayName.csv"));
    for (const char* f :
         {"strings/DisplayName.csv", "strings/strings.csv", "maps/Description.csv", "maps/MapsConfig.csv"})
        EXPECT_TRUE(fs::exists(root_ / "ui-1024X768" / f)) << f;
    for (const char* f : {"privacy-policy.png", "more-apps.png"})
        EXPECT_TRUE(fs::exists(root_ / "ui-1024X768" / f)) << f;
    EXPECT_TRUE(fs::exists(root_ / "CREDITS.txt"));
    EXPECT_TRUE(fs::exists(root_ / "LICENSES" / "Apache-2.0.txt"));
}

// Follows each texture through its two layers: a 16-byte big-endian wrapper, then a zlib stream
// that unpacks to a little-endian PVR file with a 52-byte header. Lengths are checked at both
// layers, so a header that disagrees with its data is caught.
TEST_F(GeneratedTree, PackedTexturesHaveSoundHeadersAndLengths) {
    int checked = 0;
    for (const auto& e : fs::recursive_directory_iterator(root_)) {
        const std::string name = e.path().filename().string();
        // The length test comes first because size() - 8 is unsigned and would wrap round for a
        // shorter name.
        if (name.size() < 8 || name.substr(name.size() - 8) != ".pvr.ccz") continue;
        std::string d = readFile(e.path());
        ASSERT_GE(d.size(), 16u) << e.path();
        EXPECT_EQ(d.substr(0, 4), "CCZ!") << e.path();
        // char may be signed; without the cast a byte such as 0xF0 would become negative and spoil
        // the shifted sums.
        auto u8 = [&](std::size_t i) { return static_cast<unsigned char>(d[i]); };
        EXPECT_EQ((u8(4) << 8) | u8(5), 0) << "compression type, " << e.path();
        EXPECT_EQ((u8(6) << 8) | u8(7), 2) << "version, " << e.path();
        // Bytes 12 to 15 give the unpacked length, highest byte first: 00 01 00 34 is 65536 + 52 =
        // 65588.
        const uLongf declared = (static_cast<uLongf>(u8(12)) << 24) | (u8(13) << 16) | (u8(14) << 8) | u8(15);
        // The spare byte reveals a stream longer than declared. One extra byte makes got differ
        // from declared, and more than that makes uncompress fail for lack of room.
        std::vector<unsigned char> pvr(declared + 1);
        uLongf got = pvr.size();
        ASSERT_EQ(uncompress(pvr.data(), &got, reinterpret_cast<const Bytef*>(d.data() + 16), d.size() - 16), Z_OK)
            << e.path();
        EXPECT_EQ(got, declared) << e.path();
        // The reads below reach byte 51, the last one of le32(48), so a shorter file has to stop
        // the test here.
        ASSERT_GE(got, 52u);
        // The lowest byte comes first in this layer, unlike the wrapper. The top byte is widened
        // to unsigned before the shift, since shifting an int by 24 could run into its sign bit.
        auto le32 = [&](std::size_t i) {
            return static_cast<std::uint32_t>(pvr[i]) | (pvr[i + 1] << 8) | (pvr[i + 2] << 16) |
                   (static_cast<std::uint32_t>(pvr[i + 3]) << 24);
        };
        EXPECT_EQ(le32(0), 0x03525650u) << e.path();
        EXPECT_EQ(std::string(reinterpret_cast<char*>(&pvr[8]), 4), "rgba");
        // The header stores the height before the width.
        const std::uint32_t h = le32(24), w = le32(28);
        EXPECT_GT(w, 0u);
        EXPECT_GT(h, 0u);
        // Byte 12 is the bit count of the first channel. With 8 bits a pixel takes 4 bytes,
        // otherwise the test expects 2. A 128 by 128 picture with 8-bit channels and no metadata
        // gives 52 + 0 + 65536 = 65588 bytes.
        const unsigned bits = pvr[12];
        EXPECT_EQ(got, 52u + le32(48) + w * h * (bits == 8 ? 4u : 2u)) << e.path();
        ++checked;
    }
    // Four sheets in two profiles and 12 languages make 96, and three level sheets in two profiles
    // add 6, so at least 102. Without this floor the test would pass on a tree that holds no
    // textures.
    EXPECT_GE(checked, 4 * 2 * 12 + 2 * 3);
}

// Ties the map to its pictures: the tile grid gives the size in pixels, the smaller background
// must equal it and the larger one must be exactly double. Object rectangles are in the smaller
// profile's pixels.
TEST_F(GeneratedTree, MapMatchesBackgroundAndHoldsEveryObject) {
    tinyxml2::XMLDocument doc;
    ASSERT_EQ(doc.LoadFile((root_ / "ui-1024X768/maps/L01/L01.tmx").c_str()), tinyxml2::XML_SUCCESS);
    auto* map = doc.FirstChildElement("map");
    const int mapW = map->IntAttribute("width") * map->IntAttribute("tilewidth");
    const int mapH = map->IntAttribute("height") * map->IntAttribute("tileheight");
    const JpegSize bg1 = jpegSize(root_ / "ui-1024X768/maps/L01/L01_bg.jpg");
    const JpegSize bg2 = jpegSize(root_ / "ui-2048X1536/maps/L01/L01_bg.jpg");
    EXPECT_EQ(bg1.w, mapW);
    EXPECT_EQ(bg1.h, mapH);
    EXPECT_EQ(bg2.w, 2 * mapW);
    EXPECT_EQ(bg2.h, 2 * mapH);

    const auto word1 = plistFrames(root_ / "ui-1024X768/maps/L01/L01_word.plist");
    const auto word2 = plistFrames(root_ / "ui-2048X1536/maps/L01/L01_word.plist");
    // Counts objects per group. operator[] starts a missing group at 0, so an absent group fails
    // the totals at the end.
    std::map<std::string, int> groups;
    std::set<std::string> ids;
    for (auto* g = map->FirstChildElement("objectgroup"); g; g = g->NextSiblingElement("objectgroup")) {
        const std::string group = g->Attribute("name");
        for (auto* o = g->FirstChildElement("object"); o; o = o->NextSiblingElement("object")) {
            ++groups[group];
            const double x = o->DoubleAttribute("x"), y = o->DoubleAttribute("y");
            const double w = o->DoubleAttribute("width"), h = o->DoubleAttribute("height");
            EXPECT_GE(x, 0);
            EXPECT_GE(y, 0);
            EXPECT_LE(x + w, mapW);
            EXPECT_LE(y + h, mapH);
            std::map<std::string, std::string> props;
            // Collects the object's properties by name. Reading one that is absent gives an empty
            // string, so the file or text built from it is normally not found and the check fails.
            for (auto* p = o->FirstChildElement("properties")->FirstChildElement("property"); p;
                 p = p->NextSiblingElement("property"))
                props[p->Attribute("name")] = p->Attribute("value");
            if (group == "BGObject") {
                EXPECT_TRUE(fs::exists(root_ / "ui-1024X768/maps/L01" / (props["Name"] + ".jpg")));
            } else if (group == "Objects") {
                const std::string frame = props["ID"] + "_w.png";
                // A set drops repeats: 32 objects together with 32 distinct IDs prove that no ID
                // is used twice.
                ids.insert(props["ID"]);
                // This must be fatal, because at() below throws for a name that is not in the
                // sheet.
                ASSERT_TRUE(word1.count(frame)) << frame;
                // The picture is exactly the object's rectangle, twice as big at 2048.
                EXPECT_EQ(word1.at(frame).first, w);
                EXPECT_EQ(word1.at(frame).second, h);
                // An object of 60 by 48 needs a 60 by 48 frame in the first sheet and 120 by 96 in
                // this one.
                EXPECT_EQ(word2.at(frame).first, 2 * w);
                EXPECT_EQ(word2.at(frame).second, 2 * h);
                EXPECT_GE(std::min(w, h), 40) << "too small to tap: " << frame;
            } else if (group == "Animation") {
                const fs::path xml = root_ / "ui-1024X768/maps/L01" / props["TargetFile"];
                // A missing target file reads as empty text, so both searches below fail and
                // report it.
                const std::string text = readFile(xml);
                EXPECT_NE(text.find("<name>" + props["Name"] + "</name>"), std::string::npos);
                EXPECT_NE(text.find("<spriteFrame>" + props["FirstFrame"] + "</spriteFrame>"), std::string::npos);
            }
        }
    }
    EXPECT_EQ(groups["BGObject"], 1);
    EXPECT_EQ(groups["Objects"], 32);
    EXPECT_EQ(ids.size(), 32u);
    EXPECT_GE(groups["Animation"], 1);
    EXPECT_LE(groups["Animation"], 3);
}

// The objects of a level cover the whole scene: in the map itself, each third
// of the height above the bottom bar holds at least a fifth of them; and the
// generator's own report of the level (spread, fairness, silhouettes) holds.
TEST_F(GeneratedTree, ObjectsSpreadOverTheWholeSceneAndStayFair) {
    tinyxml2::XMLDocument doc;
    ASSERT_EQ(doc.LoadFile((root_ / "ui-1024X768/maps/L01/L01.tmx").c_str()), tinyxml2::XML_SUCCESS);
    auto* map = doc.FirstChildElement("map");
    // Only the part of the map above the bottom bar is divided into bands, and the next loop
    // requires each object's centre to lie within it.
    const double playable =
        map->IntAttribute("height") * map->IntAttribute("tileheight") - 124.0;  // less the bottom bar
    int bands[3] = {0, 0, 0}, objects = 0;
    for (auto* g = map->FirstChildElement("objectgroup"); g; g = g->NextSiblingElement("objectgroup")) {
        if (std::string(g->Attribute("name")) != "Objects") continue;
        for (auto* o = g->FirstChildElement("object"); o; o = o->NextSiblingElement("object")) {
            const double cy = o->DoubleAttribute("y") + o->DoubleAttribute("height") / 2;
            ASSERT_LT(cy, playable);
            // The centre picks the band. If playable were 600, each band would be 200 high and a
            // centre at 450 would fall in band 2. The upper limit of 2 keeps a rounded quotient
            // inside the array.
            ++bands[std::min(2, static_cast<int>(cy / (playable / 3)))];
            ++objects;
        }
    }
    // Multiplying avoids a rounded division. With 32 objects a band needs 7, since 7 * 5 = 35
    // reaches 32 but 6 * 5 = 30 does not.
    for (int b = 0; b < 3; ++b) EXPECT_GE(bands[b] * 5, objects) << "band " << b << " of the scene is nearly empty";

    // m keeps iterators into this string, so log must stay alive and unchanged while the captures
    // are read.
    const std::string log = readFile(base_ / "stderr.txt");
    std::smatch m;
    // The nine captures are read by position below, so a change in the wording or order of the
    // generator's report line has to be made here as well.
    const std::regex line(
        R"(assetgen: L01 bands (\d+)/(\d+)/(\d+) alone (\d+) visible (\d+)% side (\d+) px themed (\d+)/(\d+) silhouette-overlap ([0-9.]+))");
    ASSERT_TRUE(std::regex_search(log, m, line)) << log;
    // The bands in the report must equal those counted from the map, so the generator can't report
    // one layout and write another.
    EXPECT_EQ(std::stoi(m[1]), bands[0]);
    EXPECT_EQ(std::stoi(m[2]), bands[1]);
    EXPECT_EQ(std::stoi(m[3]), bands[2]);
    EXPECT_EQ(std::stoi(m[4]), 0) << "an object stands alone";
    EXPECT_GE(std::stoi(m[5]), 67) << "an object is less than two thirds visible";
    EXPECT_GE(std::stoi(m[6]), 40) << "an object is too small to tap";
    // Doubling avoids a fraction: 16 themed objects out of 32 just pass, 15 do not.
    EXPECT_GE(std::stoi(m[7]) * 2, std::stoi(m[8])) << "most objects come from the level's theme";
    EXPECT_LE(std::stod(m[9]), 0.78) << "two silhouettes are too alike";
}

TEST_F(GeneratedTree, TablesHaveTheirColumnsAndEveryLanguage) {
    auto desc = csvRows(root_ / "ui-1024X768/maps/Description.csv");
    // One header row and one row for the single level the suite generates. The size must be
    // settled first, because the checks below index into both rows.
    ASSERT_EQ(desc.size(), 2u);
    EXPECT_EQ(desc[0], (std::vector<std::string>{"location", "folderid", "resid", "background", "thumbnail"}));
    EXPECT_EQ(desc[1][1], "L01");
    EXPECT_EQ(desc[1][2], "L01");
    EXPECT_TRUE(fs::exists(root_ / "ui-1024X768/maps/L01" / desc[1][4]));
    auto config = csvRows(root_ / "ui-1024X768/maps/MapsConfig.csv");
    ASSERT_EQ(config.size(), 2u);
    EXPECT_EQ(config[0], (std::vector<std::string>{"Version", "Capacity"}));
    // These ids must be present in each language; further ids in a table are allowed.
    const std::set<std::string> wanted{"button_yes",   "button_no",      "button_ok",     "restart_content",
                                       "exit_content", "delete_content", "email_subject", "tips_not_play_pre"};
    for (const char* d : kProfiles)
        for (const char* lang : kLanguages) {
            const fs::path L = root_ / d / (std::string("ui-") + lang);
            auto strings = csvRows(L / "strings/strings.csv");
            ASSERT_FALSE(strings.empty()) << lang;
            EXPECT_EQ(strings[0], (std::vector<std::string>{"id", "Name"}));
            std::set<std::string> have;
            // Row 0 is the header, so the checks start at 1, here and in the name table below.
            for (std::size_t r = 1; r < strings.size(); ++r) {
                have.insert(strings[r][0]);
                EXPECT_FALSE(strings[r][1].empty()) << lang << " " << strings[r][0];
            }
            for (const auto& id : wanted) EXPECT_TRUE(have.count(id)) << lang << " lacks " << id;
            auto names = csvRows(L / "maps/L01/DisplayName.csv");
            // The header and one name for each of the 32 objects.
            ASSERT_EQ(names.size(), 33u) << d << " " << lang;
            // insert reports false for a name that is already there, which is how a repeated name
            // is found.
            std::set<std::string> distinct;
            for (std::size_t r = 1; r < names.size(); ++r) {
                EXPECT_FALSE(names[r][1].empty()) << lang << " " << names[r][0];
                // In the word mode two objects of a level must never read the same.
                EXPECT_TRUE(distinct.insert(names[r][1]).second) << lang << " names two objects " << names[r][1];
            }
        }
    // The byte-order mark would hide the first column's name from the game.
    EXPECT_EQ(readFile(root_ / "ui-1024X768/strings/strings.csv").substr(0, 3), "id,");
    for (const char* lang : {"ar", "zh", "ja", "ko"})
        EXPECT_TRUE(fs::exists(root_ / "ui-1024X768" / (std::string("ui-") + lang) / "fonts/Lucida Bright.ttf"))
            << lang;
}

TEST_F(GeneratedTree, PrivacyPageInEveryLanguageSaysNothingLeavesTheComputer) {
    // Found along the game's search path: the language folder, else the folder.
    const fs::path base = root_ / "ui-1024X768";
    // Whole pages go into this set, so two languages with identical text would leave fewer than 12
    // entries.
    std::set<std::string> bodies;
    for (const char* lang : kLanguages) {
        SCOPED_TRACE(lang);
        const std::string page = readFile(base / (std::string("ui-") + lang) / "privacy-policy.html");
        ASSERT_FALSE(page.empty());
        // With a start position of 0, rfind can match only at the very beginning, so this is a
        // prefix test and nothing may stand before the doctype.
        EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
        EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
        // Arabic is the one language here that is written from right to left.
        const std::string dir = std::string(lang) == "ar" ? "rtl" : "ltr";
        EXPECT_NE(page.find(std::string("<html lang=\"") + lang + "\" dir=\"" + dir + "\">"), std::string::npos);
        EXPECT_NE(page.find("analytics.jsonl"), std::string::npos);  // the one local file is named
        size_t paragraphs = 0;
        // Moving on by one character after each hit keeps the search from finding the same tag
        // again. Only the bare tag counts; a paragraph with attributes would not.
        for (size_t at = page.find("<p>"); at != std::string::npos; at = page.find("<p>", at + 1)) ++paragraphs;
        EXPECT_EQ(paragraphs, 4u);
        EXPECT_NE(page.find("</html>"), std::string::npos);
        bodies.insert(page);
    }
    EXPECT_EQ(bodies.size(), 12u);  // each language its own text
    const std::string english = readFile(base / "privacy-policy.html");
    // The page in the base folder is what the search falls back on, and it must be the English one
    // byte for byte.
    EXPECT_EQ(english, readFile(base / "ui-en/privacy-policy.html"));
    EXPECT_NE(english.find("collects no personal data and sends nothing"), std::string::npos);
}

TEST(GeneratorCommandLine, RejectsBadOptionsAndRepeatsItself) {
    const fs::path dir = makeTempDir("cli");
    ASSERT_FALSE(dir.empty());
    EXPECT_NE(runGenerator({"--levels", "1"}), 0);                                     // no --out
    EXPECT_NE(runGenerator({"--out", (dir / "x").string(), "--levels", "0"}), 0);      // out of range
    EXPECT_NE(runGenerator({"--out", (dir / "x").string(), "--profiles", "800"}), 0);  // unknown profile
    EXPECT_NE(runGenerator({"--out", (dir / "x").string(), "--bogus"}), 0);
    // The three rejected runs above named this folder, so its absence shows that options are
    // checked before output is created.
    EXPECT_FALSE(fs::exists(dir / "x"));
    // A folder the tool did not make is left alone.
    fs::create_directories(dir / "mine");
    std::ofstream(dir / "mine" / "keep.txt") << "mine";
    // The folder exists and holds a foreign file, so the run must be refused and the file must
    // survive.
    EXPECT_NE(runGenerator({"--out", (dir / "mine").string(), "--levels", "1"}), 0);
    EXPECT_TRUE(fs::exists(dir / "mine" / "keep.txt"));
    // The same seed gives the same bytes.
    const std::vector<std::string> small{"--levels", "1", "--profiles", "1024", "--no-sound", "--seed", "11"};
    auto a = small, b = small;
    // Both runs share their options and differ only in the output folder, so a path that leaked
    // into a file would show up as a difference.
    a.insert(a.begin(), {"--out", (dir / "a").string()});
    b.insert(b.begin(), {"--out", (dir / "b").string()});
    ASSERT_EQ(runGenerator(a), 0);
    ASSERT_EQ(runGenerator(b), 0);
    // A sample of each kind: a background, the map, a level sheet, a common sheet and one with
    // Arabic text folders.
    for (const char* f :
         {"ui-1024X768/maps/L01/L01_bg.jpg", "ui-1024X768/maps/L01/L01.tmx", "ui-1024X768/maps/L01/L01_word.pvr.ccz",
          "ui-1024X768/in-game.pvr.ccz", "ui-1024X768/ui-ar/pop-window.pvr.ccz"})
        EXPECT_EQ(readFile(dir / "a" / f), readFile(dir / "b" / f)) << f;
    fs::remove_all(dir);
}

// Seed 2's first draw of the second level leaves an object alone; the level
// is drawn again instead of the run failing, and the run still repeats
// itself byte for byte.
TEST(GeneratorCommandLine, AnUnluckyDrawIsDrawnAgainNotAFailure) {
    const fs::path dir = makeTempDir("redraw");
    ASSERT_FALSE(dir.empty());
    const std::vector<std::string> options{"--levels", "2", "--profiles", "1024", "--no-sound", "--seed", "2"};
    for (const char* out : {"a", "b"}) {
        auto args = options;
        // Each pass starts from a fresh copy of the options, so the second run doesn't inherit the
        // first one's --out.
        args.insert(args.begin(), {"--out", (dir / out).string()});
        // The logs are written next to the output folders, and the first is read again below.
        ASSERT_EQ(runGenerator(args, dir / (std::string(out) + ".log")), 0)
            << readFile(dir / (std::string(out) + ".log"));
    }
    EXPECT_EQ(readFile(dir / "a/ui-1024X768/maps/L02/L02.tmx"), readFile(dir / "b/ui-1024X768/maps/L02/L02.tmx"));
    // The report line for the second level shows that its drawing was finished and measured.
    EXPECT_NE(readFile(dir / "a.log").find("L02 bands"), std::string::npos);
    fs::remove_all(dir);
}

// Flicking through the levels, a player should not meet the same calendar
// on every wall: what hangs on a level's walls comes from its own themes.
// The previews list what each scene shows (role, icon, spot, size). The
// wall things of a theme are its own (tools in the workshop, instruments in
// the music room); the few shared by the places of one object theme (a
// party's balloons in the toy room, the fair and the living room) or
// borrowed by a kindred place reach three or four levels, so five leaves
// room for the draw while a stock hanger dealt to every room (ten levels
// and more) fails.
TEST(ThirtyLevels, NoWallThingHangsInMostOfThem) {
    constexpr int kMostLevels = 5;
    const fs::path dir = makeTempDir("thirty");
    ASSERT_FALSE(dir.empty());
    const fs::path preview = dir / "preview";
    fs::create_directories(preview);
    // The child inherits the environment through fork and execv, so the variable reaches the
    // generator without an option.
    ASSERT_EQ(setenv("ASSETGEN_PREVIEW", preview.c_str(), 1), 0);
    const int status = runGenerator(
        {"--out", (dir / "res").string(), "--levels", "30", "--profiles", "1024", "--no-sound"}, dir / "stderr.txt");
    // Cleared before the status is asserted, since a fatal failure returns at once and would leave
    // the variable set for later tests.
    unsetenv("ASSETGEN_PREVIEW");
    ASSERT_EQ(status, 0) << readFile(dir / "stderr.txt");
    // Maps an icon to the levels whose walls show it. Being a set, it counts a level once however
    // many copies hang there.
    std::map<std::string, std::set<int>> levelsOf;
    int listed = 0;
    for (int level = 1; level <= 30; ++level) {
        char name[32];
        std::snprintf(name, sizeof name, "L%02d_things.txt", level);
        std::istringstream in(readFile(preview / name));
        std::string role, icon, spot, size;
        bool any = false;
        // Reads four fields separated by white space per thing; an incomplete group at the end is
        // ignored.
        while (in >> role >> icon >> spot >> size) {
            any = true;
            if (spot == "wall") levelsOf[icon].insert(level);
        }
        // Adds 1 for a level with at least one entry. A missing or empty list adds nothing, so the
        // total of 30 below catches it.
        listed += any;
    }
    EXPECT_EQ(listed, 30) << "every level lists what it shows";
    EXPECT_FALSE(levelsOf.empty()) << "some rooms have things on their walls";
    for (const auto& [icon, levels] : levelsOf)
        EXPECT_LE(static_cast<int>(levels.size()), kMostLevels) << icon << " hangs in " << levels.size() << " levels";
    fs::remove_all(dir);
}

// The table of where things go and how big they are is hand-written: a slip
// in it (a thing left out, a misspelt spot, a thing named twice) stops the
// run with the line or the thing named, instead of quietly leaving a thing
// out of every scene or placing it by the wrong line.
TEST(GeneratorData, NatureTableSlipsStopTheRunWithTheirReason) {
    // One deliberate mistake: from is replaced by to in the table, and reason is the text that
    // must appear in the generator's error output.
    struct Slip {
        const char* what;
        std::regex from;
        const char* to;
        const char* reason;
    };
    // The first case deletes the word, the second rewrites the start of one line with an unknown
    // spot, and the third keeps the matched text through $1 and adds teapot a second time.
    const Slip slips[] = {
        {"a hidden object left out", std::regex(" teapot\\b"), "", "no place or size for teapot"},
        {"a misspelt spot", std::regex("^8 +food :"), "8 food,cupboard :", "unknown spot or group cupboard"},
        {"a thing named twice", std::regex("^(25 +boards : bookmark-tabs)"), "$1 teapot", "teapot is named twice"},
    };
    for (const Slip& slip : slips) {
        const fs::path dir = makeTempDir("nature");
        ASSERT_FALSE(dir.empty());
        // The slip goes into a private copy, so the real data stays as it is and each case starts
        // from an unedited table.
        fs::copy(ASSETGEN_DATA_DIR, dir / "data", fs::copy_options::recursive);
        std::istringstream in(readFile(dir / "data" / "nature.txt"));
        std::ostringstream out;
        bool changed = false;
        for (std::string line; std::getline(in, line);) {
            // Lines are edited one at a time, so ^ in a pattern means the start of a table line.
            const std::string edited = std::regex_replace(line, slip.from, slip.to);
            changed = changed || edited != line;
            out << edited << "\n";
        }
        // If the table changes and a pattern no longer matches, the run would test an unedited
        // file; this stops with a message about the fixture instead.
        ASSERT_TRUE(changed) << slip.what << ": the fixture no longer matches nature.txt";
        // The temporary stream is closed at the end of this statement, so the whole table is on
        // disk before the generator starts.
        std::ofstream(dir / "data" / "nature.txt", std::ios::trunc) << out.str();
        const int status = runGenerator({"--out", (dir / "res").string(), "--levels", "1", "--profiles", "1024",
                                         "--no-sound", "--data-dir", (dir / "data").string()},
                                        dir / "stderr.txt");
        // Exactly 1 is wanted: 127 or -1 would mean that the program never started or was killed,
        // not that it refused the table.
        EXPECT_EQ(status, 1) << slip.what;
        EXPECT_NE(readFile(dir / "stderr.txt").find(slip.reason), std::string::npos)
            << slip.what << ": " << readFile(dir / "stderr.txt");
        // The table must be rejected before the output folder is made.
        EXPECT_FALSE(fs::exists(dir / "res")) << slip.what;
        fs::remove_all(dir);
    }
}

}  // namespace
