/*
 * Builds each contact sheet by sizing one canvas for all the names, then drawing each preview into
 * its cell of a six-column grid with the name beneath. The scene and thumbnail sheets go through
 * the same routine and differ in file suffix, cell size and output name.
 */
#include "ContactSheet.h"

#include "Surface.h"

#include <cairo.h>

namespace assetgen {

namespace {

// One sheet: six pictures a row, each scaled to cell size, its level's name under it.
void sheet(const std::filesystem::path& dir, const std::vector<std::string>& names, const char* suffix, int cellW,
           int cellH, const char* outName) {
    const int cols = 6, gap = 8, label = 18;
    // Rounds up so that a part-filled last row still gets its height: 13 names give (13 + 5) / 6 =
    // 3 rows.
    const int rows = (static_cast<int>(names.size()) + cols - 1) / cols;
    Surface out(cols * (cellW + gap) + gap, rows * (cellH + gap + label) + gap);
    Painter cr(out);
    cairo_set_source_rgb(cr, 0.15, 0.13, 0.12);
    cairo_paint(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 14);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const int x = gap + static_cast<int>(i % cols) * (cellW + gap);
        const int y = gap + static_cast<int>(i / cols) * (cellH + gap + label);
        const auto file = dir / (names[i] + suffix);
        Surface pic(cairo_image_surface_create_from_png(file.c_str()));
        // Cairo reports an unreadable PNG through the surface's status; such a cell keeps the
        // background colour but still gets its name.
        if (cairo_surface_status(pic.get()) == CAIRO_STATUS_SUCCESS) {
            Surface small = resized(pic, cellW, cellH);
            cairo_set_source_surface(cr, small.get(), x, y);
            cairo_paint(cr);
        }
        cairo_set_source_rgb(cr, 0.95, 0.92, 0.85);
        cairo_move_to(cr, x + 2, y + cellH + 14);
        cairo_show_text(cr, names[i].c_str());
    }
    writePng(out, dir / outName);
}

}  // namespace

void writeContactSheets(const std::filesystem::path& previewDir, const std::vector<std::string>& levelNames) {
    sheet(previewDir, levelNames, "_scene.png", 384, 288, "contact-scenes.png");
    sheet(previewDir, levelNames, "_thumb.png", 224, 168, "contact-thumbs.png");
}

}  // namespace assetgen
