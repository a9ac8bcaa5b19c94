#pragma once
// What every fuzz target shares: a quiet log (the readers log every refusal,
// and writing millions of lines to standard error would be most of the
// time spent), a check that stops the run like a crash, so libFuzzer keeps
// the input, and a scratch folder for readers that only take files.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "engine/Log.h"

namespace fuzz {

inline void quietLog() { engine::setLogToStderr(false); }

[[noreturn]] inline void fail(const char* what, const char* file, int line) {
    std::fprintf(stderr, "fuzz property broken: %s (%s:%d)\n", what, file, line);
    std::abort();
}

inline std::span<const uint8_t> bytes(const uint8_t* data, size_t size) { return {data, size}; }
inline std::string_view text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

// A folder of this process's own under /dev/shm (memory, so the stores'
// fsync costs nothing) or the temporary folder; made once, removed when the
// run ends normally (a crash leaves it for the input's replay to look at).
inline const std::string& scratchFolder() {
    static const std::string folder = [] {
        std::string base = "/dev/shm";
        if (::access(base.c_str(), W_OK) != 0) {
            const char* tmp = std::getenv("TMPDIR");
            base = tmp && *tmp ? tmp : "/tmp";
        }
        std::string tmpl = base + "/zandrel-fuzz-XXXXXX";
        const char* made = ::mkdtemp(tmpl.data());
        if (!made) fail("can't make a scratch folder", __FILE__, __LINE__);
        static std::string made_ = made;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(made_, ignored);
        });
        return std::string(made) + "/";
    }();
    return folder;
}

// Removes the copies a store keeps of a damaged file (`name`.damaged,
// `name`.damaged.2, ...) from the scratch folder, so that every input meets
// the same folder: otherwise they pile up to the store's limit, after which
// each damaged input only looks through a hundred names and keeps nothing.
inline void removeDamagedCopies(const std::string& name) {
    std::error_code error;
    const std::string prefix = name + ".damaged";
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(scratchFolder(), error))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
    for (const auto& path : found) std::filesystem::remove(path, error);
}

}  // namespace fuzz

#define FUZZ_CHECK(condition)                                           \
    do {                                                                \
        if (!(condition)) ::fuzz::fail(#condition, __FILE__, __LINE__); \
    } while (0)
