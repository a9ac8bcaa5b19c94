#pragma once
// What the widget tests share: a headless runner with one plain scene, the
// toolkit's process-wide state reset around each test, a node that notes the
// touches and keys it receives, and a target object that notes the node
// callbacks it is given.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/headless/HeadlessRunner.h"
#include "widgets/BackStack.h"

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

struct WidgetFixture : ::testing::Test {
    Journal journal;  // outlives the runner, whose teardown may write to it
    engine::HeadlessRunner run;
    engine::Scene* scene = nullptr;

    explicit WidgetFixture(const engine::HeadlessConfig& config = {}) : run(config) {}

    void SetUp() override {
        BackStack::purge();
        scene = engine::Scene::create();
        run.runScene(scene);
        run.runFrames(1);
    }
    void TearDown() override { BackStack::purge(); }
};

}  // namespace widgettest
