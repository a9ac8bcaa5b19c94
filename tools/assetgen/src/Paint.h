// Small painting helpers shared by the scenes and the interface art: colours,
// gradients, rounded shapes, grain, blur and tinting.
#pragma once

#include "Random.h"
#include "Surface.h"

#include <cairo.h>

namespace assetgen {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

Rgb hex(unsigned v);
Rgb mix(Rgb a, Rgb b, double t);
Rgb lighter(Rgb c, double t);  // towards white
Rgb darker(Rgb c, double t);   // towards black
Rgb jitter(Random& rng, Rgb c, double amount);
void setColor(cairo_t* cr, Rgb c, double alpha = 1.0);
void addStop(cairo_pattern_t* p, double at, Rgb c, double alpha = 1.0);

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// Fills the current path with a vertical gradient from top to bottom colour.
void fillVertical(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha = 1.0);
// A wobbly closed blob around a centre, like a loose brush dab.
void blobPath(cairo_t* cr, Random& rng, double cx, double cy, double rx, double ry, double wobble = 0.18);

// Paper-like grain over the whole picture, in soft-light.
void paintGrain(cairo_t* cr, Random& rng, int width, int height, double strength, double scale);
// Dark corners.
void paintVignette(cairo_t* cr, int width, int height, double strength);
// A soft round glow (additive-looking, in screen mode).
void paintGlow(cairo_t* cr, double cx, double cy, double radius, Rgb c, double alpha);

// Box-blurs a picture in place, three passes of the given radius.
void blur(Surface& s, int radius);
// Paints a soft shadow of a picture's shape (dark, blurred at a quarter of
// the size for speed) at an offset.
void paintShadow(cairo_t* cr, const Surface& shape, Rgb colour, double alpha, int blurRadius, double dx, double dy);
// Multiplies colours by a tint and pulls saturation towards grey (0..1).
void tint(Surface& s, Rgb multiply, double desaturate, double brightness);
// Replaces every colour by one colour, keeping the alpha.
void flatten(Surface& s, Rgb c, double alpha = 1.0);
// Multiplies the alpha of a picture by (1 - mask alpha), the mask placed at (mx, my).
void cutAway(Surface& s, const Surface& mask, int mx, int my);

}  // namespace assetgen
