/*
 * Paints the program's own icon and writes it as a PNG for each size in kIconSizes. For every size
 * a framed tile is painted first and artwork from ctx.art is laid over it, with measures taken as
 * fractions of the size.
 */
#include "Icons.h"

#include "Surface.h"

#include <cmath>
#include <string>

namespace assetgen {

namespace {

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Without a fresh sub-path cairo would draw a line from an earlier point to the first arc; the
    // straight sides come from that same joining between the arcs.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// One icon drawn at its own size (not scaled down from the largest), so the
// small ones keep clean edges.
Surface icon(const Context& ctx, int size) {
    Surface s(size, size);
    Painter cr(s);
    const double n = size;
    const double margin = n * 0.06;
    roundedRect(cr, margin, margin, n - 2 * margin, n - 2 * margin, n * 0.2);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, margin, 0, n - margin);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.98, 0.85, 0.55);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.80, 0.45, 0.20);
    cairo_set_source(cr, sky);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(sky);
    cairo_set_source_rgb(cr, 0.35, 0.18, 0.08);
    // At 16 pixels the fraction gives 0.48, too thin for a clear frame, hence the minimum of one
    // pixel.
    cairo_set_line_width(cr, std::max(1.0, n * 0.03));
    cairo_stroke(cr);
    // Below 32 pixels the hidden things would be specks: the glass alone.
    if (size >= 32) {
        ctx.art.drawFit(cr, "books", n * 0.14, n * 0.52, n * 0.34, n * 0.34);
        ctx.art.drawFit(cr, "ring", n * 0.56, n * 0.18, n * 0.26, n * 0.26);
    }
    // With the scene gone the glass can grow: at 24 pixels it is 19.2 wide instead of 15.84.
    const double glass = size >= 32 ? 0.66 : 0.80;
    ctx.art.drawFit(cr, "magnifying-glass-tilted-left", n * (1 - glass) / 2, n * (1 - glass) / 2, n * glass, n * glass);
    return s;
}

}  // namespace

void buildIcons(const Context& ctx) {
    for (int size : kIconSizes) {
        const std::string dim = std::to_string(size) + "x" + std::to_string(size);
        writePng(icon(ctx, size), ctx.out / "icons" / "hicolor" / dim / "apps" / "zandrel.png");
    }
}

}  // namespace assetgen
