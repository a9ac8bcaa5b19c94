/*
 * Reads a small set of command line options into ShellOptions: help, a screenshot file, a time in
 * seconds and a frame size. takeShellOption() looks at the line's current argument and answers No
 * when it is none of these, so the caller can still try it elsewhere. Failed means that the line
 * already holds the error message. The parse functions write their results only on success.
 */
#include "engine/shell/ProgramShell.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace engine::shell {

namespace {

bool parseSide(std::string_view text, int minSide, int maxSide, int& out) {
    // from_chars takes a leading '-' and nothing else: refuse signs here.
    if (text.empty() || text[0] == '+' || text[0] == '-') return false;
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The digits must fill the whole text, so 12px is refused; a number too big for int sets ec.
    if (ec != std::errc() || end != text.data() + text.size() || value < minSide || value > maxSide) return false;
    out = value;
    return true;
}

}  // namespace

bool parseSize(std::string_view text, int minSide, int maxSide, int& width, int& height) {
    // Only the first x splits: 800x600x2 leaves 600x2 as the height, which parseSide() refuses.
    const size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    int w = 0, h = 0;
    if (!parseSide(text.substr(0, x), minSide, maxSide, w) || !parseSide(text.substr(x + 1), minSide, maxSide, h))
        return false;
    width = w;
    height = h;
    return true;
}

std::string sizeError(const std::string& option, const std::string& text, int minSide, int maxSide) {
    return option + " takes WIDTHxHEIGHT in pixels (" + std::to_string(minSide) + " to " + std::to_string(maxSide) +
           "), such as 1024x768, not '" + text + "'";
}

bool parseSeconds(const std::string& text, double maxSeconds, double& seconds) {
    if (text.empty()) return false;
    const char* begin = text.c_str();
    char* end = nullptr;
    const double value = std::strtod(begin, &end);
    // strtod must have read to the end, so 2s is refused. It also accepts inf and nan, and a nan
    // would slip past both range comparisons.
    if (end != begin + text.size() || !std::isfinite(value) || value < 0 || value > maxSeconds) return false;
    seconds = value;
    return true;
}

Taken takeShellOption(CommandLine& line, const ShellLimits& limits, ShellOptions& options) {
    std::string v;
    if (line.is("--help") || line.is("-h")) {
        if (!line.flag()) return Taken::Failed;
        options.help = true;
    } else if (line.is("--screenshot")) {
        if (!line.value(v)) return Taken::Failed;
        // Reached by --screenshot= with nothing after it, which value() accepts.
        if (v.empty()) return line.fail("--screenshot needs a file name"), Taken::Failed;
        options.screenshot = v;
    } else if (line.is("--after")) {
        if (!line.value(v)) return Taken::Failed;
        if (!parseSeconds(v, limits.maxAfterSeconds, options.after)) {
            line.fail("--after takes a number of seconds from 0 to " + std::to_string(long(limits.maxAfterSeconds)) +
                      ", not '" + v + "'");
            return Taken::Failed;
        }
    } else if (line.is("--frame")) {
        if (!line.value(v)) return Taken::Failed;
        if (!parseSize(v, limits.minSide, limits.maxSide, options.frameWidth, options.frameHeight)) {
            line.fail(sizeError("--frame", v, limits.minSide, limits.maxSide));
            return Taken::Failed;
        }
    } else {
        return Taken::No;
    }
    return Taken::Yes;
}

}  // namespace engine::shell
