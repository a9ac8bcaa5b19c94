#pragma once
// The showcase's command line.
//
//   engine-showcase [--window WxH] [--fullscreen]
//   engine-showcase --screenshot FILE [--after SECONDS] [--window WxH]
//
// With --screenshot nothing is shown: the scene runs offscreen on simulated
// time for the given seconds (3 by default) and the frame reached then is
// written as a PNG.

#include <string>

namespace showcase {

struct ShowcaseOptions {
    int width = 1024;
    int height = 768;
    bool fullscreen = false;
    std::string screenshot;  // empty: run in a window
    double after = 3.0;      // seconds of simulated time before the screenshot
    bool help = false;
};

inline constexpr int kMinFrameSide = 64;
inline constexpr int kMaxFrameSide = 8192;
inline constexpr double kMaxAfterSeconds = 3600;

// Reads the arguments (argv[0] is the program); false with a one-line
// reason in `error` when they make no sense.
bool parseOptions(int argc, const char* const* argv, ShowcaseOptions& options, std::string& error);

// The text --help prints.
std::string usage();

}  // namespace showcase
