#pragma once
// Input scripts for the game executable written from a level's own data, not
// from a recording: the level's map (TMX, read with the engine's reader), its
// object sheet (the size of each object's picture) and its background give
// where every hidden object lies; the run seed gives which 16 of them the
// game lists. So the scripts play whatever level set the generator made.
//
//     e2etest::Level level = e2etest::readLevel(resources, false, "L01", "L01");
//     std::vector<std::string> listed = e2etest::listedObjects(level, 42, 1);  // first game of the run
//     e2etest::ScriptWriter script(e2etest::Screen::of(false));
//     script.tap({512, 405});                  // the home screen's play button
//     std::string why;
//     bool ok = script.findAll(level, listed, why);
//
// Positions are design units with y up (the engine's), as the game lays its
// screens out; the writer turns them into the script's window pixels (y down).

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "RunSeed.h"
#include "engine/ImageDecoder.h"
#include "engine/SpriteSheet.h"
#include "engine/TiledMapInfo.h"
#include "engine/Types.h"
#include "utilities/CSVParse.h"
#include "utilities/STUtility.h"

namespace e2etest {

// The screen of a profile: 1024 x 768 (unit 1) or 2048 x 1536 (unit 2),
// shown in a frame of the same size, so a design unit is a window pixel.
struct Screen {
    float width = 1024, height = 768, unit = 1;
    static Screen of(bool profile2048) { return profile2048 ? Screen{2048, 1536, 2} : Screen{}; }
    std::string folder() const { return unit == 2 ? "ui-2048X1536" : "ui-1024X768"; }
};

struct LevelObject {
    std::string id;
    engine::Rect box;  // on the background, design units, y up
};

struct Level {
    engine::Size background;           // the background picture's size
    float barHeight = 0;               // the in-game bar's picture, which takes every touch on its box
    std::vector<LevelObject> objects;  // in the map's order, which is the drawing order
    std::string why;                   // when something couldn't be read
};

// A resource as the game finds it: the profile's folder first, then the
// 1024 x 768 one (which holds the maps of both profiles).
inline std::string findResource(const std::string& root, const Screen& screen, const std::string& name) {
    for (const std::string& folder : {screen.folder(), std::string("ui-1024X768")}) {
        const std::string path = root + "/" + folder + "/" + name;
        if (std::filesystem::exists(path)) return path;
    }
    return "";
}

struct CatalogueRow {
    std::string folderId, resId;
};

// The catalogue's levels in the order they open, as far as MapsConfig's
// capacity lets them be played; empty, with `why`, when it can't be read.
inline std::vector<CatalogueRow> readCatalogue(const std::string& root, std::string& why) {
    const auto readAll = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    std::vector<CatalogueRow> rows;
    const std::string text = readAll(root + "/ui-1024X768/maps/Description.csv");
    const std::string config = readAll(root + "/ui-1024X768/maps/MapsConfig.csv");
    auto table = CSVParse::createMemery(text.data(), text.size());
    auto capacity = CSVParse::createMemery(config.data(), config.size());
    if (!table || table->getRows() < 2 || !capacity || capacity->getRows() < 2) {
        why = "no catalogue or configuration under " + root + "/ui-1024X768/maps";
        return rows;
    }
    const unsigned playable = unsigned(capacity->getDataValues(1, "Capacity"));
    for (unsigned r = 1; r < table->getRows() && rows.size() < playable; ++r) {
        const char* folder = table->getDatas(r, "folderid");
        const char* res = table->getDatas(r, "resid");
        if (folder && res) rows.push_back({folder, res});
    }
    return rows;
}

// Reads level `folderId`/`resId` as the game places it: the map gives each
// object's lower-left corner (doubled in the 2048 profile), the object sheet
// "<resid>_word.plist" its picture's size; an object without a picture is
// left out, as the game leaves it out.
inline Level readLevel(const std::string& root, bool profile2048, const std::string& folderId,
                       const std::string& resId) {
    Level level;
    const Screen screen = Screen::of(profile2048);
    const std::string base = "maps/" + folderId + "/" + resId;
    const std::string mapPath = findResource(root, screen, base + ".tmx");
    std::optional<engine::TiledMapInfo> map = mapPath.empty() ? std::nullopt : engine::TiledMapInfo::load(mapPath);
    const std::string sheetPath = findResource(root, screen, base + "_word.plist");
    std::optional<engine::SpriteSheetInfo> sheet =
        sheetPath.empty() ? std::nullopt : engine::loadSpriteSheetFile(sheetPath);
    if (!map || !sheet) {
        level.why = "can't read the map or the object sheet of " + base;
        return level;
    }
    const engine::TiledObjectGroup* bg = map->objectGroup("BGObject");
    const engine::TiledObjectGroup* objects = map->objectGroup("Objects");
    if (!bg || bg->objects.empty() || !objects) {
        level.why = base + ".tmx has no background or no objects";
        return level;
    }
    const std::string bgPath =
        findResource(root, screen, "maps/" + folderId + "/" + bg->objects.front().at("Name") + ".jpg");
    std::optional<engine::Image> picture = bgPath.empty() ? std::nullopt : engine::loadImageFile(bgPath);
    if (!picture) {
        level.why = "can't read the background of " + base;
        return level;
    }
    level.background = engine::Size(float(picture->width), float(picture->height));
    const std::string barSheet = findResource(root, screen, "in-game.plist");
    std::optional<engine::SpriteSheetInfo> bar =
        barSheet.empty() ? std::nullopt : engine::loadSpriteSheetFile(barSheet);
    for (const engine::SpriteFrameInfo& f : bar ? bar->frames : std::vector<engine::SpriteFrameInfo>{})
        if (f.name == "ui04_bar.png") level.barHeight = f.originalSize.height;
    if (level.barHeight == 0) {
        level.why = "can't read the bar's frame ui04_bar.png";
        return level;
    }
    for (const engine::TiledValueMap& object : objects->objects) {
        auto id = object.find("ID");
        if (id == object.end()) continue;
        const std::string frame = id->second + "_w.png";
        auto info = std::find_if(sheet->frames.begin(), sheet->frames.end(),
                                 [&](const engine::SpriteFrameInfo& f) { return f.name == frame; });
        if (info == sheet->frames.end()) continue;
        const float x = std::stof(object.at("x")) * screen.unit, y = std::stof(object.at("y")) * screen.unit;
        level.objects.push_back({id->second, engine::Rect(x, y, info->originalSize.width, info->originalSize.height)});
    }
    return level;
}

// The IDs the game lists in the `game`-th game (from 1) of a run with seed
// `seed`: all of them up to 16; beyond, the seeded trim's choice, made by
// the game's own random pieces in the game's way (one reseed per game from
// the run's trim sequence, then fast removal of random entries). Leaves the
// run seed reset.
inline std::vector<std::string> listedObjects(const Level& level, uint64_t seed, int game) {
    RunSeed::choose(seed);
    std::vector<std::string> listed;
    for (int g = 1; g <= game; ++g) {
        listed.clear();
        for (const LevelObject& o : level.objects) listed.push_back(o.id);
        if (listed.size() > 15) RunSeed::reseedForTrim();
        while (listed.size() > 16) {
            const unsigned i = namespaceST::STUtility::getRandom(unsigned(listed.size()));
            listed[i] = listed.back();
            listed.pop_back();
        }
    }
    RunSeed::reset();
    return listed;
}

inline bool inside(const engine::Rect& r, const engine::Vec2& p) {
    return p.x >= r.origin.x && p.x <= r.origin.x + r.size.width && p.y >= r.origin.y &&
           p.y <= r.origin.y + r.size.height;
}

// Writes a script frame by frame (1/60 s each, as every scripted run steps).
class ScriptWriter {
public:
    explicit ScriptWriter(Screen screen) : screen_(screen) {}

    const Screen& screen() const { return screen_; }
    double seconds() const { return frame_ / 60.0; }
    const std::string& text() const { return text_; }

    void wait(double seconds) { frame_ += long(seconds * 60 + 0.5); }
    void tap(engine::Vec2 p) {
        line("tap " + pixel(p.x) + " " + pixel(screen_.height - p.y));
        frame_ += 2;  // down, one frame, up
    }
    void drag(engine::Vec2 from, engine::Vec2 to, double seconds) {
        line("drag " + pixel(from.x) + " " + pixel(screen_.height - from.y) + " " + pixel(to.x) + " " +
             pixel(screen_.height - to.y) + " " + number(seconds));
        wait(seconds);
        frame_ += 1;
    }
    void key(const std::string& name) {
        line("key " + name);
        frame_ += 1;
    }
    void comment(const std::string& what) { text_ += "# " + what + "\n"; }
    // Any other event of the script's form, at the time reached.
    void line(const std::string& event) {
        char time[32];
        std::snprintf(time, sizeof time, "%.6f", seconds());
        text_ += std::string(time) + " " + event + "\n";
    }

    // Finds every listed object of the level on the game screen that is up:
    // drags the map into each corner in turn (a drag longer than the map can
    // move, so it stops exactly there) and taps each listed object that
    // shows there above the bar and under no listed object still in front
    // of it. The map may have been moved before (a hint). False, with the
    // objects out of reach in `why`, when some can't be reached.
    bool findAll(const Level& level, const std::vector<std::string>& listed, std::string& why) {
        std::vector<std::string> found;
        return findSome(level, listed, listed.size(), found, why);
    }

    // The same, stopping after `count` finds; `found` gets their IDs. The
    // objects still listed afterwards are `listed` without `found`.
    bool findSome(const Level& level, const std::vector<std::string>& listed, size_t count,
                  std::vector<std::string>& found, std::string& why) {
        offset_.reset();  // a new game's map, or one a hint moved
        barHeight_ = level.barHeight;
        std::vector<const LevelObject*> left;
        for (const LevelObject& o : level.objects)
            if (std::count(listed.begin(), listed.end(), o.id) > 0) left.push_back(&o);
        // Each entry of the list is one object; objects sharing an ID take
        // the entries of that ID in the map's order.
        std::vector<const LevelObject*> targets;
        for (const std::string& id : listed)
            for (const LevelObject* o : left)
                if (o->id == id && std::find(targets.begin(), targets.end(), o) == targets.end()) {
                    targets.push_back(o);
                    break;
                }
        const float w = screen_.width, h = screen_.height;
        const engine::Vec2 corners[] = {{0, 0},
                                        {w - level.background.width, 0},
                                        {0, h - level.background.height},
                                        {w - level.background.width, h - level.background.height}};
        const size_t wanted = std::min(count, targets.size());
        for (int round = 0; round < 2 && found.size() < wanted; ++round)
            for (const engine::Vec2& offset : corners) {
                if (found.size() >= wanted) break;
                moveMapTo(targets, offset);
                for (bool more = true; more && found.size() < wanted;) {
                    more = false;
                    for (size_t i = 0; i < targets.size() && !more; ++i) {
                        std::optional<engine::Vec2> p = tapPoint(level, targets, i, offset);
                        if (!p) continue;
                        comment("find " + targets[i]->id);
                        tap(*p);
                        wait(0.1);
                        found.push_back(targets[i]->id);
                        targets.erase(targets.begin() + long(i));
                        more = true;
                    }
                }
            }
        if (found.size() >= wanted) return true;
        for (const LevelObject* o : targets) why += " " + o->id;
        return false;
    }

private:
    // Where taps reach the map: above the bar's picture (its whole box takes
    // touches, the transparent band above the bar itself included) and off
    // the clock's box standing up from the bar's middle, a little inside the
    // screen.
    bool onMap(engine::Vec2 p) const {
        const float u = screen_.unit, margin = 6 * u;
        if (p.x < margin || p.x > screen_.width - margin || p.y < barHeight_ + margin || p.y > screen_.height - margin)
            return false;
        return !inside(engine::Rect(screen_.width / 2 - 110 * u - margin, 0, 220 * u + 2 * margin, 128 * u + margin),
                       p);
    }

    // A point of target i at content offset `offset` that a tap reaches: on
    // the map and under no other listed target still there and drawn in
    // front of it (later in the map's order). Unlisted objects claim no
    // touches.
    std::optional<engine::Vec2> tapPoint(const Level& level, const std::vector<const LevelObject*>& targets, size_t i,
                                         engine::Vec2 offset) const {
        const engine::Rect box = targets[i]->box;
        for (float fy : {0.5f, 0.4f, 0.6f, 0.3f, 0.7f, 0.2f, 0.8f})
            for (float fx : {0.5f, 0.4f, 0.6f, 0.3f, 0.7f, 0.2f, 0.8f}) {
                const engine::Vec2 onBackground{box.origin.x + box.size.width * fx,
                                                box.origin.y + box.size.height * fy};
                const engine::Vec2 p = onBackground + offset;
                if (!onMap(p)) continue;
                bool covered = false;
                for (const LevelObject* other : targets)
                    covered = covered || (other != targets[i] && drawnAfter(level, other, targets[i]) &&
                                          inside(other->box, onBackground));
                if (!covered) return p;
            }
        return std::nullopt;
    }

    static bool drawnAfter(const Level& level, const LevelObject* a, const LevelObject* b) {
        return a - level.objects.data() > b - level.objects.data();
    }

    // A drag from a point on the map that no listed object covers (at the
    // offset the map has now, when it is known) far enough towards `offset`
    // that the map stops there. From an unknown place the start may fall on
    // an object: its first move still goes on to the view, which drags the
    // map, and the finger lifts far from the object, so nothing is found.
    void moveMapTo(const std::vector<const LevelObject*>& targets, engine::Vec2 offset) {
        const float u = screen_.unit;
        const float left = 0.04f * screen_.width, right = 0.96f * screen_.width;
        const float low = barHeight_ + 0.04f * screen_.height, high = 0.96f * screen_.height;
        const bool toRight = offset.x == 0, toTop = offset.y == 0;
        engine::Vec2 from{toRight ? left : right, toTop ? low : high};
        const engine::Vec2 to{toRight ? right : left, toTop ? high : low};
        if (offset_) {
            // Slide the start along its edge until it is on no target.
            for (int step = 0; step < 40; ++step) {
                bool onTarget = false;
                for (const LevelObject* o : targets) {
                    const engine::Rect r = o->box;
                    onTarget = onTarget || inside(engine::Rect(r.origin.x - 8 * u, r.origin.y - 8 * u,
                                                               r.size.width + 16 * u, r.size.height + 16 * u),
                                                  from - *offset_);
                }
                if (!onTarget && onMap(from)) break;
                from.y += (toTop ? 1 : -1) * 8 * u;
            }
        }
        comment("the map to its corner " + number(offset.x) + " " + number(offset.y));
        drag(from, to, 0.3);
        wait(0.3);  // the map comes to rest
        offset_ = offset;
    }

    static std::string number(double v) {
        char text[32];
        std::snprintf(text, sizeof text, "%.4f", v);
        return text;
    }
    static std::string pixel(float v) { return number(double(int(v + 0.5f))); }

    Screen screen_;
    float barHeight_ = 0;
    long frame_ = 0;
    std::string text_;
    std::optional<engine::Vec2> offset_;  // unknown until the first drag
};

}  // namespace e2etest
