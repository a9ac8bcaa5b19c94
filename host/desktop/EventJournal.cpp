/*
 * Formats an analytics event as one line of JSON and appends it to a file. Both eventLine() forms
 * build an ordered object, so the fields keep their order of insertion, and share dump() and
 * utcTimestamp(). append() opens and closes the file on each call, so no descriptor is held
 * between events.
 */
#include "host/desktop/EventJournal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace host {

namespace {
std::string dump(const nlohmann::ordered_json& j) {
    // Indent -1 gives compact output, and line breaks inside a string come out escaped, so an
    // event stays on one line; the replace handler keeps invalid UTF-8 from throwing.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
}  // namespace

std::string utcTimestamp(Clock::time_point when) {
    using namespace std::chrono;
    auto ms = duration_cast<milliseconds>(when.time_since_epoch()).count();
    auto secs = static_cast<std::time_t>(ms / 1000);
    auto millis = static_cast<int>(ms % 1000);
    if (millis < 0) {  // before 1970: floor, not truncate
        // For -1 ms the division gives 0 s and -1 ms, which becomes -1 s and 999 ms:
        // 1969-12-31T23:59:59.999Z.
        millis += 1000;
        secs -= 1;
    }
    std::tm tm{};
    gmtime_r(&secs, &tm);
    char text[80];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, millis);
    return text;
}

std::string eventLine(const std::string& name, const std::string& value, Clock::time_point when) {
    nlohmann::ordered_json j;
    j["name"] = name;
    j["value"] = value;
    j["time"] = utcTimestamp(when);
    return dump(j);
}

std::string eventLine(const std::string& name, const EventParameters& parameters, Clock::time_point when) {
    nlohmann::ordered_json j;
    j["name"] = name;
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& [key, value] : parameters) params[key] = value;  // map order: ascending bytes
    j["parameters"] = std::move(params);
    j["time"] = utcTimestamp(when);
    return dump(j);
}

bool EventJournal::append(const std::string& line) const {
    std::error_code ec;
    std::filesystem::path file(path_);
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // A folder that already exists is not an error and leaves ec clear.
    if (ec) {
        engine::logLine("host", "Can't create the folder of %s: %s", path_.c_str(), ec.message().c_str());
        return false;
    }
    int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        engine::logLine("host", "Can't open %s: %s", path_.c_str(), std::strerror(errno));
        return false;
    }
    struct stat before {};
    // The size before the write is where a partial line is cut off; if it can't be read, nothing
    // is cut.
    bool sized = ::fstat(fd, &before) == 0;
    std::string data = line + "\n";
    size_t done = 0;
    int error = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errno;
            break;
        }
        // Treated as a full disk, since retrying a write that makes no progress could loop
        // forever.
        if (n == 0) {
            error = ENOSPC;
            break;
        }
        done += size_t(n);
    }
    if (error != 0 && done > 0 && sized) {
        // Take the partial line back so that the file stays whole lines.
        if (::ftruncate(fd, before.st_size) != 0) {
            engine::logLine("host", "Can't undo a partial line in %s: %s", path_.c_str(), std::strerror(errno));
        }
    }
    // A failed close counts as a failed append, but an earlier write error stays the one reported.
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) {
        engine::logLine("host", "Can't write to %s: %s", path_.c_str(), std::strerror(error));
        return false;
    }
    return true;
}

}  // namespace host
