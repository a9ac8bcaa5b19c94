/*
 * Turns what happens to nodes into lines of text, so that a test can compare a whole run with a
 * list of expected strings. The test owns the journal and the nodes keep only a pointer to it, so
 * it has to outlive them. Nodes may share one journal, and its lines then give the order of events
 * across them. Boxes write from touch callbacks registered on creation, the other two types from
 * life-cycle hooks that go on to the engine's own.
 */
#pragma once
// Small nodes shared by the engine tests: a touchable box that writes what it
// sees into a journal, and a node that notes its life-cycle hooks.

#include <string>
#include <vector>

#include "engine/Engine.h"

namespace testnodes {

using Journal = std::vector<std::string>;

// Claims touches that begin inside its bounding box (unless told not to),
// and notes "name.began", "name.moved", "name.ended", "name.cancelled".
struct TouchBox : engine::Node {
    Journal* journal = nullptr;
    engine::TouchListener* listener = nullptr;
    bool claim = true;

    // The journal and name are set before the listener is registered, because a touch may reach
    // note() from then on. If init() fails, the box is released before it has a listener, and the
    // result is nullptr.
    static TouchBox* create(const std::string& name, engine::Rect box, Journal& journal, bool swallow = true) {
        auto* b = new TouchBox();
        b->journal = &journal;
        b->setName(name);
        b->setContentSize(box.size);
        b->setPosition(box.origin);
        if (!b->init()) {
            b->release();
            return nullptr;
        }
        b->listener = engine::TouchListener::create();
        b->listener->setSwallowTouches(swallow);
        b->listener->onTouchBegan = [b](engine::Touch* t, engine::Event*) {
            // A refused touch leaves no line, whether it missed the box or claim was off. The flag
            // is read at each touch, so a test can flip it between touches.
            if (!b->claim || !b->hit(t)) return false;
            b->note("began", t);
            return true;
        };
        b->listener->onTouchMoved = [b](engine::Touch* t, engine::Event*) { b->note("moved", t); };
        b->listener->onTouchEnded = [b](engine::Touch* t, engine::Event*) { b->note("ended", t); };
        b->listener->onTouchCancelled = [b](engine::Touch* t, engine::Event*) { b->note("cancelled", t); };
        engine::Director::getInstance().eventDispatcher().addListener(b->listener, b);
        b->autorelease();
        return b;
    }
    bool hit(const engine::Touch* t) const {
        // The bounding box is in the parent's coordinates, so the touch is converted to the
        // parent's space. The box therefore needs a parent by the time a touch begins.
        return getBoundingBox().containsPoint(getParent()->convertToNodeSpace(t->getLocation()));
    }
    void note(const char* what, const engine::Touch* t) {
        std::string line = getName() + "." + what;
        // A box named "a" notes "a.began" for touch id 0 and "a.began#2" for id 2.
        if (t->getId() != 0) line += "#" + std::to_string(t->getId());
        journal->push_back(line);
    }
};

// Notes its hooks in the journal, then runs the engine's.
struct LifeJournal : engine::Node {
    Journal* journal = nullptr;
    static LifeJournal* create(const std::string& name, Journal& journal) {
        auto* j = new LifeJournal();
        j->setName(name);
        j->journal = &journal;
        return engine::autoreleased(j, j->init());
    }
    void onEnter() override {
        // Written before the engine's hook runs, so this line precedes those of anything that hook
        // sets off.
        journal->push_back(getName() + ".enter");
        Node::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        journal->push_back(getName() + ".entered");
        Node::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        journal->push_back(getName() + ".exitStart");
        Node::onExitTransitionDidStart();
    }
    void onExit() override {
        journal->push_back(getName() + ".exit");
        Node::onExit();
    }
    void cleanup() override {
        journal->push_back(getName() + ".cleanup");
        Node::cleanup();
    }
};

// A scene whose journal names it.
struct JournalScene : engine::Scene {
    Journal* journal = nullptr;
    static JournalScene* create(const std::string& name, Journal& journal) {
        auto* s = new JournalScene();
        s->setName(name);
        s->journal = &journal;
        return engine::autoreleased(s, s->init());
    }
    void onEnter() override {
        journal->push_back(getName() + ".enter");
        Scene::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        journal->push_back(getName() + ".entered");
        Scene::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        journal->push_back(getName() + ".exitStart");
        Scene::onExitTransitionDidStart();
    }
    void onExit() override {
        journal->push_back(getName() + ".exit");
        Scene::onExit();
    }
    void cleanup() override {
        journal->push_back(getName() + ".cleanup");
        Scene::cleanup();
    }
};

}  // namespace testnodes
