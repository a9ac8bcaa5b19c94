// Actions: end states, exact frames of sequences and callbacks, composites,
// tags, pausing with the node, and actions that change the tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/headless/HeadlessRunner.h"

using namespace engine;

namespace {
// Gives each test a fresh runner with a running scene and one node in it, so actions on the node
// step from the first frame run. The pointers are plain ones: a test that takes the node out of
// the scene must not use it afterwards.
struct ActionTest : ::testing::Test {
    HeadlessRunner run;
    Scene* scene = nullptr;
    Node* node = nullptr;
    void SetUp() override {
        scene = Scene::create();
        run.runScene(scene);
        node = Node::create();
        scene->addChild(node);
    }
    // The frame is read when the callback fires, not when it is made, so "a@60" means it ran in
    // frame 60. The callback holds out by reference and what by copy, so the vector must live as
    // long as the action.
    CallFunc* note(std::vector<std::string>& out, const std::string& what) {
        return CallFunc::create([this, &out, what] { out.push_back(what + "@" + std::to_string(run.frame())); });
    }
};
}  // namespace

// At 60 frames a second the waits end at 60, 60 + 30 = 90 and 90 + 24 = 114. Callbacks take no
// time: "start" fires in the first frame, and "n" directly after "b", with no wait between them.
TEST_F(ActionTest, SequenceCallbacksFireInOrderOnTheirFrames) {
    std::vector<std::string> out;
    node->runAction(
        Sequence::create({note(out, "start"), DelayTime::create(1), note(out, "a"), DelayTime::create(0.5f),
                          note(out, "b"), CallFuncN::create([&](Node* n) { out.push_back(n == node ? "n" : "?"); }),
                          DelayTime::create(0.4f), note(out, "c")}));
    run.runSeconds(3);
    EXPECT_EQ(out, (std::vector<std::string>{"start@1", "a@60", "b@90", "n", "c@114"}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, TimedActionsReachTheirExactEndStates) {
    node->setPosition(10, 20);
    node->setScale(2);
    node->setOpacity(255);
    node->runAction(MoveTo::create(0.5f, {110, 20}));
    node->runAction(ScaleBy::create(0.5f, 1.5f, 0.5f));
    node->runAction(FadeTo::create(1.0f, 55));
    // Frame 15 is halfway through the 0.5 s move and scale, but a quarter of the way through the 1
    // s fade: x is 10 + 100 / 2 = 60, the x scale is 2 + (3 - 2) / 2 = 2.5, and the opacity is 255
    // - 200 / 4 = 205.
    run.runFrames(15);  // a quarter of a second
    EXPECT_NEAR(node->getPositionX(), 60, 1e-3);
    EXPECT_NEAR(node->getScaleX(), 2.5f, 1e-3);
    EXPECT_EQ(node->getOpacity(), 205);
    run.runFrames(45);
    EXPECT_EQ(node->getPosition(), Vec2(110, 20));
    EXPECT_EQ(node->getScaleX(), 3.0f);
    EXPECT_EQ(node->getScaleY(), 1.0f);
    EXPECT_EQ(node->getOpacity(), 55);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    node->runAction(Sequence::create(
        {MoveBy::create(0.25f, {-10, 5}), ScaleTo::create(0.25f, 1), FadeOut::create(0.25f), Hide::create()}));
    run.runSeconds(1);
    EXPECT_EQ(node->getPosition(), Vec2(100, 25));
    EXPECT_EQ(node->getScale(), 1.0f);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_FALSE(node->isVisible());
    node->runAction(Sequence::create({FadeIn::create(0.1f), Show::create()}));
    run.runSeconds(1);
    EXPECT_EQ(node->getOpacity(), 255);
    EXPECT_TRUE(node->isVisible());
}

TEST_F(ActionTest, SpawnLastsAsLongAsItsLongestPart) {
    std::vector<std::string> out;
    node->runAction(Sequence::create(
        {Spawn::create({MoveBy::create(0.5f, {50, 0}), Sequence::create({DelayTime::create(1), note(out, "inner")})}),
         note(out, "after")}));
    run.runFrames(30);
    EXPECT_EQ(node->getPositionX(), 50);
    run.runSeconds(1);
    EXPECT_EQ(out, (std::vector<std::string>{"inner@60", "after@60"}));
}

TEST_F(ActionTest, RepeatAndRepeatForeverRestartTheInnerAction) {
    std::vector<std::string> out;
    // MoveBy adds to where the node stands when a lap starts, so three laps of 10 end at 30. Going
    // back to the first lap's origin each time would leave it at 10.
    node->runAction(Repeat::create(Sequence::create({MoveBy::create(0.5f, {10, 0}), note(out, "lap")}), 3));
    int beats = 0;
    Node* other = Node::create();
    scene->addChild(other);
    other->runAction(
        RepeatForever::create(Sequence::create({DelayTime::create(1), CallFunc::create([&] { ++beats; })})));
    run.runSeconds(10);
    EXPECT_EQ(out, (std::vector<std::string>{"lap@30", "lap@60", "lap@90"}));
    EXPECT_EQ(node->getPositionX(), 30);
    EXPECT_EQ(beats, 10);
    EXPECT_EQ(other->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTest, SpeedScalesTheInnerTime) {
    std::vector<std::string> out;
    // The factor multiplies the time handed inward: 2 s at speed 2 and 0.5 s at speed 0.5 both
    // last 1 s. They fall due in the same frame, where the first one added goes first.
    node->runAction(Speed::create(Sequence::create({DelayTime::create(2), note(out, "double")}), 2));
    node->runAction(Speed::create(Sequence::create({DelayTime::create(0.5f), note(out, "half")}), 0.5f));
    run.runSeconds(3);
    EXPECT_EQ(out, (std::vector<std::string>{"double@60", "half@60"}));
}

TEST_F(ActionTest, TagsFindAndStopActions) {
    Action* a = node->runAction(MoveBy::create(1, {100, 0}));
    a->setTag(4);
    Action* b = node->runAction(ScaleTo::create(1, 3));
    b->setTag(5);
    EXPECT_EQ(node->getActionByTag(4), a);
    node->stopActionByTag(4);
    EXPECT_EQ(node->getActionByTag(4), nullptr);
    run.runSeconds(1);
    EXPECT_EQ(node->getPositionX(), 0);
    EXPECT_EQ(node->getScale(), 3);

    Action* c = node->runAction(MoveBy::create(1, {100, 0}));
    run.runFrames(30);
    // Stopping leaves the node where the move had brought it, halfway at 50. It neither finishes
    // the move nor puts the node back, and the next 30 frames change nothing.
    node->stopAction(c);
    run.runFrames(30);
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3);
    node->runAction(MoveBy::create(1, {1, 0}));
    node->runAction(MoveBy::create(1, {1, 0}));
    node->stopAllActions();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, PausedNodeHoldsItsActionsWhereTheyAre) {
    std::vector<std::string> out;
    node->runAction(Sequence::create({DelayTime::create(1), note(out, "done")}));
    run.runFrames(30);
    // The runner keeps counting frames while the node is paused, so the 1 s wait ends at 30 + 100
    // + 30 = 160.
    node->pause();
    run.runFrames(100);
    EXPECT_TRUE(out.empty());
    node->resume();
    run.runFrames(30);
    EXPECT_EQ(out, (std::vector<std::string>{"done@160"}));
}

TEST_F(ActionTest, RemoveSelfEndsTheSequenceAndFreesTheNode) {
    std::vector<std::string> out;
    // A weak reference sees the node die without keeping it alive. After the run the fixture's
    // plain pointer is dangling, so the checks go through weak and scene instead.
    WeakRef<Node> weak(node);
    node->runAction(Sequence::create({DelayTime::create(0.5f), RemoveSelf::create(), note(out, "never")}));
    run.runSeconds(2);
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ActionTest, CallbackMayStopItsOwnSequenceOrStartNewActions) {
    std::vector<std::string> out;
    node->runAction(
        Sequence::create({note(out, "first"), CallFunc::create([&] { node->stopAllActions(); }), note(out, "never")}));
    run.runFrames(5);
    EXPECT_EQ(out, (std::vector<std::string>{"first@1"}));

    // A new action started from a callback during frame N counts from N.
    node->runAction(Sequence::create({DelayTime::create(1), note(out, "outer"), CallFunc::create([&] {
                                          node->runAction(Sequence::create({DelayTime::create(1), note(out, "inner")}));
                                      })}));
    run.runSeconds(3);
    // Five frames had passed before the outer wait began, so it ends at 5 + 60 = 65. The inner one
    // is first stepped in frame 66 and ends at 65 + 60 = 125.
    EXPECT_EQ(out, (std::vector<std::string>{"first@1", "outer@65", "inner@125"}));
}

namespace {
// Notes its name at every step, and may run something once on its first.
struct Recorder : ActionInterval {
    std::vector<std::string>* out = nullptr;
    std::string name;
    std::function<void()> onFirst;
    static Recorder* create(std::vector<std::string>& out, std::string name, std::function<void()> onFirst = {}) {
        auto* r = new Recorder();
        r->out = &out;
        r->name = std::move(name);
        r->onFirst = std::move(onFirst);
        return autoreleased(r, r->initWithDuration(10));
    }
    void update(float) override {
        out->push_back(name);
        // onFirst is emptied before its old value is called, so the callback runs just once, and
        // it runs from a temporary that no longer depends on the member.
        if (onFirst) std::exchange(onFirst, {})();
    }
};
}  // namespace

// Each frame steps the nodes in the order their first action came, each
// node's actions in the order they were added; an action added to a node
// during the steps waits for the next frame and moves nothing else.
TEST_F(ActionTest, NodesStepInTheOrderTheirActionsCame) {
    std::vector<std::string> out;
    Node* other = Node::create();
    scene->addChild(other);
    node->runAction(Recorder::create(out, "a1"));
    // b1 adds a3 to node when node's turn in this frame has already passed. So a3 is missing from
    // the first list, and in the second it comes after a2 but still ahead of b1.
    other->runAction(Recorder::create(out, "b1", [&] { node->runAction(Recorder::create(out, "a3")); }));
    node->runAction(Recorder::create(out, "a2"));
    other->runAction(Recorder::create(out, "b2"));
    run.runFrames(1);
    EXPECT_EQ(out, (std::vector<std::string>{"a1", "a2", "b1", "b2"}));
    out.clear();
    run.runFrames(1);
    EXPECT_EQ(out, (std::vector<std::string>{"a1", "a2", "a3", "b1", "b2"}));
    out.clear();
    node->pause();
    run.runFrames(1);
    EXPECT_EQ(out, (std::vector<std::string>{"b1", "b2"}));
    out.clear();
    node->resume();
    other->stopAllActions();
    run.runFrames(1);
    EXPECT_EQ(out, (std::vector<std::string>{"a1", "a2", "a3"}));
}

TEST_F(ActionTest, AnActionRunsOnOneNodeAtATime) {
    auto* move = MoveBy::create(1, {10, 0});
    node->runAction(move);
    Node* other = Node::create();
    scene->addChild(other);
    other->runAction(move);
    EXPECT_EQ(other->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(run.log().contains("already running"));
    EXPECT_EQ(Sequence::create({MoveBy::create(1, {}), nullptr}), nullptr);
    EXPECT_EQ(Sequence::create(std::vector<FiniteTimeAction*>{}), nullptr);
}

namespace {
// A move of a sequence: its duration and how far it goes.
struct Leg {
    float duration;
    Vec2 delta;
};

Sequence* sequenceOf(const std::vector<Leg>& legs) {
    std::vector<FiniteTimeAction*> moves;
    for (const Leg& leg : legs) moves.push_back(MoveBy::create(leg.duration, leg.delta));
    return Sequence::create(moves);
}

// Where a sequence of moves from `start` stands `time` seconds in, worked
// out in long double. Each leg ends where its float sum start + delta puts
// it (a move ends exactly there), and a leg counts as ended once the time
// is within the engine's tolerance of its end, the last one with the whole.
Vec2 exactPosition(const std::vector<Leg>& legs, Vec2 start, long double time) {
    long double legStart = 0, total = 0;
    for (const Leg& leg : legs) total += leg.duration;
    Vec2 from = start;
    // Walks the legs until it finds the one still running. For "there and back" at 0.25 s that is
    // the first leg: f is 0.25 / 0.5 = 0.5, and the result is (1523.4 + 8.5, 811.7 - 11.5) =
    // (1531.9, 800.2).
    for (size_t i = 0; i < legs.size(); ++i) {
        const long double end = legStart + legs[i].duration;
        const bool last = i + 1 == legs.size();
        const long double closing = last ? total : end;
        if (time + FiniteTimeAction::timeTolerance(double(closing)) < closing) {
            // The lower clamp matters when the tolerance closed the leg before this one early:
            // time is then still a hair short of legStart, and f would come out negative.
            const long double f = std::clamp((time - legStart) / legs[i].duration, 0.0L, 1.0L);
            return {float(from.x + legs[i].delta.x * f), float(from.y + legs[i].delta.y * f)};
        }
        from = from + legs[i].delta;
        legStart = end;
    }
    return from;
}

// One rounding step of a move's float arithmetic, start + delta * t: the
// product's and the sum's.
float roundingStep(float delta, float start, float end) {
    // The gap from |v| to the next float above it, which grows with the value: about 0.0000019 for
    // a delta of 17 and 0.000122 for a position of 1540.4. The position therefore sets nearly all
    // of that bound.
    const auto ulp = [](float v) {
        v = std::fabs(v);
        return std::nextafter(v, INFINITY) - v;
    };
    return ulp(delta) + ulp(std::max(std::fabs(start), std::fabs(end)));
}

void expectWithinARoundingStep(Vec2 got, Vec2 exact, const std::vector<Leg>& legs, Vec2 start, int frame) {
    // One bound serves the whole sequence, so the leg now running need not be known. It is built
    // from the largest delta and the point farthest from zero among the start and the leg ends.
    // For x in "there and back" these are 17 and 1523.4 + 17 = 1540.4.
    float deltaX = 0, deltaY = 0, reachX = std::fabs(start.x), reachY = std::fabs(start.y);
    Vec2 p = start;
    for (const Leg& leg : legs) {
        deltaX = std::max(deltaX, std::fabs(leg.delta.x));
        deltaY = std::max(deltaY, std::fabs(leg.delta.y));
        p = p + leg.delta;
        reachX = std::max(reachX, std::fabs(p.x));
        reachY = std::max(reachY, std::fabs(p.y));
    }
    EXPECT_LE(std::fabs(got.x - exact.x), roundingStep(deltaX, reachX, reachX)) << "frame " << frame;
    EXPECT_LE(std::fabs(got.y - exact.y), roundingStep(deltaY, reachY, reachY)) << "frame " << frame;
}

struct MoveCase {
    const char* what;
    std::vector<Leg> legs;
    Vec2 start;
    std::vector<float> frameTimes;  // taken in turn
};

// Legs may end inside a frame. In "uneven legs" the first one ends at 0.83 s, which is 49.8 frames
// in. The 50th frame ends at about 0.8333 s, so the second leg must already have run for 0.0033 s;
// dropping that remainder would put x out by about 0.07, far over the bound.
const std::vector<MoveCase> kMoveCases = {
    {"there and back", {{0.5f, {17, -23}}, {0.5f, {-17, 23}}}, {1523.4f, 811.7f}, {1.f / 60}},
    {"uneven legs", {{0.83f, {-29.5f, 3.25f}}, {1.37f, {29.5f, -3.25f}}}, {95.1f, 1404.9f}, {1.f / 60}},
    {"short legs in a long sequence",
     {{0.01f, {-180.3f, 151.2f}}, {3.7f, {2.5f, -1.5f}}, {0.02f, {177.8f, -149.7f}}, {0.03f, {-0.5f, 0.25f}}},
     {1911.3f, -605.2f},
     {1.f / 144, 1.f / 120}},
    {"uneven frames",
     {{0.29f, {-125.5f, 61.f}}, {2.3f, {0.125f, -100.f}}},
     {953.77f, 17.f},
     {0.013f, 1.f / 30, 0.021f}},
};
}  // namespace

// A move's position every frame is the exact one for the elapsed time to
// within the rounding of its own float arithmetic, however its sequence
// splits the time, and every leg ends exactly at start + delta.
TEST_F(ActionTest, MovesOfASequenceFollowTheElapsedTimeToARoundingStep) {
    for (const MoveCase& c : kMoveCases) {
        SCOPED_TRACE(c.what);
        node->setPosition(c.start);
        RefPtr<Sequence> sequence = sequenceOf(c.legs);
        sequence->startWithTarget(node);
        long double time = 0;
        for (int frame = 0; !sequence->isDone(); ++frame) {
            const float dt = c.frameTimes[size_t(frame) % c.frameTimes.size()];
            time += dt;
            sequence->step(dt);
            expectWithinARoundingStep(node->getPosition(), exactPosition(c.legs, c.start, time), c.legs, c.start,
                                      frame);
        }
        sequence->stop();
        // Added leg by leg in float, as the moves do. Summing the deltas first could round
        // differently and fail the exact comparison.
        Vec2 end = c.start;
        for (const Leg& leg : c.legs) end = end + leg.delta;
        EXPECT_EQ(node->getPosition(), end);
    }
}

// A repeat carries the time past each round's end into the next, so that
// after many rounds the move is where the total time says (each round
// starting where the last one ended).
TEST_F(ActionTest, RepeatedMovesCarryTheOvershootIntoTheNextRound) {
    for (const MoveCase& c : kMoveCases) {
        SCOPED_TRACE(c.what);
        node->setPosition(c.start);
        Sequence* sequence = sequenceOf(c.legs);
        RefPtr<RepeatForever> repeat = RepeatForever::create(sequence);
        repeat->startWithTarget(node);
        // A round lasts the sequence's duration, a float.
        const long double round = sequence->getDuration();
        long double roundStarted = 0;
        Vec2 roundStart = c.start;
        long double time = 0;
        int rounds = 0;
        // A RepeatForever does not finish by itself, so the loop ends on the test's own count of
        // rounds.
        for (int frame = 0; rounds < 7; ++frame) {
            const float dt = c.frameTimes[size_t(frame) % c.frameTimes.size()];
            time += dt;
            repeat->step(dt);
            // In "uneven frames" a round lasts 2.59 s and the 116th frame ends at 2.605 s. The
            // extra 0.015 s belongs to the second round, which has by then moved x by about -125.5
            // * 0.015 / 0.29 = -6.5. This is a loop because a frame longer than a round would
            // close several.
            while (time - roundStarted + FiniteTimeAction::timeTolerance(double(round)) >= round) {
                roundStarted += round;
                // The next round starts from the rounded end of this one, not from c.start plus a
                // multiple of the deltas, so the reference gathers the same rounding as the node.
                // In "uneven frames" each round shifts the start by about (-125.375, -39).
                roundStart = exactPosition(c.legs, roundStart, round);
                ++rounds;
            }
            expectWithinARoundingStep(node->getPosition(), exactPosition(c.legs, roundStart, time - roundStarted),
                                      c.legs, roundStart, frame);
        }
        repeat->stop();
    }
}

// The action manager steps a sequence's running action from its own copy of
// it (Sequence::Shortcut): whatever changes the sequence or the manager's
// array under that copy, the node must move exactly as stepping the action
// by hand moves a twin.
TEST_F(ActionTest, ManagedActionsMoveExactlyAsTheirOwnSteps) {
    using Make = std::function<Action*()>;
    // Makes new actions at each call, since an action runs on one node at a time and the managed
    // node and its twin each need their own.
    const auto legs = [] { return Sequence::create({MoveBy::create(0.5f, {10, 3}), MoveBy::create(0.25f, {-7, 1})}); };
    const std::vector<std::pair<const char*, Make>> shapes = {
        {"sequence", [&] { return legs(); }},
        {"repeat of a sequence", [&] { return RepeatForever::create(legs()); }},
        {"repeat at a speed", [&] { return Speed::create(RepeatForever::create(legs()), 1.5f); }},
        {"sequence in a spawn",
         [&] {
             return RepeatForever::create(Spawn::create({legs(), MoveBy::create(0.6f, {0, 5})}));
         }},
        {"sequence in a sequence",
         [&] {
             return RepeatForever::create(Sequence::create({legs(), MoveBy::create(0.1f, {2, 2})}));
         }},
        {"a wait between the moves",
         [&] {
             return RepeatForever::create(Sequence::create(
                 {MoveBy::create(0.2f, {4, 0}), DelayTime::create(0.3f), MoveBy::create(0.2f, {0, 4})}));
         }},
    };
    enum class Disturb { None, StoppedAndRunAgain, Paused, AfterAShorterAction, RunAgainOnAnotherNode };
    const std::vector<std::pair<const char*, Disturb>> disturbs = {
        {"none", Disturb::None},
        {"stopped and run again", Disturb::StoppedAndRunAgain},
        {"paused", Disturb::Paused},
        {"after a shorter action", Disturb::AfterAShorterAction},
        {"run again on another node", Disturb::RunAgainOnAnotherNode},
    };
    for (const auto& [shapeName, make] : shapes)
        for (const auto& [disturbName, disturb] : disturbs) {
            SCOPED_TRACE(std::string(shapeName) + ", " + disturbName);
            RefPtr<Node> moved = Node::create();
            RefPtr<Node> twin = Node::create();
            scene->addChild(moved.get());
            RefPtr<Action> managed = make();
            RefPtr<Action> byHand = make();
            // Added first and over after 0.1 s, it drops out of the node's actions while the
            // managed one behind it runs on. It changes only the scale, so the twin needs no
            // counterpart.
            if (disturb == Disturb::AfterAShorterAction) moved->runAction(ScaleTo::create(0.1f, 2));
            moved->runAction(managed.get());
            byHand->startWithTarget(twin.get());
            bool paused = false;
            for (int frame = 0; frame < 200; ++frame) {
                // Forty frames in, 0.67 s have passed, so even the plain 0.75 s sequence is still
                // running, in its second leg. The restart begins from where each node now stands,
                // not from where it first started.
                if (frame == 40 && disturb == Disturb::StoppedAndRunAgain) {
                    moved->stopAction(managed.get());
                    moved->runAction(managed.get());
                    byHand->stop();
                    byHand->startWithTarget(twin.get());
                }
                if (frame == 40 && disturb == Disturb::RunAgainOnAnotherNode) {
                    // The same action elsewhere for a while, then back.
                    Node* other = Node::create();
                    scene->addChild(other);
                    moved->stopAction(managed.get());
                    other->runAction(managed.get());
                    // The action moves the other node for seven frames while moved has nothing to
                    // run, so the twin is not stepped either. Removing that node then frees the
                    // action; while it still ran there, moved could not take it back.
                    run.runFrames(7);
                    other->removeFromParent();
                    moved->runAction(managed.get());
                    byHand->stop();
                    byHand->startWithTarget(twin.get());
                }
                if (disturb == Disturb::Paused && (frame == 40 || frame == 63)) {
                    paused = !paused;
                    paused ? moved->pause() : moved->resume();
                }
                run.runFrames(1);
                // The twin gets the same float step as the managed action had in this frame, which
                // is why the positions can be compared exactly and not within a tolerance.
                if (!paused) byHand->step(run.director().getDeltaTime());
                ASSERT_EQ(moved->getPosition(), twin->getPosition()) << "frame " << frame;
            }
            // Taken out so that its actions do not go on stepping beside those of the next
            // combination.
            moved->removeFromParent();
        }
}
