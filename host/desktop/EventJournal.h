#pragma once
// Analytics events on the desktop, one JSON object per line:
//
//   {"name":"game_hint","value":"","time":"2025-03-04T05:06:07.089Z"}
//   {"name":"game_failed","parameters":{"game_mode":"word","scene_ID":"3"},"time":"..."}
//
// "time" is the moment the event was sent, in UTC with milliseconds. Text that
// is not valid UTF-8 is written with U+FFFD in place of the bad bytes, so
// every line stays valid JSON.

#include <chrono>
#include <string>
#include <utility>

#include "host/HostServices.h"

namespace host {

using Clock = std::chrono::system_clock;

// "2025-03-04T05:06:07.089Z"
std::string utcTimestamp(Clock::time_point when);

std::string eventLine(const std::string& name, const std::string& value, Clock::time_point when);
std::string eventLine(const std::string& name, const EventParameters& parameters, Clock::time_point when);

// Appends lines to one file, creating it (and its folder) when needed. Each
// line goes out in one write; a write that the disk cuts short is taken back,
// so the file never ends in half a line.
class EventJournal {
public:
    explicit EventJournal(std::string path) : path_(std::move(path)) {}
    const std::string& path() const { return path_; }
    // Appends `line` and a line break; false, with a log line, on failure.
    bool append(const std::string& line) const;

private:
    std::string path_;
};

}  // namespace host
