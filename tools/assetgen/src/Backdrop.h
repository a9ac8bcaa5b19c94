// Paints the empty set of a level: walls, floor, windows and furniture
// indoors; sky, hills, ground, water, trees and stalls outdoors. Drawing is in
// the 1024 profile's units; the caller scales the context for bigger pictures.
#pragma once

#include "Random.h"
#include "Themes.h"

#include <cairo.h>

#include <vector>

namespace assetgen {

// A line things can stand on: from x0 to x1 at height y (top-down units).
struct Shelf {
    double x0, x1, y;
};

struct SetLayout {
    std::vector<Shelf> shelves;   // shelf boards, table tops, counters
    double floorY = 0;            // where the floor or ground begins
    std::vector<IntRect> calm;    // windows and other places to keep clear of clutter
    double seaY0 = 0, seaY1 = 0;  // a band of open water, when the scene has one
    std::vector<Shelf> perches;   // branches, awnings: things may sit or hang there, clutter is kept off
};

// `variant` (the level number) picks among the room plans, so that rooms of one kind differ.
SetLayout paintBackdrop(cairo_t* cr, const Theme& theme, Random& rng, double width, double height, int variant);
// The finishing light over the whole scene: lamp or sun glow, vignette, grain.
void paintFinish(cairo_t* cr, const Theme& theme, Random& rng, double width, double height, int pixelW, int pixelH);

}  // namespace assetgen
