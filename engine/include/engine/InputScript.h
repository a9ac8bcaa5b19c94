#pragma once
// Timed input as text: what a tester writes to replay a game, and what the
// recorder writes while somebody plays. One event per line, `#` starts a
// comment, blank lines are skipped. A line is a time in seconds of play since
// the first frame, the event's kind and its values; positions are window
// pixels from the top-left corner (the frame the backend reports).
//
//     0.5  tap 512 384                 # down, one frame, up
//     1    down 1 100 200              # finger 1
//     1.2  move 1 120 200
//     1.4  up 1 140 200
//     2    drag 100 300 600 300 0.5    # down, a move every frame for 0.5 s, up
//     3    wheel 512 384 -2            # two notches down (a pinch closing)
//     4    key back                    # pressed, one frame, released
//     5    background
//     6    foreground
//     7    shot seven-seconds.png      # the screen once this frame is drawn
//
// Times are turned into frames of the fixed step (round(time / interval)),
// so a script plays the same frames in a window, offscreen and headless.
// Taps and drags use touch 0 (the mouse's); wheels use the two pinch touches
// of WheelPinch.h.
//
// Parsing checks every line before anything runs: the kind, the number and
// range of the values, times that never go back, and the touches' story (a
// touch goes down before it moves or lifts and not twice, a tap or drag needs
// touch 0 free, a background cancels the touches held by down, and neither
// comes while a tap or drag is going on; background and foreground take
// turns). The first fault comes back with its line number.
//
//     engine::InputScriptError error;
//     auto script = engine::loadInputScript("game.input", error);
//     if (!script) fprintf(stderr, "%s\n", error.describe("game.input").c_str());

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Types.h"

namespace engine {

struct ScriptEvent {
    enum class Kind : uint8_t { Tap, Down, Move, Up, Drag, Wheel, KeyBack, Background, Foreground, Shot };
    Kind kind = Kind::Tap;
    double time = 0;          // seconds, as written
    uint64_t frame = 0;       // round(time / frame interval)
    int line = 0;             // 1-based line of the script
    int touchId = 0;          // down, move, up
    Vec2 position;            // tap, down, move, up, wheel; a drag's start
    Vec2 end;                 // a drag's end
    double seconds = 0;       // a drag's length
    uint64_t dragFrames = 0;  // round(seconds / interval), at least 1
    float steps = 0;          // wheel notches (positive spreads the pinch)
    std::string file;         // shot
};

struct InputScript {
    double frameInterval = 1.0 / 60.0;
    std::vector<ScriptEvent> events;  // in the script's order (times never go back)
    // The frame of the last thing the script does (a drag's up, a key's
    // release, a tap's up); 0 for an empty script.
    uint64_t lastFrame() const;
};

struct InputScriptError {
    int line = 0;  // 0: the file itself (can't be read)
    std::string message;
    // "FILE:LINE: message", or "FILE: message" for line 0.
    std::string describe(const std::string& file) const;
};

// Limits of the values a line can carry.
constexpr double kMaxScriptSeconds = 24.0 * 3600.0;  // times and drag lengths
constexpr float kMaxScriptPixel = 16384.f;           // positions: 0 .. this
constexpr int kMaxScriptTouchId = 1023;              // touch ids: 0 .. this
constexpr float kMaxScriptWheelSteps = 100.f;        // wheel: non-zero, |steps| <= this

// Parses a whole script; nullopt with `error` at the first fault.
std::optional<InputScript> parseInputScript(std::string_view text, InputScriptError& error,
                                            double frameInterval = 1.0 / 60.0);
// Reads `path` and parses it; a file that can't be read is an error of line 0.
std::optional<InputScript> loadInputScript(const std::string& path, InputScriptError& error,
                                           double frameInterval = 1.0 / 60.0);

// One event as a line (no newline): the time with four decimals (enough for
// round(time / interval) to give the frame back for a whole day of frames),
// positions with as many digits as give the same float back.
std::string formatScriptEvent(const ScriptEvent& event);

}  // namespace engine
