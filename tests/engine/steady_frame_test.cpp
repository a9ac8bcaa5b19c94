// A steady frame (input moving, timers, actions and drawing running) must not
// touch the heap: the engine reuses its buffers from frame to frame.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/headless/AllocationCounter.h"
#include "engine/headless/HeadlessRunner.h"

using namespace engine;

TEST(SteadyFrame, AllocatesNothing) {
    HeadlessRunner run;
    Scene* scene = Scene::create();
    run.runScene(scene);
    for (int i = 0; i < 20; ++i) {
        ColorLayer* layer = ColorLayer::create({uint8_t(i * 10), 0, 0, 255}, 50, 50);
        layer->setPosition(float(i * 40), 100);
        // Depths cycle through -1, 0 and 1, so the layers are not simply drawn in the order they
        // were added.
        scene->addChild(layer, i % 3 - 1);
        layer->runAction(RepeatForever::create(Sequence::create(
            {MoveBy::create(0.5f, {10, 0}), MoveBy::create(0.5f, {-10, 0}), CallFunc::create([] {})})));
    }
    int ticks = 0, updates = 0, moves = 0;
    scene->schedule([&](float) { ++ticks; }, "clock", 1.0f);
    struct Updater : Node {
        int* count = nullptr;
        void update(float) override { ++*count; }
    };
    auto* updater = new Updater();
    // The counter must be set before the first frame runs, since update() writes through this
    // pointer without checking it.
    updater->count = &updates;
    scene->addChild(autoreleased(updater, updater->init()));
    updater->scheduleUpdate();
    auto* listener = TouchListener::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    listener->onTouchMoved = [&](Touch*, Event*) { ++moves; };
    run.director().eventDispatcher().addListener(listener, scene);

    run.touchDown(0, {10, 10});
    for (int i = 0; i < 120; ++i) run.touchMove(0, {float(10 + i % 7), 10});  // warm up every buffer

    engine::allocations::start();
    for (int i = 0; i < 240; ++i) {
        // The x position cycles from 20 to 24, so each step brings a real move. The backend takes
        // frame coordinates, hence the conversion from design ones.
        run.backend().pushTouch(InputEvent::Type::TouchMoved, 0, run.designToFrame({float(20 + i % 5), 12}));
        run.director().mainLoopStep();
    }
    // Counting stops before the checks, so that nothing they allocate is included.
    const long allocationCount = engine::allocations::stop();
    EXPECT_EQ(allocationCount, 0);
    // The warm-up counts here too: 120 + 240 = 360 moves, one per frame, and at 60 frames a second
    // that is 6 seconds, so 6 ticks of the one-second timer.
    EXPECT_EQ(ticks, 6);
    EXPECT_GT(updates, 360);
    EXPECT_EQ(moves, 360);
    EXPECT_GE(run.renderer().lastFrame().size(), 1u);
}
