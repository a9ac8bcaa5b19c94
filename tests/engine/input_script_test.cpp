// Input scripts as text: every kind of line, the faults refused with their
// line numbers, times turned into frames, and lines written back the way
// they read.

#include <gtest/gtest.h>

#include "../support/TempDir.h"
#include "engine/InputScript.h"

namespace {

using engine::InputScriptError;
using engine::ScriptEvent;
using Kind = ScriptEvent::Kind;

// After a failed parse the caller goes on with an empty script, so a test that indexes the events
// should first assert their count.
engine::InputScript parsed(const std::string& text) {
    InputScriptError error;
    auto script = engine::parseInputScript(text, error);
    EXPECT_TRUE(script) << error.line << ": " << error.message;
    return script ? *script : engine::InputScript{};
}

TEST(InputScript, ReadsEveryKindOfLine) {
    const auto script = parsed(
        "# a whole game\n"
        "\n"
        "0.5 tap 512 384\n"
        "1   down 1 100.5 200   # finger 1\n"
        "1.2 move 1 120 200\n"
        "1.4 up 1 140 200\n"
        "2\tdrag 100 300 600 300 0.5\n"
        "3 wheel 512 384 -2\n"
        "4 key back\n"
        "5 background\n"
        "6 foreground\n"
        "7 shot shots/after seven.png\r\n");
    // Twelve lines give ten events, as the comment and the blank line add none. The input also
    // mixes in repeated spaces, a tab and a comment after an event, none of which may disturb the
    // values.
    ASSERT_EQ(script.events.size(), 10u);
    const auto& e = script.events;
    EXPECT_EQ(e[0].kind, Kind::Tap);
    // Lines count from 1 and include the comment and the blank line above the tap.
    EXPECT_EQ(e[0].line, 3);
    EXPECT_EQ(e[0].frame, 30u);
    EXPECT_EQ(e[0].position, (engine::Vec2{512, 384}));
    EXPECT_EQ(e[1].kind, Kind::Down);
    EXPECT_EQ(e[1].touchId, 1);
    EXPECT_EQ(e[1].position, (engine::Vec2{100.5f, 200}));
    EXPECT_EQ(e[2].kind, Kind::Move);
    // 1.2 s at sixty frames a second is frame 72; the drag's 0.5 s below becomes 30 frames in the
    // same way.
    EXPECT_EQ(e[2].frame, 72u);
    EXPECT_EQ(e[3].kind, Kind::Up);
    EXPECT_EQ(e[4].kind, Kind::Drag);
    EXPECT_EQ(e[4].end, (engine::Vec2{600, 300}));
    EXPECT_EQ(e[4].dragFrames, 30u);
    EXPECT_EQ(e[5].kind, Kind::Wheel);
    EXPECT_EQ(e[5].steps, -2.f);
    EXPECT_EQ(e[6].kind, Kind::KeyBack);
    EXPECT_EQ(e[7].kind, Kind::Background);
    EXPECT_EQ(e[8].kind, Kind::Foreground);
    EXPECT_EQ(e[9].kind, Kind::Shot);
    // This line ends in a carriage return and a newline, and the carriage return must not end up
    // in the name.
    EXPECT_EQ(e[9].file, "shots/after seven.png");  // the rest of the line, spaces and all
    EXPECT_EQ(e[9].line, 12);
    EXPECT_EQ(script.lastFrame(), 420u);
}

TEST(InputScript, AnEmptyScriptOrOneOfCommentsHasNoEvents) {
    for (const char* text : {"", "\n\n", "# nothing\n   # at all", "   \t  "}) {
        const auto script = parsed(text);
        EXPECT_TRUE(script.events.empty()) << text;
        // 0 is also the last frame of a script whose one event is over at frame 0, so the empty
        // list is what tells the two apart.
        EXPECT_EQ(script.lastFrame(), 0u);
    }
}

// The result is the start frame plus the frames the line stays busy: a drag of 2 s from 1 s ends
// at 60 + 120 = 180, while a shot adds nothing to its 60.
TEST(InputScript, TheLastFrameCountsWhatALineGoesOnDoing) {
    EXPECT_EQ(parsed("1 tap 1 1").lastFrame(), 61u);          // the up, one frame later
    EXPECT_EQ(parsed("1 key back").lastFrame(), 61u);         // the release
    EXPECT_EQ(parsed("1 drag 0 0 9 9 2").lastFrame(), 180u);  // the up, 2 s later
    EXPECT_EQ(parsed("1 drag 0 0 9 9 0").lastFrame(), 61u);   // a drag moves at least once
    EXPECT_EQ(parsed("1 shot a.png").lastFrame(), 60u);
}

TEST(InputScript, TimesRoundToTheNearestFrameOfTheIntervalGiven) {
    InputScriptError error;
    // At twenty frames a second a frame lasts 0.05 s and the border between frames 0 and 1 lies at
    // 0.025 s. The two times are 0.498 and 0.502 frames, one on each side of it.
    auto script = engine::parseInputScript("0.0249 tap 1 1\n0.0251 tap 1 1\n", error, 1.0 / 20.0);
    ASSERT_TRUE(script) << error.message;
    EXPECT_EQ(script->events[0].frame, 0u);
    EXPECT_EQ(script->events[1].frame, 1u);
}

// One refused script with the line the error must name, counted from 1 with comments and blank
// lines included.
struct Fault {
    const char* script;
    int line;
    const char* message;  // a part of the message
};

TEST(InputScript, RefusesAMalformedLineWithItsNumber) {
    // The cases go from the time, through each event's values, to faults that show just when lines
    // are taken together. 'inf' and '0x10' are numbers to the C library's strtod, so a parser
    // built on it has to refuse them itself. In the touches' part, a tap holds touch 0 until its
    // lift one frame later, so two taps at 1 s collide; a drag holds it for its whole length, and
    // a wheel needs touches 100 and 101 for its pinch.
    const Fault faults[] = {
        {"tap 1 2", 1, "'tap' is not a time in seconds"},
        {"-1 tap 1 2", 1, "'-1' is not a time"},
        {"1e9 tap 1 2", 1, "is not a time"},
        {"inf tap 1 2", 1, "'inf' is not a time"},
        {"0x10 tap 1 2", 1, "'0x10' is not a time"},
        {"# head\n\n3", 3, "an event must follow the time"},
        {"1 tapp 1 2", 1, "unknown event 'tapp'"},
        {"1 TAP 1 2", 1, "unknown event 'TAP'"},
        {"1 tap 1", 1, "tap takes X Y (1 value given)"},
        {"1 tap 1 2 3", 1, "tap takes X Y (3 values given)"},
        {"1 tap x 2", 1, "'x' is not a position in window pixels"},
        {"1 tap 1 -2", 1, "'-2' is not a position"},
        {"1 tap 1 20000", 1, "'20000' is not a position"},
        {"1 down 1 2", 1, "down takes ID X Y"},
        {"1 down one 1 2", 1, "'one' is not a touch id"},
        {"1 down -1 1 2", 1, "'-1' is not a touch id"},
        {"1 down 2000 1 2", 1, "'2000' is not a touch id"},
        {"1 drag 1 2 3 4", 1, "drag takes X1 Y1 X2 Y2 SECONDS"},
        {"1 drag 1 2 3 4 -1", 1, "'-1' is not a length in seconds"},
        {"1 wheel 1 2", 1, "wheel takes X Y STEPS"},
        {"1 wheel 1 2 0", 1, "'0' is not a number of wheel steps"},
        {"1 wheel 1 2 500", 1, "'500' is not a number of wheel steps"},
        {"1 key", 1, "key takes the key's name: back"},
        {"1 key enter", 1, "key takes back, not 'enter'"},
        {"1 key back now", 1, "key takes back, not 'back now'"},
        {"1 background now", 1, "background takes no values (1 value given)"},
        {"1 shot", 1, "shot takes a file name ending in .png"},
        {"1 shot picture.jpg", 1, "shot takes a file name ending in .png"},
        {"1 shot .png", 1, "shot takes a file name ending in .png"},
        {"1 shot # a.png", 1, "shot takes a file name"},  // the comment starts at '#'
        {"2 tap 1 1\n1 tap 1 1", 2, "the time 1 comes before 2 of line 1"},
        // The touches' story.
        {"1 move 3 1 1", 1, "touch 3 is not down"},
        {"1 down 3 1 1\n2 up 3 1 1\n3 up 3 1 1", 3, "touch 3 is not down"},
        {"1 down 3 1 1\n# again\n2 down 3 1 1", 3, "touch 3 is already down (line 1)"},
        {"1 down 0 1 1\n2 tap 5 5", 2, "a tap needs touch 0, but touch 0 is already down (line 1)"},
        {"1 tap 5 5\n1 tap 5 5", 2, "a tap needs touch 0, but touch 0 is busy with the tap of line 1"},
        {"1 drag 0 0 9 9 1\n1.5 down 0 1 1", 2, "touch 0 is busy with the drag of line 1"},
        {"1 drag 0 0 9 9 1\n1.5 drag 0 0 9 9 1", 2, "a drag needs touch 0"},
        {"1 drag 0 0 9 9 1\n1.5 move 0 3 3", 2, "touch 0 is not down"},
        {"1 down 100 1 1\n2 wheel 5 5 1", 2, "a wheel needs touches 100 and 101, but touch 100 is already down"},
        {"1 drag 0 0 9 9 1\n1.5 background", 2, "background while the drag of line 1 is still going on"},
        {"1 background\n2 background", 2, "background while already in the background (line 1)"},
        {"1 foreground", 1, "foreground while not in the background"},
        {"1 background\n2 foreground\n3 foreground", 3, "foreground while not in the background"},
    };
    for (const Fault& f : faults) {
        InputScriptError error;
        EXPECT_FALSE(engine::parseInputScript(f.script, error)) << f.script;
        EXPECT_EQ(error.line, f.line) << f.script << " -> " << error.message;
        EXPECT_NE(error.message.find(f.message), std::string::npos) << f.script << " -> " << error.message;
        // An error has to fit on one line, as describe puts the file name and line number in front
        // of it.
        EXPECT_EQ(error.message.find('\n'), std::string::npos) << error.message;
    }
}

// Touches may be reused on the very frame they lift: 3.0167 s is frame 181, where the tap of frame
// 180 goes up, and the tap at 5 s falls on frame 300, where the drag of 4 s ends. Touch 2 has no
// up line; the background at 7 s frees it for the down at 9 s. The script may also end with a
// touch still held.
TEST(InputScript, TheTouchesStoryAllowsWhatAPlayerCanDo) {
    // A touch used again once it is up; a tap right after a tap's up; a key
    // and a second finger during a drag; a background lifts the held fingers.
    const auto script = parsed(
        "1 down 3 1 1\n"
        "1 up 3 1 1\n"
        "1 down 3 1 1\n"
        "2 up 3 1 1\n"
        "3 tap 1 1\n"
        "3.0167 tap 1 1\n"
        "4 drag 0 0 9 9 1\n"
        "4.5 key back\n"
        "4.5 down 1 5 5\n"
        "4.6 up 1 5 5\n"
        "5 tap 2 2\n"
        "6 down 2 1 1\n"
        "7 background\n"
        "8 foreground\n"
        "9 down 2 1 1\n");
    // parsed already fails on a refused line; the count also catches a line that was accepted but
    // dropped.
    EXPECT_EQ(script.events.size(), 15u);
}

TEST(InputScript, AFileThatCantBeReadIsAnErrorOfTheFileItself) {
    testsupport::TempDir dir;
    InputScriptError error;
    EXPECT_FALSE(engine::loadInputScript(dir.file("missing.input"), error));
    EXPECT_EQ(error.line, 0);
    EXPECT_EQ(error.describe("missing.input"), "missing.input: can't read the input script: No such file or directory");
    // On Linux a folder can be opened for reading and fails just when it is read, so checking that
    // the file opened is not enough.
    EXPECT_FALSE(engine::loadInputScript(dir.path(), error));  // a folder
    EXPECT_EQ(error.line, 0);

    const std::string path = dir.write("game.input", "0 tap 1 1\n1 tep 2 2\n");
    // Reuses the error of the failed loads above, so its line has to change from 0 to 2.
    EXPECT_FALSE(engine::loadInputScript(path, error));
    // The name in the message is the one passed to describe, here shorter than the path the script
    // was loaded from.
    EXPECT_EQ(error.describe("game.input"),
              "game.input:2: unknown event 'tep' (tap, down, move, up, drag, wheel, "
              "key, background, foreground, shot)");
}

// Parses, writes and parses again, so the two sets of events can differ just by what the writing
// lost. The value 0.333333343 has nine significant digits, which is what it takes to bring any
// float back exactly; a writer with fewer could change the position.
TEST(InputScript, AWrittenLineReadsBackAsTheSameEvent) {
    const auto script = parsed(
        "0.0167 tap 1.25 2\n"
        "1 down 7 0.333333343 767.999\n"
        "1.5 move 7 3 4\n"
        "2 up 7 5 6\n"
        "3 drag 1 2 3 4 0.25\n"
        "4 wheel 9 9 -1.5\n"
        "5 key back\n"
        "6 background\n"
        "7 foreground\n"
        "8 shot out/a b.png\n");
    std::string text;
    for (const ScriptEvent& e : script.events) text += engine::formatScriptEvent(e) + "\n";
    // The time must come out as short as it was typed, not as a long decimal such as
    // 0.016699999999999999.
    EXPECT_EQ(text.substr(0, text.find('\n')), "0.0167 tap 1.25 2");
    const auto again = parsed(text);
    ASSERT_EQ(again.events.size(), script.events.size());
    // Neither the time nor the line number is compared; the frame stands for the time, as it
    // decides when the event plays.
    for (size_t i = 0; i < again.events.size(); ++i) {
        const ScriptEvent &a = script.events[i], &b = again.events[i];
        EXPECT_EQ(a.kind, b.kind) << i;
        EXPECT_EQ(a.frame, b.frame) << i;
        EXPECT_EQ(a.touchId, b.touchId) << i;
        EXPECT_EQ(a.position, b.position) << i;  // floats exactly
        EXPECT_EQ(a.end, b.end) << i;
        EXPECT_EQ(a.dragFrames, b.dragFrames) << i;
        EXPECT_EQ(a.steps, b.steps) << i;
        EXPECT_EQ(a.file, b.file) << i;
    }
}

TEST(InputScript, AFrameWrittenAsATimeReadsBackAsThatFrameForAWholeDay) {
    // A day at sixty frames a second has 86400 * 60 = 5184000 frames, so 5183999 is its last one.
    for (uint64_t frame : {0ull, 1ull, 59ull, 7201ull, 123457ull, 5183999ull}) {
        ScriptEvent e;
        // A background line takes no values, so kind and time are all that has to be filled in.
        e.kind = Kind::Background;
        // The written time may be off by less than half a frame, about 0.008 s. For the last
        // frame, 86399.9833 s, six significant digits would give 86400, which reads back as frame
        // 5184000, one too late.
        e.time = double(frame) / 60.0;
        const auto script = parsed(engine::formatScriptEvent(e));
        ASSERT_EQ(script.events.size(), 1u);
        EXPECT_EQ(script.events[0].frame, frame);
    }
}

}  // namespace
