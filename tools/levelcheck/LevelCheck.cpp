/*
 * Checks one level folder of the 1024 profile and collects what is wrong with it as lines of a
 * LevelReport. checkLevel() tidies the path and runs a Checker, which reads the map and three
 * sprite sheets, then compares the map's object IDs with the sheets, the name tables, the
 * catalogue and the 2048 profile. readMap() fills the members that the later checks read, and
 * checkBackground() has to run before checkPlacement(), which uses the picture's size. Findings go
 * through problem(), and a check carries on after one where it still can.
 */
#include "LevelCheck.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/ImageDecoder.h"
#include "engine/Log.h"
#include "engine/SpriteSheet.h"
#include "engine/TiledMapInfo.h"
#include "utilities/CSVParse.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kLanguages[] = {"en", "zh", "fr", "it", "de", "es", "ru", "ko", "ja", "hu", "pt", "ar"};
constexpr const char* kProfile1024 = "ui-1024X768";
constexpr const char* kProfile2048 = "ui-2048X1536";

// A sprite sheet as the checker needs it: its frames and, for the scene's
// pictures, the texture's pixels (for what covers what).
struct Sheet {
    std::map<std::string, engine::SpriteFrameInfo> frames;
    // Filled only when loadSheet() is called with wantPixels, as it is for the word sheet; the
    // other sheets are needed for their frame names alone.
    std::optional<engine::Image> pixels;  // RGBA8888
};

struct MapObject {
    std::string id;
    float x = 0, y = 0;  // lower-left corner, y up from the map's bottom
};

// The last thing the engine logged, as the reason of a problem.
std::string reasonFrom(const engine::LogCapture& log) {
    // Returns an empty string when nothing was logged, so callers can append the result without a
    // test.
    if (log.lines().empty()) return "";
    return " (" + log.lines().back() + ")";
}

bool isFile(const fs::path& path) {
    // With an error code the test doesn't throw: a path that can't be examined simply counts as no
    // file.
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// ok is only ever cleared here, never set to true, so the caller can pass one flag through several
// calls and test it once at the end.
float number(const engine::TiledValueMap& object, const char* key, bool& ok) {
    auto it = object.find(key);
    if (it == object.end() || it->second.empty()) {
        ok = false;
        return 0;
    }
    char* end = nullptr;
    const float value = std::strtof(it->second.c_str(), &end);
    // Text left over after the number, as in "12px", is refused. So are "inf", "nan" and values
    // too large for a float, which strtof accepts but which are not finite.
    if (*end != '\0' || !std::isfinite(value)) ok = false;
    return value;
}

std::string text(const engine::TiledValueMap& object, const char* key) {
    auto it = object.find(key);
    // A property that is absent and one that is empty look the same to the callers, which treat
    // both as missing.
    return it == object.end() ? std::string() : it->second;
}

// Checks a single folder, once: the lists only grow, so run() is not meant to be called twice on
// the same object. It writes into the caller's report, which must outlive it.
class Checker {
public:
    // Derives the other folders by going up from the level: for /res/ui-1024X768/maps/L01, name_
    // is L01, profile_ is /res/ui-1024X768 and root_ is /res. This needs an absolute path without
    // a trailing slash, which checkLevel() prepares.
    Checker(const fs::path& folder, LevelReport& report) : dir_(folder), report_(report) {
        report_.name = dir_.filename().string();
        name_ = report_.name;
        profile_ = dir_.parent_path().parent_path();
        root_ = profile_.parent_path();
    }

    void run() {
        if (!fs::is_directory(dir_)) {
            problem("there is no level folder at " + dir_.string());
            return;
        }
        // A wrong place is reported but doesn't stop the run, as the folder's own content can
        // still be checked.
        if (profile_.filename() != kProfile1024 || dir_.parent_path().filename() != "maps")
            problem("the folder is not a level folder of the 1024 profile (<resources>/" + std::string(kProfile1024) +
                    "/maps/" + name_ + "): the game would not find it");
        // The result is kept and tested only after the sheets are loaded, so a broken map doesn't
        // hide problems in the sheets.
        const bool mapRead = readMap();
        Sheet word, picture, silhouette;
        // For this sheet the texture is chosen by file name, the .pvr.ccz before the .png,
        // whatever the plist says. The other two sheets pass no texture and use the one their
        // plist names.
        const fs::path wordTexture =
            isFile(dir_ / (name_ + "_word.pvr.ccz")) ? dir_ / (name_ + "_word.pvr.ccz") : dir_ / (name_ + "_word.png");
        const bool haveWord = loadSheet(dir_ / (name_ + "_word.plist"), wordTexture, true, word,
                                        "the hidden objects' pictures in the scene");
        const bool havePicture =
            loadSheet(dir_ / (name_ + "_picture.plist"), {}, false, picture, "the pictures of the item list");
        const bool haveSilhouette =
            loadSheet(dir_ / (name_ + "_silhouette.plist"), {}, false, silhouette, "the silhouettes of the item list");
        // Without objects or a background name the remaining checks have nothing to compare with.
        if (!mapRead) return;
        checkBackground();
        checkAnimations();
        // A set, so an ID that the map uses twice is reported once and the lists come out sorted.
        std::set<std::string> ids;
        for (const MapObject& o : objects_) ids.insert(o.id);
        if (haveWord) checkFrames(word, ids, "_w.png", name_ + "_word.plist");
        if (havePicture) checkFrames(picture, ids, "_p.png", name_ + "_picture.plist");
        if (haveSilhouette) checkFrames(silhouette, ids, "_s.png", name_ + "_silhouette.plist");
        if (haveWord) checkPlacement(word);
        checkNames(ids);
        checkCatalogue();
        checkOtherProfile(ids);
    }

private:
    void problem(const std::string& line) { report_.problems.push_back(name_ + ": " + line); }

    // True only if the map gave a background name and at least one object with an ID. The counts
    // in the report are filled in even when those are lacking.
    bool readMap() {
        const fs::path path = dir_ / (name_ + ".tmx");
        if (!isFile(path)) {
            problem("missing " + path.filename().string() + " (the level's map)");
            return false;
        }
        engine::LogCapture log;
        auto map = engine::TiledMapInfo::load(path.string());
        if (!map) {
            problem(path.filename().string() + " doesn't read as a tiled map" + reasonFrom(log));
            return false;
        }
        // Columns times tile width gives the map's size in the units in which the objects are
        // placed.
        mapWidth_ = float(map->width() * map->tileWidth());
        mapHeight_ = float(map->height() * map->tileHeight());
        const engine::TiledObjectGroup* bg = map->objectGroup("BGObject");
        if (!bg || bg->objects.empty()) {
            problem(std::string("the map has ") + (bg ? "an empty" : "no") +
                    " \"BGObject\" group: the level can't be opened");
        } else {
            // Only the first object of the group counts; further ones are not looked at.
            background_ = text(bg->objects.front(), "Name");
            if (background_.empty()) problem("the first object of \"BGObject\" has no \"Name\" property");
        }
        const engine::TiledObjectGroup* objects = map->objectGroup("Objects");
        if (!objects || objects->objects.empty()) {
            problem(std::string("the map has ") + (objects ? "an empty" : "no") +
                    " \"Objects\" group: the level can't be opened");
        } else {
            int index = 0;
            for (const engine::TiledValueMap& object : objects->objects) {
                // Counts from 1 and includes skipped objects, so the number in a message is the
                // object's place in the group.
                ++index;
                MapObject o;
                o.id = text(object, "ID");
                bool ok = true;
                o.x = number(object, "x", ok);
                o.y = number(object, "y", ok);
                if (o.id.empty()) {
                    problem("object " + std::to_string(index) + " of \"Objects\" has no \"ID\" property");
                    // An object without an ID can't be matched with a picture or a name, so it is
                    // left out of all later checks.
                    continue;
                }
                if (!ok) problem("object " + o.id + " has no usable x and y");
                // An object with bad coordinates is kept all the same, so its pictures and names
                // still get checked; a missing coordinate stands as 0.
                objects_.push_back(o);
            }
        }
        // The group is optional: a map without it is fine, while an empty one is a problem.
        if (const engine::TiledObjectGroup* anims = map->objectGroup("Animation")) {
            if (anims->objects.empty())
                problem("the map has an empty \"Animation\" group: the level can't be opened (leave the group out)");
            for (const engine::TiledValueMap& object : anims->objects) animations_.push_back(object);
        }
        report_.objects = int(objects_.size());
        report_.animations = int(animations_.size());
        return !background_.empty() && !objects_.empty();
    }

    // Loads a sheet description and its texture; false after saying what is wrong.
    bool loadSheet(const fs::path& plist, std::optional<fs::path> texture, bool wantPixels, Sheet& sheet,
                   const std::string& what) {
        const std::string label = plist.filename().string();
        if (!isFile(plist)) {
            problem("missing " + label + " (" + what + ")");
            return false;
        }
        engine::LogCapture log;
        auto info = engine::loadSpriteSheetFile(plist.string());
        if (!info) {
            problem(label + " doesn't read as a sprite sheet" + reasonFrom(log));
            return false;
        }
        // Keyed by name: if the sheet holds a name twice, the later frame wins.
        for (const engine::SpriteFrameInfo& f : info->frames) sheet.frames[f.name] = f;
        if (!texture) {
            const fs::path named = fs::path(info->textureName).lexically_normal();
            // The empty name is tested first, because an empty path has no first part to look at.
            // After normalising, a path that leaves the folder starts with "..": "a/../../b.png"
            // has become "../b.png".
            if (info->textureName.empty() || named.is_absolute() || *named.begin() == "..") {
                problem(label + " names its texture '" + info->textureName + "', which is not a file beside it");
                return false;
            }
            texture = plist.parent_path() / named;
        }
        if (!isFile(*texture)) {
            problem("missing " + texture->filename().string() + " (the texture of " + label + ")");
            return false;
        }
        // Drops what the sheet's parser logged, so that the reason given below comes from reading
        // the picture.
        log.clear();
        auto image = engine::loadImageFile(texture->string());
        if (!image) {
            problem(texture->filename().string() + " doesn't read as a picture" + reasonFrom(log));
            return false;
        }
        for (const auto& [name, f] : sheet.frames) {
            // Half a pixel of tolerance absorbs rounding in the sheet's numbers. A frame outside
            // is reported but doesn't fail the load, so alphaAt() still has to check its own
            // bounds.
            if (f.rect.origin.x < 0 || f.rect.origin.y < 0 || f.rect.maxX() > float(image->width) + 0.5f ||
                f.rect.maxY() > float(image->height) + 0.5f)
                problem("frame " + name + " of " + label + " lies outside its " + std::to_string(image->width) + "x" +
                        std::to_string(image->height) + " texture");
        }
        // The picture is decoded for each sheet to prove that it reads, but kept only where the
        // coverage is examined.
        if (wantPixels) sheet.pixels = engine::toRGBA8888(*image);
        return true;
    }

    void checkBackground() {
        const fs::path path = dir_ / (background_ + ".jpg");
        if (!isFile(path)) {
            problem("missing " + path.filename().string() + " (the background the map's \"BGObject\" names)");
            return;
        }
        engine::LogCapture log;
        auto image = engine::loadImageFile(path.string());
        if (!image) {
            problem(path.filename().string() + " doesn't read as a picture" + reasonFrom(log));
            return;
        }
        // Stays 0 when the picture is missing or unreadable, which makes checkPlacement() fall
        // back on the map's size alone.
        backgroundWidth_ = float(image->width);
        backgroundHeight_ = float(image->height);
        // The map is drawn from the screen's corner; a smaller scene leaves
        // the rest of the screen black.
        if (image->width < kScreenWidth || image->height < kScreenHeight)
            problem(path.filename().string() + " is " + size(*image) + ", smaller than the " +
                    std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) +
                    " screen: the scene would leave black bands");
    }

    static std::string size(const engine::Image& image) {
        return std::to_string(image.width) + "x" + std::to_string(image.height);
    }

    void checkAnimations() {
        // Remembers each animation file by name, so a file used by several animations is read, and
        // its problems reported, only once. A file that failed is remembered as empty.
        std::map<std::string, std::optional<AnimationFile>> files;
        for (const engine::TiledValueMap& object : animations_) {
            const std::string name = text(object, "Name"), first = text(object, "FirstFrame"),
                              target = text(object, "TargetFile");
            // Falls back on the object's lower-case "name", so that an object without the "Name"
            // property can still be told from the others.
            const std::string label = "animation " + (name.empty() ? text(object, "name") : name);
            if (name.empty() || first.empty() || target.empty()) {
                problem(label + " lacks one of the properties \"Name\", \"FirstFrame\", \"TargetFile\"");
                continue;
            }
            // Tested with count() because files[target] would itself add an empty entry, which
            // looks like a file that failed.
            if (!files.count(target)) files[target] = readAnimationFile(target);
            const std::optional<AnimationFile>& file = files[target];
            if (!file) continue;
            if (!file->frames.count(first))
                problem(label + ": its first frame " + first + " is in none of the sheets " + target + " lists");
            if (!file->animations.count(name)) problem(label + ": " + target + " defines no animation of that name");
        }
    }

    struct AnimationFile {
        std::set<std::string> frames;      // of the sheets it lists
        std::set<std::string> animations;  // names it defines
    };

    // Returns nothing only if the file is missing or isn't XML. Faults inside it are reported, and
    // what could be read is still returned.
    std::optional<AnimationFile> readAnimationFile(const std::string& target) {
        const fs::path path = dir_ / target;
        if (!isFile(path)) {
            problem("missing " + target + " (an animation file the map names)");
            return std::nullopt;
        }
        tinyxml2::XMLDocument doc;
        if (doc.LoadFile(path.string().c_str()) != tinyxml2::XML_SUCCESS || !doc.RootElement()) {
            problem(target + " doesn't read as XML (" + std::string(doc.ErrorStr()) + ")");
            return std::nullopt;
        }
        AnimationFile file;
        const tinyxml2::XMLElement* root = doc.RootElement();
        // The sheets have to come first: the loop over the animations checks its frame names
        // against what is collected here. A sheet that fails to load adds no frames.
        for (const tinyxml2::XMLElement* e = root->FirstChildElement("plist"); e; e = e->NextSiblingElement("plist")) {
            const std::string sheetName = e->GetText() ? e->GetText() : "";
            Sheet sheet;
            if (loadSheet(path.parent_path() / sheetName, {}, false, sheet, "a sheet that " + target + " lists"))
                for (const auto& [frame, info] : sheet.frames) file.frames.insert(frame);
        }
        for (const tinyxml2::XMLElement* a = root->FirstChildElement("animation"); a;
             a = a->NextSiblingElement("animation")) {
            const tinyxml2::XMLElement* nameElement = a->FirstChildElement("name");
            const std::string name = nameElement && nameElement->GetText() ? nameElement->GetText() : "";
            if (name.empty()) {
                problem(target + " has an animation without a name");
                continue;
            }
            // Recorded before the frames are looked at, so an animation with bad frames still
            // counts as defined in checkAnimations().
            file.animations.insert(name);
            // A set, because an animation may show the same frame several times and it should be
            // named once.
            std::set<std::string> unknown;
            int count = 0;
            for (const tinyxml2::XMLElement* f = a->FirstChildElement("spriteFrame"); f;
                 f = f->NextSiblingElement("spriteFrame")) {
                ++count;
                const std::string frame = f->GetText() ? f->GetText() : "";
                if (!file.frames.count(frame)) unknown.insert(frame);
            }
            if (count == 0) problem(target + ": animation " + name + " has no frames");
            if (!unknown.empty()) problem(target + ": animation " + name + " names unknown frames: " + join(unknown));
        }
        return file;
    }

    static std::string join(const std::set<std::string>& items) {
        std::string out;
        for (const std::string& item : items) out += (out.empty() ? "" : ", ") + item;
        return out;
    }

    void checkFrames(const Sheet& sheet, const std::set<std::string>& ids, const char* suffix,
                     const std::string& label) {
        // The sheets name an object's picture by its ID and a suffix: the ID 7 needs 7_w.png,
        // 7_p.png and 7_s.png. Missing frames are gathered into one line per sheet.
        std::set<std::string> missing;
        for (const std::string& id : ids)
            if (!sheet.frames.count(id + suffix)) missing.insert(id + suffix);
        if (!missing.empty()) problem(label + " lacks the frames " + join(missing));
    }

    // Alpha of the object's picture at (u, v), pixels of its untrimmed
    // picture from the top-left corner; 0 outside what the sheet stores.
    static int alphaAt(const Sheet& sheet, const engine::SpriteFrameInfo& f, int u, int v) {
        const engine::Size trimmed = f.trimmedSize();
        // Finds where the stored part begins in the full picture: centred, then moved by the
        // offset. With a full width of 100, a stored width of 60 and an offset of 5, left is 20 +
        // 5 = 25, so u = 30 is column 5 of the stored part.
        const float left = (f.originalSize.width - trimmed.width) / 2 + f.offset.x;
        // The offset is subtracted here because it counts upwards while v counts downwards: a full
        // height of 80, a stored height of 40 and an offset of 10 give 20 - 10 = 10.
        const float top = (f.originalSize.height - trimmed.height) / 2 - f.offset.y;
        const int tx = int(std::floor(float(u) - left)), ty = int(std::floor(float(v) - top));
        if (tx < 0 || ty < 0 || tx >= int(trimmed.width) || ty >= int(trimmed.height)) return 0;
        // A rotated frame is stored turned 90 degrees clockwise.
        const int sx = int(f.rect.origin.x) + (f.rotated ? int(trimmed.height) - 1 - ty : tx);
        // In a rotated frame the picture's columns run down the texture and its rows run from
        // right to left. With a trimmed height of 40, the top left pixel is stored 39 columns
        // right of the frame's origin, in its first row.
        const int sy = int(f.rect.origin.y) + (f.rotated ? tx : ty);
        // Needs a sheet loaded with its pixels; checkPlacement() skips the coverage test when
        // there are none.
        const engine::Image& image = *sheet.pixels;
        // Reached when a frame lies partly outside its texture; such pixels count as transparent.
        if (sx < 0 || sy < 0 || sx >= image.width || sy >= image.height) return 0;
        // Four bytes per pixel with alpha last. The index is worked out in size_t so that a large
        // texture can't overflow an int.
        return image.pixels[(size_t(sy) * size_t(image.width) + size_t(sx)) * 4 + 3];
    }

    // Takes the order of objects_ as the drawing order: an object can be covered only by those
    // after it. The pointers in Placed stay valid because neither the objects nor the sheet change
    // during the check.
    void checkPlacement(const Sheet& word) {
        struct Placed {
            const MapObject* object;
            const engine::SpriteFrameInfo* frame;
            float w, h;
        };
        std::vector<Placed> placed;
        for (const MapObject& o : objects_) {
            auto it = word.frames.find(o.id + "_w.png");
            if (it == word.frames.end()) continue;  // already said
            placed.push_back({&o, &it->second, it->second.originalSize.width, it->second.originalSize.height});
        }
        // An object must lie inside both the map and the picture, so the smaller of the two sets
        // the limit. A size of 0 means the background could not be read and is ignored.
        const float width = backgroundWidth_ > 0 ? std::min(mapWidth_, backgroundWidth_) : mapWidth_;
        const float height = backgroundHeight_ > 0 ? std::min(mapHeight_, backgroundHeight_) : mapHeight_;
        for (size_t i = 0; i < placed.size(); ++i) {
            const Placed& p = placed[i];
            const MapObject& o = *p.object;
            const std::string at =
                "object " + o.id + " at (" + fmt(o.x) + ", " + fmt(o.y) + ") " + fmt(p.w) + "x" + fmt(p.h);
            // The first two tests exclude each other, so an object that sticks out of the map
            // isn't also reported for the bar. The tap size is tested separately and can add a
            // second line.
            if (o.x < 0 || o.y < 0 || o.x + p.w > width || o.y + p.h > height)
                problem(at + " is not wholly inside the " + fmt(width) + "x" + fmt(height) + " map");
            else if (o.y < kBottomBarHeight)
                problem(at + " reaches into the bottom " + fmt(kBottomBarHeight) +
                        " units, which the game's bar covers");
            // The shorter side decides: a long but thin object is reported too.
            if (std::min(p.w, p.h) < kMinTapSide)
                problem(at + " is too small to tap (under " + fmt(kMinTapSide) + " units on a side)");
            if (!word.pixels) continue;
            // What of its picture the objects drawn after it leave visible.
            long own = 0, seen = 0;
            for (int v = 0; v < int(p.h); ++v)
                for (int u = 0; u < int(p.w); ++u) {
                    // From 128 up, about half opaque, a pixel counts as solid. The same limit
                    // serves for the object and for what covers it, so soft edges and shadows
                    // below it neither count nor hide anything.
                    if (alphaAt(word, *p.frame, u, v) < 128) continue;
                    ++own;
                    // v counts down from the top of the picture, the map counts up. An object at y
                    // = 100 with a height of 50 has its row v = 10 at 100 + 50 - 10 = 140.
                    const float mx = o.x + float(u), myTop = o.y + p.h - float(v);  // map units, y up
                    bool covered = false;
                    // Stops at the first object that covers the pixel, so a pixel under several
                    // objects is lost only once.
                    for (size_t j = i + 1; j < placed.size() && !covered; ++j) {
                        const Placed& q = placed[j];
                        const int qu = int(std::floor(mx - q.object->x));
                        // Goes back from map units to rows of the other picture: for one at y =
                        // 120 with a height of 40, the map height 140 is row 120 + 40 - 140 = 20.
                        const int qv = int(std::floor(q.object->y + q.h - myTop));
                        if (qu < 0 || qv < 0 || qu >= int(q.w) || qv >= int(q.h)) continue;
                        covered = alphaAt(word, *q.frame, qu, qv) >= 128;
                    }
                    if (!covered) ++seen;
                }
            // Tested first because the share below divides by own. A picture without a solid pixel
            // gets its own message.
            if (own == 0) problem(at + ": its picture " + o.id + "_w.png is transparent");
            else if (double(seen) / double(own) < kMinVisible)
                problem(at + " is mostly covered by the objects drawn over it (" +
                        std::to_string(int(std::lround(100.0 * double(seen) / double(own)))) + "% visible)");
        }
    }

    static std::string fmt(float v) {
        char buffer[32];
        // %g drops trailing zeros, so 12.5 stays 12.5 and 768 is shown without decimals.
        std::snprintf(buffer, sizeof buffer, "%g", double(v));
        return buffer;
    }

    // The DisplayName.csv the game finds for a language: language folder
    // first, then the profile's, then the other profile's.
    std::optional<fs::path> namesFileFor(const std::string& language) const {
        const fs::path relative = fs::path("maps") / name_ / "DisplayName.csv";
        for (const fs::path& base :
             {profile_ / ("ui-" + language), profile_, root_ / kProfile2048 / ("ui-" + language), root_ / kProfile2048})
            if (isFile(base / relative)) return base / relative;
        return std::nullopt;
    }

    void checkNames(const std::set<std::string>& ids) {
        // Several languages may end up at the same file through the fallbacks, so one file in the
        // profile's own folder can serve them all. The message therefore names the file that was
        // found.
        for (const char* language : kLanguages) {
            const auto path = namesFileFor(language);
            if (!path) {
                problem(std::string("no DisplayName.csv for ") + language + ": the Word mode can't name the objects");
                continue;
            }
            const std::string shown = path->lexically_relative(root_).string();
            auto bytes = engine::FileUtils::readFile(path->string());
            // An unreadable file leads to a null table, so one test below covers both reading and
            // parsing.
            auto table = bytes ? CSVParse::createMemery(bytes->data(), bytes->size()) : nullptr;
            if (!table || table->getRows() == 0) {
                problem(shown + " doesn't read as a table");
                continue;
            }
            // The header names the columns: "id" and "Name".
            int idColumn = -1, nameColumn = -1;
            // The columns are looked up by their heading, so their order in the table is free. -1
            // stands for a heading that wasn't found.
            for (unsigned c = 0; c < table->getColumns(0); ++c) {
                const std::string_view head = table->getCell(0, c);
                if (head == "id") idColumn = int(c);
                if (head == "Name") nameColumn = int(c);
            }
            if (idColumn < 0 || nameColumn < 0) {
                problem(shown + " has no \"id\" and \"Name\" columns in its first row");
                continue;
            }
            // Collects only IDs whose name isn't empty, so a row with a blank name counts as no
            // name at all.
            std::set<std::string> named;
            for (unsigned r = 1; r < table->getRows(); ++r)
                if (!table->getCell(r, unsigned(nameColumn)).empty())
                    named.insert(std::string(table->getCell(r, unsigned(idColumn))));
            std::set<std::string> unnamed;
            for (const std::string& id : ids)
                if (!named.count(id)) unnamed.insert(id);
            if (!unnamed.empty())
                problem(std::string("IDs without a name in ") + language + " (" + shown + "): " + join(unnamed));
        }
    }

    void checkCatalogue() {
        const fs::path path = profile_ / "maps" / "Description.csv";
        if (!isFile(path)) return;  // a level checked on its own
        auto bytes = engine::FileUtils::readFile(path.string());
        auto table = bytes ? CSVParse::createMemery(bytes->data(), bytes->size()) : nullptr;
        if (!table) return;
        // Row 0 is the header, so the row found is also the level's number in the catalogue,
        // counted from 1; the comparison with Capacity below relies on that. The first matching
        // row wins.
        int row = -1;
        for (unsigned r = 1; r < table->getRows() && row < 0; ++r)
            if (const char* folder = table->getDatas(r, "folderid"); folder && name_ == folder) row = int(r);
        if (row < 0) {
            problem("maps/Description.csv has no row with folderid " + name_ + ": the level selection won't offer it");
            return;
        }
        // getDatas() can return null, which is why each value is tested before it is compared or
        // printed.
        const char* resid = table->getDatas(unsigned(row), "resid");
        if (!resid || name_ != resid)
            problem("its catalogue row's resid is '" + std::string(resid ? resid : "") + "', not " + name_ +
                    ": the game would look for " + (resid ? resid : "") + ".tmx");
        const char* thumbnail = table->getDatas(unsigned(row), "thumbnail");
        // An absent or empty thumbnail is accepted and skips both branches.
        if (thumbnail && *thumbnail && !isFile(dir_ / thumbnail)) {
            problem("missing " + std::string(thumbnail) + " (the thumbnail its catalogue row names)");
        } else if (thumbnail && *thumbnail) {
            // The level selection shows the picture at its own size in a
            // frame made for the generated thumbnails.
            engine::LogCapture log;
            auto image = engine::loadImageFile((dir_ / thumbnail).string());
            if (!image) problem(std::string(thumbnail) + " doesn't read as a picture" + reasonFrom(log));
            else if (image->width != kThumbnailWidth || image->height != kThumbnailHeight)
                problem("the thumbnail " + std::string(thumbnail) + " is " + size(*image) + ", not the " +
                        std::to_string(kThumbnailWidth) + "x" + std::to_string(kThumbnailHeight) +
                        " the level selection's frame holds");
        }
        const fs::path config = profile_ / "maps" / "MapsConfig.csv";
        if (auto configBytes = engine::FileUtils::readFile(config.string())) {
            auto configTable = CSVParse::createMemery(configBytes->data(), configBytes->size());
            // The configuration is optional, but to be used it needs a row below the header;
            // Capacity is read from the first one.
            if (configTable && configTable->getRows() > 1) {
                const int capacity = configTable->getDataValues(1, "Capacity");
                // With a Capacity of 20, row 20 still passes and row 21 is reported.
                if (row > capacity)
                    problem("it is level " + std::to_string(row) + " of the catalogue but maps/MapsConfig.csv's " +
                            "Capacity is " + std::to_string(capacity) + ": it can't be played");
            }
        }
    }

    // The 2048 profile plays the same level from its own folder.
    void checkOtherProfile(const std::set<std::string>& ids) {
        const fs::path other = root_ / kProfile2048;
        // A resources folder without the 2048 profile is accepted as it is.
        if (!fs::is_directory(other)) return;
        const fs::path dir2 = other / "maps" / name_;
        std::vector<std::string> missing;
        for (const std::string& file :
             {background_ + ".jpg", name_ + "_word.plist", name_ + "_picture.plist", name_ + "_silhouette.plist"})
            if (!isFile(dir2 / file)) missing.push_back(file);
        if (!missing.empty()) {
            std::string list;
            for (const std::string& m : missing) list += (list.empty() ? "" : ", ") + m;
            problem("the 2048x1536 profile lacks " + (fs::path(kProfile2048) / "maps" / name_).string() + "/: " + list +
                    " (that profile would show the small pictures)");
            // Stops here, since looking for frames in sheets that aren't there would only repeat
            // the same problem.
            return;
        }
        std::set<std::string> lacking;
        for (const char* suffix : {"_word", "_picture", "_silhouette"}) {
            engine::LogCapture log;
            // A sheet that doesn't read leaves the set of frames empty, so its frames are listed
            // as lacking for all IDs.
            auto info = engine::loadSpriteSheetFile((dir2 / (name_ + suffix + ".plist")).string());
            std::set<std::string> frames;
            if (info)
                for (const auto& f : info->frames) frames.insert(f.name);
            // The letter after the underscore picks the ending: "_word" has 'w' there and gives
            // "_w.png".
            const char* kind = suffix[1] == 'w' ? "_w.png" : suffix[1] == 'p' ? "_p.png" : "_s.png";
            for (const std::string& id : ids)
                if (!frames.count(id + kind)) lacking.insert(id + kind);
        }
        if (!lacking.empty()) problem("the 2048x1536 profile's sheets lack the frames " + join(lacking));
    }

    fs::path dir_, profile_, root_;
    std::string name_;
    LevelReport& report_;
    float mapWidth_ = 0, mapHeight_ = 0;
    float backgroundWidth_ = 0, backgroundHeight_ = 0;
    std::string background_;
    std::vector<MapObject> objects_;
    std::vector<engine::TiledValueMap> animations_;
};

}  // namespace

LevelReport checkLevel(const std::string& folder) {
    LevelReport report;
    fs::path path = fs::path(folder).lexically_normal();
    if (path.filename().empty()) path = path.parent_path();  // "L01/" names L01
    std::error_code error;
    // Made absolute because Checker goes up three folders from here; a bare "L01" would have no
    // parents to go up to. If that fails, the path is used as given.
    const fs::path absolute = fs::absolute(path, error);
    Checker(error ? path : absolute, report).run();
    return report;
}
