#pragma once
// What every drawing program of the project shares: the options
// --screenshot FILE, --after SECONDS, --frame WxH and --help, one parser for
// sizes and one for seconds, and one loop that runs the scene for a number of
// frames and then writes the last one as a PNG.
//
//     engine::shell::ShellOptions shell;
//     const engine::shell::ShellLimits limits{.minSide = 64, .maxSide = 8192, .maxAfterSeconds = 3600};
//     while (line.next()) {
//         switch (engine::shell::takeShellOption(line, limits, shell)) {
//             case engine::shell::Taken::Yes: continue;
//             case engine::shell::Taken::Failed: return std::nullopt;   // line.error() says why
//             case engine::shell::Taken::No: break;                      // the program's own options
//         }
//         ...
//     }
//     ...
//     const long frames = engine::shell::framesFor(shell.after, director.getAnimationInterval());
//     if (!engine::shell::runThenScreenshot(frames, device, shell.screenshot)) status = 1;
//
// The programs differ only in their limits (the game takes any frame from 1
// to 16384 pixels a side, the tools 64 to 8192) and in what they add.

#include <string>
#include <string_view>

#include "engine/shell/CommandLine.h"

namespace engine::shell {

struct ShellLimits {
    int minSide = 1;
    int maxSide = 16384;
    double maxAfterSeconds = 24.0 * 3600.0;
};

struct ShellOptions {
    std::string screenshot;               // the PNG to write; "" for none
    double after = -1;                    // seconds of play; < 0 when not given
    int frameWidth = 0, frameHeight = 0;  // pixels; 0 x 0 when not given
    bool help = false;

    bool hasAfter() const { return after >= 0; }
    bool hasFrame() const { return frameWidth > 0; }
};

enum class Taken { No, Yes, Failed };

// Takes the current argument of `line` when it is one of the four shell
// options (--help and -h included); Failed leaves the reason in line.error().
Taken takeShellOption(CommandLine& line, const ShellLimits& limits, ShellOptions& options);

// "WIDTHxHEIGHT" (or "WIDTHXHEIGHT") of whole decimal pixels, each side in
// minSide .. maxSide; no sign, no space, nothing after. False leaves the
// sizes as they were.
bool parseSize(std::string_view text, int minSide, int maxSide, int& width, int& height);
// The one line a bad size gives: "--frame takes WIDTHxHEIGHT in pixels (1 to
// 16384), such as 1024x768, not '12x'".
std::string sizeError(const std::string& option, const std::string& text, int minSide, int maxSide);

// A finite decimal number of seconds in 0 .. maxSeconds, the whole text.
bool parseSeconds(const std::string& text, double maxSeconds, double& seconds);

}  // namespace engine::shell
