/*
 * Formats log messages and hands each finished line to stderr and to every living LogCapture. The
 * printf-style entry points end in deliverLogLine, which makes the text printable once and then
 * passes it on. The list of captures and the stderr switch are shared by the whole program without
 * a lock, and switching stderr off leaves the captures working.
 */
#include "engine/Log.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace engine {

namespace {
std::vector<LogCapture*>& captures() {
    static std::vector<LogCapture*> list;
    return list;
}
bool g_toStderr = true;

std::string lengthNote(std::size_t length) { return " ... (" + std::to_string(length) + " bytes in all)"; }

// Control bytes other than line feed and tab written so that a terminal
// shows them instead of obeying them; the line cut at the limit.
std::string printable(const std::string& text) {
    // The limit counts input bytes, so the result can be longer: an escape byte 0x1b becomes the
    // four characters \x1b. Bytes from 0x80 up pass unchanged, which keeps UTF-8 text readable.
    const std::size_t kept = std::min(text.size(), kLogLineLimit);
    std::string out;
    out.reserve(kept);
    for (std::size_t i = 0; i < kept; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if ((c >= 0x20 && c != 0x7f) || c == '\n' || c == '\t') {
            out += char(c);
        } else if (c == '\r') {
            out += "\\r";
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    if (kept < text.size()) out += lengthNote(text.size());
    return out;
}
}  // namespace

// Zero bytes are spelled out because a %s in a log format would end the message at the first one.
// Other control bytes are left for printable to handle.
std::string echoForLog(std::string_view text, std::size_t limit) {
    const std::size_t kept = std::min(text.size(), limit);
    std::string out;
    out.reserve(kept);
    for (std::size_t i = 0; i < kept; ++i) {
        if (text[i] == '\0') out += "\\x00";
        else out += text[i];
    }
    if (kept < text.size()) out += lengthNote(text.size());
    return out;
}

void deliverLogLine(const std::string& tag, const std::string& rawText) {
    const std::string text = printable(rawText);
    if (g_toStderr) std::fprintf(stderr, "[%s] %s\n", printable(tag).c_str(), text.c_str());
    for (LogCapture* c : captures()) {
        c->lines_.push_back(text);
        c->tagged_.push_back("[" + tag + "] " + text);
    }
}

void logLine(const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    // The measuring pass uses up its argument list, so it works on a copy and the writing pass
    // gets the untouched one.
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(n > 0 ? size_t(n) : 0, '\0');
    // The extra byte is the terminator, which lands on the string's own closing zero. For "x=%d"
    // with 42, n is 4 and 5 bytes are written.
    if (n > 0) std::vsnprintf(text.data(), text.size() + 1, format, args);
    va_end(args);
    deliverLogLine(tag ? tag : "engine", text);
}

void logAssert(const char* message, const char* file, const char* function, int line) {
    logLine("assert", "Assertion failed: %s (%s, function %s, line %d)", message ? message : "", file ? file : "?",
            function ? function : "?", line);
}

// The list holds plain pointers, so the destructor must take this one out again; captures may end
// in any order.
LogCapture::LogCapture() { captures().push_back(this); }
LogCapture::~LogCapture() {
    auto& list = captures();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

bool LogCapture::contains(const std::string& text) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

void setLogToStderr(bool enabled) { g_toStderr = enabled; }

}  // namespace engine
