#pragma once
// Brings an XML document in UTF-16 or UTF-32 to UTF-8 before parsing.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace engine {

// Recognises the byte-order mark, or without one the byte pattern of "<?"
// (00 3C 00 3F and friends); UTF-8 input loses only its mark. Nothing, with
// `error` set, for malformed UTF-16/UTF-32.
std::optional<std::string> xmlTextToUtf8(std::span<const uint8_t> bytes, std::string& error);

}  // namespace engine
