// The event dispatcher driven through the headless backend: touch order and
// swallowing, several fingers, listeners of removed and paused nodes,
// changes from inside handlers, keys and custom events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestNodes.h"
#include "engine/Engine.h"
#include "engine/headless/HeadlessRunner.h"

using namespace engine;
using testnodes::Journal;
using testnodes::TouchBox;

namespace {
// Gives each test a fresh runner with an empty scene already running, so no listener and no
// journal line carries over from one test to the next. The tests hang touch boxes or bare
// listeners on the scene, feed input through the runner and compare the journal, whose order is
// the order in which the handlers ran.
struct EventTest : ::testing::Test {
    Journal journal;  // outlives the runner, whose teardown writes to it
    HeadlessRunner run;
    Scene* scene = nullptr;
    void SetUp() override {
        scene = Scene::create();
        run.runScene(scene);
    }
    EventDispatcher& dispatcher() { return run.director().eventDispatcher(); }
};
}  // namespace

// The back box covers 0 to 200 and the front box 50 to 250 on both axes, so the tap at (100, 100)
// lies in both, and only order, claiming and swallowing decide who hears it.
TEST_F(EventTest, OverlappingNodesAreAskedFrontFirst) {
    struct Case {
        const char* name;
        bool frontSwallows;
        bool frontClaims;
        bool backAddedFirst;  // arrival order decides at equal z
        // With front at 1 and back at 0, front wins although back arrived later. With back at -1
        // the same holds for a front left at 0.
        int frontZ, backZ;
        Journal expected;
    };
    const Case cases[] = {
        {"swallowed: the back never sees it", true, true, true, 0, 0, {"front.began", "front.ended"}},
        {"not swallowing: both see it",
         false,
         true,
         true,
         0,
         0,
         {"front.began", "back.began", "front.ended", "back.ended"}},
        {"front refuses: the back gets it", true, false, true, 0, 0, {"back.began", "back.ended"}},
        {"z-order beats arrival", true, true, false, 1, 0, {"front.began", "front.ended"}},
        {"negative z is behind the parent's other children", true, true, false, 0, -1, {"front.began", "front.ended"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so the journal and the boxes of the case before must both
        // go, or the old boxes would be asked as well.
        journal.clear();
        scene->removeAllChildren();
        TouchBox* back = TouchBox::create("back", Rect(0, 0, 200, 200), journal);
        TouchBox* front = TouchBox::create("front", Rect(50, 50, 200, 200), journal, c.frontSwallows);
        front->claim = c.frontClaims;
        // At equal z the node added later is in front, so adding back first puts front on top. The
        // last two cases add front first, so that arrival order speaks against z-order.
        if (c.backAddedFirst) {
            scene->addChild(back, c.backZ);
            scene->addChild(front, c.frontZ);
        } else {
            scene->addChild(front, c.frontZ);
            scene->addChild(back, c.backZ);
        }
        run.tap({100, 100});
        EXPECT_EQ(journal, c.expected);
    }
}

// The button spans 10 to 60, so (30, 30) lies in both boxes and the button takes the touch before
// the panel is asked. (300, 300) lies in the panel alone, which shows that the panel does listen.
TEST_F(EventTest, ChildrenAreAskedBeforeTheirParent) {
    TouchBox* panel = TouchBox::create("panel", Rect(0, 0, 500, 500), journal);
    TouchBox* button = TouchBox::create("button", Rect(10, 10, 50, 50), journal);
    panel->addChild(button);
    scene->addChild(panel);
    run.tap({30, 30});
    run.tap({300, 300});
    EXPECT_EQ(journal, (Journal{"button.began", "button.ended", "panel.began", "panel.ended"}));
}

// Negative priorities run before the scene graph and positive ones after it, each group in rising
// order and equal priorities in order of registration: -7, -1, graph, 1, 1, 5.
TEST_F(EventTest, FixedPrioritiesGoAroundTheSceneGraph) {
    // This box must not swallow, or the listeners with a positive priority would not be asked.
    scene->addChild(TouchBox::create("graph", Rect(0, 0, 100, 100), journal, false));
    auto fixed = [&](const std::string& name, int priority) {
        auto* l = TouchListener::create();
        l->onTouchBegan = [this, name](Touch*, Event*) {
            journal.push_back(name);
            // Refusing the touch means one line per listener and no end. The box's "graph.ended"
            // comes last because the touch ends only after every listener has been asked about its
            // beginning.
            return false;
        };
        dispatcher().addListener(l, priority);
    };
    fixed("plus5", 5);
    fixed("minus1", -1);
    fixed("plus1", 1);
    fixed("minus7", -7);
    fixed("plus1-later", 1);
    run.tap({10, 10});
    EXPECT_EQ(journal, (Journal{"minus7", "minus1", "graph.began", "plus1", "plus1-later", "plus5", "graph.ended"}));
    fixed("zero", 0);  // reserved
    EXPECT_TRUE(run.log().contains("fixed priority 0"));
}

// The boxes are 100 wide with a gap between them, so each finger begins in one box only. The moves
// are interleaved and finger 2 is lifted first, which would mix up the journal if claims were not
// kept per finger.
TEST_F(EventTest, EachFingerGoesToItsOwnClaimer) {
    scene->addChild(TouchBox::create("left", Rect(0, 0, 100, 100), journal));
    scene->addChild(TouchBox::create("right", Rect(200, 0, 100, 100), journal));
    run.touchDown(1, {50, 50});
    run.touchDown(2, {250, 50});
    run.touchMove(1, {60, 50});
    run.touchMove(2, {260, 50});
    run.touchUp(2, {260, 50});
    run.touchMove(1, {500, 500});  // far outside: still the claimer's
    run.touchUp(1, {500, 500});
    EXPECT_EQ(journal, (Journal{"left.began#1", "right.began#2", "left.moved#1", "right.moved#2", "right.ended#2",
                                "left.moved#1", "left.ended#1"}));
    // The count is back at zero only if the end of each finger drops its touch.
    EXPECT_EQ(dispatcher().activeTouchCount(), 0u);
}

// The frame is 1536 high and the design area 768, yet the handlers must see the points in the same
// units in which the drag gave them.
TEST(EventInput, TouchLocationsAreInDesignSpace) {
    HeadlessRunner big({.frameWidth = 2048, .frameHeight = 1536});
    Scene* s = Scene::create();
    big.runScene(s);
    std::vector<Vec2> seen;
    auto* l = TouchListener::create();
    l->onTouchBegan = [&](Touch* t, Event*) {
        seen.push_back(t->getLocation());
        return true;
    };
    // One move is delivered, so the beginning adds one entry and the move three. The delta is the
    // new point minus the previous one: (130 - 100, 160 - 200) = (30, -40).
    l->onTouchMoved = [&](Touch* t, Event*) {
        seen.push_back(t->getPreviousLocation());
        seen.push_back(t->getDelta());
        seen.push_back(t->getStartLocation());
    };
    big.director().eventDispatcher().addListener(l, s);
    big.drag({{100, 200}, {130, 160}}, 1);
    // Fatal on purpose: the checks below index the vector and would run past the end of a shorter
    // one.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], Vec2(100, 200));
    EXPECT_EQ(seen[1], Vec2(100, 200));
    EXPECT_EQ(seen[2], Vec2(30, -40));
    EXPECT_EQ(seen[3], Vec2(100, 200));
    // A real window reports y down: the top left of the frame is the top
    // left of the design area.
    EXPECT_EQ(big.designToFrame({0, 768}), Vec2(0, 0));
}

TEST_F(EventTest, ListenerOfARemovedNodeNeverFires) {
    // The three boxes lie on top of each other and none swallows, so one that still listened could
    // not be hidden by another.
    TouchBox* cleaned = TouchBox::create("cleaned", Rect(0, 0, 100, 100), journal, false);
    TouchBox* detached = TouchBox::create("detached", Rect(0, 0, 100, 100), journal, false);
    TouchBox* destroyed = TouchBox::create("destroyed", Rect(0, 0, 100, 100), journal, false);
    scene->addChild(cleaned);
    scene->addChild(detached);
    scene->addChild(destroyed);
    // Keeps the node alive while it has no parent, so that it can be added again below.
    RefPtr<Node> keep(detached);
    // Holds the listener on its own, so that its registration can still be asked about after its
    // node was removed.
    RefPtr<TouchListener> listenerOfDestroyed(destroyed->listener);
    cleaned->removeFromParent(true);
    detached->removeFromParent(false);  // paused while off the stage
    destroyed->removeFromParent();
    run.tap({10, 10});
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(listenerOfDestroyed->isRegistered());
    // Entering the scene again is enough to wake the listener that survived the removal without
    // cleanup; nothing is registered anew.
    scene->addChild(detached);
    run.tap({10, 10});
    EXPECT_EQ(journal, (Journal{"detached.began", "detached.ended"}));
}

// A touch that arrives during the pause is lost, not queued: the journal holds the second tap
// alone.
TEST_F(EventTest, ListenerOfAPausedNodeWaitsUntilItResumes) {
    TouchBox* box = TouchBox::create("box", Rect(0, 0, 100, 100), journal);
    scene->addChild(box);
    box->pause();
    run.tap({10, 10});
    EXPECT_TRUE(journal.empty());
    box->resume();
    run.tap({10, 10});
    EXPECT_EQ(journal, (Journal{"box.began", "box.ended"}));
}

// Front was added last and is asked first. In the first tap it unregisters back and adds late, so
// neither of them hears that tap; in the second, late sits behind front at z -1 and follows it.
TEST_F(EventTest, ListenersAddedOrRemovedInsideAHandler) {
    TouchBox* back = TouchBox::create("back", Rect(0, 0, 100, 100), journal, false);
    TouchBox* front = TouchBox::create("front", Rect(0, 0, 100, 100), journal, false);
    scene->addChild(back);
    scene->addChild(front);
    TouchBox* late = nullptr;
    front->listener->onTouchBegan = [&](Touch*, Event*) {
        journal.push_back("front.began");
        // The change is made in the first tap only; without this check the second tap would add
        // another late box.
        if (!late) {
            dispatcher().removeListener(back->listener);  // before back's turn
            late = TouchBox::create("late", Rect(0, 0, 100, 100), journal, false);
            scene->addChild(late, -1);  // sees the next touch, not this one
        }
        return true;
    };
    run.tap({10, 10});
    run.tap({10, 10});
    EXPECT_EQ(journal,
              (Journal{"front.began", "front.ended", "front.began", "late.began", "front.ended", "late.ended"}));
}

// The handler claims the touch, but its node is gone by the time touchDown returns, so the move
// and the lift must find no claimer. The weak reference can tell because it doesn't keep the panel
// alive.
TEST_F(EventTest, HandlerThatRemovesItsOwnNodeEndsItsTouch) {
    TouchBox* panel = TouchBox::create("panel", Rect(0, 0, 100, 100), journal);
    scene->addChild(panel);
    WeakRef<Node> weak(panel);
    panel->listener->onTouchBegan = [&, panel](Touch*, Event*) {
        panel->removeFromParent();  // a close button: the panel dies
        journal.push_back("closed");
        return true;
    };
    run.touchDown(0, {10, 10});
    EXPECT_TRUE(weak.expired());
    run.touchMove(0, {20, 20});
    run.touchUp(0, {20, 20});
    EXPECT_EQ(journal, (Journal{"closed"}));
}

// The cover lies in front at z 100. A press reaches both nodes, and so does the release of key 42,
// but the release of KEY_BACK, code 6, stops at the cover, so "screen:6" is absent.
TEST_F(EventTest, KeysGoFrontFirstAndStopWhereTheyAreConsumed) {
    auto keyNode = [&](const std::string& name, bool consume, int z) {
        Node* n = Node::create();
        scene->addChild(n, z);
        auto* l = KeyListener::create();
        l->onKeyReleased = [this, name, consume](int code, Event* e) {
            journal.push_back(name + ":" + std::to_string(code));
            if (consume && code == KEY_BACK) e->stopPropagation();
        };
        l->onKeyPressed = [this, name](int code, Event*) { journal.push_back(name + " down:" + std::to_string(code)); };
        dispatcher().addListener(l, n);
    };
    keyNode("screen", false, 0);
    keyNode("cover", true, 100);
    run.pressBack();
    run.pressKey(42);
    EXPECT_EQ(journal, (Journal{"cover down:6", "screen down:6", "cover:6", "cover down:42", "screen down:42",
                                "cover:42", "screen:42"}));
}

TEST_F(EventTest, CustomEventsAreSynchronousWithUserData) {
    // A local is enough as payload: the handlers get its address, and they have all run before the
    // dispatch returns.
    int payload = 7;
    // The nested event runs to its end inside this handler, so "nested" lands between "first" and
    // "second". The second handler then stops the event, and the third is not called.
    dispatcher().addCustomListener("Game_Interstitial", [&](CustomEvent* e) {
        journal.push_back("first:" + std::to_string(*static_cast<int*>(e->getUserData())));
        // Nested dispatch from a handler.
        dispatcher().dispatchCustomEvent("Nested");
    });
    dispatcher().addCustomListener("Nested", [&](CustomEvent*) { journal.push_back("nested"); });
    dispatcher().addCustomListener("Game_Interstitial", [&](CustomEvent* e) {
        journal.push_back("second:" + e->getEventName());
        e->stopPropagation();
    });
    dispatcher().addCustomListener("Game_Interstitial", [&](CustomEvent*) { journal.push_back("never"); });
    dispatcher().dispatchCustomEvent("Game_Interstitial", &payload);
    journal.push_back("returned");
    EXPECT_EQ(journal, (Journal{"first:7", "nested", "second:Game_Interstitial", "returned"}));

    // Removal by name takes all listeners of that event at once; the journal stays at four lines
    // after the next dispatch.
    dispatcher().removeCustomListeners("Game_Interstitial");
    dispatcher().dispatchCustomEvent("Game_Interstitial");
    EXPECT_EQ(journal.size(), 4u);
    // The runner records every custom event, heard or not.
    ASSERT_EQ(run.customEvents().size(), 3u);
    // The outer event is recorded before the one nested in it, and the record holds the same
    // pointer that was dispatched, not a copy of the payload.
    EXPECT_EQ(run.customEvents()[0].name, "Game_Interstitial");
    EXPECT_EQ(run.customEvents()[0].userData, &payload);
    EXPECT_EQ(run.customEventCount("Nested"), 1u);
}

// Switching the listener off doesn't unregister it: the second tap is heard without adding it
// again, and the first leaves no trace.
TEST_F(EventTest, DisabledListenerIsSkippedButKeepsItsPlace) {
    TouchBox* box = TouchBox::create("box", Rect(0, 0, 100, 100), journal);
    scene->addChild(box);
    box->listener->setEnabled(false);
    run.tap({10, 10});
    box->listener->setEnabled(true);
    run.tap({10, 10});
    EXPECT_EQ(journal, (Journal{"box.began", "box.ended"}));
}
