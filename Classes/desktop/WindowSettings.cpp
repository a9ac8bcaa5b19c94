/*
 * Turns a small name=value text into window settings and back, and keeps it in a file. Loading
 * reads the whole file, checks its length and parses it strictly: one bad line rejects everything,
 * so a caller gets either complete settings or none. Saving formats the settings and hands the
 * text to the atomic writer. No state is kept between calls.
 */
#include "desktop/WindowSettings.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/AtomicFile.h"
#include "engine/DamagedCopy.h"
#include "engine/Log.h"

namespace {

constexpr int kMaxSide = 16384;
constexpr size_t kMaxFileBytes = 4096;  // the file is a few dozen bytes

// Takes digits only, so signs and spaces fail. The five-character limit keeps the sum at 99999 or
// less, which can't overflow; "00800" still passes as 800. `out` changes only on success.
bool parseSide(const std::string& text, int& out) {
    if (text.empty() || text.size() > 5) return false;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > kMaxSide) return false;
    out = value;
    return true;
}

bool parseFlag(const std::string& text, bool& out) {
    if (text != "0" && text != "1") return false;
    out = text == "1";
    return true;
}

}  // namespace

std::optional<WindowSettings> parseWindowSettings(const std::string& text, std::string& error) {
    WindowSettings settings;
    bool haveWidth = false, haveHeight = false;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(number) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so the number in an error matches
        // the line an editor shows.
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        // Splits at the first '=': "width=1=2" gives the value "1=2", which parseSide refuses.
        const size_t eq = line.find('=');
        if (eq == std::string::npos) return fail("'" + line + "' is not name=value");
        const std::string name = line.substr(0, eq), value = line.substr(eq + 1);
        if (name == "width" || name == "height") {
            // A repeated name isn't an error: the last value read wins.
            int& side = name == "width" ? settings.width : settings.height;
            if (!parseSide(value, side))
                return fail(name + " takes 1 to " + std::to_string(kMaxSide) + " pixels, not '" + value + "'");
            (name == "width" ? haveWidth : haveHeight) = true;
        } else if (name == "fullscreen" || name == "maximised") {
            if (!parseFlag(value, name == "fullscreen" ? settings.fullscreen : settings.maximised))
                return fail(name + " takes 0 or 1, not '" + value + "'");
        } else {
            return fail("unknown setting '" + name + "'");
        }
    }
    // With both sizes absent, as in an empty file, the width is the one named. The flags may be
    // absent and stay false.
    if (!haveWidth || !haveHeight) {
        error = std::string("the ") + (haveWidth ? "height" : "width") + " is missing";
        return std::nullopt;
    }
    return settings;
}

// Writes the sizes unchecked; only 1 to 16384 will be read back.
std::string formatWindowSettings(const WindowSettings& s) {
    return "# zandrel's window as it was left; written by the game\n"
           "width=" +
           std::to_string(s.width) + "\nheight=" + std::to_string(s.height) +
           "\nfullscreen=" + (s.fullscreen ? "1" : "0") + "\nmaximised=" + (s.maximised ? "1" : "0") + "\n";
}

std::optional<WindowSettings> loadWindowSettings(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;  // no file yet: the first run
    // All of it, however long, so that a damaged copy keeps every byte.
    std::ostringstream content;
    content << file.rdbuf();
    const std::string bytes = content.str();
    std::string error;
    std::optional<WindowSettings> settings;
    if (bytes.size() > kMaxFileBytes) error = "it is longer than " + std::to_string(kMaxFileBytes) + " bytes";
    else settings = parseWindowSettings(bytes, error);
    if (settings) return settings;
    const std::string kept = engine::keepDamagedCopy(path, bytes);
    const std::string what = "the window settings in " + path + " don't read (" + error + "); " +
                             (kept.empty() ? "no copy could be kept" : "a copy is kept as " + kept) +
                             "; opening the default window";
    // Passed through "%s" because the path and the quoted value may hold a '%'.
    engine::logLine("window", "%s", what.c_str());
    std::fprintf(stderr, "zandrel: %s\n", what.c_str());
    return std::nullopt;
}

bool saveWindowSettings(const std::string& path, const WindowSettings& settings) {
    if (engine::writeFileAtomically(path, formatWindowSettings(settings))) return true;
    engine::logLine("window", "Can't keep the window's size in %s", path.c_str());
    return false;
}
