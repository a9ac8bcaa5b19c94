#pragma once
// A whole game played in the headless runner and recorded as an input
// script, the way the game executable would record a player: the run seed
// chosen and the launch's seeding done, fixed steps of the launch's frame
// interval, the recorder between the scene runner and the backend. The
// script then replays in the executable (--level 1 --mode M --seed S
// --input FILE) and must give the same game.
//
//     scripttest::RecordedGame game = scripttest::recordWholeGame(dir.file("game.input"), 7, SearchMode::Picture);
//     ASSERT_TRUE(game.completed) << game.why;
//     // game.score, game.frames: what the replay must reach

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../scene/ScenePlay.h"
#include "../support/GameRunner.h"
#include "AppDelegate.h"
#include "RunSeed.h"
#include "engine/Director.h"
#include "engine/InputRecorder.h"
#include "engine/SpriteBatchNode.h"
#include "game/map/GameMapLayer.h"
#include "game/map/GameMapSprite.h"
#include "game/map/NamesList.h"
#include "host/HostServices.h"
#include "host/desktop/DesktopHost.h"
#include "scenes/GameScene.h"

namespace scripttest {

// The value of `"key":"..."` in the first journal line of event `name`, or "".
inline std::string journalValue(const std::string& journalPath, const std::string& name, const std::string& key) {
    std::ifstream in(journalPath);
    const std::string head = "{\"name\":\"" + name + "\",";
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(head, 0) != 0) continue;
        const std::string field = "\"" + key + "\":\"";
        const size_t at = line.find(field);
        if (at == std::string::npos) return "";
        const size_t start = at + field.size();
        return line.substr(start, line.find('"', start) - start);
    }
    return "";
}

struct RecordedGame {
    bool completed = false;
    std::string why;    // when not completed
    std::string score;  // "game_competed"'s score and time
    std::string time;
    uint64_t frames = 0;  // frames run, the finish included
};

namespace detail {

using scenetest::inside;
using scenetest::worldBox;

// A point of the target `id` that a tap reaches: above the bar, on screen,
// and under no live target drawn in front of it.
inline std::optional<engine::Vec2> tapPoint(GameScene* game, const std::string& id, float unit) {
    engine::SpriteBatchNode* batch = game->getMapLayer() ? game->getMapLayer()->getObjectBatch() : nullptr;
    if (!batch) return std::nullopt;
    const std::vector<engine::Node*> children = batch->getChildren();
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    // The bar along the bottom, and the clock's box standing up from its middle.
    const float barTop = 92 * unit;
    const engine::Rect screen{0, barTop, visible.width, visible.height - barTop};
    const engine::Rect clock{visible.width / 2 - 110 * unit, 0, 220 * unit, 128 * unit};
    for (size_t i = 0; i < children.size(); ++i) {
        auto* s = dynamic_cast<GameMapSprite*>(children[i]);
        if (!s || !s->isTarget() || !s->isVisible() || s->getObjectId() != id) continue;
        const engine::Rect box = worldBox(s);
        for (float fy : {0.5f, 0.4f, 0.6f, 0.3f, 0.7f})
            for (float fx : {0.5f, 0.4f, 0.6f, 0.3f, 0.7f}) {
                const engine::Vec2 p{box.origin.x + box.size.width * fx, box.origin.y + box.size.height * fy};
                if (!inside(screen, p) || inside(clock, p)) continue;
                bool covered = false;
                for (size_t j = i + 1; j < children.size() && !covered; ++j) {
                    auto* front = dynamic_cast<GameMapSprite*>(children[j]);
                    covered = front && front->isTarget() && front->isVisible() && inside(worldBox(front), p);
                }
                if (!covered) return p;
            }
    }
    return std::nullopt;
}

// The part of the screen where the map takes taps (design units).
inline engine::Rect playArea(float unit) {
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    return {0, 92 * unit, visible.width, visible.height - 92 * unit};
}

inline std::vector<GameMapSprite*> liveTargets(GameScene* game) {
    std::vector<GameMapSprite*> out;
    for (engine::Node* child : game->getMapLayer()->getObjectBatch()->getChildren())
        if (auto* s = dynamic_cast<GameMapSprite*>(child); s && s->isTarget() && s->isVisible()) out.push_back(s);
    return out;
}

// Drags the map (from a point on no target) until the target `id` is well
// inside the play area; false when it can't get there.
inline bool bringIntoView(gametest::GameRunner& run, GameScene* game, const std::string& id, float unit) {
    for (int attempt = 0; attempt < 6; ++attempt) {
        GameMapSprite* sprite = nullptr;
        for (GameMapSprite* s : liveTargets(game))
            if (s->getObjectId() == id) sprite = s;
        if (!sprite) return false;
        const engine::Rect area = playArea(unit);
        const engine::Rect box = worldBox(sprite);
        const engine::Vec2 centre{box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
        const engine::Rect inner{area.origin.x + area.size.width * 0.2f, area.origin.y + area.size.height * 0.2f,
                                 area.size.width * 0.6f, area.size.height * 0.6f};
        if (inside(inner, centre)) return true;
        engine::Vec2 shift{area.origin.x + area.size.width / 2 - centre.x,
                           area.origin.y + area.size.height / 2 - centre.y};
        std::optional<engine::Vec2> from;
        for (int halve = 0; halve < 4 && !from; ++halve, shift = shift * 0.5f)
            for (float fy = 0.1f; fy < 0.95f && !from; fy += 0.05f)
                for (float fx = 0.1f; fx < 0.95f && !from; fx += 0.05f) {
                    const engine::Vec2 p{area.origin.x + area.size.width * fx, area.origin.y + area.size.height * fy};
                    if (!inside(area, p + shift)) continue;
                    bool onTarget = false;
                    for (GameMapSprite* s : liveTargets(game)) {
                        const engine::Rect r = worldBox(s);
                        onTarget = onTarget ||
                                   inside({r.origin.x - 10, r.origin.y - 10, r.size.width + 20, r.size.height + 20}, p);
                    }
                    if (!onTarget) from = p;
                }
        if (!from) return false;
        run.drag({*from, *from + shift}, 20);
        run.runFrames(60);  // the map comes to rest
    }
    return false;
}

}  // namespace detail

// Plays level 1 in `mode` from seed `seed` (on a 1024 x 768 desktop, or a
// 2048 x 1536 iPad) by tapping every listed object
// (the first one in reach, else the first that a drag of the map brings into
// reach), waits for the finish and records it all into `scriptPath`. Not
// completed when an object stays out of reach (try another seed).
inline RecordedGame recordWholeGame(const std::string& scriptPath, uint64_t seed, SearchMode mode,
                                    bool profile2048 = false) {
    RecordedGame result;
    gametest::GameRunner run({.profile2048 = profile2048});
    host::DesktopHostSettings settings;
    settings.dataFolder = run.dataDir();
    host::installHost(std::make_unique<host::DesktopHost>(settings));

    // What the executable's launch does before the first frame.
    RunSeed::choose(seed);
    RunSeed::seedAtLaunch();
    engine::Director& director = run.director();
    director.setAnimationInterval(1.0f / 60.0f);
    director.setFixedStep(true);

    std::string error;
    std::unique_ptr<engine::InputRecorder> recorder = engine::InputRecorder::open(run.backend(), scriptPath, {}, error);
    if (!recorder) {
        result.why = error;
        return result;
    }
    director.setBackend(recorder.get());
    struct Restore {
        engine::HeadlessRunner& run;
        ~Restore() { run.director().setBackend(&run.backend()); }
    } restore{run};

    GameScene* game = GameScene::create(0, mode);
    if (!game) {
        result.why = "level 1 can't be built";
        return result;
    }
    run.runScene(game);
    run.runFrames(1);
    const float unit = AppGlobal::IS_2048 ? 2.f : 1.f;
    while (game->getHiddObjs() && !game->getHiddObjs()->empty()) {
        std::optional<engine::Vec2> p;
        for (size_t i = 0; i < game->getHiddObjs()->count() && !p; ++i)
            p = detail::tapPoint(game, game->getHiddObjs()->at(i), unit);
        for (size_t i = 0; i < game->getHiddObjs()->count() && !p; ++i) {
            const std::string id = game->getHiddObjs()->at(i);
            // An object by the map's edge never gets well inside: the drag
            // still brings it as far in as the map goes, where it may be tapped.
            detail::bringIntoView(run, game, id, unit);
            p = detail::tapPoint(game, id, unit);
        }
        if (!p) {
            result.why = "out of reach:";
            for (size_t i = 0; i < game->getHiddObjs()->count(); ++i) result.why += " " + game->getHiddObjs()->at(i);
            host::installHost(nullptr);
            return result;
        }
        const size_t before = game->getHiddObjs()->count();
        run.tap(*p);
        run.runFrames(8);
        if (game->getHiddObjs()->count() != before - 1) {
            result.why = "a tap found nothing";
            host::installHost(nullptr);
            return result;
        }
    }
    run.runSeconds(1.0);  // the last fade-out, then the finish panel
    result.frames = recorder->framesPolled();
    const std::string journal = run.dataDir() + "/analytics.jsonl";
    result.score = journalValue(journal, "game_competed", "score");
    result.time = journalValue(journal, "game_competed", "time");
    result.completed = !result.score.empty();
    if (!result.completed) result.why = "no game_competed event";
    host::installHost(nullptr);
    return result;
}

}  // namespace scripttest
