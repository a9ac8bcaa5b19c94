#pragma once
// Whole-file reads for the readers of pictures and property lists.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The bytes of `path`, or nothing with a log line ("Can't read <what> <path>:
// reason") when the file is missing, unreadable or larger than maxBytes.
std::optional<std::vector<uint8_t>> readFileBytes(const std::string& path, size_t maxBytes, const char* what);

}  // namespace engine
