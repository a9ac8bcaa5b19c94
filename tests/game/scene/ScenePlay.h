#pragma once
// A player's hands on a real game: the game fixture with the desktop host
// writing its analytics journal into the test's data folder and the shared
// sheets loaded as after the loading screen, and helpers that
// find hidden objects the way a player does (drag the map until the object is
// on screen, tap it where no other target covers it), tap the bare map, and
// press the bar's and the panels' buttons through real touches.
//
//     scenetest::ScenePlay play;                  // 1024 x 768, the two test levels
//     GameScene* game = play.start(0, SearchMode::Picture);
//     play.find(game, game->getHiddObjs()->at(0));
//     play.run.runSeconds(5.1);                   // the hit window pays
//     EXPECT_EQ(play.journal().count("game_competed"), 1u);

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../support/GameRunner.h"
#include "AppDelegate.h"
#include "LoadingLayer.h"
#include "engine/Director.h"
#include "engine/Sprite.h"
#include "engine/SpriteBatchNode.h"
#include "engine/SpriteFrameCache.h"
#include "game/map/GameFinishLayer.h"
#include "game/map/GameMapLayer.h"
#include "game/map/GameMapSprite.h"
#include "game/map/NamesList.h"
#include "game/map/ScoringSystem.h"
#include "game/ui/GamePauseLayer.h"
#include "game/ui/GameUILayer.h"
#include "host/HostServices.h"
#include "host/desktop/DesktopHost.h"
#include "scenes/GameScene.h"
#include "scenes/HomeLayer.h"
#include "widgets/STButton.h"

namespace scenetest {

// The analytics journal of the desktop host: one JSON line per event.
struct Journal {
    std::vector<std::string> lines;

    // Lines of the event `name`.
    std::vector<std::string> of(const std::string& name) const {
        std::vector<std::string> found;
        const std::string key = "{\"name\":\"" + name + "\",";
        for (const auto& line : lines)
            if (line.rfind(key, 0) == 0) found.push_back(line);
        return found;
    }
    size_t count(const std::string& name) const { return of(name).size(); }
    // The part of the line between the name and the time: "value":"..." or
    // "parameters":{...}.
    static std::string body(const std::string& line) {
        size_t start = line.find("\",") + 2;
        size_t end = line.rfind(",\"time\":");
        return line.substr(start, end - start);
    }
};

// Points of a node's bounding box in world (design) space.
inline engine::Rect worldBox(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    const engine::Vec2 a = node->convertToWorldSpace({0, 0});
    const engine::Vec2 b = node->convertToWorldSpace({size.width, size.height});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

inline bool inside(const engine::Rect& r, engine::Vec2 p) {
    return p.x >= r.origin.x && p.x <= r.origin.x + r.size.width && p.y >= r.origin.y &&
           p.y <= r.origin.y + r.size.height;
}

class ScenePlay {
public:
    explicit ScenePlay(const gametest::GameRunnerConfig& config = {}) : run(config) {
        host::DesktopHostSettings settings;
        settings.dataFolder = run.dataDir();
        host::installHost(std::make_unique<host::DesktopHost>(settings));
        // What the loading screen leaves in the frame cache for home and the dialogs.
        LoadingLayer::loadSharedSheets();
    }
    ~ScenePlay() { host::installHost(nullptr); }

    gametest::GameRunner run;

    Journal journal() const {
        Journal j;
        std::ifstream in(run.dataDir() + "/analytics.jsonl");
        for (std::string line; std::getline(in, line);) j.lines.push_back(line);
        return j;
    }

    // How often the effect `path` was played.
    size_t effectCount(const std::string& path) const {
        size_t n = 0;
        for (const auto& played : const_cast<gametest::GameRunner&>(run).audio().effectsPlayed())
            n += endsWith(played, path);
        return n;
    }
    // The audio device hears resolved paths.
    static bool endsWith(const std::string& text, const std::string& tail) {
        return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
    }
    bool musicIs(const std::string& path) const {
        auto& audio = const_cast<gametest::GameRunner&>(run).audio();
        return audio.isMusicPlaying() && endsWith(audio.currentMusic(), path);
    }

    // A new game on stage, its first frame run.
    GameScene* start(unsigned level, SearchMode mode) {
        GameScene* game = GameScene::create(level, mode);
        if (!game) return nullptr;
        run.runScene(game);
        run.runFrames(1);
        return game;
    }

    GameScene* game() const { return dynamic_cast<GameScene*>(run.runningScene()); }

    // ---- the map ----

    static std::vector<GameMapSprite*> sprites(GameScene* game) {
        std::vector<GameMapSprite*> all;
        if (!game || !game->getMapLayer() || !game->getMapLayer()->getObjectBatch()) return all;
        for (engine::Node* child : game->getMapLayer()->getObjectBatch()->getChildren())
            if (auto* s = dynamic_cast<GameMapSprite*>(child)) all.push_back(s);
        return all;
    }

    // The target still to be found with this ID.
    static GameMapSprite* target(GameScene* game, const std::string& id) {
        for (GameMapSprite* s : sprites(game))
            if (s->isTarget() && s->isEnabled() && s->isVisible() && s->getObjectId() == id) return s;
        return nullptr;
    }

    // The part of the screen where the map takes taps: above the bar.
    engine::Rect playArea() const {
        const engine::Size visible = engine::Director::getInstance().getVisibleSize();
        float bottom = 0;
        if (GameScene* g = game(); g && g->getUILayer()) bottom = worldBox(g->getUILayer()).size.height;
        return {0, bottom, visible.width, visible.height - bottom};
    }

    // Drags the map until the centre of `node` lies well inside the play
    // area; false when it can't get there. The finger goes down on the bare
    // map: a drag that starts on a target would end on it (the object moves
    // with the finger) and count as its find.
    bool bringIntoView(engine::Node* node) {
        for (int attempt = 0; attempt < 6; ++attempt) {
            const engine::Rect area = playArea();
            const engine::Rect inner{area.origin.x + area.size.width * 0.15f, area.origin.y + area.size.height * 0.15f,
                                     area.size.width * 0.7f, area.size.height * 0.7f};
            const engine::Rect box = worldBox(node);
            const engine::Vec2 centre{box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
            if (inside(inner, centre)) return true;
            const engine::Vec2 middle{area.origin.x + area.size.width / 2, area.origin.y + area.size.height / 2};
            engine::Vec2 shift{middle.x - centre.x, middle.y - centre.y};
            std::optional<engine::Vec2> from;
            for (int halve = 0; halve < 4 && !from; ++halve, shift = {shift.x / 2, shift.y / 2})
                from = barePoint(game(), [&](engine::Vec2 p) { return inside(area, {p.x + shift.x, p.y + shift.y}); });
            if (!from) return false;
            run.drag({*from, {from->x + shift.x, from->y + shift.y}}, 12);
            run.runFrames(1);
            // The map stops at its edges: no use dragging further.
            const engine::Rect moved = worldBox(node);
            if (std::abs(moved.origin.x - box.origin.x) < 1 && std::abs(moved.origin.y - box.origin.y) < 1) break;
        }
        // Objects by the map's edges stop short of the middle: on screen is enough.
        const engine::Rect box = worldBox(node);
        return inside(playArea(), {box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2});
    }

    // A point of `s` that no other live target covers (or null).
    std::optional<engine::Vec2> freePoint(GameScene* game, GameMapSprite* s) {
        const engine::Rect box = worldBox(s);
        const engine::Rect area = playArea();
        std::vector<engine::Rect> others;
        for (GameMapSprite* o : sprites(game))
            if (o != s && o->isTarget() && o->isEnabled() && o->isVisible()) others.push_back(worldBox(o));
        for (float fy : {0.5f, 0.35f, 0.65f, 0.2f, 0.8f})
            for (float fx : {0.5f, 0.35f, 0.65f, 0.2f, 0.8f}) {
                engine::Vec2 p{box.origin.x + box.size.width * fx, box.origin.y + box.size.height * fy};
                // Strictly inside: the bar beneath owns the play area's bottom edge.
                if (!inside(area, p) || p.y <= area.origin.y) continue;
                bool covered = false;
                for (const auto& r : others) covered = covered || inside(r, p);
                if (!covered) return p;
            }
        return std::nullopt;
    }

    // Finds the object `id` as a player would: true when it was tapped.
    bool find(GameScene* game, const std::string& id) {
        GameMapSprite* s = target(game, id);
        if (!s) return false;
        // Tapped where it lies when it is on screen; dragged into view first
        // otherwise.
        auto p = freePoint(game, s);
        if (!p && bringIntoView(s)) p = freePoint(game, s);
        if (!p) return false;
        run.tap(*p);
        return !s->isEnabled();
    }

    // Finds entries of the display names list, from the first, `n` times.
    int findSome(GameScene* game, int n) {
        int found = 0;
        for (int i = 0; i < n && game->getHiddObjs() && !game->getHiddObjs()->empty(); ++i)
            found += find(game, game->getHiddObjs()->at(0)) ? 1 : 0;
        return found;
    }

    // Finds every listed object, then lets the last fade-out end.
    bool findAll(GameScene* game) {
        while (game->getHiddObjs() && !game->getHiddObjs()->empty())
            if (!find(game, game->getHiddObjs()->at(0))) return false;
        run.runSeconds(0.5);
        return true;
    }

    // A point of the play area on no hidden object at all (and, when given,
    // one that `accept` takes).
    template <class Accept>
    std::optional<engine::Vec2> barePoint(GameScene* game, Accept accept) {
        const engine::Rect area = playArea();
        std::vector<engine::Rect> boxes;
        for (GameMapSprite* o : sprites(game)) {
            engine::Rect r = worldBox(o);
            // Keep a finger's width away from every object.
            boxes.push_back({r.origin.x - 20, r.origin.y - 20, r.size.width + 40, r.size.height + 40});
        }
        for (float fy = 0.1f; fy < 0.95f; fy += 0.05f)
            for (float fx = 0.1f; fx < 0.95f; fx += 0.05f) {
                engine::Vec2 p{area.origin.x + area.size.width * fx, area.origin.y + area.size.height * fy};
                bool hit = false;
                for (const auto& r : boxes) hit = hit || inside(r, p);
                if (!hit && accept(p)) return p;
            }
        return std::nullopt;
    }
    std::optional<engine::Vec2> barePoint(GameScene* game) {
        return barePoint(game, [](engine::Vec2) { return true; });
    }

    // ---- buttons ----

    void tapNode(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const engine::Rect box = worldBox(node);
        run.tap({box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2});
    }

    // The finish panel, when one is up.
    GameFinishLayer* finishPanel() const {
        GameScene* g = game();
        return g ? dynamic_cast<GameFinishLayer*>(g->getChildByTag(GameScene::PANEL_TAG)) : nullptr;
    }
    GamePauseLayer* pausePanel() const {
        GameScene* g = game();
        return g ? dynamic_cast<GamePauseLayer*>(g->getChildByTag(GameScene::PANEL_TAG)) : nullptr;
    }
    // The home screen when it is the running scene.
    HomeLayer* home() const {
        engine::Scene* scene = run.runningScene();
        if (!scene || scene->getTag() != HomeLayer::SCENE_TAG) return nullptr;
        for (engine::Node* child : scene->getChildren())
            if (auto* layer = dynamic_cast<HomeLayer*>(child)) return layer;
        return nullptr;
    }

    // The first node tagged `tag` under `node`, depth first.
    static engine::Node* findTagged(engine::Node* node, int tag) {
        if (!node) return nullptr;
        for (engine::Node* child : node->getChildren()) {
            if (child->getTag() == tag) return child;
            if (engine::Node* found = findTagged(child, tag)) return found;
        }
        return nullptr;
    }

    // Runs frames until the clock ticks to `seconds` left: false when it
    // shows that or less already, so the tick is never missed by a fraction.
    bool runUntilLifeTime(GameScene* game, int seconds) {
        // Only a clock still above `seconds` can stop right at the tick.
        if (game->getScoringSystem()->getLifeTime() <= seconds) return false;
        for (int frame = 0; frame < 60 * 130; ++frame) {
            if (game->getScoringSystem()->getLifeTime() <= seconds)
                return game->getScoringSystem()->getLifeTime() == seconds;
            run.runFrames(1);
        }
        return false;
    }

    // A button of the finish panel by its tag (50 home, 51 replay, 52 next).
    STButton* finishButton(int tag) const {
        GameFinishLayer* panel = finishPanel();
        return panel ? dynamic_cast<STButton*>(panel->getBox()->getChildByTag(tag)) : nullptr;
    }
};

}  // namespace scenetest
