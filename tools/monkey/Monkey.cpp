#include "Monkey.h"

#include <cxxabi.h>

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <random>
#include <typeindex>
#include <unordered_map>

#include "AppDelegate.h"
#include "GameState.h"
#include "LoadingLayer.h"
#include "RunSeed.h"
#include "engine/ControlSlider.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/WeakRef.h"
#include "engine/WheelPinch.h"
#include "engine/headless/HeadlessRunner.h"
#include "game/map/GameFinishLayer.h"
#include "game/map/GameMapSprite.h"
#include "host/desktop/DesktopHost.h"
#include "scenes/GameScene.h"
#include "scenes/LevelMapItem.h"
#include "utilities/AudioHelper.h"
#include "widgets/CoverLayer.h"
#include "widgets/STTouchableSprite.h"

namespace {

using engine::Vec2;

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The game's screens, covers and dialogs by their type names; the layers that
// are parts of a screen (bars, pagers, menus, the map) are not counted.
bool isScreenName(const std::string& name) {
    static const char* const parts[] = {"STUILayer", "CoverLayer", "STLILayer", "GameUILayer", "GameMapLayer"};
    if (name.find("::") != std::string::npos) return false;
    for (const char* part : parts)
        if (name == part) return false;
    return endsWith(name, "Layer") || endsWith(name, "Scene") || endsWith(name, "Dialog");
}

// What the scene offers a finger at the moment.
struct Targets {
    std::vector<engine::Rect> buttons;  // menu items, buttons, sliders, level frames
    std::vector<engine::Rect> hidden;   // hidden objects still to find
    std::vector<std::string> screens;   // the game's layer and scene types
    GameFinishLayer* finishPanel = nullptr;
    // The buttons of each cover met (a modal panel swallows the touches of
    // everything under it), in the order they are drawn: the last is on top.
    std::vector<std::vector<engine::Rect>> covers;
};

class Monkey {
public:
    explicit Monkey(const MonkeyOptions& options) : options_(options), rng_(options.seed) {}

    MonkeyReport run() {
        const auto started = std::chrono::steady_clock::now();
        while (report_.events < options_.events && report_.faults.empty()) session();
        report_.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        report_.lastEvents.assign(history_.begin(), history_.end());
        return report_;
    }

private:
    // One start of the game, until it leaves or the events run out.
    void session() {
        GameState::reset();
        // Every launch its own seed, drawn from the run's: the same run again
        // plays the same games.
        RunSeed::choose(rng_());
        {
            engine::HeadlessRunner run(headlessConfig());
            run_ = &run;
            auto& files = engine::FileUtils::getInstance();
            files.setResourceRoot(options_.resources);
            files.setWritablePath(options_.dataDir);

            host::DesktopHostSettings hostSettings;
            hostSettings.dataFolder = options_.dataDir;
            hostSettings.policyPage = [] {
                return engine::FileUtils::getInstance().fullPathForFilename("privacy-policy.html");
            };
            // Pages and mails are counted, never opened.
            hostSettings.spawner = [this](const std::vector<std::string>&) {
                ++report_.openerCalls;
                return true;
            };
            host::installHost(std::make_unique<host::DesktopHost>(hostSettings));
            LoadingLayer::setFailureObserver(
                [this](const std::string& reason) { fault("the loading screen can't go on: " + reason); });

            AppDelegate app;
            ++report_.launches;
            const bool launched = run.launch(app);
            engine::Director::getInstance().setFixedStep(true);
            if (!launched) fault("the launch failed");
            const uint64_t framesBefore = run.backend().framesWaited();
            while (launched && report_.events < options_.events && report_.faults.empty() &&
                   !engine::Director::getInstance().hasEnded()) {
                oneEvent();
                checkLog();
            }
            report_.frames += run.backend().framesWaited() - framesBefore;

            // Everything that holds textures or sounds goes before the backend.
            engine::Application::getInstance().setDelegate(nullptr);
            AudioHelper::destroy();
            engine::Director::reset();
            GameState::reset();
            checkLog();
            run_ = nullptr;
        }
    }

    engine::HeadlessConfig headlessConfig() const {
        engine::HeadlessConfig config;
        config.frameWidth = options_.profile2048 ? 2048 : 1024;
        config.frameHeight = options_.profile2048 ? 1536 : 768;
        config.designWidth = float(config.frameWidth);
        config.designHeight = float(config.frameHeight);
        config.platform = options_.profile2048 ? engine::Platform::IPad : engine::Platform::Desktop;
        config.language = "en";
        config.quietLog = true;
        return config;
    }

    // ---- looking at the scene ----

    const std::string& typeName(const engine::Node* node) {
        const std::type_index key(typeid(*node));
        auto found = names_.find(key);
        if (found != names_.end()) return found->second;
        int status = 0;
        char* demangled = abi::__cxa_demangle(key.name(), nullptr, nullptr, &status);
        std::string name = status == 0 && demangled ? demangled : key.name();
        std::free(demangled);
        return names_.emplace(key, name).first->second;
    }

    static engine::Rect worldBox(const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        const Vec2 a = node->convertToWorldSpace({0, 0});
        const Vec2 b = node->convertToWorldSpace({size.width, size.height});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }

    bool onScreen(const engine::Rect& box) const {
        const Vec2 c{box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
        return box.size.width > 0 && box.size.height > 0 && c.x >= 0 && c.y >= 0 && c.x <= screen_.width &&
               c.y <= screen_.height;
    }

    // `cover`: the index of the innermost cover above the node, -1 for none.
    void walk(engine::Node* node, Targets& out, int cover) {
        if (!node->isVisible()) return;
        if (dynamic_cast<CoverLayer*>(node)) {
            cover = int(out.covers.size());
            out.covers.emplace_back();
        }
        if (dynamic_cast<engine::Layer*>(node) || dynamic_cast<engine::Scene*>(node)) {
            const std::string& name = typeName(node);
            if (isScreenName(name) && std::find(out.screens.begin(), out.screens.end(), name) == out.screens.end())
                out.screens.push_back(name);
        }
        if (auto* panel = dynamic_cast<GameFinishLayer*>(node)) out.finishPanel = panel;
        bool touchable = false;
        if (auto* item = dynamic_cast<engine::MenuItem*>(node)) {
            touchable = item->isEnabled();
        } else if (auto* sprite = dynamic_cast<GameMapSprite*>(node)) {
            if (sprite->isTarget() && sprite->isEnabled()) {
                const engine::Rect box = worldBox(node);
                if (onScreen(box)) out.hidden.push_back(box);
            }
        } else if (auto* touch = dynamic_cast<STTouchableSprite*>(node)) {
            touchable = touch->isEnabled();
        } else if (dynamic_cast<engine::ControlSlider*>(node) || dynamic_cast<LevelMapItem*>(node->getUserObject())) {
            touchable = true;
        }
        if (touchable) {
            const engine::Rect box = worldBox(node);
            if (onScreen(box)) (cover >= 0 ? out.covers[size_t(cover)] : out.buttons).push_back(box);
        }
        for (engine::Node* child : node->getChildren()) walk(child, out, cover);
    }

    Targets look() {
        Targets targets;
        screen_ = engine::Director::getInstance().getVisibleSize();
        engine::Scene* scene = run_->runningScene();
        if (!scene) return targets;
        walk(scene, targets, -1);
        // Under a modal panel only its own buttons answer, and nothing of the map.
        if (!targets.covers.empty()) {
            targets.buttons = targets.covers.back();
            targets.hidden.clear();
        }

        // One game per game scene; finished once, complete by its panel.
        if (auto* game = dynamic_cast<GameScene*>(scene)) {
            // A weak reference: a new game may be made where a gone one lived.
            if (game_.get() != game) {
                game_ = game;
                ++report_.gamesStarted;
                gameFinished_ = gamePanelSeen_ = false;
                // Half the games are played through, some of them by a player
                // who never finds anything: a monkey that pauses and leaves
                // all the time would see neither end of a game.
                const double style = uniform();
                gameStyle_ = style < 0.35 ? Style::Find : style < 0.5 ? Style::Idle : Style::Random;
                report_.levelsPlayed.insert(game->getLevelIndex());
            }
            if (game->isFinished() && !gameFinished_) {
                gameFinished_ = true;
                ++report_.gamesFinished;
            }
            if (targets.finishPanel && !gamePanelSeen_) {
                gamePanelSeen_ = true;
                if (targets.finishPanel->getType() != GameFinishType::GameOver) ++report_.gamesComplete;
            }
        }
        return targets;
    }

    // ---- random numbers ----

    double uniform() { return std::uniform_real_distribution<double>(0, 1)(rng_); }
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
    Vec2 anywhere() {
        // A little beyond the edges too: touches that start off the design area.
        return {float(uniform() * 1.04 - 0.02) * screen_.width, float(uniform() * 1.04 - 0.02) * screen_.height};
    }
    Vec2 inside(const engine::Rect& box) {
        return {box.origin.x + box.size.width * float(0.2 + 0.6 * uniform()),
                box.origin.y + box.size.height * float(0.2 + 0.6 * uniform())};
    }
    // A point worth touching: an aimed one part of the time.
    Vec2 point(const Targets& targets, bool& aimed) {
        aimed = true;
        const double roll = uniform();
        if (roll < 0.3 && !targets.hidden.empty())
            return inside(targets.hidden[size_t(between(0, int(targets.hidden.size()) - 1))]);
        if (roll < 0.75 && !targets.buttons.empty())
            return inside(targets.buttons[size_t(between(0, int(targets.buttons.size()) - 1))]);
        aimed = false;
        return anywhere();
    }

    // ---- the gestures ----

    void note(const char* kind, const char* format, ...) __attribute__((format(printf, 3, 4))) {
        ++report_.kinds[kind];
        char text[160];
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
        if (history_.size() == 24) history_.pop_front();
        history_.push_back("#" + std::to_string(report_.events) + " frame " + std::to_string(run_->frame()) + " " +
                           screenNow_ + ": " + kind + " " + text);
        if (options_.trace) std::printf("%s\n", history_.back().c_str());
    }

    void oneEvent() {
        const Targets targets = look();
        screenNow_.clear();
        for (const std::string& name : targets.screens) {
            ++report_.screens[name];
            screenNow_ += (screenNow_.empty() ? "" : "+") + name;
        }
        ++report_.events;
        if (options_.progressEvery && report_.events % options_.progressEvery == 0)
            std::fprintf(stderr, "zandrel-monkey: %llu events, %llu games started, %llu finished\n",
                         static_cast<unsigned long long>(report_.events),
                         static_cast<unsigned long long>(report_.gamesStarted),
                         static_cast<unsigned long long>(report_.gamesFinished));

        engine::HeadlessRunner& run = *run_;
        auto* game = dynamic_cast<GameScene*>(run.runningScene());
        if (game && game_.get() == game && gameStyle_ != Style::Random && targets.covers.empty() && !game->isPaused() &&
            !game->isFinished()) {
            playGame(targets);
            return;
        }
        const double roll = uniform();
        bool aimed = false;
        if (roll < 0.50) {
            const Vec2 p = point(targets, aimed);
            report_.aimedTaps += aimed;
            note("tap", "%.0f %.0f%s", p.x, p.y, aimed ? " (aimed)" : "");
            run.tap(p);
        } else if (roll < 0.62) {
            const Vec2 from = uniform() < 0.4 ? point(targets, aimed) : anywhere();
            const Vec2 to = anywhere();
            const int frames = between(1, 20);
            note("drag", "%.0f %.0f -> %.0f %.0f in %d", from.x, from.y, to.x, to.y, frames);
            run.drag({from, to}, frames);
        } else if (roll < 0.66) {
            const Vec2 p = point(targets, aimed);
            const int frames = between(10, 90);
            note("press", "%.0f %.0f for %d", p.x, p.y, frames);
            run.touchDown(0, p);
            run.runFrames(frames);
            run.touchUp(0, p);
        } else if (roll < 0.70) {
            fingers(targets);
        } else if (roll < 0.74) {
            const Vec2 c = anywhere();
            const float from = float(20 + uniform() * 400), to = float(20 + uniform() * 400);
            const int frames = between(1, 15);
            note("pinch", "%.0f %.0f %.0f -> %.0f in %d", c.x, c.y, from, to, frames);
            run.pinch(c, from, to, frames);
        } else if (roll < 0.78) {
            const Vec2 c = anywhere();
            float notches = float(between(-3, 3));
            if (notches == 0) notches = float(uniform() * 2 - 1);
            note("wheel", "%.0f %.0f %.2f", c.x, c.y, notches);
            std::vector<engine::InputEvent> events;
            engine::appendWheelPinch(run.designToFrame(c), notches, events);
            for (const auto& event : events) run.backend().push(event);
            run.runFrames(1);
        } else if (roll < 0.86) {
            note("back", "%s", "");
            run.pressBack();
        } else if (roll < 0.89) {
            const int frames = between(0, 60);
            const bool touchWhileAway = uniform() < 0.3;
            note("background", "for %d%s", frames, touchWhileAway ? ", a tap while away" : "");
            run.enterBackground();
            if (touchWhileAway) run.tap(anywhere());
            run.runFrames(frames);
            run.enterForeground();
        } else {
            // Time for the clocks: the loading screen, the tutorial, the
            // game's two minutes, the panels' animations.
            const int frames = uniform() < 0.8 ? between(1, 60) : between(60, 400);
            note("wait", "%d frames", frames);
            run.runFrames(frames);
        }
    }

    // A player bent on the game: taps on the objects in view, the map dragged
    // and zoomed to bring others in, now and then a stray tap or a wait. The
    // idle player only drags, zooms and waits: the clock runs out.
    void playGame(const Targets& targets) {
        engine::HeadlessRunner& run = *run_;
        const bool finds = gameStyle_ == Style::Find;
        const double roll = uniform();
        if (roll < 0.55 && finds && !targets.hidden.empty()) {
            const Vec2 p = inside(targets.hidden[size_t(between(0, int(targets.hidden.size()) - 1))]);
            ++report_.aimedTaps;
            note("tap", "%.0f %.0f (an object)", p.x, p.y);
            run.tap(p);
        } else if (roll < 0.85) {
            const Vec2 from = anywhere();
            const Vec2 to = from + Vec2(float(between(-400, 400)), float(between(-300, 300)));
            const int frames = between(2, 12);
            note("drag", "%.0f %.0f -> %.0f %.0f in %d (the map)", from.x, from.y, to.x, to.y, frames);
            run.drag({from, to}, frames);
        } else if (roll < 0.90) {
            const Vec2 c = anywhere();
            const float notches = float(between(-2, 2));
            note("wheel", "%.0f %.0f %.2f (the map)", c.x, c.y, notches);
            std::vector<engine::InputEvent> events;
            engine::appendWheelPinch(run.designToFrame(c), notches, events);
            for (const auto& event : events) run.backend().push(event);
            run.runFrames(1);
        } else if (roll < 0.95 && finds) {
            const Vec2 p = anywhere();
            note("tap", "%.0f %.0f (the game)", p.x, p.y);
            run.tap(p);
        } else {
            const int frames = finds ? between(1, 120) : between(60, 600);
            note("wait", "%d frames (the game)", frames);
            run.runFrames(frames);
        }
    }

    // Two or three fingers down at once, moving, lifted or cancelled in any order.
    void fingers(const Targets& targets) {
        engine::HeadlessRunner& run = *run_;
        const int count = between(2, 3);
        std::vector<Vec2> at;
        bool aimed = false;
        for (int f = 0; f < count; ++f) at.push_back(f == 0 ? point(targets, aimed) : anywhere());
        note("fingers", "%d from %.0f %.0f", count, at[0].x, at[0].y);
        for (int f = 0; f < count; ++f) run.touchDown(f, at[size_t(f)]);
        const int moves = between(0, 10);
        for (int m = 0; m < moves; ++m) {
            const int f = between(0, count - 1);
            at[size_t(f)] = at[size_t(f)] + Vec2(float(between(-40, 40)), float(between(-40, 40)));
            run.touchMove(f, at[size_t(f)]);
        }
        const bool cancel = uniform() < 0.3;
        for (int k = 0; k < count; ++k) {
            const int f = (k + count - 1) % count;  // the first finger lifts last
            if (cancel) run.touchCancel(f, at[size_t(f)]);
            else run.touchUp(f, at[size_t(f)]);
        }
    }

    void checkLog() {
        if (!run_) return;
        engine::LogCapture& log = run_->log();
        for (const std::string& line : log.tagged())
            if (line.find("Assertion failed") != std::string::npos) fault(line);
        log.clear();
    }

    void fault(const std::string& what) {
        if (report_.faults.size() < 20) report_.faults.push_back(what);
    }

    MonkeyOptions options_;
    std::mt19937_64 rng_;
    MonkeyReport report_;
    engine::HeadlessRunner* run_ = nullptr;
    engine::Size screen_{1024, 768};
    std::unordered_map<std::type_index, std::string> names_;
    std::deque<std::string> history_;
    std::string screenNow_;
    // The game scene last seen and what was counted for it.
    engine::WeakRef<GameScene> game_;
    bool gameFinished_ = false;
    bool gamePanelSeen_ = false;
    // How the current game is played: bent on finding, sitting it out, or
    // with the same random hands as everywhere else.
    enum class Style { Find, Idle, Random };
    Style gameStyle_ = Style::Random;
};

}  // namespace

MonkeyReport runMonkey(const MonkeyOptions& options) { return Monkey(options).run(); }
