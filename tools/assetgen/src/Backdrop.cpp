#include "Backdrop.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

void wallpaper(cairo_t* cr, const Theme& t, Random& rng, double W, double wallH) {
    Rgb base = t.base;
    cairo_rectangle(cr, 0, 0, W, wallH);
    fillVertical(cr, 0, wallH, lighter(base, 0.12), darker(base, 0.18));
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, W, wallH);
    cairo_clip(cr);
    switch (t.wallpaper) {
        case Wallpaper::Stripes:
            for (double x = 0; x < W; x += 56) {
                cairo_rectangle(cr, x, 0, 24, wallH);
                setColor(cr, lighter(base, 0.25), 0.35);
                cairo_fill(cr);
                cairo_rectangle(cr, x + 30, 0, 4, wallH);
                setColor(cr, t.accent, 0.18);
                cairo_fill(cr);
            }
            break;
        case Wallpaper::Damask:
            for (double y = 30; y < wallH; y += 90)
                for (double x = (static_cast<int>(y / 90) % 2) * 45.0; x < W + 45; x += 90) {
                    cairo_save(cr);
                    cairo_translate(cr, x, y);
                    for (int k = 0; k < 4; ++k) {
                        cairo_rotate(cr, M_PI / 2);
                        cairo_move_to(cr, 0, 0);
                        cairo_curve_to(cr, 10, -8, 22, -4, 20, 12);
                        cairo_curve_to(cr, 12, 8, 6, 4, 0, 0);
                    }
                    setColor(cr, lighter(t.accent, 0.2), 0.22);
                    cairo_fill(cr);
                    cairo_arc(cr, 0, 0, 5, 0, 2 * M_PI);
                    setColor(cr, t.accent, 0.25);
                    cairo_fill(cr);
                    cairo_restore(cr);
                }
            break;
        case Wallpaper::Tiles:
            for (double y = 0; y < wallH; y += 48)
                for (double x = 0; x < W; x += 48) {
                    roundedRect(cr, x + 2, y + 2, 44, 44, 4);
                    setColor(cr, jitter(rng, lighter(base, 0.2), 0.03), 0.55);
                    cairo_fill_preserve(cr);
                    setColor(cr, darker(base, 0.3), 0.25);
                    cairo_set_line_width(cr, 1.5);
                    cairo_stroke(cr);
                    if (rng.chance(0.08)) {
                        cairo_arc(cr, x + 24, y + 24, 10, 0, 2 * M_PI);
                        setColor(cr, t.accent, 0.35);
                        cairo_fill(cr);
                    }
                }
            break;
        case Wallpaper::Planks:
            for (double x = 0; x < W; x += 64) {
                Rgb c = jitter(rng, base, 0.02);
                cairo_rectangle(cr, x, 0, 62, wallH);
                fillVertical(cr, 0, wallH, lighter(c, 0.08), darker(c, 0.2));
                cairo_set_line_width(cr, 1.2);
                for (int g = 0; g < 6; ++g) {
                    double gx = x + rng.range(6, 56);
                    cairo_move_to(cr, gx, 0);
                    for (double y = 0; y < wallH; y += 60) cairo_line_to(cr, gx + rng.range(-3, 3), y + 60);
                    setColor(cr, darker(c, 0.35), 0.18);
                    cairo_stroke(cr);
                }
                cairo_rectangle(cr, x + 62, 0, 2, wallH);
                setColor(cr, darker(base, 0.55), 0.6);
                cairo_fill(cr);
            }
            break;
        case Wallpaper::Bricks:
        case Wallpaper::Stone:
            for (double y = 0, row = 0; y < wallH; y += 40, ++row) {
                double off = (static_cast<int>(row) % 2) * 45.0;
                for (double x = -off; x < W; x += 90) {
                    Rgb c = jitter(rng, t.wallpaper == Wallpaper::Bricks ? mix(base, hex(0xa0523a), 0.35) : base, 0.06);
                    if (t.wallpaper == Wallpaper::Stone) {
                        blobPath(cr, rng, x + 45, y + 20, 42, 18, 0.08);
                    } else {
                        roundedRect(cr, x + 2, y + 2, 86, 36, 3);
                    }
                    fillVertical(cr, y, y + 40, lighter(c, 0.1), darker(c, 0.15));
                }
            }
            break;
        case Wallpaper::Plain:
            for (int i = 0; i < 40; ++i) {
                blobPath(cr, rng, rng.range(0, W), rng.range(0, wallH), rng.range(60, 200), rng.range(40, 120), 0.3);
                setColor(cr, jitter(rng, base, 0.06), 0.12);
                cairo_fill(cr);
            }
            break;
    }
    cairo_restore(cr);
}

void windowFrame(cairo_t* cr, const Theme& t, Random& rng, double x, double y, double w, double h) {
    // Sky behind the glass.
    Rgb skyTop = t.time == Time::Night ? hex(0x141a3a) : t.time == Time::Dusk ? hex(0xf0a060) : hex(0x7ec4ee);
    Rgb skyBottom = t.time == Time::Night ? hex(0x2a3670) : t.time == Time::Dusk ? hex(0xf8d890) : hex(0xd8f0fa);
    roundedRect(cr, x, y, w, h, 6);
    fillVertical(cr, y, y + h, skyTop, skyBottom);
    cairo_save(cr);
    roundedRect(cr, x, y, w, h, 6);
    cairo_clip(cr);
    // A far view: hills and a tree line.
    cairo_move_to(cr, x, y + h * 0.7);
    for (double k = 0; k <= 1.001; k += 0.1) cairo_line_to(cr, x + w * k, y + h * (0.62 + 0.08 * std::sin(k * 7 + x)));
    cairo_line_to(cr, x + w, y + h);
    cairo_line_to(cr, x, y + h);
    cairo_close_path(cr);
    setColor(cr, t.time == Time::Night ? hex(0x1e3a30) : hex(0x6a9a50), 0.9);
    cairo_fill(cr);
    if (t.time == Time::Night) {
        for (int i = 0; i < 14; ++i) {
            cairo_arc(cr, x + rng.range(0, w), y + rng.range(0, h * 0.5), rng.range(0.8, 2), 0, 2 * M_PI);
            cairo_set_source_rgba(cr, 1, 1, 0.9, 0.9);
            cairo_fill(cr);
        }
        cairo_arc(cr, x + w * 0.7, y + h * 0.22, 16, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 0.98, 0.85, 0.95);
        cairo_fill(cr);
    } else {
        for (int i = 0; i < 3; ++i) {
            blobPath(cr, rng, x + rng.range(0, w), y + rng.range(h * 0.1, h * 0.4), rng.range(25, 50),
                     rng.range(10, 18));
            cairo_set_source_rgba(cr, 1, 1, 1, 0.75);
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
    // Frame and cross bars.
    Rgb wood = darker(t.accent, 0.2);
    cairo_set_line_width(cr, 14);
    roundedRect(cr, x, y, w, h, 6);
    setColor(cr, wood);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 7);
    cairo_move_to(cr, x + w / 2, y);
    cairo_line_to(cr, x + w / 2, y + h);
    cairo_move_to(cr, x, y + h * 0.45);
    cairo_line_to(cr, x + w, y + h * 0.45);
    cairo_stroke(cr);
    // Sill.
    roundedRect(cr, x - 22, y + h + 2, w + 44, 18, 4);
    fillVertical(cr, y + h, y + h + 20, lighter(wood, 0.2), darker(wood, 0.3));
    // Curtains.
    Rgb cloth = t.accent;
    for (int side = 0; side < 2; ++side) {
        double cx = side == 0 ? x - 30 : x + w + 30;
        double dir = side == 0 ? 1 : -1;
        cairo_move_to(cr, cx - dir * 20, y - 30);
        cairo_line_to(cr, cx + dir * 70, y - 30);
        cairo_curve_to(cr, cx + dir * 30, y + h * 0.4, cx + dir * 10, y + h * 0.7, cx + dir * 40, y + h + 40);
        cairo_line_to(cr, cx - dir * 25, y + h + 40);
        cairo_close_path(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(cx - 30, 0, cx + 70, 0);
        for (int k = 0; k <= 6; ++k) addStop(p, k / 6.0, k % 2 ? darker(cloth, 0.25) : lighter(cloth, 0.12));
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    cairo_rectangle(cr, x - 60, y - 40, w + 120, 10);
    setColor(cr, darker(wood, 0.3));
    cairo_fill(cr);
}

void framedPicture(cairo_t* cr, const Theme& t, Random& rng, double x, double y, double w, double h) {
    cairo_rectangle(cr, x - 10, y - 10, w + 20, h + 20);
    fillVertical(cr, y - 10, y + h + 10, lighter(t.accent, 0.3), darker(t.accent, 0.3));
    cairo_rectangle(cr, x, y, w, h);
    Rgb sky = jitter(rng, hex(0xa8c8d8), 0.1);
    fillVertical(cr, y, y + h, sky, lighter(sky, 0.4));
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    for (int i = 0; i < 3; ++i) {
        blobPath(cr, rng, x + rng.range(0, w), y + h * rng.range(0.7, 1.0), w * rng.range(0.3, 0.6), h * 0.3);
        setColor(cr, jitter(rng, hex(0x5a8a4a), 0.12), 0.9);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// A bookcase or cupboard with boards; returns its boards.
bool hasTag(const Theme& t, const char* tag);

void shelving(cairo_t* cr, const Theme& t, Random& rng, double x, double top, double w, double bottom,
              std::vector<Shelf>& shelves) {
    const bool books = hasTag(t, "library") || hasTag(t, "study") || hasTag(t, "classroom") || hasTag(t, "antique") ||
                       hasTag(t, "music") || hasTag(t, "home");
    Rgb wood = jitter(rng, darker(t.second, 0.1), 0.04);
    cairo_rectangle(cr, x, top, w, bottom - top);
    fillVertical(cr, top, bottom, lighter(wood, 0.1), darker(wood, 0.25));
    cairo_rectangle(cr, x + 12, top + 12, w - 24, bottom - top - 24);
    setColor(cr, darker(wood, 0.45), 0.9);
    cairo_fill(cr);
    int boards = std::max(2, static_cast<int>((bottom - top) / 150));
    double step = (bottom - top - 24) / boards;
    for (int i = 1; i <= boards; ++i) {
        double by = top + 12 + step * i;
        cairo_rectangle(cr, x + 8, by - 10, w - 16, 14);
        fillVertical(cr, by - 10, by + 4, lighter(wood, 0.25), darker(wood, 0.1));
        // soft shadow under the board
        cairo_rectangle(cr, x + 12, by + 4, w - 24, 12);
        fillVertical(cr, by + 4, by + 16, {0, 0, 0}, {0, 0, 0}, 0.0);
        if (books) {
            // A row of painted book spines at the back of the board.
            double bx = x + 16;
            const Rgb spines[] = {hex(0x8a2a2a), hex(0x2a4a7a), hex(0x3a6a3a), hex(0x7a5a2a),
                                  hex(0x5a2a5a), hex(0xa8742a), hex(0x2a5a5a)};
            while (bx < x + w - 30) {
                if (rng.chance(0.18)) {
                    bx += rng.range(30, 70);
                    continue;
                }
                double bw = rng.range(12, 24), bh = std::min(step - 24, rng.range(70, 115));
                Rgb c = jitter(rng, spines[rng.index(7)], 0.05);
                bool lean = rng.chance(0.1);
                cairo_save(cr);
                cairo_translate(cr, bx, by - 10);
                if (lean) cairo_rotate(cr, -0.18);
                cairo_rectangle(cr, 0, -bh, bw, bh);
                cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, bw, 0);
                addStop(p, 0, darker(c, 0.25));
                addStop(p, 0.4, lighter(c, 0.15));
                addStop(p, 1, darker(c, 0.35));
                cairo_set_source(cr, p);
                cairo_fill(cr);
                cairo_pattern_destroy(p);
                for (double band : {0.15, 0.8}) {
                    cairo_rectangle(cr, 0, -bh * (1 - band), bw, 3);
                    setColor(cr, hex(0xe0c070), 0.7);
                    cairo_fill(cr);
                }
                cairo_restore(cr);
                bx += bw + (lean ? 8 : 1);
            }
        }
        shelves.push_back({x + 20, x + w - 20, by - 10});
    }
    // Crown moulding.
    cairo_rectangle(cr, x - 10, top - 16, w + 20, 20);
    fillVertical(cr, top - 16, top + 4, lighter(wood, 0.3), darker(wood, 0.2));
}

void table(cairo_t* cr, const Theme& t, Random& rng, double cx, double topY, double w, std::vector<Shelf>& shelves) {
    Rgb wood = jitter(rng, darker(t.second, 0.05), 0.05);
    // Legs.
    for (double lx : {cx - w * 0.42, cx + w * 0.42 - 22}) {
        cairo_rectangle(cr, lx, topY + 20, 22, 150);
        fillVertical(cr, topY, topY + 170, darker(wood, 0.2), darker(wood, 0.5));
    }
    // Cloth or top.
    cairo_move_to(cr, cx - w / 2, topY);
    cairo_line_to(cr, cx + w / 2, topY);
    cairo_curve_to(cr, cx + w / 2 + 10, topY + 40, cx + w / 2 + 12, topY + 70, cx + w / 2 + 6, topY + 90);
    for (double k = 1; k >= 0; k -= 0.125)
        cairo_line_to(cr, cx - w / 2 + w * k, topY + 90 + (static_cast<int>(k * 8) % 2) * 12);
    cairo_curve_to(cr, cx - w / 2 - 12, topY + 70, cx - w / 2 - 10, topY + 40, cx - w / 2, topY);
    cairo_close_path(cr);
    Rgb cloth = lighter(t.accent, 0.35);
    fillVertical(cr, topY, topY + 100, lighter(cloth, 0.2), darker(cloth, 0.15));
    cairo_rectangle(cr, cx - w / 2, topY - 6, w, 12);
    fillVertical(cr, topY - 6, topY + 6, lighter(cloth, 0.4), cloth);
    shelves.push_back({cx - w / 2 + 20, cx + w / 2 - 20, topY - 2});
}

// The room: skirting board, floor planks and a rug.
void roomShell(cairo_t* cr, const Theme& t, Random& rng, double W, double H, double floorY) {
    // Skirting board.
    cairo_rectangle(cr, 0, floorY - 34, W, 34);
    fillVertical(cr, floorY - 34, floorY, lighter(t.accent, 0.1), darker(t.accent, 0.35));
    // Floor planks.
    cairo_rectangle(cr, 0, floorY, W, H - floorY);
    fillVertical(cr, floorY, H, darker(t.second, 0.1), lighter(t.second, 0.08));
    for (double y = floorY, row = 0; y < H; y += 38 + row * 4, ++row) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, W, y);
        setColor(cr, darker(t.second, 0.45), 0.35);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        for (double x = rng.range(0, 200); x < W; x += rng.range(160, 320)) {
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x, y + 38 + row * 4);
            cairo_stroke(cr);
        }
    }
    // Rug.
    double rugCx = W * rng.range(0.35, 0.65), rugY = floorY + (H - floorY) * 0.55;
    cairo_save(cr);
    cairo_translate(cr, rugCx, rugY);
    cairo_scale(cr, 1, 0.28);
    cairo_arc(cr, 0, 0, 420, 0, 2 * M_PI);
    setColor(cr, darker(t.accent, 0.1), 0.9);
    cairo_fill(cr);
    cairo_arc(cr, 0, 0, 370, 0, 2 * M_PI);
    cairo_set_line_width(cr, 14);
    setColor(cr, lighter(t.accent, 0.45), 0.8);
    cairo_stroke(cr);
    cairo_arc(cr, 0, 0, 240, 0, 2 * M_PI);
    cairo_set_line_width(cr, 8);
    setColor(cr, lighter(t.base, 0.3), 0.6);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Attic beams and cellar barrels, for the rooms that have them.
void roomExtras(cairo_t* cr, const Theme& t, double W, double floorY, SetLayout& out) {
    if (hasTag(t, "attic")) {
        // Sloping roof beams over the corners.
        for (int side = 0; side < 2; ++side) {
            double x0 = side ? W : 0, dir = side ? -1 : 1;
            cairo_move_to(cr, x0, 0);
            cairo_line_to(cr, x0 + dir * 520, 0);
            cairo_line_to(cr, x0, 420);
            cairo_close_path(cr);
            setColor(cr, darker(t.base, 0.45), 0.9);
            cairo_fill(cr);
            cairo_move_to(cr, x0 + dir * 520, 0);
            cairo_line_to(cr, x0, 420);
            cairo_set_line_width(cr, 30);
            setColor(cr, darker(t.second, 0.2));
            cairo_stroke(cr);
        }
    }
    if (hasTag(t, "cellar")) {
        for (double bx : {W * 0.3, W * 0.7}) {
            double by = floorY + 30;
            cairo_save(cr);
            cairo_translate(cr, bx, by);
            roundedRect(cr, -70, -120, 140, 150, 40);
            fillVertical(cr, -120, 30, hex(0x9a6a3a), hex(0x5a3a1e));
            for (double hy : {-95.0, 5.0}) {
                cairo_rectangle(cr, -72, hy, 144, 8);
                setColor(cr, hex(0x4a4a4a));
                cairo_fill(cr);
            }
            cairo_restore(cr);
            out.shelves.push_back({bx - 60, bx + 60, by - 120});
        }
    }
}

// Wall cupboards, open shelves, a long counter with a stove, a window over it.
void kitchenWall(cairo_t* cr, const Theme& t, Random& rng, double W, double floorY, SetLayout& out) {
    const double counterTop = floorY - 210;
    double winW = rng.range(260, 320), winH = rng.range(220, 260);
    double winX = W / 2 - winW / 2, winY = counterTop - winH - 70;
    windowFrame(cr, t, rng, winX, winY, winW, winH);
    out.calm.push_back(
        {static_cast<int>(winX), static_cast<int>(winY), static_cast<int>(winW), static_cast<int>(winH)});
    Rgb wood = jitter(rng, t.second, 0.04);
    for (int side = 0; side < 2; ++side) {
        double x0 = side ? winX + winW + 80 : 30, x1 = side ? W - 30 : winX - 80;
        // Cupboards up top.
        cairo_rectangle(cr, x0, 70, x1 - x0, 190);
        fillVertical(cr, 70, 260, lighter(wood, 0.12), darker(wood, 0.2));
        for (double dx = x0 + 10; dx + 100 <= x1 - 5; dx += 110) {
            roundedRect(cr, dx, 82, 100, 166, 6);
            setColor(cr, darker(wood, 0.25), 0.5);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
            cairo_arc(cr, dx + 88, 170, 5, 0, 2 * M_PI);
            setColor(cr, hex(0xd8b060));
            cairo_fill(cr);
        }
        // Two open shelves below them.
        for (double y : {310.0, 470.0}) {
            if (y + 20 > counterTop - 60) continue;
            cairo_rectangle(cr, x0, y, x1 - x0, 14);
            fillVertical(cr, y, y + 14, lighter(wood, 0.2), darker(wood, 0.3));
            out.shelves.push_back({x0 + 10, x1 - 10, y});
        }
    }
    // The counter.
    cairo_rectangle(cr, 20, counterTop, W - 40, floorY - counterTop + 10);
    fillVertical(cr, counterTop, floorY, lighter(wood, 0.05), darker(wood, 0.3));
    for (double dx = 40; dx + 150 <= W - 40; dx += 170) {
        roundedRect(cr, dx, counterTop + 40, 150, floorY - counterTop - 50, 8);
        setColor(cr, darker(wood, 0.3), 0.5);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        cairo_rectangle(cr, dx + 55, counterTop + 60, 40, 8);
        setColor(cr, hex(0xd8b060));
        cairo_fill(cr);
    }
    double stoveX = W * rng.range(0.3, 0.6);
    cairo_rectangle(cr, stoveX, counterTop + 20, 240, floorY - counterTop - 20);
    fillVertical(cr, counterTop, floorY, hex(0x4a4a4e), hex(0x2a2a2e));
    roundedRect(cr, stoveX + 30, counterTop + 70, 180, 100, 8);
    setColor(cr, hex(0x1a1a1a));
    cairo_fill(cr);
    paintGlow(cr, stoveX + 120, counterTop + 130, 70, hex(0xff8030), 0.5);
    cairo_rectangle(cr, 10, counterTop - 16, W - 20, 22);
    fillVertical(cr, counterTop - 16, counterTop + 6, hex(0xe8e0d0), hex(0xb0a898));
    out.shelves.push_back({40, W - 40, counterTop - 16});
    table(cr, t, rng, W * rng.range(0.42, 0.58), floorY + rng.range(70, 100), rng.range(420, 520), out.shelves);
}

// A fireplace in the middle with a painting above, a bookcase and a window at the sides.
void hearthWall(cairo_t* cr, const Theme& t, Random& rng, double W, double floorY, SetLayout& out) {
    const double fw = rng.range(400, 460), fh = 330, fx = W / 2 - fw / 2, fy = floorY - fh;
    cairo_rectangle(cr, fx, fy, fw, fh);
    fillVertical(cr, fy, floorY, hex(0xb8a894), hex(0x7a6a5a));
    for (double y = fy + 10; y < floorY; y += 34)
        for (double x = fx + ((static_cast<int>((y - fy) / 34) % 2) ? 0 : 30); x < fx + fw - 10; x += 60) {
            roundedRect(cr, x + 2, y, 56, 30, 4);
            setColor(cr, jitter(rng, hex(0xa89884), 0.05), 0.8);
            cairo_fill(cr);
        }
    cairo_move_to(cr, fx + 70, floorY);
    cairo_line_to(cr, fx + 70, fy + 130);
    cairo_arc(cr, fx + fw / 2, fy + 130, fw / 2 - 70, M_PI, 2 * M_PI);
    cairo_line_to(cr, fx + fw - 70, floorY);
    cairo_close_path(cr);
    setColor(cr, hex(0x1e1410));
    cairo_fill(cr);
    paintGlow(cr, fx + fw / 2, floorY - 50, 150, hex(0xff9040), 0.8);
    for (int k = 0; k < 5; ++k) {
        double x = fx + fw / 2 + (k - 2) * 24;
        cairo_move_to(cr, x - 16, floorY - 20);
        cairo_curve_to(cr, x - 14, floorY - 70, x + 4, floorY - 80, x, floorY - 110 - rng.range(0, 30));
        cairo_curve_to(cr, x + 10, floorY - 70, x + 16, floorY - 50, x + 16, floorY - 20);
        cairo_close_path(cr);
        setColor(cr, k % 2 ? hex(0xffc040) : hex(0xff7a20), 0.9);
        cairo_fill(cr);
    }
    cairo_rectangle(cr, fx - 40, fy - 24, fw + 80, 28);
    fillVertical(cr, fy - 24, fy + 4, lighter(t.second, 0.2), darker(t.second, 0.3));
    out.shelves.push_back({fx - 30, fx + fw + 30, fy - 24});
    framedPicture(cr, t, rng, W / 2 - 140, std::max(60.0, fy - 300), 280, 200);
    out.calm.push_back({static_cast<int>(W / 2 - 150), static_cast<int>(std::max(50.0, fy - 310)), 300, 220});
    const bool bookLeft = rng.chance(0.5);
    const double bw = rng.range(300, 360);
    const double bx = bookLeft ? 40 : W - 40 - bw;
    shelving(cr, t, rng, bx, rng.range(100, 160), bw, floorY + 10, out.shelves);
    double winW = rng.range(220, 260), winH = rng.range(260, 300);
    double winX = bookLeft ? W - 120 - winW : 120, winY = std::max(80.0, floorY - winH - 250);
    windowFrame(cr, t, rng, winX, winY, winW, winH);
    out.calm.push_back(
        {static_cast<int>(winX), static_cast<int>(winY), static_cast<int>(winW), static_cast<int>(winH)});
    // A low chest of drawers under the window.
    double cx0 = winX - 30, cw = winW + 60, ctop = floorY - 170;
    cairo_rectangle(cr, cx0, ctop, cw, 170);
    fillVertical(cr, ctop, floorY, lighter(t.second, 0.1), darker(t.second, 0.3));
    for (int k = 0; k < 3; ++k) {
        roundedRect(cr, cx0 + 14, ctop + 14 + k * 50, cw - 28, 42, 5);
        setColor(cr, darker(t.second, 0.4), 0.5);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    out.shelves.push_back({cx0 + 10, cx0 + cw - 10, ctop});
    table(cr, t, rng, W * rng.range(0.45, 0.55), floorY + rng.range(90, 120), rng.range(380, 460), out.shelves);
}

// Wall features: a window, shelving units and pictures, placed left to right.
void shelvedWall(cairo_t* cr, const Theme& t, Random& rng, double W, double floorY, SetLayout& out) {
    double winW = rng.range(230, 300), winH = rng.range(260, 320);
    double winX = W * rng.range(0.38, 0.52) - winW / 2, winY = floorY - winH - rng.range(190, 260);
    winY = std::max(70.0, winY);
    windowFrame(cr, t, rng, winX, winY, winW, winH);
    out.calm.push_back(
        {static_cast<int>(winX), static_cast<int>(winY), static_cast<int>(winW), static_cast<int>(winH)});
    double leftW = rng.range(300, 380);
    shelving(cr, t, rng, 40, rng.range(90, 160), leftW, floorY + 10, out.shelves);
    double rightW = rng.range(300, 380);
    shelving(cr, t, rng, W - 40 - rightW, rng.range(90, 160), rightW, floorY + 10, out.shelves);
    // Small wall shelves and pictures in the space between.
    double midL = 40 + leftW + 40, midR = W - 40 - rightW - 40;
    for (double x : {midL, midR - 170}) {
        if (x + 170 > winX && x < winX + winW) {
            double y = winY + winH + 60;
            if (y + 20 < floorY - 60) {
                cairo_rectangle(cr, x, y, 170, 12);
                fillVertical(cr, y, y + 12, lighter(t.accent, 0.2), darker(t.accent, 0.3));
                out.shelves.push_back({x + 8, x + 162, y});
            }
        } else {
            framedPicture(cr, t, rng, x + 20, winY + 10, 130, 100);
            double y = winY + winH + 60;
            cairo_rectangle(cr, x, y, 170, 12);
            fillVertical(cr, y, y + 12, lighter(t.accent, 0.2), darker(t.accent, 0.3));
            out.shelves.push_back({x + 8, x + 162, y});
        }
    }
    // The table in the middle of the room.
    table(cr, t, rng, W * rng.range(0.45, 0.55), floorY + rng.range(40, 80), rng.range(440, 560), out.shelves);
}

// Two tall windows near the corners, a long sideboard between them under a
// row of pictures, a high ledge for the things nobody reaches.
void galleryWall(cairo_t* cr, const Theme& t, Random& rng, double W, double floorY, SetLayout& out) {
    const double winW = rng.range(190, 230), winH = rng.range(300, 350);
    const double winY = std::max(90.0, floorY - winH - rng.range(210, 260));
    const double leftX = rng.range(70, 120), rightX = W - rng.range(70, 120) - winW;
    for (double x : {leftX, rightX}) {
        windowFrame(cr, t, rng, x, winY, winW, winH);
        out.calm.push_back(
            {static_cast<int>(x), static_cast<int>(winY), static_cast<int>(winW), static_cast<int>(winH)});
    }
    const double x0 = leftX + winW + 70, x1 = rightX - 70;
    // The ledge.
    const double ledgeY = rng.range(150, 190);
    cairo_rectangle(cr, x0, ledgeY, x1 - x0, 16);
    fillVertical(cr, ledgeY, ledgeY + 16, lighter(t.accent, 0.2), darker(t.accent, 0.3));
    out.shelves.push_back({x0 + 10, x1 - 10, ledgeY});
    // The sideboard with its doors.
    const double top = floorY - rng.range(170, 210);
    Rgb wood = jitter(rng, t.second, 0.05);
    cairo_rectangle(cr, x0, top, x1 - x0, floorY - top);
    fillVertical(cr, top, floorY, lighter(wood, 0.12), darker(wood, 0.3));
    for (double dx = x0 + 14; dx + 120 <= x1 - 10; dx += 134) {
        roundedRect(cr, dx, top + 24, 120, floorY - top - 40, 6);
        setColor(cr, darker(wood, 0.35), 0.5);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    cairo_rectangle(cr, x0 - 14, top - 14, x1 - x0 + 28, 18);
    fillVertical(cr, top - 14, top + 4, lighter(wood, 0.3), darker(wood, 0.1));
    out.shelves.push_back({x0, x1, top - 14});
    // Pictures between ledge and sideboard.
    const int n = rng.between(2, 4);
    const double pw = std::min(200.0, (x1 - x0) / n - 40), ph = std::min(150.0, top - ledgeY - 110);
    for (int k = 0; k < n && ph > 60; ++k) {
        const double px = x0 + (k + 0.5) * (x1 - x0) / n - pw / 2, py = ledgeY + 50 + rng.range(0, 30);
        framedPicture(cr, t, rng, px, py, pw, ph);
        out.calm.push_back({static_cast<int>(px), static_cast<int>(py), static_cast<int>(pw), static_cast<int>(ph)});
    }
    table(cr, t, rng, W * rng.range(0.35, 0.65), floorY + rng.range(70, 110), rng.range(380, 480), out.shelves);
}

// Glass-fronted cabinets along the whole back wall, a counter in front.
void cabinetWall(cairo_t* cr, const Theme& t, Random& rng, double W, double floorY, SetLayout& out) {
    const int n = rng.between(3, 4);
    const double gap = rng.range(30, 60), cw = (W - 80 - gap * (n - 1)) / n;
    Rgb wood = jitter(rng, darker(t.second, 0.15), 0.05);
    for (int i = 0; i < n; ++i) {
        const double x = 40 + i * (cw + gap), top = rng.range(90, 170), bottom = floorY + 10;
        cairo_rectangle(cr, x, top, cw, bottom - top);
        fillVertical(cr, top, bottom, lighter(wood, 0.1), darker(wood, 0.3));
        cairo_rectangle(cr, x + 14, top + 14, cw - 28, bottom - top - 28);
        fillVertical(cr, top, bottom, mix(darker(wood, 0.5), hex(0x9ac0d0), 0.25), darker(wood, 0.55));
        const int boards = rng.between(3, 4);
        for (int k = 1; k <= boards; ++k) {
            const double by = top + 14 + (bottom - top - 28) * k / (boards + 0.6);
            cairo_rectangle(cr, x + 10, by, cw - 20, 10);
            fillVertical(cr, by, by + 10, hex(0xd8e8f0), hex(0x90a8b8), 0.8);
            out.shelves.push_back({x + 20, x + cw - 20, by});
        }
        // A glint on the glass.
        cairo_move_to(cr, x + cw * 0.2, top + 20);
        cairo_line_to(cr, x + cw * 0.35, top + 20);
        cairo_line_to(cr, x + cw * 0.15, bottom - 40);
        cairo_line_to(cr, x + cw * 0.02 + 14, bottom - 40);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.07);
        cairo_fill(cr);
        cairo_rectangle(cr, x - 8, top - 16, cw + 16, 20);
        fillVertical(cr, top - 16, top + 4, lighter(wood, 0.3), darker(wood, 0.2));
    }
    // The counter in front of the cabinets.
    const double cx0 = W * rng.range(0.18, 0.3), cx1 = W - W * rng.range(0.18, 0.3), ctop = floorY + rng.range(30, 60);
    cairo_rectangle(cr, cx0, ctop, cx1 - cx0, 150);
    fillVertical(cr, ctop, ctop + 150, lighter(wood, 0.15), darker(wood, 0.35));
    cairo_rectangle(cr, cx0 - 12, ctop - 14, cx1 - cx0 + 24, 18);
    fillVertical(cr, ctop - 14, ctop + 4, lighter(wood, 0.35), darker(wood, 0.1));
    out.shelves.push_back({cx0, cx1, ctop - 14});
}

// Each room takes the wall its kind asks for (a kitchen, a hearth, cabinets,
// bookcases, or windows and pictures); pairs of levels alternate between the
// plan and its mirror image, so that rooms of one kind differ.
void indoor(cairo_t* cr, const Theme& t, Random& rng, double W, double H, int variant, SetLayout& out) {
    const double floorY = H * rng.range(0.64, 0.74);
    out.floorY = floorY;
    wallpaper(cr, t, rng, W, floorY);
    roomShell(cr, t, rng, W, H, floorY);
    roomExtras(cr, t, W, floorY, out);
    const bool kitchenStyle = hasTag(t, "kitchen") || hasTag(t, "bakery");
    const bool hearthStyle = !kitchenStyle && (hasTag(t, "home") || hasTag(t, "bedroom") || hasTag(t, "sewing"));
    const bool mirror = (variant / 2) % 2 == 1;
    const std::size_t shelves0 = out.shelves.size(), calm0 = out.calm.size();
    cairo_save(cr);
    if (mirror) {
        cairo_translate(cr, W, 0);
        cairo_scale(cr, -1, 1);
    }
    if (kitchenStyle) kitchenWall(cr, t, rng, W, floorY, out);
    else if (hearthStyle) hearthWall(cr, t, rng, W, floorY, out);
    else {
        // The room's own kind is its first theme.
        const std::string kind = t.tags.empty() ? std::string() : t.tags.front();
        if (kind == "museum" || kind == "workshop" || kind == "toys") cabinetWall(cr, t, rng, W, floorY, out);
        else if (kind == "library" || kind == "classroom" || kind == "study") shelvedWall(cr, t, rng, W, floorY, out);
        else galleryWall(cr, t, rng, W, floorY, out);
    }
    cairo_restore(cr);
    if (mirror) {
        for (std::size_t i = shelves0; i < out.shelves.size(); ++i)
            out.shelves[i] = {W - out.shelves[i].x1, W - out.shelves[i].x0, out.shelves[i].y};
        for (std::size_t i = calm0; i < out.calm.size(); ++i)
            out.calm[i].x = static_cast<int>(W) - out.calm[i].x - out.calm[i].w;
    }
    // Floor as a place to put things.
    out.shelves.push_back({60, W - 60, H - 150});
    out.shelves.push_back({80, W - 80, floorY + 90});
}

void tree(cairo_t* cr, const Theme& t, Random& rng, double x, double groundY, double size) {
    cairo_move_to(cr, x - size * 0.08, groundY);
    cairo_curve_to(cr, x - size * 0.05, groundY - size * 0.5, x - size * 0.06, groundY - size * 0.8, x, groundY - size);
    cairo_curve_to(cr, x + size * 0.06, groundY - size * 0.8, x + size * 0.05, groundY - size * 0.5, x + size * 0.08,
                   groundY);
    cairo_close_path(cr);
    setColor(cr, t.time == Time::Night ? hex(0x2a2020) : hex(0x6a4a30));
    cairo_fill(cr);
    Rgb leaf = t.time == Time::Night ? hex(0x1e3a2a) : mix(t.second, hex(0x3e7a30), 0.6);
    for (int i = 0; i < 9; ++i) {
        double bx = x + rng.range(-size * 0.42, size * 0.42), by = groundY - size * rng.range(0.8, 1.25);
        blobPath(cr, rng, bx, by, size * rng.range(0.2, 0.32), size * rng.range(0.18, 0.28));
        Rgb c = jitter(rng, leaf, 0.07);
        cairo_pattern_t* p = cairo_pattern_create_radial(bx - size * 0.1, by - size * 0.1, 2, bx, by, size * 0.35);
        addStop(p, 0, lighter(c, 0.25));
        addStop(p, 1, darker(c, 0.2));
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
}

void stall(cairo_t* cr, const Theme& t, Random& rng, double x, double groundY, double w, std::vector<Shelf>& shelves) {
    double h = rng.range(300, 360);
    Rgb wood = hex(0x8a5a34);
    for (double px : {x, x + w - 16}) {
        cairo_rectangle(cr, px, groundY - h, 16, h);
        fillVertical(cr, groundY - h, groundY, lighter(wood, 0.2), darker(wood, 0.3));
    }
    // Counter.
    double cy = groundY - 130;
    cairo_rectangle(cr, x - 10, cy, w + 20, 130);
    fillVertical(cr, cy, groundY, lighter(wood, 0.1), darker(wood, 0.35));
    for (double k = x; k < x + w; k += 40) {
        cairo_move_to(cr, k, cy + 12);
        cairo_line_to(cr, k, groundY);
        setColor(cr, darker(wood, 0.5), 0.4);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    shelves.push_back({x + 10, x + w - 10, cy});
    // Striped awning with scalloped edge.
    double ay = groundY - h;
    int stripes = static_cast<int>(w / 40);
    double sw = (w + 40) / stripes;
    for (int i = 0; i < stripes; ++i) {
        double sx = x - 20 + i * sw;
        cairo_move_to(cr, sx + sw * 0.2, ay - 60);
        cairo_line_to(cr, sx + sw * 0.8, ay - 60);
        cairo_line_to(cr, sx + sw, ay + 20);
        cairo_arc(cr, sx + sw / 2, ay + 20, sw / 2, 0, M_PI);
        cairo_close_path(cr);
        setColor(cr, i % 2 ? hex(0xf8f0e0) : t.accent);
        cairo_fill(cr);
    }
}

bool hasTag(const Theme& t, const char* tag) { return std::find(t.tags.begin(), t.tags.end(), tag) != t.tags.end(); }

void pineTree(cairo_t* cr, const Theme& t, Random& rng, double x, double groundY, double size, bool snow) {
    cairo_rectangle(cr, x - size * 0.05, groundY - size * 0.25, size * 0.1, size * 0.25);
    setColor(cr, hex(0x5a3a22));
    cairo_fill(cr);
    Rgb g = t.time == Time::Night ? hex(0x16302a) : jitter(rng, hex(0x2f6a3a), 0.05);
    for (int k = 0; k < 4; ++k) {
        double w = size * (0.55 - k * 0.1), y0 = groundY - size * (0.18 + k * 0.2), y1 = y0 - size * 0.38;
        cairo_move_to(cr, x - w, y0);
        cairo_curve_to(cr, x - w * 0.5, y0 - size * 0.04, x - w * 0.2, y1 + size * 0.1, x, y1);
        cairo_curve_to(cr, x + w * 0.2, y1 + size * 0.1, x + w * 0.5, y0 - size * 0.04, x + w, y0);
        cairo_close_path(cr);
        fillVertical(cr, y1, y0, lighter(g, 0.15), darker(g, 0.25));
        if (snow) {
            cairo_move_to(cr, x - w * 0.45, y1 + (y0 - y1) * 0.55);
            cairo_line_to(cr, x, y1 + 2);
            cairo_line_to(cr, x + w * 0.45, y1 + (y0 - y1) * 0.55);
            cairo_curve_to(cr, x + w * 0.2, y1 + (y0 - y1) * 0.45, x - w * 0.2, y1 + (y0 - y1) * 0.62, x - w * 0.45,
                           y1 + (y0 - y1) * 0.55);
            setColor(cr, hex(0xf6f9ff), 0.95);
            cairo_fill(cr);
        }
    }
}

void palmTree(cairo_t* cr, Random& rng, double x, double groundY, double size) {
    double lean = rng.range(-0.25, 0.25) * size;
    double topX = x + lean, topY = groundY - size;
    for (int i = 0; i < 10; ++i) {
        double t0 = i / 10.0, t1 = (i + 1) / 10.0;
        auto px = [&](double t) { return x + lean * t * t; };
        double w0 = size * (0.07 - 0.03 * t0), w1 = size * (0.07 - 0.03 * t1);
        cairo_move_to(cr, px(t0) - w0, groundY - size * t0);
        cairo_line_to(cr, px(t1) - w1, groundY - size * t1);
        cairo_line_to(cr, px(t1) + w1, groundY - size * t1);
        cairo_line_to(cr, px(t0) + w0, groundY - size * t0);
        cairo_close_path(cr);
        setColor(cr, i % 2 ? hex(0x8a6238) : hex(0x9e7444));
        cairo_fill(cr);
    }
    for (int f = 0; f < 7; ++f) {
        double ang = -M_PI + f * M_PI / 6 + rng.range(-0.15, 0.15);
        double len = size * rng.range(0.45, 0.6);
        double ex = topX + std::cos(ang) * len, ey = topY + std::sin(ang) * len * 0.5 + len * 0.35;
        double mx = topX + std::cos(ang) * len * 0.5, my = topY + std::sin(ang) * len * 0.5 - len * 0.1;
        cairo_move_to(cr, topX, topY);
        cairo_curve_to(cr, mx, my - size * 0.06, ex, ey - size * 0.04, ex, ey);
        cairo_curve_to(cr, ex, ey + size * 0.02, mx, my + size * 0.06, topX, topY + size * 0.03);
        cairo_close_path(cr);
        setColor(cr, jitter(rng, hex(0x3f8a3a), 0.06));
        cairo_fill(cr);
    }
    for (int c = 0; c < 3; ++c) {
        cairo_arc(cr, topX + rng.range(-10, 10), topY + 10 + rng.range(0, 8), size * 0.04, 0, 2 * M_PI);
        setColor(cr, hex(0x6a4a2a));
        cairo_fill(cr);
    }
}

void cottage(cairo_t* cr, const Theme& t, Random& rng, double x, double groundY, double w, bool snow) {
    double h = w * 0.6;
    Rgb wall = jitter(rng, hex(0xd8b890), 0.06);
    cairo_rectangle(cr, x, groundY - h, w, h);
    fillVertical(cr, groundY - h, groundY, lighter(wall, 0.1), darker(wall, 0.15));
    cairo_move_to(cr, x - w * 0.1, groundY - h);
    cairo_line_to(cr, x + w / 2, groundY - h - w * 0.45);
    cairo_line_to(cr, x + w * 1.1, groundY - h);
    cairo_close_path(cr);
    setColor(cr, snow ? hex(0xf4f8ff) : jitter(rng, t.accent, 0.05));
    cairo_fill(cr);
    bool lit = t.time != Time::Day;
    for (int i = 0; i < 2; ++i) {
        cairo_rectangle(cr, x + w * (0.15 + i * 0.5), groundY - h * 0.7, w * 0.2, h * 0.3);
        setColor(cr, lit ? hex(0xffd27a) : hex(0x7ab0d0));
        cairo_fill(cr);
    }
    cairo_rectangle(cr, x + w * 0.42, groundY - h * 0.5, w * 0.16, h * 0.5);
    setColor(cr, hex(0x6a4028));
    cairo_fill(cr);
}

void barn(cairo_t* cr, double x, double groundY, double w) {
    double h = w * 0.7;
    cairo_move_to(cr, x, groundY);
    cairo_line_to(cr, x, groundY - h);
    cairo_line_to(cr, x + w * 0.25, groundY - h - w * 0.3);
    cairo_line_to(cr, x + w * 0.75, groundY - h - w * 0.3);
    cairo_line_to(cr, x + w, groundY - h);
    cairo_line_to(cr, x + w, groundY);
    cairo_close_path(cr);
    fillVertical(cr, groundY - h - w * 0.3, groundY, hex(0xc8483a), hex(0x8a2a22));
    cairo_rectangle(cr, x + w * 0.3, groundY - h * 0.65, w * 0.4, h * 0.65);
    setColor(cr, hex(0xf4e8d8));
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    cairo_move_to(cr, x + w * 0.3, groundY - h * 0.65);
    cairo_line_to(cr, x + w * 0.7, groundY);
    cairo_move_to(cr, x + w * 0.7, groundY - h * 0.65);
    cairo_line_to(cr, x + w * 0.3, groundY);
    cairo_stroke(cr);
}

void flowerBed(cairo_t* cr, Random& rng, double x0, double x1, double y) {
    const Rgb petals[] = {hex(0xf06a8a), hex(0xf8d040), hex(0xffffff), hex(0xb070e0), hex(0xf08a3a)};
    for (double x = x0; x < x1; x += rng.range(10, 22)) {
        double fy = y + rng.range(-14, 10);
        cairo_move_to(cr, x, fy + 24);
        cairo_line_to(cr, x + rng.range(-3, 3), fy);
        setColor(cr, hex(0x3a7a30));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        Rgb c = petals[rng.index(5)];
        for (int k = 0; k < 5; ++k) {
            double a = k * 2 * M_PI / 5;
            cairo_arc(cr, x + std::cos(a) * 4, fy + std::sin(a) * 4, 3.6, 0, 2 * M_PI);
            setColor(cr, c);
            cairo_fill(cr);
        }
        cairo_arc(cr, x, fy, 2.4, 0, 2 * M_PI);
        setColor(cr, hex(0xf8c030));
        cairo_fill(cr);
    }
}

void stringLights(cairo_t* cr, Random& rng, double W, double y) {
    for (double x = 0; x < W; x += 380) {
        double x1 = x + 380, sag = rng.range(40, 70);
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + 120, y + sag, x1 - 120, y + sag, x1, y);
        setColor(cr, hex(0x2a2020));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        for (int k = 1; k < 10; ++k) {
            double t = k / 10.0, bx = x + (x1 - x) * t, by = y + sag * 0.75 * 4 * t * (1 - t);
            const Rgb c[] = {hex(0xffd060), hex(0xff7a5a), hex(0x8ad0ff), hex(0xa0ff90)};
            Rgb col = c[k % 4];
            paintGlow(cr, bx, by + 6, 22, col, 0.55);
            cairo_arc(cr, bx, by + 6, 5, 0, 2 * M_PI);
            setColor(cr, lighter(col, 0.4));
            cairo_fill(cr);
        }
    }
}

// The sky from the horizon up, with the sun or the moon and clouds; gives the
// colour at the horizon.
Rgb outdoorSky(cairo_t* cr, const Theme& t, Random& rng, double W, double horizon) {
    Rgb top = t.base, bottom;
    if (t.time == Time::Night) bottom = hex(0x4a4a80);
    else if (t.time == Time::Dusk) bottom = hex(0xf6c890);
    else bottom = lighter(t.base, 0.6);
    cairo_rectangle(cr, 0, 0, W, horizon + 40);
    fillVertical(cr, 0, horizon + 40, top, bottom);
    // Sun or moon.
    double sx = W * rng.range(0.15, 0.85), sy = horizon * rng.range(0.25, 0.5);
    if (t.time == Time::Night) {
        for (int i = 0; i < 90; ++i) {
            cairo_arc(cr, rng.range(0, W), rng.range(0, horizon), rng.range(0.6, 2.2), 0, 2 * M_PI);
            cairo_set_source_rgba(cr, 1, 1, 0.92, rng.range(0.5, 1));
            cairo_fill(cr);
        }
        paintGlow(cr, sx, sy, 160, hex(0xd0d8ff), 0.35);
        cairo_arc(cr, sx, sy, 44, 0, 2 * M_PI);
        setColor(cr, hex(0xfff6d8));
        cairo_fill(cr);
    } else {
        paintGlow(cr, sx, sy, 240, t.time == Time::Dusk ? hex(0xffb060) : hex(0xfff0c0), 0.6);
        cairo_arc(cr, sx, sy, 52, 0, 2 * M_PI);
        setColor(cr, t.time == Time::Dusk ? hex(0xffd27a) : hex(0xfff4c8));
        cairo_fill(cr);
        for (int i = 0; i < 6; ++i) {
            double cx = rng.range(0, W), cy = rng.range(40, horizon * 0.7);
            for (int k = 0; k < 5; ++k) {
                blobPath(cr, rng, cx + rng.range(-70, 70), cy + rng.range(-12, 12), rng.range(40, 80),
                         rng.range(18, 30));
                cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
                cairo_fill(cr);
            }
        }
    }
    return bottom;
}

void outdoorHills(cairo_t* cr, const Theme& t, Random& rng, double W, double H, double horizon, Rgb bottom) {
    // Hills in three hazy layers.
    for (int layer = 0; layer < 3; ++layer) {
        double base = horizon - 90 + layer * 45;
        Rgb c = mix(t.ground == Ground::Snow ? hex(0xe8eef6) : mix(t.second, hex(0x4a7a50), 0.5), bottom,
                    0.55 - layer * 0.2);
        if (t.time == Time::Night) c = darker(c, 0.55);
        cairo_move_to(cr, 0, H);
        double ph = rng.range(0, 6);
        for (double x = 0; x <= W; x += 24)
            cairo_line_to(cr, x, base - 40 * std::sin(x / 180 + ph) - 25 * std::sin(x / 67 + ph * 2));
        cairo_line_to(cr, W, H);
        cairo_close_path(cr);
        setColor(cr, c);
        cairo_fill(cr);
    }
}

// The ground with its water, texture and cobbles; gives the ground's colour.
Rgb outdoorGround(cairo_t* cr, const Theme& t, Random& rng, double W, double H, double horizon, SetLayout& out) {
    // Ground.
    Rgb g = t.second;
    if (t.time == Time::Night) g = darker(g, 0.45);
    cairo_rectangle(cr, 0, horizon + 30, W, H - horizon - 30);
    fillVertical(cr, horizon + 30, H, lighter(g, 0.1), darker(g, 0.2));
    if (t.ground == Ground::Water) {
        // Water across the middle band, a quay or shore in front.
        double wy0 = horizon + 30, wy1 = horizon + (H - horizon) * 0.45;
        out.seaY0 = wy0;
        out.seaY1 = wy1;
        cairo_rectangle(cr, 0, wy0, W, wy1 - wy0);
        fillVertical(cr, wy0, wy1, t.time == Time::Night ? hex(0x1a2a50) : hex(0x3a8ab8), hex(0x2a6a98));
        for (int i = 0; i < 120; ++i) {
            double x = rng.range(0, W), y = rng.range(wy0 + 6, wy1 - 4);
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x + rng.range(10, 40), y);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        }
        // Wooden quay.
        cairo_rectangle(cr, 0, wy1, W, 40);
        fillVertical(cr, wy1, wy1 + 40, hex(0x9a7048), hex(0x6a4a2e));
        out.shelves.push_back({40, W - 40, wy1 + 4});
    }
    // Texture strokes on the ground.
    for (int i = 0; i < 900; ++i) {
        double x = rng.range(0, W), y = rng.range(horizon + 40, H);
        double len = t.ground == Ground::Grass ? rng.range(6, 16) : rng.range(4, 10);
        if (y > out.seaY0 && y < out.seaY1 + 40 && out.seaY1 > out.seaY0) continue;  // not on the water or the quay
        cairo_move_to(cr, x, y);
        if (t.ground == Ground::Grass) cairo_line_to(cr, x + rng.range(-3, 3), y - len);
        else cairo_line_to(cr, x + len, y + rng.range(-1, 1));
        Rgb c = rng.chance(0.5) ? lighter(g, 0.25) : darker(g, 0.25);
        setColor(cr, c, 0.35);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    if (t.ground == Ground::Cobbles) {
        for (double y = horizon + 60; y < H; y += 34)
            for (double x = rng.range(-20, 0); x < W; x += rng.range(44, 60)) {
                blobPath(cr, rng, x, y, 20, 12, 0.12);
                setColor(cr, jitter(rng, lighter(g, 0.1), 0.05), 0.65);
                cairo_fill(cr);
            }
    }
    return g;
}

// The theme's landmarks at the back: the sea and its shore, woods and
// cottages, or orchard trees and a barn.
void outdoorLandmarks(cairo_t* cr, const Theme& t, Random& rng, double W, double H, double horizon, bool snow,
                      bool beach, SetLayout& out) {
    if (beach) {
        // The sea between the horizon and the sand, with a foamy shore.
        double sy0 = horizon + 20, sy1 = horizon + (H - horizon) * 0.26;
        out.seaY0 = sy0;
        out.seaY1 = sy1;
        cairo_rectangle(cr, 0, sy0, W, sy1 - sy0);
        fillVertical(cr, sy0, sy1, hex(0x3a9ad0), hex(0x6ac8e0));
        for (int i = 0; i < 160; ++i) {
            double x = rng.range(0, W), y = rng.range(sy0 + 4, sy1 - 4);
            cairo_move_to(cr, x, y);
            cairo_curve_to(cr, x + 8, y - 4, x + 16, y - 4, x + 24, y);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        }
        cairo_move_to(cr, 0, sy1);
        for (double x = 0; x <= W; x += 30) cairo_line_to(cr, x, sy1 + 8 * std::sin(x / 40));
        cairo_line_to(cr, W, sy1 + 20);
        cairo_line_to(cr, 0, sy1 + 20);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
        cairo_fill(cr);
        out.shelves.push_back({40, W - 40, sy1 + 16});  // the shore, where the sea leaves things
        for (int side = 0; side < 2; ++side) {
            const double x = side ? W - rng.range(60, 180) : rng.range(60, 180), gy = H * (side ? 0.7 : 0.72);
            const double size = side ? rng.range(360, 440) : rng.range(380, 460);
            palmTree(cr, rng, x, gy, size);
            out.perches.push_back({x - 110, x + 110, gy - size * 0.88});
        }
        // Beach towels to lay things on.
        for (int i = 0; i < 2; ++i) {
            double tx = W * (0.25 + i * 0.42) + rng.range(-40, 40), ty = horizon + (H - horizon) * rng.range(0.5, 0.62);
            cairo_save(cr);
            cairo_translate(cr, tx, ty);
            cairo_rotate(cr, rng.range(-0.08, 0.08));
            for (int k = 0; k < 6; ++k) {
                cairo_rectangle(cr, -180 + k * 60, -60, 60, 120);
                setColor(cr, k % 2 ? hex(0xfff4e0) : (i ? hex(0x3a8ad0) : t.accent));
                cairo_fill(cr);
            }
            cairo_restore(cr);
            out.shelves.push_back({tx - 160, tx + 160, ty + 30});
        }
    } else if (snow || hasTag(t, "forest") || hasTag(t, "lake") || t.ground == Ground::Water) {
        int trees = rng.between(7, 11);
        for (int i = 0; i < trees; ++i) {
            double x = (i + rng.range(0.1, 0.9)) * W / trees;
            const double gy = horizon + rng.range(30, 90), size = rng.range(220, 340);
            pineTree(cr, t, rng, x, gy, size, snow);
            out.perches.push_back({x - size * 0.2, x + size * 0.2, gy - size * 0.45});
            out.perches.push_back({x - size * 0.12, x + size * 0.12, gy - size * 0.72});
        }
        if ((snow || hasTag(t, "forest")) && t.ground != Ground::Water) {  // no cottages on a lake
            double x = rng.range(80, 300);
            for (int i = 0; i < 3 && x < W - 250; ++i) {
                double w = rng.range(180, 240);
                cottage(cr, t, rng, x, horizon + rng.range(150, 200), w, snow);
                x += w + rng.range(200, 320);
            }
        }
    } else {
        int trees = rng.between(3, 6);
        for (int i = 0; i < trees; ++i) {
            double x = (i + rng.range(0.1, 0.9)) * W / trees;
            double gy = horizon + rng.range(40, 80), size = rng.range(220, 320);
            tree(cr, t, rng, x, gy, size);
            out.perches.push_back({x - size * 0.3, x + size * 0.3, gy - size * 0.92});
            out.perches.push_back({x - size * 0.2, x + size * 0.2, gy - size * 1.12});
            if (hasTag(t, "orchard"))
                for (int f = 0; f < 18; ++f) {
                    cairo_arc(cr, x + rng.range(-size * 0.4, size * 0.4), gy - size * rng.range(0.75, 1.25),
                              rng.range(6, 9), 0, 2 * M_PI);
                    setColor(cr, rng.chance(0.7) ? hex(0xd83a2a) : hex(0xf0a030));
                    cairo_fill(cr);
                }
        }
        if (hasTag(t, "farm")) barn(cr, rng.range(W * 0.55, W * 0.75), horizon + 180, 300);
    }
}

// The props nearer: stalls, a station platform, logs or a fence, each with
// boards to set things on.
void outdoorProps(cairo_t* cr, const Theme& t, Random& rng, double W, double H, double horizon, bool snow, bool beach,
                  bool stalls, SetLayout& out) {
    if (t.time == Time::Night && stalls) stringLights(cr, rng, W, horizon - 120);
    if (stalls) {
        double x = 60;
        while (x < W - 300) {
            double w = rng.range(300, 420);
            const double gy = horizon + rng.range(300, 360);
            const std::size_t before = out.shelves.size();
            stall(cr, t, rng, x, gy, w, out.shelves);
            // The awning's top, for what hangs from it.
            if (out.shelves.size() > before) out.perches.push_back({x, x + w, out.shelves.back().y - 200});
            x += w + rng.range(60, 140);
        }
    } else if (hasTag(t, "station")) {
        // A platform edge with rails in front of a station wall.
        double py = horizon + 170;
        cairo_rectangle(cr, 0, horizon - 140, W, py - horizon + 140);
        fillVertical(cr, horizon - 140, py, hex(0xb89a7a), hex(0x8a6a52));
        for (double x = 60; x < W; x += 260) {
            cairo_move_to(cr, x, py - 20);
            cairo_line_to(cr, x, horizon - 40);
            cairo_arc(cr, x + 80, horizon - 40, 80, M_PI, 2 * M_PI);
            cairo_line_to(cr, x + 160, py - 20);
            cairo_close_path(cr);
            setColor(cr, t.time == Time::Day ? hex(0x5a4a40) : hex(0xf0c070), 0.9);
            cairo_fill(cr);
        }
        cairo_rectangle(cr, 0, py, W, 30);
        fillVertical(cr, py, py + 30, hex(0xd8d0c0), hex(0x9a9080));
        out.shelves.push_back({30, W - 30, py});
        cairo_rectangle(cr, 0, py + 30, W, 90);
        setColor(cr, hex(0x5a4e46));
        cairo_fill(cr);
        for (double x = 0; x < W; x += 40) {
            cairo_rectangle(cr, x, py + 50, 26, 60);
            setColor(cr, hex(0x6a4a30));
            cairo_fill(cr);
        }
        for (double ry : {py + 62, py + 96}) {
            cairo_rectangle(cr, 0, ry, W, 6);
            setColor(cr, hex(0xc0c4c8));
            cairo_fill(cr);
        }
    } else if (snow || hasTag(t, "forest")) {
        // Logs lying in the clearing to set things on.
        for (int i = 0; i < 2; ++i) {
            double lx = W * (0.12 + i * 0.5) + rng.range(-40, 40), ly = horizon + rng.range(200, 260),
                   lw = rng.range(360, 460);
            roundedRect(cr, lx, ly, lw, 46, 23);
            fillVertical(cr, ly, ly + 46, hex(0x9a6a40), hex(0x5a3a22));
            cairo_arc(cr, lx + lw - 23, ly + 23, 20, 0, 2 * M_PI);
            setColor(cr, hex(0xd8b080));
            cairo_fill(cr);
            if (snow) {
                roundedRect(cr, lx + 6, ly - 8, lw - 20, 16, 8);
                setColor(cr, hex(0xf6f9ff));
                cairo_fill(cr);
            }
            out.shelves.push_back({lx + 20, lx + lw - 40, ly + 2});
        }
    } else if (!beach && t.ground != Ground::Water) {
        // A fence with a top rail to set things on, flowers at its foot.
        double fy = horizon + rng.range(150, 220);
        Rgb wood = snow ? hex(0x8a6a50) : hex(0xc8a078);
        for (double x = 20; x < W; x += 60) {
            cairo_rectangle(cr, x, fy - 80, 16, 100);
            fillVertical(cr, fy - 80, fy + 20, lighter(wood, 0.1), darker(wood, 0.3));
        }
        cairo_rectangle(cr, 0, fy - 60, W, 14);
        fillVertical(cr, fy - 60, fy - 46, lighter(wood, 0.15), darker(wood, 0.2));
        out.shelves.push_back({20, W - 20, fy - 60});
        if (!snow && t.ground == Ground::Grass) flowerBed(cr, rng, 0, W, fy + 10);
        if (hasTag(t, "picnic") || hasTag(t, "park") || hasTag(t, "garden")) {
            double by = horizon + (H - horizon) * 0.62, bx = W * rng.range(0.35, 0.65);
            cairo_save(cr);
            cairo_translate(cr, bx, by);
            cairo_scale(cr, 1, 0.32);
            roundedRect(cr, -300, -220, 600, 440, 40);
            cairo_restore(cr);
            setColor(cr, lighter(t.accent, 0.1), 0.92);
            cairo_fill(cr);
            for (int k = -2; k <= 2; ++k) {
                cairo_rectangle(cr, bx - 300, by + k * 26 - 3, 600, 6);
                cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
                cairo_fill(cr);
            }
            out.shelves.push_back({bx - 240, bx + 240, by + 20});
        }
    }
}

// Patches of ground colour, and the two boards along the foreground.
void outdoorPatches(cairo_t* cr, const Theme& t, Random& rng, double W, double H, double horizon, Rgb g,
                    SetLayout& out) {
    for (int i = 0; i < 14; ++i) {
        double x = rng.range(0, W), y = rng.range(horizon + 80, H - 40);
        const double rx = rng.range(30, 70), ry = rng.range(16, 34);
        // Ground patches stay on the ground: on open water they read as dirt.
        if (y + ry > out.seaY0 - 10 && y - ry < out.seaY1 + 30 && out.seaY1 > out.seaY0) continue;
        blobPath(cr, rng, x, y, rx, ry);
        Rgb c = t.ground == Ground::Snow   ? hex(0xf8fbff)
                : t.ground == Ground::Sand ? hex(0xe0c080)
                                           : jitter(rng, darker(g, 0.25), 0.06);
        setColor(cr, c, 0.85);
        cairo_fill(cr);
    }
    out.shelves.push_back({60, W - 60, H - 150});
    out.shelves.push_back({60, W - 60, horizon + (H - horizon) * 0.55});
}

void outdoor(cairo_t* cr, const Theme& t, Random& rng, double W, double H, SetLayout& out) {
    const double horizon = H * rng.range(0.40, 0.48);
    out.floorY = horizon;
    const Rgb bottom = outdoorSky(cr, t, rng, W, horizon);
    outdoorHills(cr, t, rng, W, H, horizon, bottom);
    const Rgb g = outdoorGround(cr, t, rng, W, H, horizon, out);
    // The theme's landmarks at the back, then its props nearer.
    const bool snow = t.ground == Ground::Snow, beach = t.ground == Ground::Sand;
    const bool stalls = hasTag(t, "market") || hasTag(t, "fair");
    outdoorLandmarks(cr, t, rng, W, H, horizon, snow, beach, out);
    outdoorProps(cr, t, rng, W, H, horizon, snow, beach, stalls, out);
    outdoorPatches(cr, t, rng, W, H, horizon, g, out);
}

// Fills the typed view (supports, areas, light, scale) from the coarse one
// for sets that only describe shelves, perches, calm places and the sea.
void describeFromShelves(const Theme& t, double W, SetLayout& out) {
    const bool indoor = t.setting == Setting::Indoor;
    // A straight-on back wall about four and a half metres across.
    const double wallScale = W / 4.5;
    out.eyeHeight = 1.6;
    out.horizonY = indoor ? out.floorY - out.eyeHeight * wallScale : out.floorY;
    const double backScale = indoor ? wallScale : out.groundScale(out.floorY + 60);
    if (out.supports.empty()) {
        for (const Shelf& s : out.shelves) {
            const bool onFloor = s.y > out.floorY + 20;
            const Spot kind = onFloor ? (indoor ? Spot::Floor : Spot::Ground) : Spot::Shelf;
            out.supports.push_back({s.x0, s.x1, s.y, kind, onFloor ? out.groundScale(s.y) : backScale});
        }
        for (const Shelf& p : out.perches)
            out.supports.push_back({p.x0, p.x1, p.y, indoor ? Spot::Shelf : Spot::Branch, backScale});
    }
    if (out.areas.empty()) {
        const int top = static_cast<int>(out.floorY);
        if (indoor) out.areas.push_back({{0, 0, static_cast<int>(W), top - 40}, Spot::Wall, wallScale});
        else out.areas.push_back({{0, 0, static_cast<int>(W), top - 60}, Spot::Sky, backScale});
        if (out.seaY1 > out.seaY0)
            out.areas.push_back(
                {{0, static_cast<int>(out.seaY0), static_cast<int>(W), static_cast<int>(out.seaY1 - out.seaY0)},
                 Spot::Water,
                 out.groundScale((out.seaY0 + out.seaY1) / 2)});
    }
    if (out.light.x == 0 && out.light.y == 0) {
        // Indoors the light comes through the first window; outdoors from a high sun or moon.
        double lx = W * 0.25, ly = indoor ? out.floorY * 0.4 : out.floorY * 0.3;
        if (indoor && !out.calm.empty()) {
            lx = out.calm.front().x + out.calm.front().w / 2.0;
            ly = out.calm.front().y + out.calm.front().h / 2.0;
        }
        double dx = W / 2 - lx, dy = out.floorY + 200 - ly;
        const double len = std::hypot(dx, dy);
        out.light = {dx / len, dy / len, lx, ly, t.light, t.time == Time::Night ? 0.35 : 0.55};
    }
}

}  // namespace

SetLayout paintBackdrop(cairo_t* cr, const Theme& theme, Random& rng, double width, double height, int variant) {
    SetLayout out;
    if (theme.setting == Setting::Indoor) indoor(cr, theme, rng, width, height, variant, out);
    else outdoor(cr, theme, rng, width, height, out);
    describeFromShelves(theme, width, out);
    return out;
}

void paintFronts(cairo_t* cr, const Theme&, const SetLayout& layout) {
    for (const auto& paint : layout.frontPainters) {
        cairo_save(cr);
        paint(cr);
        cairo_restore(cr);
    }
}

void paintFinish(cairo_t* cr, const Theme& theme, Random& rng, double width, double height, int pixelW, int pixelH) {
    if (theme.setting == Setting::Indoor) {
        Rgb lamp = theme.time == Time::Night ? hex(0xffc070) : hex(0xfff0c8);
        paintGlow(cr, width * 0.5, height * 0.3, width * 0.55, lamp, theme.time == Time::Day ? 0.18 : 0.28);
    }
    cairo_save(cr);
    cairo_identity_matrix(cr);
    paintVignette(cr, pixelW, pixelH, theme.time == Time::Night ? 0.55 : 0.38);
    paintGrain(cr, rng, pixelW, pixelH, 0.22, 2.0);
    cairo_restore(cr);
}

}  // namespace assetgen
