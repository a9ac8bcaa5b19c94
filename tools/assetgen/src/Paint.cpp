/*
 * Builds paths, gradients and textures through a cairo context, and edits picture pixels directly
 * in memory. Colours travel as doubles from 0 to 1 and become bytes only in the pixel loops, which
 * work on cairo's 32-bit pixels with alpha on top and colour already multiplied by it. Those loops
 * run between a flush and a mark-dirty of the surface they write, so that cairo and the raw memory
 * agree. A shadow chains several steps: shrink a copy, flatten it to one colour, blur it, then
 * paint it enlarged.
 */
#include "Paint.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace assetgen {

// Reads 0xRRGGBB and ignores higher bits: 0xFF8000 gives 1, 128/255 (about 0.502) and 0.
Rgb hex(unsigned v) { return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0}; }
Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Rgb lighter(Rgb c, double t) { return mix(c, {1, 1, 1}, t); }
Rgb darker(Rgb c, double t) { return mix(c, {0, 0, 0}, t); }
// Each channel gets its own shift plus the shared shift k, so it can move by up to 2a in all. k is
// drawn before the channels; reordering the draws gives other colours from the same random
// sequence.
Rgb jitter(Random& rng, Rgb c, double a) {
    auto j = [&](double v) { return std::clamp(v + rng.range(-a, a), 0.0, 1.0); };
    double k = rng.range(-a, a);
    return {std::clamp(j(c.r) + k, 0.0, 1.0), std::clamp(j(c.g) + k, 0.0, 1.0), std::clamp(j(c.b) + k, 0.0, 1.0)};
}
void setColor(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }
void addStop(cairo_pattern_t* p, double at, Rgb c, double alpha) {
    cairo_pattern_add_color_stop_rgba(p, at, c.r, c.g, c.b, alpha);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Half the shorter side is the limit, so that corners cannot overlap: a 100 by 20 box asked
    // for r = 30 gets 10.
    r = std::min({r, w / 2, h / 2});
    // Without this, cairo_arc would draw a line from any current point to the first corner.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

void fillVertical(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    addStop(p, 0, top, alpha);
    addStop(p, 1, bottom, alpha);
    // The context takes its own reference, so the pattern can be destroyed below; it stays the
    // context's source after the return.
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void blobPath(cairo_t* cr, Random& rng, double cx, double cy, double rx, double ry, double wobble) {
    const int n = 9;
    double rs[n];
    // All radii are drawn before any point is placed, because neighbouring curves share them.
    // Index i % n brings point 9 back to point 0, which closes the outline without a jump.
    for (double& r : rs) r = 1.0 + rng.range(-wobble, wobble);
    auto pt = [&](int i, double& x, double& y) {
        double a = 2 * M_PI * i / n;
        x = cx + std::cos(a) * rx * rs[i % n];
        y = cy + std::sin(a) * ry * rs[i % n];
    };
    double x0, y0;
    pt(0, x0, y0);
    cairo_move_to(cr, x0, y0);
    for (int i = 0; i < n; ++i) {
        double xa, ya, xb, yb;
        pt(i, xa, ya);
        pt(i + 1, xb, yb);
        double a0 = 2 * M_PI * i / n, a1 = 2 * M_PI * (i + 1) / n;
        // Handle length that makes a Bezier curve follow an arc of 2*pi/n: 4/3 of the tangent of a
        // quarter of that angle, here about 0.235 of the radius.
        double k = 4.0 / 3.0 * std::tan(M_PI / (2 * n));
        double r0x = rx * rs[i % n], r0y = ry * rs[i % n], r1x = rx * rs[(i + 1) % n], r1y = ry * rs[(i + 1) % n];
        cairo_curve_to(cr, xa - std::sin(a0) * r0x * k, ya + std::cos(a0) * r0y * k, xb + std::sin(a1) * r1x * k,
                       yb - std::cos(a1) * r1y * k, xb, yb);
    }
    cairo_close_path(cr);
}

void paintGrain(cairo_t* cr, Random& rng, int width, int height, double strength, double scale) {
    const int gw = std::max(1, static_cast<int>(width / scale)), gh = std::max(1, static_cast<int>(height / scale));
    Surface g(gw, gh);
    {
        cairo_surface_flush(g.get());
        unsigned char* d = cairo_image_surface_get_data(g.get());
        int stride = cairo_image_surface_get_stride(g.get());
        for (int y = 0; y < gh; ++y)
            for (int x = 0; x < gw; ++x) {
                // Grey around 128 leaves the picture nearly unchanged in soft light, so the grain
                // lightens and darkens about equally. The clamp keeps v within one byte, or it
                // would spill into the next channel.
                auto v = static_cast<unsigned>(std::clamp(rng.normal(128, 40), 0.0, 255.0));
                *reinterpret_cast<std::uint32_t*>(d + y * stride + x * 4) = 0xFF000000u | (v << 16) | (v << 8) | v;
            }
        cairo_surface_mark_dirty(g.get());
    }
    cairo_save(cr);
    // Stretches by the true ratio, not by scale, because the grid size was truncated: width 100 at
    // scale 3 gives 33 cells, each drawn 3.03 wide.
    cairo_scale(cr, static_cast<double>(width) / gw, static_cast<double>(height) / gh);
    cairo_set_source_surface(cr, g.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOFT_LIGHT);
    cairo_paint_with_alpha(cr, strength);
    cairo_restore(cr);
}

void paintVignette(cairo_t* cr, int width, int height, double strength) {
    double cx = width / 2.0, cy = height / 2.0, r = std::hypot(cx, cy);
    // r is the distance from centre to corner. An 800 by 600 picture has r = 500, so the darkening
    // runs from 225 to 525 and the corners reach (500 - 225) / 300, about 92% of strength.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, r * 0.45, cx, cy, r * 1.05);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.08, 0.03, 0.0, strength);
    cairo_save(cr);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_pattern_destroy(p);
}

void paintGlow(cairo_t* cr, double cx, double cy, double radius, Rgb c, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    addStop(p, 0, c, alpha);
    addStop(p, 0.4, c, alpha * 0.45);
    addStop(p, 1, c, 0);
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SCREEN);
    cairo_set_source(cr, p);
    // The arc joins whatever path the context already holds, and saving the state does not set
    // that path aside, so callers should arrive with an empty one.
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_pattern_destroy(p);
}

// Each pass slides a running sum along a row or column, so the cost per pixel does not grow with
// the radius. Three box passes come close to a Gaussian blur.
void blur(Surface& s, int radius) {
    if (radius <= 0) return;
    cairo_surface_flush(s.get());
    unsigned char* d = cairo_image_surface_get_data(s.get());
    const int stride = cairo_image_surface_get_stride(s.get()), w = s.width(), h = s.height();
    std::vector<int> line(static_cast<std::size_t>(std::max(w, h)) * 4);
    auto pass = [&](bool horizontal) {
        const int n = horizontal ? w : h, m = horizontal ? h : w;
        for (int j = 0; j < m; ++j) {
            auto px = [&](int i) -> unsigned char* {
                return horizontal ? d + j * stride + i * 4 : d + i * stride + j * 4;
            };
            // Works from a copy, since pixels already overwritten must still leave the sum with
            // their old values.
            for (int i = 0; i < n; ++i)
                for (int c = 0; c < 4; ++c) line[static_cast<std::size_t>(i) * 4 + c] = px(i)[c];
            int sum[4] = {0, 0, 0, 0};
            const int win = 2 * radius + 1;
            // Starts before the first pixel to preload the sum: when i reaches 0 it holds samples
            // 0 to radius.
            for (int i = -radius - 1; i < n; ++i) {
                int in = i + radius, out = i - radius - 1;
                for (int c = 0; c < 4; ++c) {
                    if (in >= 0 && in < n) sum[c] += line[static_cast<std::size_t>(in) * 4 + c];
                    if (out >= 0 && out < n) sum[c] -= line[static_cast<std::size_t>(out) * 4 + c];
                }
                // Always divides by the full window, so anything beyond the edge counts as
                // transparent. With radius 2, the first pixel of a solid 255 line becomes 3 * 255
                // / 5 = 153.
                if (i >= 0)
                    for (int c = 0; c < 4; ++c) px(i)[c] = static_cast<unsigned char>(sum[c] / win);
            }
        }
    };
    for (int k = 0; k < 3; ++k) {
        pass(true);
        pass(false);
    }
    cairo_surface_mark_dirty(s.get());
}

void paintShadow(cairo_t* cr, const Surface& shape, Rgb colour, double alpha, int blurRadius, double dx, double dy) {
    const int k = 4;
    Surface small = resized(shape, std::max(1, shape.width() / k), std::max(1, shape.height() / k));
    flatten(small, colour, alpha);
    // The radius shrinks with the picture, so 24 becomes 6; the minimum of 1 means that even a
    // radius of 0 is softened a little.
    blur(small, std::max(1, blurRadius / k));
    cairo_save(cr);
    // Moving before scaling keeps dx and dy in the caller's units.
    cairo_translate(cr, dx, dy);
    cairo_scale(cr, static_cast<double>(shape.width()) / small.width(),
                static_cast<double>(shape.height()) / small.height());
    cairo_set_source_surface(cr, small.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_paint(cr);
    cairo_restore(cr);
}

// Desaturates first, then applies the tint and brightness. The grey can be computed on
// premultiplied values because it is a weighted sum, which scales with alpha just as the channels
// do.
void tint(Surface& s, Rgb mul, double desaturate, double brightness) {
    cairo_surface_flush(s.get());
    unsigned char* d = cairo_image_surface_get_data(s.get());
    const int stride = cairo_image_surface_get_stride(s.get());
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) {
            auto* p = reinterpret_cast<std::uint32_t*>(d + y * stride + x * 4);
            unsigned a = *p >> 24;
            if (!a) continue;
            double r = ((*p >> 16) & 255), g = ((*p >> 8) & 255), b = (*p & 255);
            double grey = 0.3 * r + 0.59 * g + 0.11 * b;
            r = (r + (grey - r) * desaturate) * mul.r * brightness;
            g = (g + (grey - g) * desaturate) * mul.g * brightness;
            b = (b + (grey - b) * desaturate) * mul.b * brightness;
            // A premultiplied channel may not exceed its alpha: at alpha 128, a red of 100
            // brightened by 1.5 would be 150 and is held at 128.
            auto c = [&](double v) { return static_cast<unsigned>(std::clamp(v, 0.0, static_cast<double>(a))); };
            *p = (a << 24) | (c(r) << 16) | (c(g) << 8) | c(b);
        }
    cairo_surface_mark_dirty(s.get());
}

// Existing alpha is scaled by the alpha argument. Both it and the colour must lie within 0 to 1,
// as nothing is clamped before the bytes are packed.
void flatten(Surface& s, Rgb col, double alpha) {
    cairo_surface_flush(s.get());
    unsigned char* d = cairo_image_surface_get_data(s.get());
    const int stride = cairo_image_surface_get_stride(s.get());
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) {
            auto* p = reinterpret_cast<std::uint32_t*>(d + y * stride + x * 4);
            double a = (*p >> 24) * alpha;
            // Multiplies by the new alpha to premultiply: an opaque pixel at alpha 0.5 gives a =
            // 127.5, stored as 128, and a channel of 0.5 becomes 64.
            auto c = [&](double v) { return static_cast<unsigned>(std::lround(v * a)); };
            *p = (static_cast<unsigned>(std::lround(a)) << 24) | (c(col.r) << 16) | (c(col.g) << 8) | c(col.b);
        }
    cairo_surface_mark_dirty(s.get());
}

// Pixel (x, y) of s is matched with mask pixel (x + mx, y + my), so mx = 10 lines up the left
// column of s with mask column 10. Pixels that fall outside the mask stay unchanged.
void cutAway(Surface& s, const Surface& mask, int mx, int my) {
    cairo_surface_flush(s.get());
    cairo_surface_flush(mask.get());
    unsigned char* d = cairo_image_surface_get_data(s.get());
    const unsigned char* md = cairo_image_surface_get_data(mask.get());
    const int stride = cairo_image_surface_get_stride(s.get()), mstride = cairo_image_surface_get_stride(mask.get());
    for (int y = 0; y < s.height(); ++y) {
        int gy = y + my;
        if (gy < 0 || gy >= mask.height()) continue;
        for (int x = 0; x < s.width(); ++x) {
            int gx = x + mx;
            if (gx < 0 || gx >= mask.width()) continue;
            unsigned ma = *reinterpret_cast<const std::uint32_t*>(md + gy * mstride + gx * 4) >> 24;
            if (!ma) continue;
            auto* p = reinterpret_cast<std::uint32_t*>(d + y * stride + x * 4);
            // Colour and alpha shrink by the same factor, which keeps them premultiplied; adding
            // 127 rounds to nearest. Alpha 200 under mask alpha 128 gives (200 * 127 + 127) / 255
            // = 100.
            unsigned keep = 255 - ma;
            unsigned a = ((*p >> 24) * keep + 127) / 255, r = (((*p >> 16) & 255) * keep + 127) / 255,
                     g = (((*p >> 8) & 255) * keep + 127) / 255, b = ((*p & 255) * keep + 127) / 255;
            *p = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    cairo_surface_mark_dirty(s.get());
}

}  // namespace assetgen
