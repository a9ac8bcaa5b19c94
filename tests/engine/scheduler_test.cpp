// Timers land on exact frames over long runs; changing timers from inside
// callbacks is safe.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Engine.h"
#include "engine/headless/HeadlessRunner.h"

using namespace engine;

namespace {

// A scene on the stage, and the frames on which something fired.
struct SchedulerTest : ::testing::Test {
    // Runs 60 frames for each second asked of runSeconds, so a time in seconds times 60 is the
    // frame number the tests expect.
    HeadlessRunner run;
    Scene* scene = nullptr;
    void SetUp() override {
        scene = Scene::create();
        run.runScene(scene);
    }
    // The callback keeps a reference to the vector, so the vector must outlive each frame run
    // while the timer is still scheduled.
    std::function<void(float)> recordInto(std::vector<uint64_t>& frames) {
        return [this, &frames](float) { frames.push_back(run.frame()); };
    }
};

// everyNth(60, 60, 120) gives 60, 120, ... 7200. Comparing whole lists catches a tick that is
// missing, doubled or one frame late, which a count alone would not.
std::vector<uint64_t> everyNth(uint64_t first, uint64_t step, size_t count) {
    std::vector<uint64_t> out;
    for (size_t i = 0; i < count; ++i) out.push_back(first + step * i);
    return out;
}

}  // namespace

TEST_F(SchedulerTest, OneSecondClockTicks120TimesIn120SecondsWithoutDrift) {
    std::vector<uint64_t> ticks;
    scene->schedule(recordInto(ticks), "clock", 1.0f);
    run.runSeconds(120);
    ASSERT_EQ(run.frame(), 7200u);
    EXPECT_EQ(ticks, everyNth(60, 60, 120));
}

TEST(SchedulerClock, GameFrameIntervalAsFloatStillTicksOnTheSecond) {
    // The game sets its interval to the float 1/60 (0.016666668).
    HeadlessConfig config;
    // Widened to double, this interval is longer than 1/60 by under a nanosecond, about 6
    // microseconds over 7200 frames. That must not move a tick to a neighbouring frame. The
    // interval is given to the runner at construction, so this test builds its own instead of
    // using the fixture.
    config.frameInterval = double(1.0f / 60.0f);
    HeadlessRunner run(config);
    Scene* scene = Scene::create();
    run.runScene(scene);
    std::vector<uint64_t> ticks;
    scene->schedule([&](float) { ticks.push_back(run.frame()); }, "clock", 1.0f);
    run.runFrames(7200);
    EXPECT_EQ(ticks, everyNth(60, 60, 120));
}

TEST_F(SchedulerTest, OneShotFiresOnceOnItsFrame) {
    std::vector<uint64_t> fired;
    scene->scheduleOnce(recordInto(fired), 5.0f, "bonus");
    // The shot is due at 5 * 60 = 300; the other 15 seconds would show a second fire.
    run.runSeconds(20);
    EXPECT_EQ(fired, std::vector<uint64_t>{300});
    EXPECT_FALSE(scene->isScheduled("bonus"));
}

TEST_F(SchedulerTest, IntervalRepeatAndDelayLandOnTheRightFrames) {
    struct Case {
        const char* name;
        float interval;
        // Counts the fires after the first, so 2 gives three fires and 0 gives one.
        unsigned repeat;
        // Above zero it takes the place of the first interval: 2.0 s with a 1 s interval fires on
        // 120, then 180. At zero the first fire comes one interval after scheduling.
        float delay;
        std::vector<uint64_t> frames;  // within 10 s
    };
    const Case cases[] = {
        {"half second, three fires", 0.5f, 2, 0, {30, 60, 90}},
        {"delay then interval", 1.0f, 3, 2.0f, {120, 180, 240, 300}},
        {"every frame, five fires", 0.0f, 4, 0, {1, 2, 3, 4, 5}},
        {"delay of a frame fraction", 2.0f, 1, 0.4f, {24, 144}},
        {"0.17 s one-shot", 0.0f, 0, 0.17f, {11}},  // 10.2 frames: the 11th
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint64_t> fired;
        // The runner is shared by all cases, so its frame number keeps growing (the second case
        // starts at 600). Fires are recorded relative to this start.
        const uint64_t start = run.frame();
        scene->schedule([&](float) { fired.push_back(run.frame() - start); }, c.name, c.interval, c.repeat, c.delay);
        run.runSeconds(10);
        EXPECT_EQ(fired, c.frames);
    }
}

TEST_F(SchedulerTest, ShortIntervalsFireAsOftenAsTheyAreDue) {
    int fires = 0;
    // The interval is shorter than a frame, so some frames must fire the timer more than once: 100
    // fires fall due within 60 frames.
    scene->schedule([&](float) { ++fires; }, "fast", 0.01f);
    run.runSeconds(1);
    EXPECT_EQ(fires, 100);
}

TEST_F(SchedulerTest, TimerMadeDuringAFrameCountsFromThatFrame) {
    std::vector<uint64_t> second;
    // "first" fires on frame 60 and makes "second" there, which is due 60 frames later, on 120.
    // Counting from the next frame would give 121.
    scene->scheduleOnce([&](float) { scene->scheduleOnce(recordInto(second), 1.0f, "second"); }, 1.0f, "first");
    run.runSeconds(3);
    EXPECT_EQ(second, std::vector<uint64_t>{120});
}

TEST_F(SchedulerTest, UnschedulingFromInsideACallbackIsSafe) {
    int selfFires = 0, laterFires = 0, earlierFires = 0;
    // All three timers are due on frame 60 and fire in the order they were scheduled, so "self"
    // runs between the other two.
    scene->schedule([&](float) { ++earlierFires; }, "earlier", 1.0f);
    scene->schedule(
        [&](float) {
            ++selfFires;
            scene->unschedule("self");
            scene->unschedule("later");    // due on this very frame, after us
            scene->unschedule("earlier");  // already ran this frame
        },
        "self", 1.0f);
    scene->schedule([&](float) { ++laterFires; }, "later", 1.0f);
    run.runSeconds(5);
    EXPECT_EQ(selfFires, 1);
    EXPECT_EQ(laterFires, 0);
    EXPECT_EQ(earlierFires, 1);
    // Timers removed while the scheduler was going through them must really be gone afterwards,
    // not just silent.
    EXPECT_EQ(run.director().scheduler().timerCount(), 0u);
}

TEST_F(SchedulerTest, RescheduleFromInsideItsOwnCallbackKeepsThePhase) {
    std::vector<uint64_t> fired;
    scene->schedule(
        [&](float) {
            // The new interval of 120 frames counts from this fire: 60, 180, 300. The next would
            // be 420, beyond the 330 frames run.
            fired.push_back(run.frame());
            // The same key again with a new interval.
            scene->schedule([&](float) { fired.push_back(run.frame()); }, "t", 2.0f);
        },
        "t", 1.0f);
    run.runSeconds(5.5);
    EXPECT_EQ(fired, (std::vector<uint64_t>{60, 180, 300}));
}

TEST_F(SchedulerTest, PausedTargetsTimeStandsStill) {
    std::vector<uint64_t> fired;
    scene->schedule(recordInto(fired), "clock", 1.0f);
    run.runFrames(30);
    // 30 of the 60 frames have passed here. The 60 paused frames don't count, so the remaining 30
    // end on frame 30 + 60 + 30 = 120.
    scene->pause();
    run.runFrames(60);
    EXPECT_TRUE(fired.empty());
    scene->resume();
    run.runFrames(60);
    EXPECT_EQ(fired, std::vector<uint64_t>{120});
}

TEST_F(SchedulerTest, NodeOffTheStageHasItsTimersPausedUntilItEnters) {
    RefPtr<Node> node(Node::create());  // kept alive across frames off the stage
    std::vector<uint64_t> fired;
    node->schedule(recordInto(fired), "t", 1.0f);
    run.runFrames(100);
    EXPECT_TRUE(fired.empty());
    // None of the 100 frames off the stage count towards the interval, so the first fire is on 100
    // + 60 = 160.
    scene->addChild(node);  // frame 100
    run.runFrames(60);
    EXPECT_EQ(fired, std::vector<uint64_t>{160});
}

namespace {
struct Ticker : Node {
    int ticks = 0;
    void tick(float) { ++ticks; }
    static Ticker* create() {
        auto* t = new Ticker();
        return autoreleased(t, t->init());
    }
};
}  // namespace

TEST_F(SchedulerTest, MemberFunctionsAreTheirOwnKeys) {
    Ticker* t = Ticker::create();
    scene->addChild(t);
    // The member function pointer serves as the key, so the same pointer finds and removes the
    // timer without a name.
    t->schedule(&Ticker::tick, 0.5f);
    EXPECT_TRUE(t->isScheduled(&Ticker::tick));
    run.runSeconds(2);
    t->unschedule(&Ticker::tick);
    EXPECT_FALSE(t->isScheduled(&Ticker::tick));
    run.runSeconds(2);
    // Fires on frames 30, 60, 90 and 120; the two seconds after unscheduling add none.
    EXPECT_EQ(t->ticks, 4);
}

TEST_F(SchedulerTest, CallbackThatRemovesItsOwnNodeIsSafe) {
    Node* node = Node::create();
    scene->addChild(node);
    // Doesn't keep the node alive, so it can show that the node survives until its callback
    // returns and is gone afterwards.
    WeakRef<Node> weak(node);
    int fires = 0;
    node->schedule(
        [&, node](float) {
            ++fires;
            node->removeFromParent();  // last count: the node dies after the call
            EXPECT_EQ(weak.get(), node);
        },
        "die", 1.0f);
    run.runSeconds(3);
    EXPECT_EQ(fires, 1);
    EXPECT_TRUE(weak.expired());
}

TEST_F(SchedulerTest, UpdatesRunEveryFrameByPriority) {
    std::vector<int> order;
    struct Updater : Node {
        std::vector<int>* out = nullptr;
        int id = 0;
        void update(float) override { out->push_back(id); }
    };
    // Added in an order that differs from the priorities, so the expected order can't come from
    // the order of adding. Lower numbers run first.
    for (int id : {5, -1, 0}) {
        auto* u = new Updater();
        u->out = &order;
        u->id = id;
        scene->addChild(autoreleased(u, u->init()));
        u->scheduleUpdate(id);
    }
    run.runFrames(2);
    EXPECT_EQ(order, (std::vector<int>{-1, 0, 5, -1, 0, 5}));
}
