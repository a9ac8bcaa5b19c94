/*
 * Paints the walls, furniture, plants and landscape of a scene with cairo and notes on the Stage
 * where things may stand, what must stay clear and what is painted again in front. The painters
 * that take a bare cairo context only draw, or hand back shelf lines; the pieces that take a Stage
 * draw and then register supports and boxes from the same coordinates, so that picture and layout
 * agree. Colours and shapes draw on one shared random stream, so an added or dropped draw changes
 * what is painted after it. Stage::eye has to set the horizon before the floors, ground, water and
 * tables that measure from it.
 */
#include "SetPieces.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace assetgen {

// Lays an opaque gradient over the whole wall first, then one pattern on top, for which a clip to
// the wall is set. Stripes and Damask take no random numbers while the other patterns do, so
// switching a theme's wallpaper also changes what later pieces draw from the same generator.
void wallpaper(cairo_t* cr, const Theme& t, Random& rng, double W, double wallH) {
    Rgb base = t.base;
    cairo_rectangle(cr, 0, 0, W, wallH);
    fillVertical(cr, 0, wallH, lighter(base, 0.12), darker(base, 0.18));
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, W, wallH);
    // The motifs run past the wall's edges, such as a damask flower centred at up to W + 45 or a
    // half brick at the left, and the clip trims them. The restore after the switch lifts it
    // again, so a case has to leave by break and not by return.
    cairo_clip(cr);
    switch (t.wallpaper) {
        case Wallpaper::Stripes:
            // One period is 56 wide: a pale band from 0 to 24, a thin accent line from 30 to 34,
            // then 22 of bare wall before the next band.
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
            // Odd rows are shifted by half a column. At y = 30 the row number is 30 / 90 = 0 and
            // the row starts at 0; at y = 120 it is 1 and the row starts at 45; at y = 210 it is 2
            // and the row starts at 0 again.
            for (double y = 30; y < wallH; y += 90)
                for (double x = (static_cast<int>(y / 90) % 2) * 45.0; x < W + 45; x += 90) {
                    cairo_save(cr);
                    cairo_translate(cr, x, y);
                    for (int k = 0; k < 4; ++k) {
                        // The quarter turns add up, so the four petals lie round the centre in one
                        // path. Cairo turns points into device space as they are added, so earlier
                        // petals stay where they are, and one fill after the loop paints them all
                        // at the same opacity.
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
                    // About one tile in twelve gets an accent dot. The chance is drawn for each
                    // tile, dotted or not, so the dots themselves do not shift the random
                    // sequence.
                    if (rng.chance(0.08)) {
                        cairo_arc(cr, x + 24, y + 24, 10, 0, 2 * M_PI);
                        setColor(cr, t.accent, 0.35);
                        cairo_fill(cr);
                    }
                }
            break;
        case Wallpaper::Planks:
            for (double x = 0; x < W; x += 64) {
                // Each plank varies a little in colour, but the dark joint beside it is mixed from
                // the plain base, so the joints look alike along the wall. Plank and joint
                // together make the period: 62 + 2 = 64.
                Rgb c = jitter(rng, base, 0.02);
                cairo_rectangle(cr, x, 0, 62, wallH);
                fillVertical(cr, 0, wallH, lighter(c, 0.08), darker(c, 0.2));
                cairo_set_line_width(cr, 1.2);
                for (int g = 0; g < 6; ++g) {
                    // A grain line starts 6 to 56 into the plank and wavers by at most 3, so it
                    // keeps between 3 and 59 of the plank's 62 and does not cross a joint.
                    double gx = x + rng.range(6, 56);
                    cairo_move_to(cr, gx, 0);
                    // The last step may end up to 60 below the wall; the clip cuts it off.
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
                // Odd rows start at -45, half a brick to the left, so their joints at 45, 135 and
                // so on fall on the middle of the bricks in the even rows, whose joints lie at 0,
                // 90 and 180.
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
            // Forty large, faint patches break up the flat gradient. At an opacity of 0.12 none
            // shows as a shape of its own, but where they overlap the tone builds up.
            for (int i = 0; i < 40; ++i) {
                blobPath(cr, rng, rng.range(0, W), rng.range(0, wallH), rng.range(60, 200), rng.range(40, 120), 0.3);
                setColor(cr, jitter(rng, base, 0.06), 0.12);
                cairo_fill(cr);
            }
            break;
    }
    cairo_restore(cr);
}

// The order gives the depth: the view clipped to the pane, the frame over its edge, then the sill,
// the curtains and last the rail over their tops. The painting reaches well outside the given box,
// by 60 to each side at the rail and by 40 above and below, so a caller has to leave that room.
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
    // The hill line runs between 0.54 and 0.70 of the height. Taking x into the sine gives windows
    // at different places different hills without a random draw, and the limit of 1.001 lets the
    // last step reach the right edge in spite of rounding in the sum of tenths.
    for (double k = 0; k <= 1.001; k += 0.1) cairo_line_to(cr, x + w * k, y + h * (0.62 + 0.08 * std::sin(k * 7 + x)));
    cairo_line_to(cr, x + w, y + h);
    cairo_line_to(cr, x, y + h);
    cairo_close_path(cr);
    setColor(cr, t.time == Time::Night ? hex(0x1e3a30) : hex(0x6a9a50), 0.9);
    cairo_fill(cr);
    // The stars keep to the upper half of the pane, above the hills, whose highest point is at
    // 0.54 of the height. The moon comes after them so that its disc covers those behind it.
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
    // Lifts the clip to the pane. With it still on, the outer half of the frame and nearly all of
    // the sill and curtains would be cut away.
    cairo_restore(cr);
    // Frame and cross bars.
    Rgb wood = darker(t.accent, 0.2);
    // A stroke lies half on each side of its path, so the frame covers 7 units of the view and 7
    // of the wall and hides the edge of the clip.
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
    // dir mirrors the outline for the right-hand curtain. The top edge runs from x - 50 to x + 40
    // on the left, and from x + w + 50 back to x + w - 40 on the right, so each overlaps the pane
    // by 40.
    for (int side = 0; side < 2; ++side) {
        double cx = side == 0 ? x - 30 : x + w + 30;
        double dir = side == 0 ? 1 : -1;
        cairo_move_to(cr, cx - dir * 20, y - 30);
        cairo_line_to(cr, cx + dir * 70, y - 30);
        cairo_curve_to(cr, cx + dir * 30, y + h * 0.4, cx + dir * 10, y + h * 0.7, cx + dir * 40, y + h + 40);
        cairo_line_to(cr, cx - dir * 25, y + h + 40);
        cairo_close_path(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(cx - 30, 0, cx + 70, 0);
        // Seven stops that alternate between light and dark give the look of folds. The gradient
        // is level, so its y coordinates play no part.
        for (int k = 0; k <= 6; ++k) addStop(p, k / 6.0, k % 2 ? darker(cloth, 0.25) : lighter(cloth, 0.12));
        cairo_set_source(cr, p);
        cairo_fill(cr);
        // cairo_set_source took a reference of its own, so this only gives up ours. The other
        // gradients made by hand in these painters are released in the same way, after their fill.
        cairo_pattern_destroy(p);
    }
    cairo_rectangle(cr, x - 60, y - 40, w + 120, 10);
    setColor(cr, darker(wood, 0.3));
    cairo_fill(cr);
}

// The frame is a filled box 10 units larger on each side, and the picture is painted over its
// middle. The hill blobs are wide and low enough to run out of the box, so they are clipped to it;
// the frame would otherwise be painted over.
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

// Draws the case from back to front and appends one line for each board to shelves, from the top
// down. The vector is not cleared, so a caller may collect several cases in it. The theme's tags
// decide whether book spines are painted, and with them how many random numbers are used.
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
    // Boards come roughly every 150 units, but there are at least two. A case 500 high gets 500 /
    // 150 = 3 boards, spaced (500 - 24) / 3 = 158.7 apart; the 24 are the two rims of 12.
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
            // Each pass moves on by at least 13, the narrowest book and its gap, so the loop ends.
            // A book starts more than 30 before the right side and is at most 24 wide, so an
            // upright one stays inside the case.
            while (bx < x + w - 30) {
                if (rng.chance(0.18)) {
                    bx += rng.range(30, 70);
                    continue;
                }
                // The cap keeps a book under the board above. In a case 224 high the two boards
                // are 100 apart, so no book is taller than 76 even when up to 115 is drawn.
                double bw = rng.range(12, 24), bh = std::min(step - 24, rng.range(70, 115));
                Rgb c = jitter(rng, spines[rng.index(7)], 0.05);
                bool lean = rng.chance(0.1);
                cairo_save(cr);
                cairo_translate(cr, bx, by - 10);
                // The origin is the book's lower left corner, so it turns on its foot and the top
                // tips to the left. The next book then starts 8 further on instead of 1.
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
        // The line is the board's upper edge, where the base of a thing rests. It ends 20 short of
        // the case's sides, inside the 12 of the rims.
        shelves.push_back({x + 20, x + w - 20, by - 10});
    }
    // Crown moulding.
    cairo_rectangle(cr, x - 10, top - 16, w + 20, 20);
    fillVertical(cr, top - 16, top + 4, lighter(wood, 0.3), darker(wood, 0.2));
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
        // The bright centre is moved up and to the left of each blob, which makes the crown look
        // lit from one side.
        cairo_pattern_t* p = cairo_pattern_create_radial(bx - size * 0.1, by - size * 0.1, 2, bx, by, size * 0.35);
        addStop(p, 0, lighter(c, 0.25));
        addStop(p, 1, darker(c, 0.2));
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
}

// Draws the posts first so that the counter hides their lower 130 units, and the awning last over
// their tops. One line is appended to shelves, the counter's top edge, drawn in by 10 from each
// post's outer side.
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
    // The number of stripes comes from the width, and their own width is then adjusted so that
    // they fill the awning exactly. With w = 300 there are 7 stripes, each 340 / 7 = 48.6 wide,
    // from x - 20 to x + w + 20.
    int stripes = static_cast<int>(w / 40);
    double sw = (w + 40) / stripes;
    for (int i = 0; i < stripes; ++i) {
        double sx = x - 20 + i * sw;
        cairo_move_to(cr, sx + sw * 0.2, ay - 60);
        cairo_line_to(cr, sx + sw * 0.8, ay - 60);
        cairo_line_to(cr, sx + sw, ay + 20);
        // With y pointing down, the arc from 0 to pi is the lower half of the circle. It starts
        // where the last line ended, at the stripe's right corner, and so forms the scallop
        // without an extra edge.
        cairo_arc(cr, sx + sw / 2, ay + 20, sw / 2, 0, M_PI);
        cairo_close_path(cr);
        setColor(cr, i % 2 ? hex(0xf8f0e0) : t.accent);
        cairo_fill(cr);
    }
}

bool hasTag(const Theme& t, const char* tag) { return std::find(t.tags.begin(), t.tags.end(), tag) != t.tags.end(); }

// Stacks four tiers from the bottom up, each narrower and painted over the one below. The lowest
// spans 0.18 to 0.56 sizes above the ground and the highest 0.78 to 1.16, so neighbours overlap by
// 0.18 and the tree ends a little above size. Here w is half of a tier's width.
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
        // The snow goes on within the loop, before the next tier is painted, so that tier hides
        // the top of this one's snow as a real branch would.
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
        // The sideways shift grows with the square of the height, so the trunk leaves the ground
        // upright and bends further up. With a lean of 80 it is 20 off at half height and 80 at
        // the top. Each segment starts with the offset and width its predecessor ended on, so no
        // steps show.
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
        // Seven fronds fan out over the upper half circle in steps of 30 degrees, from straight
        // left over the top to straight right, each a little off its place.
        double ang = -M_PI + f * M_PI / 6 + rng.range(-0.15, 0.15);
        double len = size * rng.range(0.45, 0.6);
        // Halving the sine and adding 0.35 of the length makes the tips droop. At a length of 200
        // a frond to the side ends 70 below the top of the trunk, while the middle one rises only
        // 30 above it.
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

// The walls are 0.7 of the width high and the roof adds 0.3, so the barn is as high as it is wide.
// It takes no Stage and registers nothing, so a caller who wants it to count as a building or a
// support has to do that.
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
    // The door's cross is stroked with the colour and line width still set from its frame; a
    // stroke clears the path but keeps both.
    cairo_move_to(cr, x + w * 0.3, groundY - h * 0.65);
    cairo_line_to(cr, x + w * 0.7, groundY);
    cairo_move_to(cr, x + w * 0.7, groundY - h * 0.65);
    cairo_line_to(cr, x + w * 0.3, groundY);
    cairo_stroke(cr);
}

void flowerBed(cairo_t* cr, Random& rng, double x0, double x1, double y) {
    const Rgb petals[] = {hex(0xf06a8a), hex(0xf8d040), hex(0xffffff), hex(0xb070e0), hex(0xf08a3a)};
    // The step to the next flower is drawn afresh each time, between 10 and 22, so the count
    // varies from bed to bed. With x0 at or past x1 nothing is drawn.
    for (double x = x0; x < x1; x += rng.range(10, 22)) {
        double fy = y + rng.range(-14, 10);
        cairo_move_to(cr, x, fy + 24);
        cairo_line_to(cr, x + rng.range(-3, 3), fy);
        setColor(cr, hex(0x3a7a30));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        Rgb c = petals[rng.index(5)];
        // Five petals of radius 3.6 sit 4 from the centre, 72 degrees apart. The small disc
        // painted after them covers the spot where they meet.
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
    // Each span ends where the next begins, at height y, so the cable hangs in one piece although
    // the sag differs from span to span. The last one may run out past W.
    for (double x = 0; x < W; x += 380) {
        double x1 = x + 380, sag = rng.range(40, 70);
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + 120, y + sag, x1 - 120, y + sag, x1, y);
        setColor(cr, hex(0x2a2020));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        for (int k = 1; k < 10; ++k) {
            // The bulbs follow the cable's curve. With both control points lowered by sag, a cubic
            // curve lies 3 t (1 - t) sag below its ends, which is what 0.75 * 4 amounts to here.
            // At a sag of 60 the middle bulb hangs 45 below the hooks.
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
Rgb outdoorSky(cairo_t* cr, const Theme& t, Random& rng, double W, double horizon, double* discX, double* discY,
               bool showDisc) {
    Rgb top = t.base, bottom;
    if (t.time == Time::Night) bottom = hex(0x4a4a80);
    else if (t.time == Time::Dusk) bottom = hex(0xf6c890);
    else bottom = lighter(t.base, 0.6);
    // The sky reaches 40 below the horizon, so that what is painted from the horizon down overlaps
    // it instead of meeting it edge to edge.
    cairo_rectangle(cr, 0, 0, W, horizon + 40);
    fillVertical(cr, 0, horizon + 40, top, bottom);
    // Sun or moon.
    double sx = W * rng.range(0.15, 0.85), sy = horizon * rng.range(0.25, 0.5);
    // Either pointer may be null. The place is reported even when the disc is hidden.
    if (discX) *discX = sx;
    if (discY) *discY = sy;
    // Without its disc (a plan that paints its own moon) the sky still draws the same numbers.
    const double discAlpha = showDisc ? 1.0 : 0.0;
    if (t.time == Time::Night) {
        // The stars come before the moon, whose disc then covers those behind it when it is shown.
        for (int i = 0; i < 90; ++i) {
            cairo_arc(cr, rng.range(0, W), rng.range(0, horizon), rng.range(0.6, 2.2), 0, 2 * M_PI);
            cairo_set_source_rgba(cr, 1, 1, 0.92, rng.range(0.5, 1));
            cairo_fill(cr);
        }
        paintGlow(cr, sx, sy, 160, hex(0xd0d8ff), 0.35 * discAlpha);
        cairo_arc(cr, sx, sy, 44, 0, 2 * M_PI);
        setColor(cr, hex(0xfff6d8), discAlpha);
        cairo_fill(cr);
    } else {
        paintGlow(cr, sx, sy, 240, t.time == Time::Dusk ? hex(0xffb060) : hex(0xfff0c0), 0.6 * discAlpha);
        cairo_arc(cr, sx, sy, 52, 0, 2 * M_PI);
        setColor(cr, t.time == Time::Dusk ? hex(0xffd27a) : hex(0xfff4c8), discAlpha);
        cairo_fill(cr);
        for (int i = 0; i < 6; ++i) {
            double cx = rng.range(0, W), cy = rng.range(40, horizon * 0.7);
            // Five overlapping, half transparent blobs make one cloud, which is why its middle is
            // denser than its rim.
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

// bottom is the colour outdoorSky gives back for the horizon. The far layer is mixed with it by
// 0.55, the next by 0.35 and the nearest by 0.15, which makes distance look like haze. Each layer
// is filled down to H and starts 45 lower than the one before, so the layers have to be painted
// from far to near.
void outdoorHills(cairo_t* cr, const Theme& t, Random& rng, double W, double H, double horizon, Rgb bottom) {
    // Hills in three hazy layers.
    for (int layer = 0; layer < 3; ++layer) {
        double base = horizon - 90 + layer * 45;
        Rgb c = mix(t.ground == Ground::Snow ? hex(0xe8eef6) : mix(t.second, hex(0x4a7a50), 0.5), bottom,
                    0.55 - layer * 0.2);
        if (t.time == Time::Night) c = darker(c, 0.55);
        cairo_move_to(cr, 0, H);
        // One draw moves the whole layer sideways. The crest stays within 65 of base, the sum of
        // the two waves' heights.
        double ph = rng.range(0, 6);
        for (double x = 0; x <= W; x += 24)
            cairo_line_to(cr, x, base - 40 * std::sin(x / 180 + ph) - 25 * std::sin(x / 67 + ph * 2));
        cairo_line_to(cr, W, H);
        cairo_close_path(cr);
        setColor(cr, c);
        cairo_fill(cr);
    }
}

// ---- The stage ----

// Supports and areas are kept inside the picture: a tree's crown or a house
// cut by the picture's edge only offers the part that shows.
void Stage::on(double x0, double x1, double y, Spot kind, double scale) {
    // A scale of 0 or less asks for the default: the ground's perspective at this height for floor
    // and ground, and the wall's scale for everything else. A piece that stands free on the floor
    // passes the scale of its own base line instead.
    if (scale <= 0) scale = (kind == Spot::Floor || kind == Spot::Ground) ? scaleAt(y) : wallScale;
    x0 = std::max(0.0, x0);
    x1 = std::min(W, x1);
    // What is left after cutting to the picture may be empty. Such a line is dropped without
    // notice, so callers can register pieces that stand partly or wholly outside. In a picture
    // 1024 wide, a line from 1000 to 1100 is kept as 1000 to 1024.
    if (x1 - x0 < 1 || y < 0 || y > H) return;
    out.supports.push_back({x0, x1, y, kind, scale});
}

void Stage::area(double x, double y, double w, double h, Spot kind, double scale) {
    if (scale <= 0) scale = kind == Spot::Water ? scaleAt(y + h / 2) : wallScale;
    const double x0 = std::max(0.0, x), y0 = std::max(0.0, y), x1 = std::min(W, x + w), y1 = std::min(H, y + h);
    if (x1 - x0 < 1 || y1 - y0 < 1) return;
    out.areas.push_back(
        {{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)},
         kind,
         scale});
}

// Unlike a support or an area, the box is not cut to the picture, so it can have negative
// coordinates or reach past the edges.
void Stage::keepClear(double x, double y, double w, double h) {
    out.calm.push_back({static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h)});
}

// Takes the base line and not a height; the height stored is baseY - top. For a crown the base is
// its lower edge, well above the ground.
void Stage::building(double x, double top, double w, double baseY) {
    out.buildings.push_back(
        {static_cast<int>(x), static_cast<int>(top), static_cast<int>(w), static_cast<int>(baseY - top)});
}

// These boxes stay in the stage's own list and do not go into the layout in out.
void Stage::solid(double x, double y, double w, double h) {
    solids.push_back({static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h)});
}

// Paints the piece now and keeps the painter, so that it can be painted again later over things
// put behind it. The painter therefore outlives the call: it has to hold its values by copy, and
// it has to give the same picture each time.
void Stage::front(double x, double y, double w, double h, std::function<void(cairo_t*)> paint) {
    cairo_save(cr);
    paint(cr);
    cairo_restore(cr);
    // The box is the part inside the picture.
    const double x0 = std::max(0.0, x), y0 = std::max(0.0, y), x1 = std::min(W, x + w), y1 = std::min(H, y + h);
    out.fronts.push_back(
        {{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)}});
    // Box and painter are added together, even when nothing of the box shows, so the same index
    // belongs to the same piece in both lists.
    out.frontPainters.push_back(std::move(paint));
}

namespace {

// The target's pixels, or nullptr when it is no image surface of 32 bits.
const std::uint32_t* targetPixels(cairo_t* cr, int& width, int& height, int& stride) {
    cairo_surface_t* target = cairo_get_target(cr);
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) return nullptr;
    const cairo_format_t f = cairo_image_surface_get_format(target);
    if (f != CAIRO_FORMAT_ARGB32 && f != CAIRO_FORMAT_RGB24) return nullptr;
    // Drawing that cairo still holds back has to reach the memory before it is read.
    cairo_surface_flush(target);
    width = cairo_image_surface_get_width(target);
    height = cairo_image_surface_get_height(target);
    // Cairo gives the stride in bytes, and a pixel has four. Rows can be padded, so the step from
    // row to row is this stride and not the width.
    stride = cairo_image_surface_get_stride(target) / 4;
    return reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(target));
}

// A box of user units as device pixels, clamped to [0, w) x [0, h).
void deviceBox(const cairo_matrix_t& m, double x0, double y0, double x1, double y1, int w, int h, int& dx0, int& dy0,
               int& dx1, int& dy1) {
    // The corners can change places under a mirrored matrix, hence the min and max. Rounding
    // outward takes in pixels that are only partly covered: at a scale of 2, 10.3 to 20.2 becomes
    // 20.6 to 40.4 and then 20 to 41. Two corners are enough for scaling and shifting, but would
    // not bound a turned box.
    cairo_matrix_transform_point(&m, &x0, &y0);
    cairo_matrix_transform_point(&m, &x1, &y1);
    dx0 = std::clamp(static_cast<int>(std::floor(std::min(x0, x1))), 0, w);
    dy0 = std::clamp(static_cast<int>(std::floor(std::min(y0, y1))), 0, h);
    dx1 = std::clamp(static_cast<int>(std::ceil(std::max(x0, x1))), 0, w);
    dy1 = std::clamp(static_cast<int>(std::ceil(std::max(y0, y1))), 0, h);
}

// Copies the pixels under the patch's box row by row, together with the box in device pixels. When
// the target has no readable pixels the copy stays empty, which waterSeen takes as a sign to judge
// by the shape alone.
void keepWaterPixels(cairo_t* cr, Stage::WaterPatch& p) {
    int w = 0, h = 0, stride = 0;
    const std::uint32_t* px = targetPixels(cr, w, h, stride);
    p.pixels.clear();
    if (!px) return;
    // The matrix is kept with the pixels because a later question may be asked while another one
    // is set.
    cairo_get_matrix(cr, &p.toDevice);
    deviceBox(p.toDevice, p.x, p.y, p.x + p.w, p.y + p.h, w, h, p.dx0, p.dy0, p.dx1, p.dy1);
    for (int y = p.dy0; y < p.dy1; ++y)
        p.pixels.insert(p.pixels.end(), px + y * stride + p.dx0, px + y * stride + p.dx1);
}

}  // namespace

// Has to be called right after the water is painted and before anything is laid over it, as the
// pixels found now are what waterSeen later looks for.
void Stage::waterPainted(double x, double y, double w, double h, bool oval) {
    WaterPatch p;
    p.x = x, p.y = y, p.w = w, p.h = h, p.oval = oval;
    keepWaterPixels(cr, p);
    waterPatches.push_back(std::move(p));
}

// For water of any outline: takes the box's pixels before and after paint runs. Where the two
// differ is the water, so no outline has to be described. paint must draw on this stage's own
// context, or no difference is found.
void Stage::waterShape(double x, double y, double w, double h, const std::function<void()>& paint) {
    WaterPatch p;
    p.x = x, p.y = y, p.w = w, p.h = h;
    keepWaterPixels(cr, p);
    p.under = std::move(p.pixels);
    paint();
    keepWaterPixels(cr, p);
    // The two copies are compared index by index, which needs equal sizes. If paint left another
    // matrix behind they can differ; both are then dropped and the box alone decides.
    if (p.pixels.size() != p.under.size()) p.pixels.clear(), p.under.clear();
    waterPatches.push_back(std::move(p));
}

void Stage::waterSettled() {
    // Takes the picture as it is now for the water's own look, so what has been painted over it so
    // far no longer counts as cover. The matrix has to be the one of the first capture, because
    // the pixels from under a shaped water are kept and still have to match in size.
    for (WaterPatch& p : waterPatches) keepWaterPixels(cr, p);
}

// Tells whether a box shows water and nothing else to speak of. The shape is tested first, then
// the present pixels are compared with those kept when the water was painted. Without kept or
// readable pixels the shape's answer stands.
bool Stage::waterSeen(const WaterPatch& p, double x0, double y0, double x1, double y1) const {
    if (p.oval) {
        // The box's corners inside the pond, a little off its rim.
        const double cx = p.x + p.w / 2, cy = p.y + p.h / 2, rx = p.w / 2 - 8, ry = p.h / 2 - 8;
        // An ellipse is convex, so with all four corners inside, the whole box is. In a pond of
        // 200 by 100 the radii are 92 and 42: a corner 60 across and 30 down gives 0.43 + 0.51 =
        // 0.94 and passes, while 70 across gives 1.09 and fails.
        for (double x : {x0, x1})
            for (double y : {y0, y1})
                if (std::pow((x - cx) / rx, 2) + std::pow((y - cy) / ry, 2) > 1) return false;
    }
    if (x0 < p.x || y0 < p.y || x1 > p.x + p.w || y1 > p.y + p.h) return false;
    if (p.pixels.empty()) return true;
    int w = 0, h = 0, stride = 0;
    const std::uint32_t* px = targetPixels(cr, w, h, stride);
    if (!px) return true;
    int dx0, dy0, dx1, dy1;
    deviceBox(p.toDevice, x0, y0, x1, y1, w, h, dx0, dy0, dx1, dy1);
    // Cutting to the kept box holds the index into the kept pixels in range, since rounding
    // outward can give a pixel more than was kept.
    dx0 = std::max(dx0, p.dx0), dy0 = std::max(dy0, p.dy0), dx1 = std::min(dx1, p.dx1), dy1 = std::min(dy1, p.dy1);
    if (dx1 <= dx0 || dy1 <= dy0) return false;
    // Nearly unchanged: edges drawn over it and a firefly's glow may touch a few pixels.
    auto close = [](std::uint32_t a, std::uint32_t b) {
        // Adds up the differences of the three colour bytes and leaves out the top byte, which is
        // alpha or, in the format without alpha, unused. A change of 10 in each channel still
        // passes with 30; 11 in each gives 33 and does not.
        int d = 0;
        for (int shift = 0; shift < 24; shift += 8)
            d += std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff));
        return d <= 30;
    };
    const int keptW = p.dx1 - p.dx0;
    int same = 0;
    for (int y = dy0; y < dy1; ++y)
        for (int x = dx0; x < dx1; ++x) {
            const std::size_t k = static_cast<std::size_t>((y - p.dy0) * keptW + (x - p.dx0));
            // A shaped water is only where its painting changed the picture.
            same += close(px[y * stride + x], p.pixels[k]) && (p.under.empty() || !close(p.under[k], p.pixels[k]));
        }
    // Nine tenths have to match: in a box of 20 by 10 pixels, 180 of the 200.
    return same >= 0.9 * (dx1 - dx0) * (dy1 - dy0);
}

// Stores the direction with length 1: a target 30 across and 40 down gives 0.6 and 0.8. The lower
// bound of 1 on the length avoids a division by zero when both points coincide; the direction is
// then zero. The colour comes from the theme.
void Stage::lightAt(double x, double y, double towardX, double towardY, double strength) {
    const double dx = towardX - x, dy = towardY - y, len = std::max(1.0, std::hypot(dx, dy));
    out.light = {dx / len, dy / len, x, y, t.light, strength};
}

// Call this before perspectiveFloor, groundPlane, water or woodTable, which read the horizon while
// they paint. A later change does not move what is already drawn.
void Stage::eye(double horizonY, double eyeHeight) {
    out.horizonY = horizonY;
    out.eyeHeight = eyeHeight;
}

// ---- Walls and floors ----

void wallpaperIn(Stage& s, const std::function<void()>& shape, double shade) {
    cairo_save(s.cr);
    // shape only has to lay the path. It is called twice because cairo_clip uses the path up and
    // the shading needs it again.
    shape();
    cairo_clip(s.cr);
    // The paper is painted at the full size of the picture and cut to the shape, so its pattern
    // keeps the same grid on every wall piece. It also takes as many random numbers for a small
    // piece as for a whole wall.
    wallpaper(s.cr, s.t, s.rng, s.W, s.H);
    shape();
    cairo_set_source_rgba(s.cr, 0, 0, 0, shade);
    cairo_fill(s.cr);
    cairo_restore(s.cr);
}

// Draws the floor from y0 to the bottom edge as seen from the stage's eye: rows get denser towards
// the horizon and columns run to one vanishing point at vpX. The horizon has to lie above y0.
// Patterns are slightly transparent over a gradient, so the floor's light and dark show through.
void perspectiveFloor(Stage& s, double y0, FloorKind kind, Rgb a, Rgb b, double vpX) {
    cairo_t* cr = s.cr;
    const double H = s.H, W = s.W, hz = s.out.horizonY;
    cairo_rectangle(cr, 0, y0, W, H - y0);
    fillVertical(cr, y0, H, darker(a, 0.12), lighter(a, 0.06));
    // Rows at equal steps of depth: 1 / (y - horizon) changes evenly.
    std::vector<double> rows;
    const int n = kind == FloorKind::Planks ? 12 : kind == FloorKind::Cobbles ? 16 : 8;
    // With the horizon at 300, y0 at 400, H at 800 and 8 rows, u0 is 0.01, uH is 0.002 and du is
    // 0.001. Row 0 then lies at 400, row 4 at 300 + 1 / 0.006 = 467 and row 8 at 800, so the near
    // rows are much deeper than the far ones.
    const double u0 = 1.0 / std::max(1.0, y0 - hz), uH = 1.0 / std::max(1.0, H - hz), du = (u0 - uH) / n;
    for (int k = 0; k <= n + 1; ++k) rows.push_back(hz + 1.0 / std::max(1e-6, u0 - k * du));
    cairo_set_line_width(cr, 2);
    const double spread = kind == FloorKind::Planks    ? 110
                          : kind == FloorKind::Cobbles ? 70
                                                       : 150;  // column width at the bottom edge
    if (kind == FloorKind::Checker || kind == FloorKind::Flags || kind == FloorKind::Cobbles) {
        for (std::size_t r = 0; r + 1 < rows.size(); ++r) {
            const double ya = rows[r], yb = std::min(H, rows[r + 1]);
            for (int c = -14; c <= 14; ++c) {
                // A column's distance from vpX shrinks in step with the distance from the horizon.
                // With the horizon at 300, H at 800 and a spread of 150, columns are 150 apart at
                // the bottom edge and 30 apart at y = 400.
                auto xAt = [&](double y, double col) { return vpX + (col * spread) * (y - hz) / (H - hz); };
                const double xa0 = xAt(ya, c), xa1 = xAt(ya, c + 1), xb0 = xAt(yb, c), xb1 = xAt(yb, c + 1);
                // Skipped tiles take no random numbers, so for flags and cobbles the sequence
                // afterwards depends on the picture's width and on vpX.
                if (std::max(xb0, xb1) < 0 || std::min(xb0, xb1) > W) continue;
                cairo_move_to(cr, xa0, ya);
                cairo_line_to(cr, xa1, ya);
                cairo_line_to(cr, xb1, yb);
                cairo_line_to(cr, xb0, yb);
                cairo_close_path(cr);
                if (kind == FloorKind::Checker) {
                    // The colour changes with each step in either direction. Row 2, column -3
                    // gives 99, which is odd, and takes b; column -2 beside it gives 98 and takes
                    // a.
                    setColor(cr, (r + c + 100) % 2 ? b : a, 0.92);
                    cairo_fill(cr);
                } else {
                    setColor(cr, jitter(s.rng, mix(a, b, s.rng.range(0, 1)), 0.04), 0.85);
                    cairo_fill_preserve(cr);
                    setColor(cr, darker(a, 0.45), 0.45);
                    cairo_stroke(cr);
                }
            }
        }
    } else if (kind == FloorKind::Planks) {
        for (int c = -20; c <= 20; ++c) {
            const double xb = vpX + c * spread, xa = vpX + (xb - vpX) * (y0 - hz) / (H - hz);
            cairo_move_to(cr, xa, y0);
            cairo_line_to(cr, xb, H);
            setColor(cr, darker(a, 0.5), 0.45);
            cairo_stroke(cr);
        }
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (int c = -20; c <= 20; ++c) {
                // Only every third column has a joint in a given row, and the pattern moves by one
                // column per row: row 0 has joints at columns 0 and 3, row 1 at -1 and 2. Boards
                // side by side therefore do not end at the same depth.
                if ((c + static_cast<int>(r)) % 3) continue;
                const double y = rows[r], x = vpX + (c * spread) * (y - hz) / (H - hz);
                cairo_move_to(cr, x, y);
                cairo_line_to(cr, vpX + ((c + 1) * spread) * (y - hz) / (H - hz), y);
                setColor(cr, darker(a, 0.4), 0.3);
                cairo_stroke(cr);
            }
    } else {  // carpet: a soft weave
        for (std::size_t r = 0; r < rows.size(); ++r) {
            cairo_move_to(cr, 0, rows[r]);
            cairo_line_to(cr, W, rows[r]);
            setColor(cr, b, 0.12);
            cairo_stroke(cr);
        }
    }
    // Darkens the far edge, where the floor meets the wall, and fades out over the first 35
    // percent. From 400 to 800 the shade is gone at 540. It lies over the finished pattern so that
    // joints and tiles darken alike.
    cairo_rectangle(cr, 0, y0, W, H - y0);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, H);
    addStop(p, 0, {0, 0, 0}, 0.28);
    addStop(p, 0.35, {0, 0, 0}, 0.0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void skirting(Stage& s, double x0, double x1, double y) {
    cairo_rectangle(s.cr, x0, y - 26, x1 - x0, 26);
    fillVertical(s.cr, y - 26, y, lighter(s.t.accent, 0.1), darker(s.t.accent, 0.35));
}

// The circle is drawn in a flattened space, and so are its rings. With rx = 200 and ry = 50 the
// outer ring is 8 wide at the sides but only 2 at the front and back, as a flat band on the floor
// looks from the side.
void rug(Stage& s, double cx, double cy, double rx, double ry, Rgb c) {
    cairo_t* cr = s.cr;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, 1, ry / rx);
    cairo_arc(cr, 0, 0, rx, 0, 2 * M_PI);
    setColor(cr, c, 0.92);
    cairo_fill(cr);
    cairo_arc(cr, 0, 0, rx * 0.86, 0, 2 * M_PI);
    cairo_set_line_width(cr, rx * 0.04);
    setColor(cr, lighter(c, 0.45), 0.8);
    cairo_stroke(cr);
    cairo_arc(cr, 0, 0, rx * 0.55, 0, 2 * M_PI);
    cairo_set_line_width(cr, rx * 0.025);
    setColor(cr, darker(c, 0.3), 0.6);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// ---- Wall pieces ----

void window(Stage& s, double x, double y, double w, double h) {
    windowFrame(s.cr, s.t, s.rng, x, y, w, h);
    s.keepClear(x, y, w, h);
    // The line is the upper edge of the sill that windowFrame paints at y + h + 2. It runs 14 past
    // the glass on each side, while the sill runs 22, so nothing stands on the very end.
    s.on(x - 14, x + w + 14, y + h + 2, Spot::Sill);
}

void roundWindow(Stage& s, double cx, double cy, double r) {
    cairo_t* cr = s.cr;
    Rgb sky = s.t.time == Time::Night ? hex(0x1a2450) : s.t.time == Time::Dusk ? hex(0xf3b070) : hex(0x9ad4f4);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    fillVertical(cr, cy - r, cy + r, sky, lighter(sky, 0.4));
    // The glow spills onto the wall around the window, so it has to come before the ring and the
    // bars, which would otherwise be washed out.
    paintGlow(cr, cx, cy, r * 2.4, hex(0xfff0c0), 0.35);
    cairo_set_line_width(cr, r * 0.14);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    setColor(cr, darker(s.t.accent, 0.35));
    cairo_stroke(cr);
    cairo_set_line_width(cr, r * 0.07);
    // Each line goes right through the centre, so four of them make eight spokes, 45 degrees
    // apart.
    for (int k = 0; k < 4; ++k) {
        const double a = k * M_PI / 4;
        cairo_move_to(cr, cx - std::cos(a) * r, cy - std::sin(a) * r);
        cairo_line_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
    }
    cairo_stroke(cr);
    s.keepClear(cx - r, cy - r, 2 * r, 2 * r);
}

void picture(Stage& s, double x, double y, double w, double h) {
    framedPicture(s.cr, s.t, s.rng, x, y, w, h);
    // The margin of 10 is the frame that framedPicture paints around the box, so the frame is kept
    // clear along with the picture.
    s.keepClear(x - 10, y - 10, w + 20, h + 20);
}

// The brackets start 12 below the shelf's top and the board is 13 thick, so painting the board
// second hides their upper edge. The support is the board's top edge, drawn in by 8 at both ends.
void wallShelf(Stage& s, double x0, double x1, double y, Rgb wood) {
    cairo_t* cr = s.cr;
    for (double bx : {x0 + 20, x1 - 34}) {
        cairo_move_to(cr, bx, y + 12);
        cairo_line_to(cr, bx + 14, y + 12);
        cairo_line_to(cr, bx + 14, y + 44);
        cairo_close_path(cr);
        setColor(cr, darker(wood, 0.3));
        cairo_fill(cr);
    }
    cairo_rectangle(cr, x0, y, x1 - x0, 13);
    fillVertical(cr, y, y + 13, lighter(wood, 0.25), darker(wood, 0.3));
    s.on(x0 + 8, x1 - 8, y, Spot::Shelf);
}

void wallClock(Stage& s, double cx, double cy, double r, Rgb rim) {
    cairo_t* cr = s.cr;
    cairo_arc(cr, cx + 4, cy + 6, r, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    setColor(cr, rim);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r * 0.84, 0, 2 * M_PI);
    setColor(cr, hex(0xf6f0e0));
    cairo_fill(cr);
    setColor(cr, hex(0x2a2420));
    for (int k = 0; k < 12; ++k) {
        const double a = k * M_PI / 6;
        cairo_arc(cr, cx + std::cos(a) * r * 0.7, cy + std::sin(a) * r * 0.7, r * 0.05, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    // The two hands are drawn independently and need not show a possible time. Angles count
    // clockwise from twelve, hence the sine for x and the negative cosine for y: a quarter of a
    // turn points to three.
    const double h = s.rng.range(0, 2 * M_PI), m = s.rng.range(0, 2 * M_PI);
    cairo_set_line_width(cr, r * 0.08);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + std::sin(h) * r * 0.4, cy - std::cos(h) * r * 0.4);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + std::sin(m) * r * 0.62, cy - std::cos(m) * r * 0.62);
    cairo_stroke(cr);
    s.keepClear(cx - r, cy - r, 2 * r, 2 * r);
}

// ---- Furniture ----

void bookcase(Stage& s, double x, double top, double w, double bottom) {
    std::vector<Shelf> boards;
    shelving(s.cr, s.t, s.rng, x, top, w, bottom, boards);
    // The box includes the crown moulding, which shelving paints 10 past each side and 16 above
    // the top.
    s.solid(x - 10, top - 16, w + 20, bottom - top + 16);
    for (const Shelf& b : boards) s.on(b.x0, b.x1, b.y, Spot::Shelf);
    // The top of the case carries things as well. The line lies on the moulding's upper edge and
    // runs 4 past the case, within the moulding's 10. If it lies above the picture, the stage
    // drops it.
    s.on(x - 4, x + w + 4, top - 16, Spot::Shelf);
}

// doors has to be at least 1, as the width is divided by it. The outline noted as solid includes
// the top board, which sticks out by 8 to each side and 12 upward; that board's upper edge is the
// support.
void cupboard(Stage& s, double x, double top, double w, double bottom, Rgb wood, int doors) {
    cairo_t* cr = s.cr;
    s.solid(x - 8, top - 12, w + 16, bottom - top + 12);
    cairo_rectangle(cr, x, top, w, bottom - top);
    fillVertical(cr, top, bottom, lighter(wood, 0.12), darker(wood, 0.25));
    const double dw = (w - 16) / doors;
    for (int k = 0; k < doors; ++k) {
        roundedRect(cr, x + 8 + k * dw + 4, top + 10, dw - 8, bottom - top - 20, 5);
        setColor(cr, darker(wood, 0.3), 0.55);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        // Even doors have the knob near their right edge and odd ones near their left, so a pair
        // opens from the middle. With w = 216 and two doors of 100, the knobs sit at x + 92 and x
        // + 124, on both sides of the seam at x + 108.
        cairo_arc(cr, x + 8 + k * dw + (k % 2 ? 16 : dw - 16), (top + bottom) / 2, 5, 0, 2 * M_PI);
        setColor(cr, hex(0xd8b060));
        cairo_fill(cr);
    }
    cairo_rectangle(cr, x - 8, top - 12, w + 16, 14);
    fillVertical(cr, top - 12, top + 2, lighter(wood, 0.3), darker(wood, 0.15));
    s.on(x, x + w, top - 12, Spot::Shelf);
}

void woodTable(Stage& s, double cx, double topY, double w, double legH, Rgb wood) {
    cairo_t* cr = s.cr;
    for (double lx : {cx - w / 2 + 14, cx + w / 2 - 34}) {
        cairo_rectangle(cr, lx, topY + 10, 20, legH);
        fillVertical(cr, topY, topY + legH, darker(wood, 0.2), darker(wood, 0.5));
    }
    // The top seen from a little above: the lower the table below the eye, the deeper its top shows.
    const double d = std::clamp((topY - s.out.horizonY) * 0.08, 4.0, 46.0);
    // With the horizon at 300, a top at 600 shows 24 deep and one at 400 only 8. The clamp leaves
    // 4 for a table at or above eye level and stops at 46.
    cairo_move_to(cr, cx - w / 2 + d, topY - 8 - d);
    cairo_line_to(cr, cx + w / 2 - d, topY - 8 - d);
    cairo_line_to(cr, cx + w / 2, topY - 8);
    cairo_line_to(cr, cx - w / 2, topY - 8);
    cairo_close_path(cr);
    fillVertical(cr, topY - 8 - d, topY - 8, lighter(wood, 0.15), lighter(wood, 0.3));
    cairo_rectangle(cr, cx - w / 2, topY - 8, w, 22);
    fillVertical(cr, topY - 8, topY + 14, lighter(wood, 0.05), darker(wood, 0.3));
    // Things stand halfway into the visible top, not on its front edge. Their scale is that of the
    // floor at the table's feet, so that they match a table standing out in the room and not the
    // wall behind it.
    s.on(cx - w / 2 + 12, cx + w / 2 - 12, topY - 8 - d / 2, Spot::Table, s.scaleAt(topY + legH));
}

// Goes to the front pieces, so it can be painted again over whatever is put behind it. The posts
// run from 1.1 widths above the seat to half a width below it, and the box covers just that: for w
// = 100, 110 up and 50 down. The painter copies its values because it is kept after this call.
void chairBack(Stage& s, double cx, double seatY, double w, Rgb wood) {
    const double top = seatY - w * 1.1;
    s.front(cx - w / 2, top, w, seatY - top + w * 0.5, [=](cairo_t* cr) {
        for (double px : {cx - w / 2, cx + w / 2 - w * 0.12}) {
            cairo_rectangle(cr, px, top, w * 0.12, seatY - top + w * 0.5);
            fillVertical(cr, top, seatY + w * 0.5, lighter(wood, 0.15), darker(wood, 0.35));
        }
        for (double ry : {top + w * 0.05, top + w * 0.35}) {
            roundedRect(cr, cx - w / 2, ry, w, w * 0.14, w * 0.05);
            fillVertical(cr, ry, ry + w * 0.14, lighter(wood, 0.2), darker(wood, 0.3));
        }
    });
}

void counter(Stage& s, double x0, double x1, double top, double bottom, Rgb body, Rgb worktop) {
    cairo_t* cr = s.cr;
    s.solid(x0 - 10, top - 18, x1 - x0 + 20, bottom - top + 18);
    cairo_rectangle(cr, x0, top, x1 - x0, bottom - top);
    fillVertical(cr, top, bottom, lighter(body, 0.05), darker(body, 0.3));
    // Fits as many whole doors of 120 as there is room for, 136 apart, and leaves the rest of the
    // front plain. From 0 to 500 they start at 16, 152 and 288; the next would end at 544, past
    // the limit of 490.
    for (double dx = x0 + 16; dx + 120 <= x1 - 10; dx += 136) {
        roundedRect(cr, dx, top + 34, 120, bottom - top - 50, 8);
        setColor(cr, darker(body, 0.3), 0.5);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        cairo_rectangle(cr, dx + 40, top + 50, 40, 7);
        setColor(cr, hex(0xd8c080));
        cairo_fill(cr);
    }
    cairo_rectangle(cr, x0 - 10, top - 18, x1 - x0 + 20, 22);
    fillVertical(cr, top - 18, top + 4, lighter(worktop, 0.2), darker(worktop, 0.2));
    // Things stand on the worktop's upper edge, 18 above top, which is where the body begins. No
    // scale is passed, so the counter takes the wall's.
    s.on(x0 + 10, x1 - 10, top - 18, Spot::Table);
}

void floorLamp(Stage& s, double x, double floorY, double h, Rgb shade) {
    cairo_t* cr = s.cr;
    cairo_rectangle(cr, x - 3, floorY - h, 6, h);
    setColor(cr, hex(0x3a3026));
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, x, floorY);
    cairo_scale(cr, 1, 0.3);
    cairo_arc(cr, 0, 0, 34, 0, 2 * M_PI);
    // The path is already in device space, so undoing the flattening before the fill keeps the
    // foot an ellipse.
    cairo_restore(cr);
    setColor(cr, hex(0x3a3026));
    cairo_fill(cr);
    // The shade starts 60 above the end of the pole and is 66 high, so it covers the pole's tip by
    // 6. The whole lamp is h + 60 tall.
    const double top = floorY - h - 60;
    paintGlow(s.cr, x, top + 60, 220, hex(0xffd890), s.t.time == Time::Day ? 0.25 : 0.5);
    cairo_move_to(cr, x - 34, top);
    cairo_line_to(cr, x + 34, top);
    cairo_line_to(cr, x + 58, top + 66);
    cairo_line_to(cr, x - 58, top + 66);
    cairo_close_path(cr);
    fillVertical(cr, top, top + 66, lighter(shade, 0.4), shade);
}

void hangingLamp(Stage& s, double x, double ceilY, double dropY, Rgb shade) {
    cairo_t* cr = s.cr;
    cairo_move_to(cr, x, ceilY);
    cairo_line_to(cr, x, dropY);
    setColor(cr, hex(0x2a2420));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The glow is laid down before the shade and the bulb so that both stand out against it. It is
    // weaker by day.
    paintGlow(cr, x, dropY + 30, 260, hex(0xffd890), s.t.time == Time::Day ? 0.2 : 0.45);
    cairo_move_to(cr, x - 18, dropY);
    cairo_curve_to(cr, x - 30, dropY + 10, x - 60, dropY + 30, x - 64, dropY + 44);
    cairo_line_to(cr, x + 64, dropY + 44);
    cairo_curve_to(cr, x + 60, dropY + 30, x + 30, dropY + 10, x + 18, dropY);
    cairo_close_path(cr);
    fillVertical(cr, dropY, dropY + 44, lighter(shade, 0.3), darker(shade, 0.2));
    cairo_arc(cr, x, dropY + 44, 12, 0, M_PI);
    setColor(cr, hex(0xfff4c0));
    cairo_fill(cr);
}

void barrel(Stage& s, double cx, double baseY, double r, bool lying) {
    cairo_t* cr = s.cr;
    // The colour is drawn before the two forms part, so a lying and a standing barrel take the
    // same random numbers.
    const Rgb oak = jitter(s.rng, hex(0x8a5a32), 0.05);
    if (lying) {
        cairo_arc(cr, cx, baseY - r, r, 0, 2 * M_PI);
        cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.3, baseY - r * 1.3, r * 0.1, cx, baseY - r, r);
        addStop(p, 0, lighter(oak, 0.35));
        addStop(p, 1, darker(oak, 0.4));
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        for (double k : {0.96, 0.6}) {
            cairo_arc(cr, cx, baseY - r, r * k, 0, 2 * M_PI);
            setColor(cr, hex(0x3a3430), 0.8);
            cairo_set_line_width(cr, r * 0.06);
            cairo_stroke(cr);
        }
        cairo_arc(cr, cx, baseY - r, r * 0.12, 0, 2 * M_PI);
        setColor(cr, hex(0x4a2a18));
        cairo_fill(cr);
        // The support is only as wide as the radius, because the round side falls away from the
        // top. It lies 4 below the highest point, so that things sit into the curve a little.
        s.on(cx - r * 0.5, cx + r * 0.5, baseY - 2 * r + 4, Spot::Shelf);
        return;
    }
    const double h = r * 2.6;
    cairo_move_to(cr, cx - r * 0.85, baseY);
    cairo_curve_to(cr, cx - r * 1.08, baseY - h * 0.35, cx - r * 1.08, baseY - h * 0.65, cx - r * 0.85, baseY - h);
    cairo_line_to(cr, cx + r * 0.85, baseY - h);
    cairo_curve_to(cr, cx + r * 1.08, baseY - h * 0.65, cx + r * 1.08, baseY - h * 0.35, cx + r * 0.85, baseY);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(cx - r, 0, cx + r, 0);
    addStop(p, 0, darker(oak, 0.45));
    addStop(p, 0.4, lighter(oak, 0.2));
    addStop(p, 1, darker(oak, 0.5));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    for (double k : {0.12, 0.3, 0.7, 0.88}) {
        cairo_rectangle(cr, cx - r * 1.02, baseY - h * k - 4, r * 2.04, 8);
        setColor(cr, hex(0x3a3430), 0.85);
        cairo_fill(cr);
    }
    // A standing barrel is 2.6 radii high, and its lid is 1.7 radii wide. The support keeps to the
    // inner 1.5.
    s.on(cx - r * 0.75, cx + r * 0.75, baseY - h, Spot::Table);
}

void crate(Stage& s, double x, double baseY, double w, double h, bool isFront) {
    // The colour is drawn here and not in the painter, which may run more than once and has to
    // give the same crate each time.
    const Rgb wood = jitter(s.rng, hex(0xb08050), 0.06);
    auto paint = [=](cairo_t* cr) {
        cairo_rectangle(cr, x, baseY - h, w, h);
        fillVertical(cr, baseY - h, baseY, lighter(wood, 0.1), darker(wood, 0.3));
        cairo_set_line_width(cr, 5);
        setColor(cr, darker(wood, 0.4));
        cairo_rectangle(cr, x + 3, baseY - h + 3, w - 6, h - 6);
        cairo_move_to(cr, x + 3, baseY - h + 3);
        cairo_line_to(cr, x + w - 3, baseY - 3);
        cairo_stroke(cr);
    };
    if (isFront) s.front(x, baseY - h, w, h, paint);
    else {
        // Stage::front saves and restores the context around a painter. When the crate is painted
        // directly the same is done here, so that its colour and line width do not reach the next
        // piece.
        cairo_save(s.cr);
        paint(s.cr);
        cairo_restore(s.cr);
    }
    // The top carries things in both cases. The scale is that of the ground at the crate's base,
    // so things on it match the crate's distance.
    s.on(x + 6, x + w - 6, baseY - h, Spot::Table, s.scaleAt(baseY));
}

void plinth(Stage& s, double cx, double baseY, double w, double h, Rgb stone) {
    cairo_t* cr = s.cr;
    cairo_rectangle(cr, cx - w / 2, baseY - h, w, h);
    cairo_pattern_t* p = cairo_pattern_create_linear(cx - w / 2, 0, cx + w / 2, 0);
    addStop(p, 0, lighter(stone, 0.2));
    addStop(p, 0.6, stone);
    addStop(p, 1, darker(stone, 0.3));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    for (double y : {baseY - h, baseY - 16.0}) {
        cairo_rectangle(cr, cx - w / 2 - 10, y - 6, w + 20, 16);
        fillVertical(cr, y - 6, y + 10, lighter(stone, 0.3), darker(stone, 0.15));
    }
    // The upper moulding starts 6 above the block, so things stand on the moulding and not on the
    // block's own edge. They take the scale of the ground at the base.
    s.on(cx - w / 2, cx + w / 2, baseY - h - 6, Spot::Table, s.scaleAt(baseY));
}

void bush(Stage& s, double cx, double baseY, double rx, double ry, Rgb leaf, bool isFront) {
    std::vector<std::array<double, 5>> blobs;
    // Each entry holds a blob's centre, its two radii and a shift in brightness. They are drawn
    // once, here, so that the painter holds finished values.
    for (int i = 0; i < 7; ++i)
        blobs.push_back({cx + s.rng.range(-rx * 0.7, rx * 0.7), baseY - ry * s.rng.range(0.3, 0.8),
                         rx * s.rng.range(0.35, 0.55), ry * s.rng.range(0.4, 0.6), s.rng.range(-0.06, 0.06)});
    const unsigned seed = static_cast<unsigned>(s.rng.next() & 0xffffff);
    auto paint = [=](cairo_t* cr) {
        // blobPath needs random numbers for the outline. A fresh generator from the stored seed
        // gives the same outline on each call, where the stage's own would change the bush when it
        // is painted again and shift what is drawn after it.
        Random local(seed, "bush");
        for (const auto& b : blobs) {
            blobPath(cr, local, b[0], b[1], b[2], b[3]);
            Rgb c = lighter(leaf, b[4] + 0.06);
            cairo_pattern_t* p = cairo_pattern_create_radial(b[0] - b[2] * 0.3, b[1] - b[3] * 0.4, 2, b[0], b[1], b[2]);
            addStop(p, 0, lighter(c, 0.25));
            addStop(p, 1, darker(c, 0.25));
            cairo_set_source(cr, p);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
        }
    };
    // The highest a blob can reach is 0.8 + 0.6 = 1.4 times ry, which is the height of the box: 70
    // for ry = 50. No support is registered in either case.
    if (isFront) s.front(cx - rx, baseY - ry * 1.4, 2 * rx, ry * 1.4, paint);
    else {
        cairo_save(s.cr);
        paint(s.cr);
        cairo_restore(s.cr);
    }
}

// ---- Outdoors ----

void groundPlane(Stage& s, double y0, Rgb near, Rgb far, int strokes, bool grass) {
    cairo_t* cr = s.cr;
    cairo_rectangle(cr, 0, y0, s.W, s.H - y0);
    fillVertical(cr, y0, s.H, far, near);
    for (int i = 0; i < strokes; ++i) {
        // k is the perspective: 1 at the bottom edge, falling towards the horizon, but never below
        // 0.15 so that far strokes stay visible. With the horizon at 300 and H at 800, a blade at
        // y = 400 gets k = 0.2, and a length of 10 becomes 2.
        const double y = s.rng.range(y0 + 4, s.H), k = std::max(0.15, (y - s.out.horizonY) / (s.H - s.out.horizonY));
        const double x = s.rng.range(0, s.W), len = (grass ? s.rng.range(8, 18) : s.rng.range(6, 14)) * k;
        cairo_move_to(cr, x, y);
        if (grass) cairo_line_to(cr, x + s.rng.range(-3, 3) * k, y - len);
        else cairo_line_to(cr, x + len, y + s.rng.range(-1, 1));
        setColor(cr, s.rng.chance(0.5) ? lighter(near, 0.25) : darker(near, 0.25), 0.35);
        cairo_set_line_width(cr, 2 * k + 0.5);
        cairo_stroke(cr);
    }
}

// Paints two rows, the far one first. It is paler, its peaks are narrower, and it can be higher
// than the near row, whose height is cut to 0.85, so it shows above and between the near peaks.
void peaks(Stage& s, double baseY, double height, Rgb rock, bool snowCaps) {
    cairo_t* cr = s.cr;
    for (int layer = 0; layer < 2; ++layer) {
        const Rgb c = layer == 0 ? mix(rock, hex(0xc8d8e8), 0.45) : rock;
        // Starting up to 200 left of the picture keeps the edge from falling on the foot of a
        // mountain each time.
        double x = -s.rng.range(0, 200);
        while (x < s.W + 100) {
            const double w = s.rng.range(380, 620) * (layer ? 1.0 : 0.8);
            const double h = height * s.rng.range(0.6, 1.0) * (layer ? 0.85 : 1.0);
            const double px = x + w * s.rng.range(0.4, 0.6);
            cairo_move_to(cr, x, baseY);
            cairo_line_to(cr, px, baseY - h);
            cairo_line_to(cr, x + w, baseY);
            cairo_close_path(cr);
            fillVertical(cr, baseY - h, baseY, lighter(c, 0.1), darker(c, 0.2));
            // The shaded flank.
            cairo_move_to(cr, px, baseY - h);
            cairo_line_to(cr, x + w, baseY);
            cairo_line_to(cr, px + w * 0.05, baseY);
            cairo_close_path(cr);
            cairo_set_source_rgba(cr, 0, 0, 0.1, 0.18);
            cairo_fill(cr);
            if (snowCaps) {
                // The outer points lie 30 percent of the way down both slopes, exactly on the
                // mountain's edges. The points between them go up and down to give a ragged lower
                // rim: for h = 200 the five points after the peak lie 60, 42, 66, 45 and 60 below
                // it.
                const double k = 0.3;
                cairo_move_to(cr, px, baseY - h);
                cairo_line_to(cr, px + (x + w - px) * k, baseY - h * (1 - k));
                cairo_line_to(cr, px + (x + w - px) * k * 0.4, baseY - h * (1 - k * 0.7));
                cairo_line_to(cr, px, baseY - h * (1 - k * 1.1));
                cairo_line_to(cr, px - (px - x) * k * 0.5, baseY - h * (1 - k * 0.75));
                cairo_line_to(cr, px - (px - x) * k, baseY - h * (1 - k));
                cairo_close_path(cr);
                setColor(cr, hex(0xf6f9ff));
                cairo_fill(cr);
            }
            // Only the near row carries things, on a ledge 60 wide a little below the peak. Half
            // the scale of the base line makes them look farther away.
            if (layer == 1) s.on(px - 30, px + 30, baseY - h + 40, Spot::Roof, s.scaleAt(baseY) * 0.5);
            // The next mountain starts after half to four fifths of this one's width, so
            // neighbours overlap and no gap opens between them.
            x += w * s.rng.range(0.5, 0.8);
        }
    }
}

void water(Stage& s, double y0, double y1, Rgb far, Rgb near) {
    cairo_t* cr = s.cr;
    cairo_rectangle(cr, 0, y0, s.W, y1 - y0);
    fillVertical(cr, y0, y1, far, near);
    for (int i = 0; i < 140; ++i) {
        // Ripples get shorter and thinner towards the horizon, down to a fifth, and keep 4 units
        // off both shores.
        const double y = s.rng.range(y0 + 4, y1 - 4), k = std::max(0.2, (y - s.out.horizonY) / (s.H - s.out.horizonY));
        const double x = s.rng.range(0, s.W);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + s.rng.range(20, 60) * k, y);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.3);
        cairo_set_line_width(cr, 1 + 2 * k);
        cairo_stroke(cr);
    }
    // The layout has one pair of shore lines, so a second call replaces the first one's, while the
    // areas and patches add up.
    s.out.seaY0 = y0;
    s.out.seaY1 = y1;
    s.area(0, y0, s.W, y1 - y0, Spot::Water);
    // Comes after the ripples, so that they belong to the picture of the water that later tests
    // compare with.
    s.waterPainted(0, y0, s.W, y1 - y0, false);
}

// Registers three lines at rising heights in the crown and one area over its upper part. For size
// = 300 the lines lie 210, 276 and 336 above the ground. All take the scale at the trunk's foot,
// since a tree stands out on the ground.
void leafyTree(Stage& s, double x, double groundY, double size) {
    tree(s.cr, s.t, s.rng, x, groundY, size);
    const double scale = s.scaleAt(groundY);
    s.on(x - size * 0.15, x + size * 0.15, groundY - size * 0.7, Spot::Branch, scale);
    s.on(x - size * 0.3, x + size * 0.3, groundY - size * 0.92, Spot::Branch, scale);
    s.on(x - size * 0.2, x + size * 0.2, groundY - size * 1.12, Spot::Branch, scale);
    s.area(x - size * 0.4, groundY - size * 1.4, size * 0.8, size * 0.5, Spot::Branch, scale);
    treeBody(s, x, groundY, size);
}

// Two boxes instead of one leave the space beside the trunk and under the crown free. For size =
// 300 the trunk's is 48 wide and 165 high, and the crown's is 300 wide and goes from 186 to 435
// above the ground.
void treeBody(Stage& s, double x, double groundY, double size) {
    s.building(x - size * 0.08, groundY - size * 0.55, size * 0.16, groundY);        // the trunk
    s.building(x - size * 0.5, groundY - size * 1.45, size, groundY - size * 0.62);  // the crown
}

void house(Stage& s, double x, double groundY, double w, double h, Rgb wall, Rgb roof, bool snow) {
    cairo_t* cr = s.cr;
    cairo_rectangle(cr, x, groundY - h, w, h);
    fillVertical(cr, groundY - h, groundY, lighter(wall, 0.1), darker(wall, 0.2));
    const double rh = w * 0.42;
    cairo_move_to(cr, x - w * 0.08, groundY - h);
    cairo_line_to(cr, x + w / 2, groundY - h - rh);
    cairo_line_to(cr, x + w * 1.08, groundY - h);
    cairo_close_path(cr);
    setColor(cr, snow ? hex(0xf2f6fc) : roof);
    cairo_fill(cr);
    if (snow) {
        cairo_move_to(cr, x - w * 0.08, groundY - h);
        // The fringe of snow hangs 4 to 16 below the eaves, in a wave. The limit of 1.001 lets the
        // last step reach the far end in spite of rounding.
        for (double k = 0; k <= 1.001; k += 0.1)
            cairo_line_to(cr, x - w * 0.08 + w * 1.16 * k, groundY - h + 10 + 6 * std::sin(k * 20));
        cairo_line_to(cr, x + w * 1.08, groundY - h);
        setColor(cr, hex(0xdde6f2));
        cairo_fill(cr);
    }
    const bool lit = s.t.time != Time::Day;
    const int cols = std::max(2, static_cast<int>(w / 90));
    for (int r = 0; r < (h > 260 ? 2 : 1); ++r)
        for (int c = 0; c < cols; ++c) {
            // Centres each window in its column. With w = 300 and three columns, the first is
            // centred at 50 and starts at 50 - 27 = 23. A house more than 260 high gets a second
            // row, 0.42 of its height lower.
            const double wx = x + w * (c + 0.5) / cols - w * 0.09, wy = groundY - h + 30 + r * h * 0.42;
            cairo_rectangle(cr, wx, wy, w * 0.18, h * 0.22);
            setColor(cr, lit ? hex(0xffd27a) : hex(0x7ab0d0));
            cairo_fill(cr);
            cairo_rectangle(cr, wx - 4, wy + h * 0.22, w * 0.18 + 8, 6);
            setColor(cr, darker(wall, 0.35));
            cairo_fill(cr);
        }
    // Painted after the windows, so it covers one that reaches into its place. With h = 300 and
    // three columns, the middle window of the lower row ends 222 below the eaves while the door
    // begins at 198.
    cairo_rectangle(cr, x + w * 0.42, groundY - h * 0.34, w * 0.16, h * 0.34);
    setColor(cr, hex(0x6a4028));
    cairo_fill(cr);
    // The box covers the walls without the roof, which is left to the two supports below: a short
    // one near the ridge and one along the eaves.
    s.building(x, groundY - h, w, groundY);
    const double scale = s.scaleAt(groundY);
    s.on(x + w * 0.4, x + w * 0.6, groundY - h - rh + 8, Spot::Roof, scale);
    s.on(x - w * 0.05, x + w * 1.05, groundY - h, Spot::Roof, scale);
}

void fenceFront(Stage& s, double x0, double x1, double baseY, double h, Rgb wood) {
    // The fence draws no random numbers, so painting it again gives the same picture. The rails
    // come after the pickets and lie over them, at 0.3 and 0.7 of the height.
    s.front(x0, baseY - h, x1 - x0, h, [=](cairo_t* cr) {
        for (double x = x0; x < x1; x += 56) {
            cairo_move_to(cr, x, baseY);
            cairo_line_to(cr, x, baseY - h + 10);
            cairo_line_to(cr, x + 8, baseY - h);
            cairo_line_to(cr, x + 16, baseY - h + 10);
            cairo_line_to(cr, x + 16, baseY);
            cairo_close_path(cr);
            fillVertical(cr, baseY - h, baseY, lighter(wood, 0.15), darker(wood, 0.3));
        }
        for (double k : {0.3, 0.7}) {
            cairo_rectangle(cr, x0, baseY - h * k - 6, x1 - x0, 12);
            fillVertical(cr, baseY - h * k - 6, baseY - h * k + 6, lighter(wood, 0.2), darker(wood, 0.2));
        }
    });
}

// The caller decides whether the lamp burns; the theme's time of day is not asked. h is the height
// of the pole, and the lantern adds 44 on top.
void lampPost(Stage& s, double x, double baseY, double h, bool lit) {
    cairo_t* cr = s.cr;
    cairo_rectangle(cr, x - 5, baseY - h, 10, h);
    setColor(cr, hex(0x2a2c30));
    cairo_fill(cr);
    cairo_rectangle(cr, x - 12, baseY - 20, 24, 20);
    cairo_fill(cr);
    // The glow goes under the lantern, which would otherwise lose its clear outline.
    if (lit) paintGlow(cr, x, baseY - h - 20, 120, hex(0xffd080), 0.7);
    roundedRect(cr, x - 16, baseY - h - 44, 32, 44, 6);
    setColor(cr, lit ? hex(0xffe6a0) : hex(0xd8e0e0));
    cairo_fill_preserve(cr);
    setColor(cr, hex(0x2a2c30));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

void bench(Stage& s, double cx, double baseY, double w, Rgb wood) {
    cairo_t* cr = s.cr;
    const double seat = baseY - w * 0.22;
    for (double lx : {cx - w * 0.42, cx + w * 0.42 - 10}) {
        cairo_rectangle(cr, lx, seat, 10, baseY - seat);
        setColor(cr, hex(0x2a2c30));
        cairo_fill(cr);
    }
    for (int k = 0; k < 3; ++k) {
        cairo_rectangle(cr, cx - w / 2, seat - w * 0.3 + k * w * 0.08, w, w * 0.05);
        // The gradient spans the whole back and not the single slat, so the three slats shade from
        // one into the next.
        fillVertical(cr, seat - w * 0.3, seat, lighter(wood, 0.1), darker(wood, 0.2));
    }
    cairo_rectangle(cr, cx - w / 2, seat - 8, w, 12);
    fillVertical(cr, seat - 8, seat + 4, lighter(wood, 0.2), darker(wood, 0.2));
    s.on(cx - w / 2 + 10, cx + w / 2 - 10, seat - 8, Spot::Table, s.scaleAt(baseY));
}

}  // namespace assetgen
