#include "engine/sdl2/WindowGeometry.h"

#include <algorithm>
#include <cmath>

namespace engine {

WindowSize fitInside(WindowSize wanted, WindowSize area) {
    if (area.width <= 0 || area.height <= 0 || wanted.width <= 0 || wanted.height <= 0) return wanted;
    if (wanted.width <= area.width && wanted.height <= area.height) return wanted;
    const double scale = std::min(double(area.width) / wanted.width, double(area.height) / wanted.height);
    // Rounded down, so that the shrunk window never overshoots the area.
    return {std::max(1, int(std::floor(wanted.width * scale + 1e-9))),
            std::max(1, int(std::floor(wanted.height * scale + 1e-9)))};
}

}  // namespace engine
