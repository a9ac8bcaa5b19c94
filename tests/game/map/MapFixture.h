#pragma once
// What the level-map tests share: small levels a test writes (a tiled map,
// a background, the "_word" sheet of the hidden objects and, when asked, an
// animation file with its sheet), placed in a folder searched before the
// generated test resources, and a game of such a level (or of a generated
// one) started through the real game scene.
//
//     maptest::MapGame game;                                  // 1024 profile
//     game.write({.folder = "T20", .objects = maptest::grid(20)});
//     GameScene* scene = game.start("T20");
//     game.tapObject("T20_03");

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../support/GameRunner.h"
#include "../support/ResourceTree.h"
#include "AppGlobal.h"
#include "Catalogue.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/SpriteFrameCache.h"
#include "game/map/GameMapLayer.h"
#include "game/map/GameMapSprite.h"
#include "game/map/NamesList.h"
#include "game/map/STMapScrollView.h"
#include "scenes/GameScene.h"

namespace maptest {

// One hidden object as the map's "Objects" group gives it (1024 units: the
// lower-left corner and the picture's size).
struct MapObject {
    std::string id;
    float x = 0, y = 0;
    int width = 40, height = 40;
};

enum class AnimationGroup { None, Empty, One };

struct LevelData {
    std::string folder = "T01";  // also the resource id
    std::vector<MapObject> objects{};
    AnimationGroup animations = AnimationGroup::None;
    // IDs whose picture the "_word" sheet leaves out.
    std::vector<std::string> missingFrames{};
    bool withBGObjectGroup = true;
    bool emptyBGObjectGroup = false;
    bool withBackgroundPicture = true;
    bool withObjectsGroup = true;
    // Object pictures twice as big in the 2048 profile (as the generated
    // levels have them); false keeps the given size in both.
    bool framesAtProfileScale = true;
    // Map size in 1024 units (the background is drawn at this size).
    int width = 1536, height = 1152;
};

// n objects of 40 x 40 on a grid above the bar, IDs "<folder>_01"...
inline std::vector<MapObject> grid(int n, const std::string& folder) {
    std::vector<MapObject> out;
    for (int i = 0; i < n; ++i) {
        char id[64];
        std::snprintf(id, sizeof id, "%s_%02d", folder.c_str(), i + 1);
        out.push_back({id, 40.f + float(i % 6) * 150.f, 200.f + float(i / 6) * 120.f, 40, 40});
    }
    return out;
}

class MapGame {
public:
    explicit MapGame(bool profile2048 = false) : MapGame(gametest::GameRunnerConfig{.profile2048 = profile2048}) {}
    explicit MapGame(const gametest::GameRunnerConfig& config)
        : run_(std::make_unique<gametest::GameRunner>(config)),
          tree_(run_->scratch().file("levels")),
          k_(config.profile2048 ? 2 : 1) {
        auto& files = engine::FileUtils::getInstance();
        std::vector<std::string> paths = files.searchPaths();
        paths.insert(paths.begin(), tree_.root());
        files.setSearchPaths(paths);
    }

    gametest::GameRunner& run() { return *run_; }
    const testsupport::ResourceTree& tree() const { return tree_; }

    // Writes the level and adds it to the catalogue (after the generated
    // levels), which is read again.
    void write(const LevelData& level) {
        const std::string dir = "maps/" + level.folder + "/";
        std::string tmx =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.2\" orientation=\"orthogonal\" "
            "renderorder=\"right-down\" width=\"" +
            std::to_string(level.width / 32) + "\" height=\"" + std::to_string(level.height / 32) +
            "\" tilewidth=\"32\" tileheight=\"32\" infinite=\"0\">\n";
        int id = 1;
        if (level.emptyBGObjectGroup) {
            tmx += " <objectgroup id=\"1\" name=\"BGObject\"/>\n";
        } else if (level.withBGObjectGroup) {
            tmx += " <objectgroup id=\"1\" name=\"BGObject\">\n  <object id=\"" + std::to_string(id++) +
                   "\" x=\"0\" y=\"0\" width=\"" + std::to_string(level.width) + "\" height=\"" +
                   std::to_string(level.height) + "\"><properties><property name=\"Name\" value=\"" + level.folder +
                   "_bg\"/></properties></object>\n </objectgroup>\n";
        }
        if (level.animations == AnimationGroup::Empty) {
            tmx += " <objectgroup id=\"2\" name=\"Animation\"/>\n";
        } else if (level.animations == AnimationGroup::One) {
            // Tiled's y is top-down: the loader turns it into map height - y - height.
            tmx += " <objectgroup id=\"2\" name=\"Animation\">\n  <object id=\"" + std::to_string(id++) +
                   "\" x=\"300\" y=\"" + std::to_string(level.height - 500 - 30) +
                   "\" width=\"30\" height=\"30\"><properties><property name=\"Name\" value=\"" + level.folder +
                   "_a1\"/><property name=\"FirstFrame\" value=\"" + level.folder +
                   "_a1_01.png\"/><property name=\"TargetFile\" value=\"" + level.folder +
                   "_anim.xml\"/></properties></object>\n </objectgroup>\n";
            tree_.text(dir + level.folder + "_anim.xml",
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<animations>\n <plist>" + level.folder +
                           "_anim.plist</plist>\n <animation>\n  <name>" + level.folder +
                           "_a1</name>\n  <delay>0.1</delay>\n  <spriteFrame>" + level.folder +
                           "_a1_01.png</spriteFrame>\n  <spriteFrame>" + level.folder +
                           "_a1_02.png</spriteFrame>\n  <flipX>true</flipX>\n  <flipY>false</flipY>\n </animation>\n"
                           "</animations>\n");
            tree_.sheet(dir + level.folder + "_anim",
                        {{level.folder + "_a1_01.png", 30 * k_, 30 * k_, {250, 0, 0, 255}},
                         {level.folder + "_a1_02.png", 30 * k_, 30 * k_, {0, 0, 250, 255}}});
        }
        if (level.withObjectsGroup) {
            tmx += " <objectgroup id=\"3\" name=\"Objects\">\n";
            for (const MapObject& o : level.objects) {
                const int tiledY = level.height - int(o.y) - o.height;
                tmx += "  <object id=\"" + std::to_string(id++) + "\" x=\"" + std::to_string(int(o.x)) + "\" y=\"" +
                       std::to_string(tiledY) + "\" width=\"" + std::to_string(o.width) + "\" height=\"" +
                       std::to_string(o.height) + "\"><properties><property name=\"ID\" value=\"" + o.id +
                       "\"/></properties></object>\n";
            }
            tmx += " </objectgroup>\n";
        }
        tmx += "</map>\n";
        tree_.text(dir + level.folder + ".tmx", tmx);
        if (level.withBackgroundPicture)
            tree_.picture(dir + level.folder + "_bg.jpg", level.width * k_, level.height * k_, {90, 120, 80, 255});

        std::vector<testsupport::SheetFrame> frames;
        for (const MapObject& o : level.objects) {
            if (std::find(level.missingFrames.begin(), level.missingFrames.end(), o.id) != level.missingFrames.end())
                continue;
            if (std::any_of(frames.begin(), frames.end(), [&](auto& f) { return f.name == o.id + "_w.png"; })) continue;
            const int k = level.framesAtProfileScale ? k_ : 1;
            frames.push_back({o.id + "_w.png", o.width * k, o.height * k, {200, 180, 40, 255}});
        }
        if (frames.empty()) frames.push_back({"unused_w.png", 4, 4, {0, 0, 0, 255}});
        tree_.sheet(dir + level.folder + "_word", frames);
        // The item list's pictures (the Picture mode's pages).
        for (auto& f : frames) {
            f.name.replace(f.name.size() - 6, 6, "_p.png");
            f.width = f.height = 30 * k_;
        }
        tree_.sheet(dir + level.folder + "_picture", frames);

        levels_.push_back(level.folder);
        std::string catalogue =
            "location,folderid,resid,background,thumbnail\n"
            "Cosy Kitchen,L01,L01,L01_bg,L01_bg_thumb.jpg\n"
            "Old Library,L02,L02,L02_bg,L02_bg_thumb.jpg\n";
        for (const std::string& l : levels_) catalogue += "Test " + l + "," + l + "," + l + "," + l + "_bg,x.jpg\n";
        tree_.text("maps/Description.csv", catalogue);
        tree_.text("maps/MapsConfig.csv", "Version,Capacity\n1.0," + std::to_string(2 + levels_.size()) + "\n");
        engine::FileUtils::getInstance().purgeCachedEntries();
        Catalogue::loadAll();
    }

    // The catalogue index of a level: L01 is 0, L02 1, written ones after.
    unsigned indexOf(const std::string& folder) const {
        if (folder == "L01") return 0;
        if (folder == "L02") return 1;
        for (size_t i = 0; i < levels_.size(); ++i)
            if (levels_[i] == folder) return unsigned(2 + i);
        return 999;
    }

    // A new game of the level, on stage, one frame run. Null when it can't
    // be built.
    GameScene* start(const std::string& folder, SearchMode mode = SearchMode::Picture) {
        GameScene* scene = GameScene::create(indexOf(folder), mode);
        if (!scene) return nullptr;
        run_->runScene(scene);
        run_->runFrames(1);
        return scene;
    }

    GameScene* scene() const { return static_cast<GameScene*>(run_->runningScene()); }
    GameMapLayer* map() const { return scene() ? scene()->getMapLayer() : nullptr; }

    std::vector<GameMapSprite*> sprites() const {
        std::vector<GameMapSprite*> out;
        if (!map() || !map()->getObjectBatch()) return out;
        for (engine::Node* child : map()->getObjectBatch()->getChildren())
            if (child->getTag() == GameMapLayer::OBJECT_TAG) out.push_back(static_cast<GameMapSprite*>(child));
        return out;
    }
    GameMapSprite* sprite(const std::string& id) const {
        for (GameMapSprite* s : sprites())
            if (s->getObjectId() == id) return s;
        return nullptr;
    }
    // Where a sprite's centre is on the screen (design space).
    static engine::Vec2 screenPointOf(const engine::Node* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }
    // A point of the picture (background space) on the screen.
    engine::Vec2 screenPointOfPicture(engine::Vec2 p) const {
        return map()->getBackgroundSprite()->convertToWorldSpace(p);
    }

    void tapObject(const std::string& id) { run_->tap(screenPointOf(sprite(id))); }

    std::vector<std::string> listed() const {
        return map() ? map()->getDisplayNamesList()->entries() : std::vector<std::string>{};
    }

    // Effects played so far whose path ends with `file`.
    size_t soundCount(const std::string& file) {
        size_t n = 0;
        for (const std::string& path : run_->audio().effectsPlayed())
            n += path.size() >= file.size() && path.compare(path.size() - file.size(), file.size(), file) == 0;
        return n;
    }

private:
    std::unique_ptr<gametest::GameRunner> run_;
    testsupport::ResourceTree tree_;
    int k_;
    std::vector<std::string> levels_;
};

}  // namespace maptest
