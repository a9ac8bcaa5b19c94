/*
 * Reads the device's frame into an image and writes it as a PNG; a failed read is logged and saves
 * nothing.
 */
#include "engine/sdl2/Sdl2Screenshot.h"

#include "engine/Image.h"
#include "engine/Log.h"

namespace engine {

bool saveScreenshot(RenderDevice& device, const std::string& path) {
    Image frame;
    if (!device.readPixels(frame)) {
        logLine("sdl2", "Can't take a screenshot for %s: the frame could not be read", path.c_str());
        return false;
    }
    return savePng(frame, path);
}

}  // namespace engine
