#pragma once
// The engine's log: printf-style lines with a tag, and assertion lines that
// give the message, the source file, the function and the line. Tests read
// what was logged through a capture.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Writes one line "[tag] text" to standard error and to every capture.
// Control bytes other than line feed and tab reach neither as they are (an
// escape sequence in a file name or a table cell would drive the terminal):
// they read "\xHH" ("\r" for a carriage return). A line longer than
// kLogLineLimit bytes is cut, with a note of its whole length.
void logLine(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));

inline constexpr std::size_t kLogLineLimit = 64 * 1024;
// How much of a file's content a debug line echoes.
inline constexpr std::size_t kLogEchoLimit = 4096;

// Outside text (a file's content, a name from data) as a log line may echo
// it: the first `limit` bytes, a NUL byte written "\x00" (a C string would
// end there), then " ... (N bytes in all)" when there is more. logLine
// escapes the other control bytes.
//
//     engine::logLine("csv", "pBuffer : %s", engine::echoForLog(text).c_str());
std::string echoForLog(std::string_view text, std::size_t limit = kLogEchoLimit);

// A programming error: "Assertion failed: <message> (<file>, function <function>, line <line>)".
// Logged, never thrown; execution goes on.
void logAssert(const char* message, const char* file, const char* function, int line);

// Everything logged while a capture lives is appended to it (without the
// "[tag] " prefix in `lines`, with it in `tagged`). Captures nest.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    const std::vector<std::string>& tagged() const { return tagged_; }
    bool contains(const std::string& text) const;  // any line containing text
    void clear() {
        lines_.clear();
        tagged_.clear();
    }

private:
    friend void deliverLogLine(const std::string& tag, const std::string& text);
    std::vector<std::string> lines_;
    std::vector<std::string> tagged_;
};

// Silences standard error while tests run noisy cases (captures still see it).
void setLogToStderr(bool enabled);

}  // namespace engine

#define ENGINE_LOG(...) ::engine::logLine("engine", __VA_ARGS__)
#define ENGINE_ASSERT_LOG(message) ::engine::logAssert((message), __FILE__, __func__, __LINE__)
