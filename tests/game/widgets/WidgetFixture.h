#pragma once
// What the widget tests share: the game runner (the game's state reset
// around each test; no resources, no profile unless a test asks for one) with
// one plain scene, a node that notes the
// touches and keys it receives, and a target object that notes the node
// callbacks it is given.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/GameRunner.h"
#include "engine/Engine.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture.h"

namespace widgettest {

using Journal = std::vector<std::string>;

// A layer that notes "name.touch" for each touch it is offered (it claims
// every one) and "name.back" for each back key that reaches it.
struct Listening : engine::Layer {
    Journal* journal = nullptr;

    static Listening* create(const std::string& name, Journal& journal) {
        auto* l = new Listening();
        l->setName(name);
        l->journal = &journal;
        if (!l->init()) {
            l->release();
            return nullptr;
        }
        auto& dispatcher = engine::Director::getInstance().eventDispatcher();
        auto* touches = engine::TouchListener::create();
        touches->setSwallowTouches(true);
        touches->onTouchBegan = [l](engine::Touch*, engine::Event*) {
            l->journal->push_back(l->getName() + ".touch");
            return true;
        };
        dispatcher.addListener(touches, l);
        auto* keys = engine::KeyListener::create();
        keys->onKeyReleased = [l](int code, engine::Event*) {
            if (code == engine::KEY_BACK) l->journal->push_back(l->getName() + ".back");
        };
        dispatcher.addListener(keys, l);
        l->autorelease();
        return l;
    }
};

// The target of node callbacks: notes "name:tag" for each call.
struct Recorder : engine::Object {
    Journal* journal = nullptr;
    std::string name;
    std::vector<engine::Node*> senders;
    Recorder(Journal& j, std::string n) : journal(&j), name(std::move(n)) {}
    void onNode(engine::Node* sender) {
        senders.push_back(sender);
        journal->push_back(name + ":" + std::to_string(sender ? sender->getTag() : -1));
    }
};

// The widgets alone: a 1024 x 768 frame, no resources, no display profile.
inline gametest::GameRunnerConfig bareEngine() { return {.resources = "", .launched = false}; }

// The display profile applied as at launch, still without resources.
inline gametest::GameRunnerConfig withProfile(bool hd, int frameWidth, int frameHeight) {
    return {.profile2048 = hd,
            .frameWidth = frameWidth,
            .frameHeight = frameHeight,
            .resources = "",
            .loadCatalogues = false};
}

struct WidgetFixture : ::testing::Test {
    Journal journal;  // outlives the runner, whose teardown may write to it
    gametest::GameRunner run;
    engine::Scene* scene = nullptr;

    explicit WidgetFixture(const gametest::GameRunnerConfig& config = bareEngine()) : run(config) {}

    void SetUp() override {
        scene = engine::Scene::create();
        run.runScene(scene);
        run.runFrames(1);
    }
    void TearDown() override {}

    // A plain picture of one colour as a sprite frame, also put into the
    // sprite-frame cache under `name`.
    static engine::SpriteFrame* makeFrame(const std::string& name, int width, int height,
                                          engine::Color4B color = {255, 255, 255, 255}) {
        engine::Image image;
        image.width = width;
        image.height = height;
        image.pixels.resize(size_t(width) * size_t(height) * 4);
        for (size_t i = 0; i < image.pixels.size(); i += 4) {
            image.pixels[i] = color.r;
            image.pixels[i + 1] = color.g;
            image.pixels[i + 2] = color.b;
            image.pixels[i + 3] = color.a;
        }
        engine::Texture* texture = engine::Texture::createWithImage(image, name);
        if (!texture) return nullptr;
        engine::SpriteFrame* frame =
            engine::SpriteFrame::createWithTexture(texture, engine::Rect(0, 0, float(width), float(height)));
        if (frame) engine::SpriteFrameCache::getInstance().addSpriteFrame(frame, name);
        return frame;
    }
};

}  // namespace widgettest
