/*
 * Reads SVG icon bodies and the emoji text behind icon names from JSON, then paints icons onto
 * cairo contexts through librsvg. The constructor fills the maps and drawing afterwards just reads
 * them. draw parses an icon once per thread and asks bounds for the visible part of the 128-unit
 * square, so that this part, not the whole square, fills the wanted rectangle. bounds measures a
 * rendered sample and shares the result between threads behind a mutex. Unreadable JSON files,
 * unknown icons and failed renders end in a std::runtime_error.
 */
#include "EmojiArt.h"

#include "Surface.h"

#include <librsvg/rsvg.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace assetgen {

namespace {
std::string readAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + p.string() + " (run npm ci in tools/assetgen, or pass --npm-dir)");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The size of cp picks the byte count: 0x2764 lies below 0x10000 and becomes the three bytes E2 9D
// A4.
void appendUtf8(std::string& out, unsigned long cp) {
    if (cp < 0x80) out += static_cast<char>(cp);
    else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// One parsed handle per icon and thread; librsvg handles are not shared.
struct HandleCache {
    std::unordered_map<std::string, RsvgHandle*> handles;
    ~HandleCache() {
        for (auto& [k, h] : handles) g_object_unref(h);
    }
};
thread_local HandleCache t_handles;
}  // namespace

EmojiArt::EmojiArt(const std::filesystem::path& npmDir) {
    const std::filesystem::path dir = npmDir / "@iconify-json" / "noto";
    auto icons = nlohmann::json::parse(readAll(dir / "icons.json"));
    for (auto& [name, v] : icons.at("icons").items()) bodies_[name] = v.at("body").get<std::string>();
    if (icons.contains("aliases"))
        for (auto& [name, v] : icons["aliases"].items()) {
            auto parent = v.value("parent", std::string());
            auto it = bodies_.find(parent);
            // An alias gets a copy of its parent's body. One that flips or turns the parent is
            // left out, as a plain copy would show the wrong drawing.
            if (it != bodies_.end() && !v.contains("hFlip") && !v.contains("rotate")) bodies_[name] = it->second;
        }
    auto chars = nlohmann::json::parse(readAll(dir / "chars.json"));
    for (auto& [hex, name] : chars.items()) {
        std::string text;
        std::stringstream ss(hex);
        std::string part;
        while (std::getline(ss, part, '-')) appendUtf8(text, std::stoul(part, nullptr, 16));
        auto n = name.get<std::string>();
        // Prefer the shortest sequence for a name (the one without selectors).
        auto it = chars_.find(n);
        if (it == chars_.end() || text.size() < it->second.size()) chars_[n] = text;
    }
    // The licence is optional: without the file licenseText() stays empty and loading still
    // succeeds.
    std::ifstream lic(dir / "LICENSE");
    if (lic) {
        std::ostringstream s;
        s << lic.rdbuf();
        license_ = s.str();
    }
}

std::string EmojiArt::character(const std::string& icon) const {
    auto it = chars_.find(icon);
    return it == chars_.end() ? std::string() : it->second;
}

std::string EmojiArt::svgDocument(const std::string& icon) const {
    auto it = bodies_.find(icon);
    if (it == bodies_.end()) throw std::runtime_error("unknown icon " + icon);
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
           "width=\"128\" height=\"128\" viewBox=\"0 0 128 128\">" +
           it->second + "</svg>";
}

namespace {
void renderViewport(RsvgHandle* h, cairo_t* cr, double x, double y, double size) {
    RsvgRectangle vp{x, y, size, size};
    GError* err = nullptr;
    if (!rsvg_handle_render_document(h, cr, &vp, &err)) {
        std::string msg = err ? err->message : "unknown error";
        if (err) g_error_free(err);
        throw std::runtime_error("librsvg could not draw an icon: " + msg);
    }
}
}  // namespace

void EmojiArt::draw(cairo_t* cr, const std::string& icon, double x, double y, double w, double h) const {
    RsvgHandle*& handle = t_handles.handles[icon];
    if (!handle) {
        std::string doc = svgDocument(icon);
        GError* err = nullptr;
        handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(doc.data()), doc.size(), &err);
        if (!handle) {
            std::string msg = err ? err->message : "unknown error";
            if (err) g_error_free(err);
            // erase ends the life of the slot that handle refers to, so nothing below may touch
            // handle.
            t_handles.handles.erase(icon);
            throw std::runtime_error("librsvg could not read icon " + icon + ": " + msg);
        }
    }
    Box b = bounds(icon);
    // Written as a negation so that a NaN width or height returns here too.
    if (!(w > 0.01 && h > 0.01)) return;  // nothing to see
    // With b = {32, 0, 64, 128} and w = 32, sx is 0.5 and the square starts at x - 16, which puts
    // its visible part exactly at x.
    const double sx = w / b.w, sy = h / b.h;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    if (m.xy == 0 && m.yx == 0) {
        // Upright: librsvg draws straight onto the picture.
        cairo_save(cr);
        cairo_translate(cr, x - b.x * sx, y - b.y * sy);
        cairo_scale(cr, sx, sy);
        RsvgRectangle vp{0, 0, 128, 128};
        GError* err = nullptr;
        const bool ok = rsvg_handle_render_document(handle, cr, &vp, &err);
        cairo_restore(cr);
        // A failed upright render is not final: the error is dropped and the picture route below
        // tries again, throwing if it fails too.
        if (ok) return;
        if (err) g_error_free(err);
    }
    // Turned (some drawings make librsvg fail part-way on a turned context,
    // leaving stray shapes): draw upright into a picture of the right pixel
    // size, then place that picture with the turn.
    const double ds = std::sqrt(std::abs(m.xx * m.yy - m.xy * m.yx));
    const int pw = static_cast<int>(std::ceil(w * ds)) + 2, ph = static_cast<int>(std::ceil(h * ds)) + 2;
    Surface tmp(pw, ph);
    {
        Painter p(tmp);
        // The offset of 1 leaves a one-pixel border for soft edges; the -1 in
        // cairo_set_source_surface takes it back.
        cairo_translate(p, 1 - b.x * sx * ds, 1 - b.y * sy * ds);
        cairo_scale(p, sx * ds, sy * ds);
        renderViewport(handle, p, 0, 0, 128);
    }
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, 1 / ds, 1 / ds);
    cairo_set_source_surface(cr, tmp.get(), -1, -1);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
}

void EmojiArt::drawFit(cairo_t* cr, const std::string& icon, double x, double y, double w, double h) const {
    Box b = bounds(icon);
    // The smaller ratio wins: bounds of 64 x 128 in a 100 x 100 box give 0.78125, so the icon is
    // 50 wide and starts 25 in.
    double s = std::min(w / b.w, h / b.h);
    double dw = b.w * s, dh = b.h * s;
    draw(cr, icon, x + (w - dw) / 2, y + (h - dh) / 2, dw, dh);
}

Box EmojiArt::bounds(const std::string& icon) const {
    {
        // The lock is not held while rendering, so two threads may measure the same icon at once;
        // both store the same box.
        std::lock_guard<std::mutex> lock(boundsMutex_);
        auto it = boundsCache_.find(icon);
        if (it != boundsCache_.end()) return it->second;
    }
    std::string doc = svgDocument(icon);
    GError* err = nullptr;
    RsvgHandle* h = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(doc.data()), doc.size(), &err);
    if (!h) {
        if (err) g_error_free(err);
        throw std::runtime_error("librsvg could not read icon " + icon);
    }
    constexpr int kSize = 512;
    Surface s(kSize, kSize);
    {
        Painter p(s);
        renderViewport(h, p, 0, 0, kSize);
    }
    g_object_unref(h);
    IntRect r = alphaBounds(s, 24);
    // An empty drawing keeps the full square, so that draw and drawFit don't divide by zero.
    Box b{0, 0, 128, 128};
    if (!r.empty()) {
        const double k = 128.0 / kSize;
        b = {r.x * k, r.y * k, r.w * k, r.h * k};
    }
    std::lock_guard<std::mutex> lock(boundsMutex_);
    boundsCache_[icon] = b;
    return b;
}

}  // namespace assetgen
