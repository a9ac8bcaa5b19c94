#pragma once
// Sizing a window for the screen it opens on: a window asked for larger than
// the screen's usable area (the desktop minus its panels) would open partly
// off the screen, so it is shrunk, keeping its shape, until it fits.

namespace engine {

struct WindowSize {
    int width = 0, height = 0;
    bool operator==(const WindowSize&) const = default;
};

// `wanted` scaled down uniformly to fit inside `area` (unchanged when it
// already fits or when the area is unknown, 0 x 0); each side stays at
// least one pixel.
WindowSize fitInside(WindowSize wanted, WindowSize area);

}  // namespace engine
