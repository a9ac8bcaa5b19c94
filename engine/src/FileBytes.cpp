#include "FileBytes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>

#include "engine/Log.h"

namespace engine {

std::optional<std::vector<uint8_t>> readFileBytes(const std::string& path, size_t maxBytes, const char* what) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        logLine("file", "Can't read %s %s: %s", what, path.c_str(), std::strerror(errno));
        return std::nullopt;
    }
    struct stat st {};
    if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
        std::fclose(f);
        logLine("file", "Can't read %s %s: not a regular file", what, path.c_str());
        return std::nullopt;
    }
    if (st.st_size < 0 || uint64_t(st.st_size) > maxBytes) {
        std::fclose(f);
        logLine("file", "Can't read %s %s: %lld bytes is more than the limit of %zu", what, path.c_str(),
                static_cast<long long>(st.st_size), maxBytes);
        return std::nullopt;
    }
    std::vector<uint8_t> bytes(size_t(st.st_size));
    size_t got = bytes.empty() ? 0 : std::fread(bytes.data(), 1, bytes.size(), f);
    bool error = std::ferror(f) != 0;
    std::fclose(f);
    if (error || got != bytes.size()) {
        logLine("file", "Can't read %s %s: read %zu of %zu bytes", what, path.c_str(), got, bytes.size());
        return std::nullopt;
    }
    return bytes;
}

}  // namespace engine
