#pragma once
// Base64 as property lists and particle descriptions carry it.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

// Decodes standard base64; white space anywhere is skipped and the "="
// padding may be missing. Nothing when another character turns up, when
// padding is followed by more data, or when the output would exceed maxBytes.
std::optional<std::vector<uint8_t>> decodeBase64(std::string_view text, size_t maxBytes);

}  // namespace engine
