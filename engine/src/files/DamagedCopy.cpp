/*
 * Keeps the bytes of a file found damaged beside it, under the first free name of "x.damaged",
 * "x.damaged.2" and so on. The result is empty when the write fails or the names run out.
 */
#include "engine/DamagedCopy.h"

#include <sys/stat.h>

#include "engine/AtomicFile.h"
#include "engine/Log.h"

namespace engine {

namespace {
bool taken(const std::string& path) {
    struct stat st;
    // lstat doesn't follow links, so a dangling link also counts as taken.
    return ::lstat(path.c_str(), &st) == 0;
}
}  // namespace

std::string keepDamagedCopy(const std::string& path, std::string_view bytes) {
    for (int n = 1; n <= kMaxDamagedCopies; ++n) {
        const std::string copy = path + ".damaged" + (n == 1 ? "" : "." + std::to_string(n));
        if (taken(copy)) continue;
        return writeFileAtomically(copy, bytes) ? copy : std::string();
    }
    logLine("files", "%s already has %d damaged copies; no more are kept", path.c_str(), kMaxDamagedCopies);
    return {};
}

}  // namespace engine
