/*
 * Draws an icon into a small off-screen cell and reads the picture's alpha back as a grid of
 * coverage values. Two such grids are then compared pixel by pixel, so the score depends on
 * outline and place in the cell, not on colour.
 */
#include "Silhouette.h"

#include "EmojiArt.h"
#include "Surface.h"

#include <algorithm>
#include <cstdint>

namespace assetgen {

std::vector<float> cellShape(const EmojiArt& art, const std::string& icon) {
    // The same fit as the item pictures: 94 x 66 at most, centred.
    const Box b = art.bounds(icon);
    const double s = std::min(94.0 / b.w, 66.0 / b.h);
    const double w = b.w * s, h = b.h * s;
    Surface cell(kCellW, kCellH);
    {
        Painter cr(cell);
        art.draw(cr, icon, (kCellW - w) / 2, (kCellH - h) / 2, w, h);
    }
    cairo_surface_flush(cell.get());
    const unsigned char* d = cairo_image_surface_get_data(cell.get());
    const int stride = cairo_image_surface_get_stride(cell.get());
    std::vector<float> out(static_cast<std::size_t>(kCellW * kCellH));
    for (int y = 0; y < kCellH; ++y)
        for (int x = 0; x < kCellW; ++x) {
            // Alpha is the top byte of the native-endian word. With the steps below, alpha 95
            // gives 0, 96 gives about 0.75, and 128 or more is capped at 1.
            const unsigned a = *reinterpret_cast<const std::uint32_t*>(d + y * stride + x * 4) >> 24;
            // As the silhouette frames show it: faint parts gone, see-through parts solid.
            out[static_cast<std::size_t>(y * kCellW + x)] =
                a < 96 ? 0.0f : std::min(1.0f, 2.0f * static_cast<float>(a) / 255.0f);
        }
    return out;
}

double shapeOverlap(const std::vector<float>& a, const std::vector<float>& b) {
    double shared = 0, joint = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        shared += std::min(a[i], b[i]);
        joint += std::max(a[i], b[i]);
    }
    return joint > 0 ? shared / joint : 0;
}

}  // namespace assetgen
