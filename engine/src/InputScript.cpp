#include "engine/InputScript.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "InputScriptStory.h"
#include "engine/WheelPinch.h"

namespace engine {

namespace {

using Kind = ScriptEvent::Kind;

struct KindName {
    const char* name;
    Kind kind;
};
constexpr KindName kKinds[] = {
    {"tap", Kind::Tap},
    {"down", Kind::Down},
    {"move", Kind::Move},
    {"up", Kind::Up},
    {"drag", Kind::Drag},
    {"wheel", Kind::Wheel},
    {"key", Kind::KeyBack},
    {"background", Kind::Background},
    {"foreground", Kind::Foreground},
    {"shot", Kind::Shot},
};

const char* nameOf(Kind kind) {
    for (const auto& k : kKinds)
        if (k.kind == kind) return k.name;
    return "?";
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && isSpace(s[i])) ++i;
        size_t j = i;
        while (j < s.size() && !isSpace(s[j])) ++j;
        if (j > i) out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

// A plain decimal number ("12", "-0.5", "1e-3"): no hexadecimal, no "inf".
bool parseNumber(std::string_view word, double& out) {
    if (word.empty() || word.size() > 64) return false;
    for (char c : word)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) return false;
    const std::string text(word);
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(value)) return false;
    out = value;
    return true;
}

bool parseInRange(std::string_view word, double low, double high, double& out) {
    return parseNumber(word, out) && out >= low && out <= high;
}

std::string quoted(std::string_view word) { return "'" + std::string(word) + "'"; }

bool endsWithPng(std::string_view name) {
    if (name.size() <= 4) return false;
    std::string tail(name.substr(name.size() - 4));
    for (char& c : tail) c = char(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".png";
}

constexpr size_t kMaxScriptBytes = size_t(64) << 20;

uint64_t framesOf(double seconds, double interval) { return uint64_t(std::llround(seconds / interval)); }

}  // namespace

uint64_t InputScript::lastFrame() const {
    uint64_t last = 0;
    for (const ScriptEvent& e : events) {
        uint64_t end = e.frame;
        if (e.kind == Kind::Tap || e.kind == Kind::KeyBack) end = e.frame + 1;
        if (e.kind == Kind::Drag) end = e.frame + e.dragFrames;
        last = std::max(last, end);
    }
    return last;
}

std::string InputScriptError::describe(const std::string& file) const {
    if (line <= 0) return file + ": " + message;
    return file + ":" + std::to_string(line) + ": " + message;
}

std::optional<InputScript> parseInputScript(std::string_view text, InputScriptError& error, double frameInterval) {
    InputScript script;
    script.frameInterval = frameInterval > 0 && std::isfinite(frameInterval) ? frameInterval : 1.0 / 60.0;
    const double interval = script.frameInterval;
    ScriptStory story;
    double previousTime = 0;
    int previousLine = 0;

    int lineNumber = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t newline = text.find('\n', start);
        if (newline == std::string_view::npos) newline = text.size();
        std::string_view line = text.substr(start, newline - start);
        start = newline + 1;
        ++lineNumber;
        if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        line = trim(line);
        if (line.empty()) {
            if (newline == text.size()) break;
            continue;
        }

        auto fail = [&](std::string message) {
            error.line = lineNumber;
            error.message = std::move(message);
            return std::nullopt;
        };

        const std::vector<std::string_view> w = words(line);
        ScriptEvent e;
        e.line = lineNumber;
        if (!parseInRange(w[0], 0, kMaxScriptSeconds, e.time))
            return fail(quoted(w[0]) + " is not a time in seconds (0 to 86400)");
        if (previousLine > 0 && e.time < previousTime) {
            char buffer[128];
            std::snprintf(buffer, sizeof buffer, "the time %g comes before %g of line %d", e.time, previousTime,
                          previousLine);
            return fail(buffer);
        }
        if (w.size() < 2) return fail("an event must follow the time");
        const std::string_view kindWord = w[1];
        const KindName* kind = nullptr;
        for (const auto& k : kKinds)
            if (kindWord == k.name) kind = &k;
        if (!kind)
            return fail("unknown event " + quoted(kindWord) +
                        " (tap, down, move, up, drag, wheel, key, background, foreground, shot)");
        e.kind = kind->kind;
        e.frame = framesOf(e.time, interval);
        const std::vector<std::string_view> values(w.begin() + 2, w.end());
        // Everything after the kind, spaces inside included (a shot's file name).
        const std::string_view rest = trim(line.substr(size_t(kindWord.data() + kindWord.size() - line.data())));

        auto expect = [&](size_t count, const char* form) -> std::optional<std::string> {
            if (values.size() == count) return std::nullopt;
            return std::string(kind->name) + " takes " + form + " (" + std::to_string(values.size()) +
                   (values.size() == 1 ? " value given)" : " values given)");
        };
        auto position = [&](std::string_view x, std::string_view y, Vec2& out) -> std::optional<std::string> {
            double px = 0, py = 0;
            for (auto [word, value] : {std::pair{x, &px}, std::pair{y, &py}})
                if (!parseInRange(word, 0, kMaxScriptPixel, *value))
                    return quoted(word) + " is not a position in window pixels (0 to 16384)";
            out = {float(px), float(py)};
            return std::nullopt;
        };
        auto touchId = [&](std::string_view word) -> std::optional<std::string> {
            bool digits = !word.empty() && word.size() <= 4;
            for (char c : word) digits = digits && c >= '0' && c <= '9';
            if (!digits || std::atoi(std::string(word).c_str()) > kMaxScriptTouchId)
                return quoted(word) + " is not a touch id (0 to 1023)";
            e.touchId = std::atoi(std::string(word).c_str());
            return std::nullopt;
        };

        std::optional<std::string> fault;
        switch (e.kind) {
            case Kind::Tap:
                if ((fault = expect(2, "X Y")) || (fault = position(values[0], values[1], e.position))) break;
                if (std::string why = story.whyBusy(0, e.frame); !why.empty()) {
                    fault = "a tap needs touch 0, but " + why;
                    break;
                }
                story.occupy(0, e.frame + 1, lineNumber, "tap");
                break;
            case Kind::Down:
            case Kind::Move:
            case Kind::Up:
                if ((fault = expect(3, "ID X Y")) || (fault = touchId(values[0])) ||
                    (fault = position(values[1], values[2], e.position)))
                    break;
                if (e.kind == Kind::Down) {
                    if (std::string why = story.whyBusy(e.touchId, e.frame); !why.empty()) {
                        fault = why;
                        break;
                    }
                    story.down(e.touchId, lineNumber);
                } else if (!story.heldByDown(e.touchId)) {
                    fault = "touch " + std::to_string(e.touchId) + " is not down";
                } else if (e.kind == Kind::Up) {
                    story.up(e.touchId, e.frame);
                }
                break;
            case Kind::Drag: {
                if ((fault = expect(5, "X1 Y1 X2 Y2 SECONDS")) ||
                    (fault = position(values[0], values[1], e.position)) ||
                    (fault = position(values[2], values[3], e.end)))
                    break;
                if (!parseInRange(values[4], 0, kMaxScriptSeconds, e.seconds)) {
                    fault = quoted(values[4]) + " is not a length in seconds (0 to 86400)";
                    break;
                }
                e.dragFrames = std::max<uint64_t>(1, framesOf(e.seconds, interval));
                if (std::string why = story.whyBusy(0, e.frame); !why.empty()) {
                    fault = "a drag needs touch 0, but " + why;
                    break;
                }
                story.occupy(0, e.frame + e.dragFrames, lineNumber, "drag");
                break;
            }
            case Kind::Wheel: {
                if ((fault = expect(3, "X Y STEPS")) || (fault = position(values[0], values[1], e.position))) break;
                double steps = 0;
                if (!parseInRange(values[2], -kMaxScriptWheelSteps, kMaxScriptWheelSteps, steps) || steps == 0) {
                    fault = quoted(values[2]) + " is not a number of wheel steps (non-zero, -100 to 100)";
                    break;
                }
                e.steps = float(steps);
                for (int touch : {kPinchTouchIdA, kPinchTouchIdB})
                    if (std::string why = story.whyBusy(touch, e.frame); !why.empty() && !fault)
                        fault = "a wheel needs touches 100 and 101, but " + why;
                break;
            }
            case Kind::KeyBack:
                if (values.size() != 1 || values[0] != "back")
                    fault = values.empty() ? std::string("key takes the key's name: back")
                                           : "key takes back, not " + quoted(rest);
                break;
            case Kind::Background:
            case Kind::Foreground:
                if ((fault = expect(0, "no values"))) break;
                if (e.kind == Kind::Foreground) {
                    if (!story.inBackground()) fault = "foreground while not in the background";
                    story.foreground();
                } else if (std::string why = story.background(e.frame); !why.empty()) {
                    fault = "background while " + why;
                } else {
                    story.markBackground(lineNumber);
                }
                break;
            case Kind::Shot: {
                if (rest.empty() || !endsWithPng(rest)) {
                    fault = "shot takes a file name ending in .png";
                    break;
                }
                e.file = std::string(rest);
                break;
            }
        }
        if (fault) return fail(*fault);

        previousTime = e.time;
        previousLine = lineNumber;
        script.events.push_back(std::move(e));
        if (newline == text.size()) break;
    }
    return script;
}

std::optional<InputScript> loadInputScript(const std::string& path, InputScriptError& error, double frameInterval) {
    // Read here rather than through the engine's file reader, whose log line
    // would be a second line beside the caller's one-line error.
    std::string text;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error.line = 0;
        error.message = std::string("can't read the input script: ") + std::strerror(errno);
        return std::nullopt;
    }
    char buffer[65536];
    size_t got = 0;
    bool tooLarge = false;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        text.append(buffer, got);
        if (text.size() > kMaxScriptBytes) {
            tooLarge = true;
            break;
        }
    }
    const bool failed = std::ferror(file) != 0;
    const int readErrno = errno;
    std::fclose(file);
    if (failed || tooLarge) {
        error.line = 0;
        error.message = tooLarge ? "the input script is larger than 64 MB"
                                 : std::string("can't read the input script: ") + std::strerror(readErrno);
        return std::nullopt;
    }
    return parseInputScript(text, error, frameInterval);
}

std::string formatScriptEvent(const ScriptEvent& e) {
    char buffer[160];
    auto p = [](float v) {
        char b[32];
        std::snprintf(b, sizeof b, "%.9g", double(v));
        return std::string(b);
    };
    std::snprintf(buffer, sizeof buffer, "%.4f %s", e.time, nameOf(e.kind));
    std::string line = buffer;
    switch (e.kind) {
        case Kind::Tap: line += " " + p(e.position.x) + " " + p(e.position.y); break;
        case Kind::Down:
        case Kind::Move:
        case Kind::Up: line += " " + std::to_string(e.touchId) + " " + p(e.position.x) + " " + p(e.position.y); break;
        case Kind::Drag: {
            char seconds[32];
            std::snprintf(seconds, sizeof seconds, "%.4f", e.seconds);
            line += " " + p(e.position.x) + " " + p(e.position.y) + " " + p(e.end.x) + " " + p(e.end.y) + " " + seconds;
            break;
        }
        case Kind::Wheel: line += " " + p(e.position.x) + " " + p(e.position.y) + " " + p(e.steps); break;
        case Kind::KeyBack: line += " back"; break;
        case Kind::Background:
        case Kind::Foreground: break;
        case Kind::Shot: line += " " + e.file; break;
    }
    return line;
}

}  // namespace engine
