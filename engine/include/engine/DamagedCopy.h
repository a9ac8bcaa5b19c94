#pragma once
// Keeping the bytes of a store file that no longer reads, before the store
// starts afresh: nothing the player had is lost, and a second damaged file
// doesn't overwrite the first copy. Copies are "<file>.damaged", then
// "<file>.damaged.2", "<file>.damaged.3" and so on, each written atomically.
//
//     const std::string kept = engine::keepDamagedCopy(path, bytes);
//     if (kept.empty()) logLine(tag, "%s is damaged; no copy of it could be kept", path.c_str());
//     else logLine(tag, "%s is damaged; a copy is kept as %s", path.c_str(), kept.c_str());

#include <string>
#include <string_view>

namespace engine {

// The most copies kept of one file; past it nothing more is written.
inline constexpr int kMaxDamagedCopies = 100;

// Writes `bytes` to the first free copy name of `path` and gives that name;
// "" when no copy could be written (a log line says why).
std::string keepDamagedCopy(const std::string& path, std::string_view bytes);

}  // namespace engine
