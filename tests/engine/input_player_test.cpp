// Playing and recording input scripts: which events reach the scene runner
// at which frame, what the real backend may still say during a replay, the
// screenshots' turn, a recording that replays as the same events, and the
// fixed step that makes every backend's frames alike.

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "../support/TempDir.h"
#include "engine/Director.h"
#include "engine/InputPlayer.h"
#include "engine/InputRecorder.h"
#include "engine/InputScript.h"
#include "engine/WheelPinch.h"
#include "engine/headless/HeadlessBackend.h"

namespace {

using engine::InputEvent;
using Type = InputEvent::Type;

// A script that doesn't parse fails the test here with its line and message; the empty script
// returned then lets the test run on without reading an empty optional.
engine::InputScript scriptOf(const std::string& text) {
    engine::InputScriptError error;
    auto script = engine::parseInputScript(text, error);
    EXPECT_TRUE(script) << error.line << ": " << error.message;
    return script ? *script : engine::InputScript{};
}

// Polls `frames` frames; the events of each frame that had any.
std::map<uint64_t, std::vector<InputEvent>> pollFrames(engine::Backend& backend, uint64_t frames) {
    // Frames are counted from this call, so the keys match the script's frames just when the
    // backend has not been polled before.
    std::map<uint64_t, std::vector<InputEvent>> byFrame;
    for (uint64_t f = 0; f < frames; ++f) {
        std::vector<InputEvent> out;
        backend.pollInput(out);
        if (!out.empty()) byFrame[f] = out;
    }
    return byFrame;
}

std::string describe(const InputEvent& e) {
    // Indexed by the value of InputEvent::Type, so the order here must follow the enum; a type
    // added there needs its name at the same place here.
    const char* names[] = {"began",    "moved",      "ended",      "cancelled", "pressed",
                           "released", "background", "foreground", "quit"};
    std::string s = names[int(e.type)];
    // Relies on the touch types coming first in the enum, with TouchCancelled as the last of them.
    if (e.type <= Type::TouchCancelled) {
        char b[64];
        // %g prints six significant digits: 200.25 appears in full, but positions that differ
        // beyond that would compare as equal.
        std::snprintf(b, sizeof b, " %d %g %g", e.touchId, double(e.position.x), double(e.position.y));
        s += b;
    } else if (e.type == Type::KeyPressed || e.type == Type::KeyReleased) {
        s += " " + std::to_string(e.keyCode);
    }
    return s;
}

// A frame gets its entry when its first event is added, so a frame with an empty list leaves no
// key behind and the maps can be compared whole.
std::map<uint64_t, std::vector<std::string>> described(const std::map<uint64_t, std::vector<InputEvent>>& byFrame) {
    std::map<uint64_t, std::vector<std::string>> out;
    for (const auto& [frame, events] : byFrame)
        for (const auto& e : events) out[frame].push_back(describe(e));
    return out;
}

TEST(InputPlayer, EachLineBecomesItsEventsAtItsFrames) {
    engine::HeadlessBackend real(1024, 768);
    engine::InputPlayer player(real, scriptOf("0 tap 10 20\n"
                                              "0.1 down 4 1 2\n"
                                              "0.1 move 4 3 4\n"
                                              "0.2 up 4 5 6\n"
                                              "0.5 key back\n"
                                              "1 wheel 500 400 1\n"));
    // Eighty polls go well past the last event at frame 60, so a stray late event would show up as
    // an extra key.
    const auto frames = described(pollFrames(player, 80));
    using V = std::vector<std::string>;
    const std::string key = std::to_string(engine::KEY_BACK);
    std::vector<InputEvent> wheel;
    engine::appendWheelPinch({500, 400}, 1, wheel);  // the window's own gesture
    V wheelEvents;
    for (const auto& e : wheel) wheelEvents.push_back(describe(e));
    // At sixty frames a second 0.1 s is frame 6, 0.2 s is frame 12 and 0.5 s is frame 30. A tap's
    // lift and a key's release come one frame after their start, hence the entries at 1 and 31.
    const std::map<uint64_t, V> expected{
        {0, V{"began 0 10 20"}}, {1, V{"ended 0 10 20"}},   {6, V{"began 4 1 2", "moved 4 3 4"}},
        {12, V{"ended 4 5 6"}},  {30, V{"pressed " + key}}, {31, V{"released " + key}},
        {60, wheelEvents},
    };
    EXPECT_EQ(frames, expected);
    // A count, not an index: frames 0 to 60 are 61 frames.
    EXPECT_EQ(player.framesNeeded(), 61u);
    EXPECT_TRUE(player.finished());
}

TEST(InputPlayer, ADragMovesEveryFrameAndLiftsOnTheEnd) {
    engine::HeadlessBackend real(1024, 768);
    engine::InputPlayer player(real, scriptOf("1 drag 100 300 160 330 0.05\n"));  // three frames
    const auto frames = described(pollFrames(player, 70));
    using V = std::vector<std::string>;
    // The way of (60, 30) is split over 0.05 * 60 = 3 frames, so each one moves by (20, 10). Frame
    // 60 just presses; the last move and the lift share frame 63, which puts the finger exactly on
    // the end point before it goes up.
    const std::map<uint64_t, V> expected{
        {60, V{"began 0 100 300"}},
        {61, V{"moved 0 120 310"}},
        {62, V{"moved 0 140 320"}},
        {63, V{"moved 0 160 330", "ended 0 160 330"}},
    };
    EXPECT_EQ(frames, expected);
    EXPECT_EQ(player.framesNeeded(), 64u);
}

TEST(InputPlayer, ABackgroundCancelsTheHeldTouchesLikeAWindowDoes) {
    engine::HeadlessBackend real(1024, 768);
    engine::InputPlayer player(real, scriptOf("0 down 2 5 5\n0 down 3 7 7\n0 up 3 8 8\n"
                                              "0.5 move 2 6 6\n1 background\n2 foreground\n"));
    const auto frames = described(pollFrames(player, 130));
    using V = std::vector<std::string>;
    // Touch 3 was lifted at frame 0, so touch 2 alone is cancelled, at 6 6 where its last move
    // left it and not at 5 5 where it went down. The cancel must come before the background event.
    EXPECT_EQ(frames.at(60), (V{"cancelled 2 6 6", "background"}));
    EXPECT_EQ(frames.at(120), (V{"foreground"}));
}

// 0.0167 s is 1.002 frames, so both later lines round to frame 1, where the tap of frame 0 lifts.
// All three lines use touch 0: in another order it would begin again while still held.
TEST(InputPlayer, EventsOfOneFrameKeepTheScriptsOrderAcrossLines) {
    engine::HeadlessBackend real(1024, 768);
    // The tap's up (from the earlier line) comes before the later line's down.
    engine::InputPlayer player(real, scriptOf("0 tap 1 1\n0.0167 down 0 2 2\n0.0167 up 0 2 2\n"));
    const auto frames = described(pollFrames(player, 3));
    EXPECT_EQ(frames.at(1), (std::vector<std::string>{"ended 0 1 1", "began 0 2 2", "ended 0 2 2"}));
}

TEST(InputPlayer, TheRealBackendsInputIsDroppedButItsQuitEndsTheRun) {
    engine::HeadlessBackend real(1024, 768);
    // The tap falls on frame 3, so the script has nothing for the first poll and whatever comes
    // out of it must stem from the real backend.
    engine::InputPlayer player(real, scriptOf("0.05 tap 1 1\n"));
    real.pushTouch(Type::TouchBegan, 0, {9, 9});
    real.pushKey(true, engine::KEY_BACK);
    real.pushSimple(Type::EnterBackground);
    real.pushSimple(Type::Quit);
    std::vector<InputEvent> out;
    player.pollInput(out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, Type::Quit);
}

TEST(InputPlayer, ShotsAreDueOnceTheirFrameHasBeenPolled) {
    engine::HeadlessBackend real(1024, 768);
    engine::InputPlayer player(real, scriptOf("0 shot first.png\n0.5 shot a.png\n0.5 shot b.png\n"));
    EXPECT_TRUE(player.takeShots().empty());  // nothing polled yet
    std::vector<InputEvent> out;
    player.pollInput(out);
    EXPECT_EQ(player.takeShots(), (std::vector<std::string>{"first.png"}));
    // Frame 0 was polled above, so these are frames 1 to 29, one short of the frame of 0.5 s.
    for (int f = 1; f < 30; ++f) player.pollInput(out);
    // Also shows that first.png is not handed out a second time.
    EXPECT_TRUE(player.takeShots().empty());
    EXPECT_FALSE(player.finished());
    player.pollInput(out);  // frame 30
    // Both shots of frame 30 are due together, in the script's order.
    EXPECT_EQ(player.takeShots(), (std::vector<std::string>{"a.png", "b.png"}));
    EXPECT_TRUE(player.finished());
    EXPECT_EQ(player.framesNeeded(), 31u);
}

TEST(InputRecorder, ARecordingReplaysAsTheSameEventsAtTheSameFrames) {
    testsupport::TempDir dir;
    const std::string path = dir.file("game.input");
    std::map<uint64_t, std::vector<InputEvent>> played;
    {
        // Declared before the recorder that is given it, so it is destroyed after it. Both are
        // gone at the end of this block, before the recording is read back.
        engine::HeadlessBackend window(1024, 768);
        std::string error;
        // The extra line starts with '#', so it can head the file and still be skipped as a
        // comment when the recording is loaded as a script.
        auto recorder = engine::InputRecorder::open(window, path, {"# --seed 7"}, error);
        ASSERT_TRUE(recorder) << error;
        // What a player does, frame by frame (as the window reports it).
        std::map<int, std::vector<InputEvent>> hands;
        auto t = [](Type type, int id, float x, float y) {
            InputEvent e;
            e.type = type;
            e.touchId = id;
            e.position = {x, y};
            return e;
        };
        auto k = [](Type type, int code) {
            InputEvent e;
            e.type = type;
            e.keyCode = code;
            return e;
        };
        auto s = [](Type type) {
            InputEvent e;
            e.type = type;
            return e;
        };
        hands[3] = {t(Type::TouchBegan, 0, 100.5f, 200.25f)};
        // Two moves in one frame: both have to reach the file and come back in this order, not
        // merged into the last one.
        hands[4] = {t(Type::TouchMoved, 0, 101, 201), t(Type::TouchMoved, 0, 102.75f, 203)};
        hands[9] = {t(Type::TouchEnded, 0, 103, 204)};
        hands[10] = {};
        engine::appendWheelPinch({400, 300}, -1, hands[10]);
        // A script has one key line, which presses and releases a frame later, so a hold of seven
        // frames can't be written as such. The expected events are adjusted for this further down.
        hands[20] = {k(Type::KeyPressed, engine::KEY_BACK)};
        hands[27] = {k(Type::KeyReleased, engine::KEY_BACK)};
        hands[30] = {t(Type::TouchBegan, 5, 50, 60)};
        // No kind of script line cancels a touch. The replay gets this event from the background
        // line, which cancels held touches where they last were; that is why the position here
        // equals the one of the touch's start.
        hands[40] = {t(Type::TouchCancelled, 5, 50, 60), s(Type::EnterBackground)};
        hands[50] = {s(Type::EnterForeground)};
        // Events are pushed before the frame's single poll, so those of hands[f] come out of poll
        // number f. What the recorder passes on is kept as the original to compare with.
        for (int f = 0; f < 60; ++f) {
            for (const InputEvent& e : hands[f]) window.push(e);
            std::vector<InputEvent> out;
            recorder->pollInput(out);
            if (!out.empty()) played[uint64_t(f)] = out;
        }
    }
    const std::string text = testsupport::readAll(path);
    // rfind with position 0 tests for a prefix: the given line must be the very first of the file.
    EXPECT_EQ(text.rfind("# --seed 7\n", 0), 0u) << text;

    engine::InputScriptError error;
    auto script = engine::loadInputScript(path, error);
    ASSERT_TRUE(script) << error.describe(path) << "\n" << text;
    engine::HeadlessBackend replay(1024, 768);
    engine::InputPlayer player(replay, *script);
    auto replayed = described(pollFrames(player, 60));
    auto original = described(played);
    // The back key's press moves to the frame before its release: the game
    // reacts to the release, which lands on the same frame.
    ASSERT_TRUE(original.count(20));
    original.erase(20);
    original[26] = {"pressed " + std::to_string(engine::KEY_BACK)};
    EXPECT_EQ(replayed, original) << text;
}

TEST(InputRecorder, AFileThatCantBeWrittenIsOneLineBeforeAnythingRuns) {
    testsupport::TempDir dir;
    engine::HeadlessBackend window(1024, 768);
    std::string error;
    // The folders don't exist, so the file can't be created; the failure has to show here, not
    // when the first event is written.
    EXPECT_FALSE(engine::InputRecorder::open(window, dir.file("no/such/folder/game.input"), {}, error));
    EXPECT_EQ(error, "can't write the input recording " + dir.file("no/such/folder/game.input") +
                         ": No such file or directory");
}

// A backend whose clock runs unevenly, like a window on a busy machine.
class JitteryBackend : public engine::HeadlessBackend {
public:
    JitteryBackend() : HeadlessBackend(320, 240) {}
    double now() const override { return time_; }
    void waitForNextFrame(double interval) override {
        // The first of every three waits lasts 2.5 intervals and the other two half an interval:
        // about 42, 8 and 8 ms at sixty frames a second. None lasts exactly one interval, so a
        // step taken from this clock stands out.
        time_ += interval * ((frames_++ % 3) == 0 ? 2.5 : 0.5);
        HeadlessBackend::waitForNextFrame(interval);
    }

private:
    double time_ = 0;
    int frames_ = 0;
};

TEST(DirectorFixedStep, EveryFrameLastsTheIntervalWhateverTheClockSays) {
    // The director is one shared instance, so state left by another test has to go before this one
    // sets its backend.
    engine::Director::reset();
    JitteryBackend backend;
    engine::Director& director = engine::Director::getInstance();
    director.setBackend(&backend);
    director.setAnimationInterval(1.0 / 60.0);
    director.mainLoopStep();
    EXPECT_NE(director.getDeltaTime(), float(1.0 / 60.0));  // the clock's own step
    director.setFixedStep(true);
    // At one wait a step, six steps go through the clock's pattern of three twice.
    for (int i = 0; i < 6; ++i) {
        director.mainLoopStep();
        // Compared exactly: the step must be the interval converted to float, not a difference of
        // clock readings that comes close.
        EXPECT_EQ(director.getDeltaTime(), float(1.0 / 60.0)) << i;
    }
    // Runs while the local backend, whose address the director was given, still exists. The checks
    // above are EXPECTs, so a failed one doesn't skip this line.
    engine::Director::reset();
}

}  // namespace
