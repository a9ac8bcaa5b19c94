// Paints the empty set of a level: walls, floor, windows and furniture
// indoors; sky, hills, ground, water, trees and stalls outdoors. Drawing is in
// the 1024 profile's units; the caller scales the context for bigger pictures.
#pragma once

#include "Random.h"
#include "Themes.h"

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

namespace assetgen {

// A line things can stand on: from x0 to x1 at height y (top-down units).
struct Shelf {
    double x0, x1, y;
};

// What kind of place a support or an area is, so that each thing goes where it
// belongs (a kite in the sky, a boat on the water, a cup on a table).
enum class Spot { Floor, Shelf, Table, Sill, Mantel, Roof, Branch, Ground, Water, Wall, Sky };

// Something stands on this line (its base at y). pxPerMetre is the scene's
// scale there: near things are bigger, so a support further back has fewer
// pixels to the metre.
struct Support {
    double x0, x1, y;
    Spot kind;
    double pxPerMetre;
};

// Something hangs, flies, floats or sits in this area: a wall between
// furniture, the sky, open water, a tree crown.
struct Area {
    IntRect box;
    Spot kind;
    double pxPerMetre;
};

// A piece of the set painted over the objects (a counter's lip, a fence rail,
// a bush, a chair back): whatever stands behind its box is partly hidden.
struct Front {
    IntRect box;
};

// The scene's main light. (dx, dy) is the direction it travels in picture
// units (a unit vector, y down): contact shadows fall along it, the lit side of
// an object faces against it. (x, y) is where the window, lamp, sun or moon is.
struct SceneLight {
    double dx = 0.3, dy = 0.95;
    double x = 0, y = 0;
    Rgb colour{1, 1, 1};
    double strength = 0.5;  // 0: flat, even light; 1: one hard source
};

struct SetLayout {
    std::string plan;  // the name of the place's plan; no two levels of the thirty share one

    std::vector<Support> supports;  // everything that can carry a thing, over the whole height
    std::vector<Area> areas;        // walls, sky, water, crowns: where things hang, fly or float
    std::vector<Front> fronts;      // pieces painted over the objects by paintFronts
    SceneLight light;
    // Bodies of buildings standing on the ground (houses, stalls, barns) and
    // boats on the water, from a cabin's top to the keel: nothing stands or
    // floats behind them, where it would seem to stand before a wall or ride a boat.
    std::vector<IntRect> buildings;
    std::vector<IntRect> hulls;
    // Whether a thing from x0 to x1 with its foot at footY would stand on the
    // ground hidden behind a building, or at its very foot (glued to its wall).
    bool behindBuilding(double x0, double x1, double footY) const;

    // The floor or ground seen in perspective from an eye eyeHeight metres up:
    // a point of the ground at picture height y is (y - horizonY) / eyeHeight
    // pixels to the metre (zero at the horizon, biggest at the bottom edge).
    // Straight-on walls keep their own scale in their supports and areas.
    double horizonY = 0;
    double eyeHeight = 1.6;
    double groundScale(double y) const { return y > horizonY ? (y - horizonY) / eyeHeight : 0.0; }

    // The older, coarser view of the same set, kept while the objects still read it.
    std::vector<Shelf> shelves;   // shelf boards, table tops, counters
    double floorY = 0;            // where the floor or ground begins
    std::vector<IntRect> calm;    // windows and other places to keep clear of clutter
    double seaY0 = 0, seaY1 = 0;  // a band of open water, when the scene has one
    std::vector<Shelf> perches;   // branches, awnings: things may sit or hang there, clutter is kept off

    // How to paint the fronts again over the finished scene: drawn with
    // everything already decided while the backdrop was painted, so painting
    // them needs no randomness.
    std::vector<std::function<void(cairo_t*)>> frontPainters;
};

// Paints the theme's own plan (each of the thirty themes has one; levels past
// thirty repeat the themes and so their plans). The level number is not needed.
SetLayout paintBackdrop(cairo_t* cr, const Theme& theme, Random& rng, double width, double height, int variant);
// Paints the layout's fronts (counter lips, rails, bushes) over the composed
// scene, in the same units as paintBackdrop.
void paintFronts(cairo_t* cr, const Theme& theme, const SetLayout& layout);
// The finishing light over the whole scene: lamp or sun glow, vignette, grain.
void paintFinish(cairo_t* cr, const Theme& theme, Random& rng, double width, double height, int pixelW, int pixelH);

}  // namespace assetgen
