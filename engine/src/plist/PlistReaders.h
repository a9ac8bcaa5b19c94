#pragma once
// The two readers behind parsePlist.

#include <optional>
#include <span>
#include <string>

#include "engine/Plist.h"

namespace engine {

// Nothing, with `error` set to the reason, when the list can't be read.
std::optional<PlistValue> readXmlPlist(std::span<const uint8_t> bytes, std::string& error);
std::optional<PlistValue> readBinaryPlist(std::span<const uint8_t> bytes, std::string& error);

}  // namespace engine
