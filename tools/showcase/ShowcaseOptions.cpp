#include "ShowcaseOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace showcase {

namespace {

bool parseSide(std::string_view text, int& out) {
    if (text.empty() || text.size() > 5) return false;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    out = value;
    return true;
}

bool parseSize(std::string_view text, int& w, int& h) {
    const size_t x = text.find_first_of("xX");
    return x != std::string_view::npos && parseSide(text.substr(0, x), w) && parseSide(text.substr(x + 1), h);
}

bool parseSeconds(const std::string& text, double& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(value)) return false;
    out = value;
    return true;
}

}  // namespace

std::string usage() {
    return "Usage: engine-showcase [options]\n"
           "Shows what the engine draws: a scroll and zoom view over a large picture with a batch of\n"
           "sprites from a sheet and spinning coins, labels in five scripts, a particle burst, bar and\n"
           "radial progress timers, a menu, a slider and a table view.\n"
           "\n"
           "Options:\n"
           "  --window WxH         frame size in pixels (default 1024x768)\n"
           "  --fullscreen         fill the screen\n"
           "  --screenshot FILE    draw offscreen (no display needed) and write the frame as a PNG\n"
           "  --after SECONDS      simulated time before the screenshot (default 3)\n"
           "  --help               show this text\n"
           "\n"
           "In the window: drag or pinch the picture (the mouse wheel zooms), tap the menu, the slider\n"
           "and the rows of the table; Escape quits.\n";
}

bool parseOptions(int argc, const char* const* argv, ShowcaseOptions& options, std::string& error) {
    bool afterGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        bool hasValue = false;
        if (arg.rfind("--", 0) == 0) {
            const size_t eq = arg.find('=');
            if (eq != std::string::npos) {
                value = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
                hasValue = true;
            }
        }
        auto takeValue = [&](std::string& out) {
            if (hasValue) {
                out = value;
                return true;
            }
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        auto noValue = [&]() {
            if (!hasValue) return true;
            error = arg + " takes no value";
            return false;
        };

        if (arg == "--help" || arg == "-h") {
            if (!noValue()) return false;
            options.help = true;
        } else if (arg == "--fullscreen") {
            if (!noValue()) return false;
            options.fullscreen = true;
        } else if (arg == "--window") {
            std::string text;
            if (!takeValue(text)) return false;
            int w = 0, h = 0;
            if (!parseSize(text, w, h)) {
                error = "--window wants WIDTHxHEIGHT in pixels, such as 1280x720, not '" + text + "'";
                return false;
            }
            if (w < kMinFrameSide || h < kMinFrameSide || w > kMaxFrameSide || h > kMaxFrameSide) {
                error = "--window " + text + ": each side must be " + std::to_string(kMinFrameSide) + " to " +
                        std::to_string(kMaxFrameSide) + " pixels";
                return false;
            }
            options.width = w;
            options.height = h;
        } else if (arg == "--screenshot") {
            if (!takeValue(options.screenshot)) return false;
            if (options.screenshot.empty()) {
                error = "--screenshot needs a file name";
                return false;
            }
        } else if (arg == "--after") {
            std::string text;
            if (!takeValue(text)) return false;
            double seconds = 0;
            if (!parseSeconds(text, seconds) || seconds < 0 || seconds > kMaxAfterSeconds) {
                error = "--after wants a number of seconds from 0 to " + std::to_string(int(kMaxAfterSeconds)) +
                        ", not '" + text + "'";
                return false;
            }
            options.after = seconds;
            afterGiven = true;
        } else if (arg.rfind("-", 0) == 0) {
            error = "unknown option '" + arg + "' (see --help)";
            return false;
        } else {
            error = "unexpected argument '" + arg + "' (see --help)";
            return false;
        }
    }
    if (options.help) return true;
    if (afterGiven && options.screenshot.empty()) {
        error = "--after only goes with --screenshot";
        return false;
    }
    if (options.fullscreen && !options.screenshot.empty()) {
        error = "--fullscreen and --screenshot don't go together (a screenshot is drawn offscreen)";
        return false;
    }
    return true;
}

}  // namespace showcase
