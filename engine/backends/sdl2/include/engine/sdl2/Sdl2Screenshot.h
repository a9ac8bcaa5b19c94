#pragma once
// Screenshots: the last finished frame of a render device written as a PNG.
// Kept apart from the rest of the backend so that only the programs that take
// screenshots need the PNG writer.

#include <string>

#include "engine/RenderDevice.h"

namespace engine {

// Reads the last finished frame back and writes it to `path` as an RGBA PNG;
// false with a log line when the frame can't be read or the file written.
bool saveScreenshot(RenderDevice& device, const std::string& path);

}  // namespace engine
