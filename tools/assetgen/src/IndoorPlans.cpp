/*
 * Paints sixteen indoor scenes out of cairo shapes and tells the Stage along the way where objects
 * can go. Each scene function calls room first, which settles the floor line and the eye, and then
 * adds furniture roughly from back to front, because later paint covers earlier paint. The
 * furniture helpers paint on s.cr and report lines to stand on, wall patches and occupied
 * rectangles to s; pieces meant to hide things are handed to s.front as callbacks. Random sizes
 * and tints come from s.rng, which a whole scene shares. planFor picks the scene whose location
 * matches a theme's.
 */
#include "SetPlans.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace assetgen {

namespace {

// The back wall from the top down to floorY, the floor in perspective under it.
void room(Stage& s, double floorY, double eyeHeight, FloorKind floor, Rgb a, Rgb b, double vpX) {
    // leftWall reads out.horizonY and many pieces ask scaleAt, so a scene has to call room before
    // it adds anything. The eye line lies eyeHeight * wallScale above the floor line, which is why
    // a larger eyeHeight shows the floor from higher up.
    s.out.floorY = floorY;
    s.eye(floorY - eyeHeight * s.wallScale, eyeHeight);
    wallpaper(s.cr, s.t, s.rng, s.W, floorY);
    perspectiveFloor(s, floorY, floor, a, b, vpX);
    skirting(s, 0, s.W, floorY);
    // The wall patch stops 40 above the floor line, clear of the skirting's place at the foot of
    // the wall.
    s.area(0, 0, s.W, floorY - 40, Spot::Wall);
    // Two lines for things on the floor, a far one and a near one: with floorY 800 and a height of
    // 1200 they lie at 900 and 1050. Both keep 60 away from the picture's sides.
    s.on(60, s.W - 60, floorY + (s.H - floorY) * 0.25, Spot::Floor);
    s.on(60, s.W - 60, s.H - 150, Spot::Floor);
}

// A side wall receding from the left edge to the corner at cornerX.
void leftWall(Stage& s, double cornerX, double ceilY, double floorY, double shade) {
    // Receding edges spread away from the horizon as they come nearer, here by 0.9 of their
    // distance from it. With the horizon at 500, a ceiling corner at 40 reaches the left edge at
    // -374 and a floor corner at 860 reaches it at 1184.
    const double hz = s.out.horizonY;
    // The path callback captures by reference, so it is valid only while leftWall runs.
    wallpaperIn(
        s,
        [&] {
            cairo_move_to(s.cr, 0, ceilY - (hz - ceilY) * 0.9);
            cairo_line_to(s.cr, cornerX, ceilY);
            cairo_line_to(s.cr, cornerX, floorY);
            cairo_line_to(s.cr, 0, floorY + (floorY - hz) * 0.9);
            cairo_close_path(s.cr);
        },
        shade);
    // The dark line marks the corner where the two papered walls meet; it starts at the picture's
    // top, not at ceilY.
    cairo_move_to(s.cr, cornerX, 0);
    cairo_line_to(s.cr, cornerX, floorY);
    setColor(s.cr, darker(s.t.base, 0.5), 0.6);
    cairo_set_line_width(s.cr, 3);
    cairo_stroke(s.cr);
}

void stove(Stage& s, double x, double top, double floorY) {
    cairo_t* cr = s.cr;
    const double w = 230;
    // Covers the stove and its hood in one rectangle: the hood's chimney starts at top - 330 -
    // 160, which is top - 490, and the extra 20 at each side is the hood's overhang. A change to
    // the hood's shape has to be repeated here.
    s.solid(x - 20, top - 490, w + 40, floorY - top + 490);
    cairo_rectangle(cr, x, top, w, floorY - top);
    fillVertical(cr, top, floorY, hex(0x4a4a50), hex(0x26262a));
    roundedRect(cr, x + 26, top + 60, w - 52, 110, 8);
    setColor(cr, hex(0x141414));
    cairo_fill(cr);
    paintGlow(cr, x + w / 2, top + 115, 70, hex(0xff8030), 0.45);
    for (int k = 0; k < 4; ++k) {
        cairo_arc(cr, x + 30 + k * 56, top + 26, 9, 0, 2 * M_PI);
        setColor(cr, hex(0xc8c8c8));
        cairo_fill(cr);
    }
    cairo_rectangle(cr, x - 6, top - 10, w + 12, 12);
    setColor(cr, hex(0x1e1e22));
    cairo_fill(cr);
    // The line lies on the upper edge of the hob plate, which is painted from top - 10.
    s.on(x + 10, x + w - 10, top - 10, Spot::Table);
    // The hood above it.
    const double hy = top - 330;
    // The outline is a chimney 110 wide that flares below hy to 270, wider than the stove's 230.
    cairo_move_to(cr, x + 60, hy - 160);
    cairo_line_to(cr, x + w - 60, hy - 160);
    cairo_line_to(cr, x + w - 60, hy);
    cairo_line_to(cr, x + w + 20, hy + 90);
    cairo_line_to(cr, x - 20, hy + 90);
    cairo_line_to(cr, x + 60, hy);
    cairo_close_path(cr);
    // The gradient runs sideways over the hood's full width, flare included, so the bright band
    // reads as a sheen on rounded metal.
    cairo_pattern_t* p = cairo_pattern_create_linear(x - 20, 0, x + w + 20, 0);
    addStop(p, 0, hex(0x9aa0a6));
    addStop(p, 0.45, hex(0xe4e8ec));
    addStop(p, 1, hex(0x80868c));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // The hood's lip is a thin slanted edge: nothing stands on it.
}

void fridge(Stage& s, double x, double floorY) {
    cairo_t* cr = s.cr;
    // The fridge is measured up from floorY, so moving the floor line moves all of it.
    const double w = 210, h = 560, top = floorY - h;
    s.solid(x, top, w, h);
    roundedRect(cr, x, top, w, h, 18);
    cairo_pattern_t* p = cairo_pattern_create_linear(x, 0, x + w, 0);
    addStop(p, 0, hex(0xdfe6ea));
    addStop(p, 0.6, hex(0xf7fafb));
    addStop(p, 1, hex(0xb8c2c8));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_move_to(cr, x + 4, top + h * 0.36);
    cairo_line_to(cr, x + w - 4, top + h * 0.36);
    setColor(cr, hex(0x8a949a));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // One handle for each door: the first sits 60 below the top, the second 40 below the dividing
    // line, which lies at 0.36 of the height, about 202 down.
    for (double hy : {top + 60, top + h * 0.36 + 40}) {
        roundedRect(cr, x + w - 30, hy, 10, 90, 5);
        setColor(cr, hex(0x9aa2a8));
        cairo_fill(cr);
    }
    s.on(x + 10, x + w - 10, top, Spot::Shelf);
}

// Pans and ladles hanging from a rail.
void panRail(Stage& s, double x0, double x1, double y) {
    cairo_t* cr = s.cr;
    cairo_rectangle(cr, x0, y, x1 - x0, 8);
    setColor(cr, hex(0x8a7a60));
    cairo_fill(cr);
    // The step is drawn anew after each pan, so the spacing is uneven. On the kitchen's rail from
    // 900 to 1210 the pans start at 940 and stop before 1180, which gives three or four of them.
    // Each pan also uses up draws from s.rng, so another draw here changes the random shapes
    // painted later in the scene.
    for (double x = x0 + 40; x < x1 - 30; x += s.rng.range(70, 100)) {
        const double r = s.rng.range(24, 40);
        cairo_move_to(cr, x, y + 8);
        cairo_line_to(cr, x, y + 40);
        setColor(cr, hex(0x3a3026));
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
        cairo_arc(cr, x, y + 40 + r, r, 0, 2 * M_PI);
        setColor(cr, s.rng.chance(0.5) ? hex(0xb8683a) : hex(0x3a3a3e));
        cairo_fill(cr);
        // The faint highlight is shifted up and to the left by 0.2 of the radius.
        cairo_arc(cr, x - r * 0.2, y + 40 + r * 0.8, r * 0.6, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.12);
        cairo_fill(cr);
    }
    // 120 is as far as a pan can hang down: 40 for the hook and twice the largest radius of 40.
    s.area(x0, y, x1 - x0, 120, Spot::Wall);
}

void cosyKitchen(Stage& s) {
    const double floorY = 830;
    room(s, floorY, 1.6, FloorKind::Checker, hex(0xe8e0d0), hex(0x8a4a3a), s.W * 0.45);
    const Rgb wood = jitter(s.rng, hex(0x9a6a3f), 0.04), top = hex(0xe8e0d0);
    // Counter and stove share this height and the floor line, so the stove painted over the
    // counter lines up with it.
    const double counterTop = floorY - 230;
    window(s, 140, 220, 300, 250);
    // The light sits about in the middle of the window above, 140 + 300 / 2 across, so the two
    // need to move together.
    s.lightAt(290, 340, 900, 900, 0.6);
    cupboard(s, 890, 70, 330, 250, wood, 3);
    // The fridge begins 20 to the right of the counter, which ends at s.W - 300.
    fridge(s, s.W - 280, floorY);
    counter(s, 40, s.W - 300, counterTop, floorY, wood, top);
    stove(s, 620, counterTop, floorY);
    // The rail at 290 hangs below the cupboard that ends at 250, and its pans reach 410 at most,
    // which keeps them above the shelf at 450. It starts at 900 because the stove's hood extends
    // to 870.
    panRail(s, 900, 1210, 290);
    wallShelf(s, 900, 1220, 450, wood);
    wallShelf(s, 80, 480, 110, wood);
    // The kitchen table in front, its chair backs hiding what stands behind.
    woodTable(s, 760, floorY + 140, 560, 150, darker(wood, 0.05));
    // The chairs stand 200 to either side of the table's middle at 760, and lower in the picture
    // than the table, so they read as nearer.
    chairBack(s, 560, floorY + 230, 110, darker(wood, 0.15));
    chairBack(s, 960, floorY + 230, 110, darker(wood, 0.15));
}

// A rolling ladder against a bookcase.
void ladder(Stage& s, double x, double top, double floorY) {
    cairo_t* cr = s.cr;
    // The ladder's foot lies 90 to the right of its head. The rungs use the same shift, lean * k
    // at height fraction k, or they would slip off the rails.
    const double lean = 90;
    for (double dx : {0.0, 70.0}) {
        cairo_move_to(cr, x + dx, top);
        cairo_line_to(cr, x + dx + lean, floorY);
        setColor(cr, hex(0x7a4a2a));
        cairo_set_line_width(cr, 10);
        cairo_stroke(cr);
    }
    // Ten rungs, from k = 0.08 to 0.98, so none falls on the very ends of the rails.
    for (double k = 0.08; k < 1; k += 0.1) {
        cairo_move_to(cr, x + lean * k, top + (floorY - top) * k);
        cairo_line_to(cr, x + 70 + lean * k, top + (floorY - top) * k);
        setColor(cr, hex(0x8a5a32));
        cairo_set_line_width(cr, 7);
        cairo_stroke(cr);
    }
}

void armchair(Stage& s, double cx, double floorY, double w, Rgb cloth, bool isFront) {
    // The captures are copies, so the callback does not depend on this function's locals when
    // s.front gets it. It paints on the context it is given, which lets the same code serve both
    // branches below.
    auto paint = [=](cairo_t* cr) {
        roundedRect(cr, cx - w / 2, floorY - w * 1.05, w, w * 0.75, w * 0.2);
        fillVertical(cr, floorY - w * 1.05, floorY - w * 0.3, lighter(cloth, 0.15), darker(cloth, 0.2));
        // Both arms go into one path and are filled together. Each sticks out 0.1 of the width
        // beyond the body, which is where the 1.2 widths of the front rectangle come from.
        roundedRect(cr, cx - w / 2 - w * 0.1, floorY - w * 0.6, w * 0.22, w * 0.5, w * 0.08);
        roundedRect(cr, cx + w / 2 - w * 0.12, floorY - w * 0.6, w * 0.22, w * 0.5, w * 0.08);
        fillVertical(cr, floorY - w * 0.6, floorY, cloth, darker(cloth, 0.3));
        roundedRect(cr, cx - w / 2, floorY - w * 0.42, w, w * 0.34, w * 0.08);
        fillVertical(cr, floorY - w * 0.42, floorY, lighter(cloth, 0.05), darker(cloth, 0.35));
    };
    if (isFront) s.front(cx - w * 0.6, floorY - w * 1.05, w * 1.2, w * 1.05, paint);
    else {
        cairo_save(s.cr);
        paint(s.cr);
        cairo_restore(s.cr);
    }
    // The line is the upper edge of the seat cushion: for a width of 230 it lies about 97 above
    // the floor. The scale belongs to the chair's own floor line, as the chair stands nearer than
    // the back wall.
    s.on(cx - w * 0.4, cx + w * 0.4, floorY - w * 0.42, Spot::Table, s.scaleAt(floorY));
}

void oldLibrary(Stage& s) {
    const double floorY = 900;
    room(s, floorY, 1.7, FloorKind::Planks, hex(0x5b3a26), hex(0x3a2418), s.W * 0.62);
    leftWall(s, 300, 40, floorY - 40, 0.35);
    // Bookcases to the ceiling across the back wall, a gap for a tall window.
    bookcase(s, 330, 40, 360, floorY + 8);
    // The bookcases leave a gap from 690 to 1050, and the window of 220 stands in its middle with
    // 70 free at each side.
    window(s, 760, 120, 220, 430);
    bookcase(s, 1050, 40, 450, floorY + 8);
    s.lightAt(870, 300, 600, 1000, 0.55);
    // Painted after the second bookcase so that it leans in front of it; its foot lies 40 below
    // the wall's floor line, out on the floor.
    ladder(s, 1150, 60, floorY + 40);
    // The reading corner: a lamp, an armchair and a side table.
    floorLamp(s, 130, floorY + 150, 360, hex(0x3a6a3a));
    woodTable(s, 870, floorY + 40, 260, 110, hex(0x5a3a22));
    armchair(s, 560, floorY + 200, 230, hex(0x7a2a2a), true);
    rug(s, 800, floorY + 170, 420, 90, hex(0x6a2a2a));
}

// Sloping rafters from the ridge down to the floor at both sides.
void atticRoof(Stage& s, double ridgeX, double floorY) {
    cairo_t* cr = s.cr;
    const Rgb beam = darker(s.t.second, 0.15);
    for (int side = 0; side < 2; ++side) {
        // Both halves run from the ridge to one picture edge, so the same formulas serve left and
        // right with only the end point changed.
        const double edge = side ? s.W : 0;
        cairo_move_to(cr, ridgeX, -20);
        cairo_line_to(cr, edge, floorY - 260);
        cairo_line_to(cr, edge, -20);
        cairo_close_path(cr);
        setColor(cr, darker(s.t.base, 0.35));
        cairo_fill(cr);
        // Rafters along the slope.
        for (double k = 0.15; k < 1; k += 0.22) {
            // A point at fraction k of the way down the slope. With floorY 760 the slope falls
            // from -20 to 500, so k = 0.5 gives 240. Each rafter goes straight up from that point
            // out of the picture.
            const double x = ridgeX + (edge - ridgeX) * k, y = -20 + (floorY - 260 + 20) * k;
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x, -20);
            setColor(cr, darker(beam, 0.2));
            cairo_set_line_width(cr, 16);
            cairo_stroke(cr);
        }
        // The slope's own beam comes after the rafters, since its width of 34 hides their lower
        // ends.
        cairo_move_to(cr, ridgeX, -20);
        cairo_line_to(cr, edge, floorY - 260);
        setColor(cr, beam);
        cairo_set_line_width(cr, 34);
        cairo_stroke(cr);
    }
    // A tie beam across, to hang and set things on.
    const double by = 250;
    cairo_rectangle(cr, 180, by, s.W - 360, 30);
    fillVertical(cr, by, by + 30, lighter(beam, 0.2), darker(beam, 0.3));
    s.on(200, s.W - 200, by, Spot::Shelf);
    // Under the beam, things hang from it at both sides of the round window.
    s.area(200, by + 30, ridgeX - 330, 90, Spot::Wall);
    // The left patch ends at ridgeX - 130 and this one begins at ridgeX + 130. The gap of 260
    // clears the round window, whose radius is 110, and both patches keep 200 from the picture's
    // sides.
    s.area(ridgeX + 130, by + 30, s.W - 330 - ridgeX, 90, Spot::Wall);
}

void trunk(Stage& s, double x, double floorY, double w, double h, Rgb c) {
    cairo_t* cr = s.cr;
    roundedRect(cr, x, floorY - h, w, h, 10);
    fillVertical(cr, floorY - h, floorY, lighter(c, 0.15), darker(c, 0.35));
    // The line is the joint between lid and chest at 0.7 of the height.
    cairo_move_to(cr, x, floorY - h * 0.7);
    cairo_line_to(cr, x + w, floorY - h * 0.7);
    setColor(cr, darker(c, 0.5));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    for (double k : {0.2, 0.8}) {
        cairo_rectangle(cr, x + w * k - 8, floorY - h, 16, h);
        setColor(cr, hex(0x8a7a5a));
        cairo_fill(cr);
    }
    // The lock starts at 0.76 of the height and is 26 tall, so it straddles the lid's joint: for a
    // height of 170 it spans about 129 to 103 above the floor, with the joint at 119.
    cairo_rectangle(cr, x + w / 2 - 14, floorY - h * 0.76, 28, 26);
    setColor(cr, hex(0xd8b060));
    cairo_fill(cr);
    s.on(x + 8, x + w - 8, floorY - h, Spot::Table, s.scaleAt(floorY));
}

void dustyAttic(Stage& s) {
    const double floorY = 760;
    room(s, floorY, 1.5, FloorKind::Planks, hex(0x7a5a3e), hex(0x4a3420), s.W * 0.5);
    const double ridgeX = s.W * 0.5;
    // The window and the sunbeam are painted before atticRoof, so that the roof slopes and beams
    // cover whatever reaches into them.
    roundWindow(s, ridgeX, 430, 110);
    s.lightAt(ridgeX, 430, ridgeX + 200, 1000, 0.75);
    // Sunbeam through the dust.
    cairo_move_to(s.cr, ridgeX - 90, 470);
    cairo_line_to(s.cr, ridgeX + 60, 420);
    cairo_line_to(s.cr, ridgeX + 420, s.H);
    cairo_line_to(s.cr, ridgeX - 60, s.H);
    cairo_close_path(s.cr);
    cairo_set_source_rgba(s.cr, 1, 0.93, 0.7, 0.12);
    cairo_fill(s.cr);
    atticRoof(s, ridgeX, floorY);
    // Boards nailed across the rafters.
    wallShelf(s, 240, 460, 330, darker(s.t.second, 0.1));
    wallShelf(s, 1076, 1296, 330, darker(s.t.second, 0.1));
    wallShelf(s, 260, 620, 560, darker(s.t.second, 0.1));
    trunk(s, 200, floorY + 120, 300, 170, hex(0x6a3a2a));
    trunk(s, 1080, floorY + 60, 250, 140, hex(0x3a4a5a));
    cupboard(s, 1180, 420, 220, floorY + 20, hex(0x7a5a3a), 2);
    crate(s, 560, floorY + 70, 150, 120, false);
    // Stands on the crate before it: that one rests at floorY + 70 and is 120 high, so its top is
    // at floorY - 50, where this one rests.
    crate(s, 590, floorY - 50, 110, 90, false);
    hangingLamp(s, 420, 260, 330, hex(0x7a6a50));
    // An old mirror leaning on the wall, kept clear.
    roundedRect(s.cr, 800, 560, 150, 240, 70);
    setColor(s.cr, hex(0xc8a050));
    cairo_fill(s.cr);
    // The glass is the frame's shape shrunk by 14 at each side, which turns 150 x 240 into 122 x
    // 212. The gradient below ends at 574 + 212.
    roundedRect(s.cr, 814, 574, 122, 212, 60);
    fillVertical(s.cr, 574, 786, hex(0xa8c0c8), hex(0x586870));
    // Repeats the frame's rectangle by hand, so it must follow when the mirror moves.
    s.keepClear(800, 560, 150, 240);
    armchair(s, 980, floorY + 260, 220, hex(0x6a7a4a), true);
}

// A bunk bed seen from the side: two mattresses, a ladder, rails.
void bunkBed(Stage& s, double x, double floorY, double w) {
    cairo_t* cr = s.cr;
    const Rgb wood = hex(0xd8a870), sheet = lighter(s.t.accent, 0.4);
    const double h = 560;
    s.solid(x, floorY - h, w, h);
    for (double px : {x, x + w - 24}) {
        cairo_rectangle(cr, px, floorY - h, 24, h);
        fillVertical(cr, floorY - h, floorY, lighter(wood, 0.1), darker(wood, 0.3));
    }
    // Each value is the upper edge of a bed board, one for each bunk; the mattress lies in the 50
    // above it and the pillow sticks out 36 above the mattress.
    for (double by : {floorY - 120, floorY - 400}) {
        roundedRect(cr, x + 24, by - 50, w - 48, 50, 12);
        fillVertical(cr, by - 50, by, lighter(sheet, 0.2), darker(sheet, 0.15));
        cairo_rectangle(cr, x, by, w, 26);
        fillVertical(cr, by, by + 26, lighter(wood, 0.15), darker(wood, 0.25));
        roundedRect(cr, x + 40, by - 86, 110, 44, 16);
        setColor(cr, hex(0xfaf6ee));
        cairo_fill(cr);
        // Starts at x + 170 because the pillow takes up the space as far as x + 150.
        s.on(x + 170, x + w - 40, by - 50, Spot::Table);
    }
    cairo_rectangle(cr, x, floorY - h + 30, w, 18);
    setColor(cr, wood);
    cairo_fill(cr);
    s.on(x + 30, x + w - 30, floorY - h, Spot::Shelf);
}

// Open cubby shelves, each cube painted a toy colour.
void cubbies(Stage& s, double x, double top, double cols, double rows, double cell) {
    cairo_t* cr = s.cr;
    const Rgb colours[] = {hex(0xf06a5a), hex(0x5ab0e8), hex(0xf8c840), hex(0x6ac86a), hex(0xb07ad8)};
    // The grid's size is columns and rows times the cell, the same product the loops below fill
    // up, so this rectangle matches the painted cubes.
    s.solid(x, top, cols * cell, rows * cell);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const double cx = x + c * cell, cy = top + r * cell;
            cairo_rectangle(cr, cx, cy, cell, cell);
            setColor(cr, hex(0xf4ece0));
            cairo_fill(cr);
            cairo_rectangle(cr, cx + 10, cy + 10, cell - 20, cell - 20);
            // Moving one cube right adds 1 to the index and one down adds 3, neither a multiple of
            // 5, so neighbours differ in colour. With three columns the rows use 0 1 2, 3 4 0 and
            // 1 2 3.
            setColor(cr, darker(colours[(r * 3 + c) % 5], 0.1), 0.85);
            cairo_fill(cr);
            // The line lies 10 above the cell's lower edge, on the divider that forms the cube's
            // floor.
            s.on(cx + 12, cx + cell - 12, cy + cell - 10, Spot::Shelf);
        }
    s.on(x, x + cols * cell, top, Spot::Shelf);
}

void bunting(Stage& s, double x0, double x1, double y) {
    cairo_t* cr = s.cr;
    cairo_move_to(cr, x0, y);
    cairo_curve_to(cr, x0 + (x1 - x0) * 0.3, y + 60, x0 + (x1 - x0) * 0.7, y + 60, x1, y);
    setColor(cr, hex(0x5a4a40));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    const Rgb colours[] = {hex(0xf06a5a), hex(0x5ab0e8), hex(0xf8c840), hex(0x6ac86a)};
    for (int k = 1; k < 14; ++k) {
        // The string's two control points hang 60 down, so the curve sags by 180 * t * (1 - t),
        // which 60 * 0.75 * 4 also gives: 45 at the middle. Changing the curve's depth means
        // changing both, or the flags leave the string. Starting at 1 and stopping at 13 keeps
        // flags off the two ends.
        const double t = k / 14.0, fx = x0 + (x1 - x0) * t, fy = y + 60 * 0.75 * 4 * t * (1 - t);
        cairo_move_to(cr, fx - 18, fy);
        cairo_line_to(cr, fx + 18, fy);
        cairo_line_to(cr, fx, fy + 40);
        cairo_close_path(cr);
        setColor(cr, colours[k % 4]);
        cairo_fill(cr);
    }
}

void toyRoom(Stage& s) {
    const double floorY = 780;
    room(s, floorY, 2.0, FloorKind::Carpet, hex(0x7ab8d8), hex(0x4a88b0), s.W * 0.5);
    bunkBed(s, 60, floorY + 30, 520);
    window(s, 660, 150, 280, 260);
    bunting(s, 620, 1000, 100);
    s.lightAt(800, 280, 700, 1000, 0.5);
    // Three rows of 135 make 405, so the cubbies reach from 250 to 655.
    cubbies(s, 1080, 250, 3, 3, 135);
    // The sum is the cubbies' lower edge plus a gap of 14, and the width of 405 equals theirs, so
    // the two read as one piece of furniture.
    cupboard(s, 1080, 250 + 405 + 14, 405, floorY + 10, hex(0xe8d0b0), 3);
    rug(s, 820, floorY + 210, 360, 110, hex(0xf8c840));
    // A toy box in front, its lid open.
    const double bx = 980, by = s.H - 120;
    // bx and by are copied into the callback. The rectangle passed to front repeats the box
    // painted inside, so both have to change together.
    s.front(bx, by - 150, 300, 150, [=](cairo_t* cr) {
        roundedRect(cr, bx, by - 150, 300, 150, 12);
        fillVertical(cr, by - 150, by, hex(0xf06a5a), hex(0xa83a3a));
        cairo_rectangle(cr, bx + 20, by - 110, 260, 16);
        setColor(cr, hex(0xf8c840));
        cairo_fill(cr);
    });
    // Things stand along the box's upper edge, 20 in from its sides.
    s.on(bx + 20, bx + 280, by - 150, Spot::Table);
    woodTable(s, 620, floorY + 140, 300, 100, hex(0xf8c840));
}

// A workbench with a vice, a pegboard of tools over it.
void workbench(Stage& s, double x0, double x1, double top, double floorY) {
    cairo_t* cr = s.cr;
    const Rgb wood = hex(0xb08050);
    for (double lx : {x0 + 20, x1 - 60}) {
        cairo_rectangle(cr, lx, top, 40, floorY - top);
        fillVertical(cr, top, floorY, darker(wood, 0.1), darker(wood, 0.45));
    }
    cairo_rectangle(cr, x0 + 40, floorY - 90, x1 - x0 - 80, 16);
    setColor(cr, darker(wood, 0.35));
    cairo_fill(cr);
    s.on(x0 + 60, x1 - 60, floorY - 90, Spot::Shelf);
    // The slab reaches from 30 above top to 10 below it, so things stand at top - 30, not at top,
    // and the legs' upper ends are hidden.
    cairo_rectangle(cr, x0, top - 30, x1 - x0, 40);
    fillVertical(cr, top - 30, top + 10, lighter(wood, 0.2), darker(wood, 0.2));
    s.on(x0 + 20, x1 - 20, top - 30, Spot::Table);
    // The pegboard, a board along its top.
    const double py0 = top - 420, py1 = top - 60;
    cairo_rectangle(cr, x0 + 20, py0 - 14, x1 - x0 - 40, 14);
    fillVertical(cr, py0 - 14, py0, lighter(wood, 0.2), darker(wood, 0.3));
    s.on(x0 + 30, x1 - 30, py0 - 14, Spot::Shelf);
    // The board is 360 high and ends 30 above the bench slab, which leaves a strip of wall between
    // them.
    cairo_rectangle(cr, x0 + 30, py0, x1 - x0 - 60, py1 - py0);
    setColor(cr, hex(0xc8a880));
    cairo_fill(cr);
    for (double y = py0 + 14; y < py1; y += 26)
        for (double x = x0 + 44; x < x1 - 40; x += 26) {
            cairo_arc(cr, x, y, 2.5, 0, 2 * M_PI);
            setColor(cr, hex(0x6a5030));
            cairo_fill(cr);
        }
    // Painted tool outlines: saws, wrenches, hammers.
    for (double x = x0 + 80; x < x1 - 80; x += s.rng.range(80, 120)) {
        // The lowest tool starts 120 down and is 200 long, so it ends at 320, still on the board's
        // 360.
        const double y = py0 + s.rng.range(40, 120), len = s.rng.range(120, 200);
        cairo_rectangle(cr, x - 5, y, 10, len);
        setColor(cr, hex(0x5a4030));
        cairo_fill(cr);
        cairo_rectangle(cr, x - 22, y, 44, 24);
        setColor(cr, hex(0x8a8e94));
        cairo_fill(cr);
    }
    s.area(x0 + 30, py0, x1 - x0 - 60, py1 - py0, Spot::Wall);
}

void grandfatherClock(Stage& s, double x, double floorY) {
    cairo_t* cr = s.cr;
    const Rgb wood = hex(0x6a3a1e);
    // 675 is the case of 600 plus the half circle of radius 75 that crowns it; the line on top at
    // the end uses the same sum.
    s.solid(x, floorY - 675, 150, 675);
    cairo_rectangle(cr, x, floorY - 600, 150, 600);
    fillVertical(cr, floorY - 600, floorY, lighter(wood, 0.2), darker(wood, 0.3));
    cairo_arc(cr, x + 75, floorY - 600, 75, M_PI, 2 * M_PI);
    setColor(cr, wood);
    cairo_fill(cr);
    roundedRect(cr, x + 35, floorY - 420, 80, 260, 30);
    setColor(cr, hex(0x2a1a10));
    cairo_fill(cr);
    cairo_arc(cr, x + 75, floorY - 220, 26, 0, 2 * M_PI);
    setColor(cr, hex(0xd8b040));
    cairo_fill(cr);
    // The face has a radius of 58 in a case 150 wide, which leaves 17 of wood at each side.
    wallClock(s, x + 75, floorY - 560, 58, hex(0xd8b040));
    s.on(x, x + 150, floorY - 675, Spot::Shelf);
}

void clockmakersWorkshop(Stage& s) {
    const double floorY = 850;
    room(s, floorY, 1.6, FloorKind::Flags, hex(0x7a6a5a), hex(0x5a4a3e), s.W * 0.3);
    // A bench top at 590 puts the pegboard's upper board at 156. The clocks above hang at 100 at
    // the lowest with a radius of up to 46, so they end at 146. Raising the bench by more than 10
    // could push the board into them.
    workbench(s, 300, 1200, floorY - 260, floorY);
    grandfatherClock(s, 60, floorY + 10);
    // A wall of clocks above the pegboard.
    for (int k = 0; k < 6; ++k)
        wallClock(s, 360 + k * 150 + s.rng.range(-20, 20), s.rng.range(70, 100), s.rng.range(36, 46),
                  k % 2 ? hex(0x8a5a2a) : hex(0xc8a040));
    window(s, 1270, 160, 220, 300);
    // Placed at the middle of the window, 1270 + 220 / 2 across, with the height close to it.
    s.lightAt(1380, 300, 700, 900, 0.6);
    wallShelf(s, 1240, 1500, 560, hex(0x8a6a40));
    hangingLamp(s, 750, 0, 150, hex(0x3a6a4a));
    // The stool before the bench.
    chairBack(s, 760, floorY + 200, 140, hex(0x7a4a2a));
    crate(s, 1260, floorY + 120, 200, 130, true);
}

// An upright piano against the wall: lid, music desk, keyboard, candle arms.
void uprightPiano(Stage& s, double x, double floorY, double w) {
    cairo_t* cr = s.cr;
    const Rgb body = hex(0x3a2418);
    // Heights follow from the width: a piano 600 wide is 372 tall and has its keyboard 180 above
    // the floor. All parts below are placed from these two lines.
    const double top = floorY - w * 0.62, keys = floorY - w * 0.3;
    // Wider than the body by 20 at each side for the keyboard shelf, and 18 taller for the lid.
    s.solid(x - 20, top - 18, w + 40, floorY - top + 18);
    cairo_rectangle(cr, x, top, w, floorY - top);
    fillVertical(cr, top, floorY, lighter(body, 0.2), darker(body, 0.4));
    // Carved panels above the keys.
    for (int k = 0; k < 3; ++k) {
        // The width less 60 is split into three: for 600 each panel gets 180 and uses 160 of it,
        // leaving 20 as a gap.
        roundedRect(cr, x + 30 + k * (w - 60) / 3, top + 30, (w - 60) / 3 - 20, keys - top - 80, 12);
        setColor(cr, darker(body, 0.3), 0.8);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
    // The keyboard shelf with white and black keys.
    cairo_rectangle(cr, x - 20, keys - 40, w + 40, 60);
    fillVertical(cr, keys - 40, keys + 20, lighter(body, 0.15), darker(body, 0.3));
    cairo_rectangle(cr, x + 10, keys - 36, w - 20, 28);
    setColor(cr, hex(0xf6f2ea));
    cairo_fill(cr);
    for (double kx = x + 10; kx < x + w - 20; kx += 18) {
        cairo_move_to(cr, kx, keys - 36);
        cairo_line_to(cr, kx, keys - 8);
        setColor(cr, hex(0x8a8478));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        // kx starts 10 past x, so the division yields the number of the white key from 0. Numbers
        // 2 and 6 in each group of seven get no black key, which gives the keyboard's groups of
        // two and three.
        if (static_cast<int>((kx - x) / 18) % 7 != 2 && static_cast<int>((kx - x) / 18) % 7 != 6) {
            // The black key starts 12 into a white key of 18 and is 10 wide, so it overlaps the
            // next one.
            cairo_rectangle(cr, kx + 12, keys - 36, 10, 16);
            setColor(cr, hex(0x141010));
            cairo_fill(cr);
        }
    }
    // Sheet music on the desk.
    cairo_rectangle(cr, x + w / 2 - 90, keys - 150, 180, 100);
    setColor(cr, hex(0xf4ecd8));
    cairo_fill(cr);
    for (int k = 0; k < 5; ++k) {
        cairo_move_to(cr, x + w / 2 - 80, keys - 136 + k * 18);
        cairo_line_to(cr, x + w / 2 + 80, keys - 136 + k * 18);
        setColor(cr, hex(0x5a5040));
        // No line width is set here: the width of 1 from the key lines still holds on the context,
        // so widening those would thicken the staves too.
        cairo_stroke(cr);
    }
    // The lid and the candle arms.
    cairo_rectangle(cr, x - 14, top - 18, w + 28, 22);
    fillVertical(cr, top - 18, top + 4, lighter(body, 0.35), body);
    for (double cx : {x + 20, x + w - 20}) {
        cairo_rectangle(cr, cx - 5, top + 120, 10, 40);
        setColor(cr, hex(0xf4ecd8));
        cairo_fill(cr);
        paintGlow(cr, cx, top + 110, 40, hex(0xffd070), 0.6);
    }
    // The line lies on the lid, which is painted from top - 18.
    s.on(x, x + w, top - 18, Spot::Mantel);
}

void musicStand(Stage& s, double x, double floorY) {
    cairo_t* cr = s.cr;
    cairo_move_to(cr, x, floorY);
    cairo_line_to(cr, x, floorY - 260);
    setColor(cr, hex(0x2a2420));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    cairo_move_to(cr, x - 70, floorY - 330);
    cairo_line_to(cr, x + 70, floorY - 330);
    cairo_line_to(cr, x + 60, floorY - 250);
    cairo_line_to(cr, x - 60, floorY - 250);
    cairo_close_path(cr);
    setColor(cr, hex(0x2a2420));
    cairo_fill(cr);
    // Two sheets side by side in one path, filled together in the paper colour.
    cairo_rectangle(cr, x - 50, floorY - 320, 44, 60);
    cairo_rectangle(cr, x + 4, floorY - 320, 44, 60);
    setColor(cr, hex(0xf4ecd8));
    cairo_fill(cr);
    // The lower edge of the desk serves as the ledge; the scale is that of the floor line where
    // the stand's foot rests.
    s.on(x - 66, x + 66, floorY - 250, Spot::Shelf, s.scaleAt(floorY));
}

void chandelier(Stage& s, double x, double y) {
    cairo_t* cr = s.cr;
    cairo_move_to(cr, x, 0);
    cairo_line_to(cr, x, y);
    setColor(cr, hex(0xb89040));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // The glow is painted before the arms and bulbs, so that it lies behind them and does not wash
    // them out.
    paintGlow(cr, x, y + 30, 300, hex(0xffe0a0), 0.35);
    // Seven arms, three to each side and one at k = 0 that drops straight down. They end at y +
    // 20, and each bulb sits 10 above its arm's end.
    for (int k = -3; k <= 3; ++k) {
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + k * 20, y + 50, x + k * 40, y + 50, x + k * 44, y + 20);
        setColor(cr, hex(0xc8a048));
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
        cairo_arc(cr, x + k * 44, y + 10, 7, 0, 2 * M_PI);
        setColor(cr, hex(0xfff4c8));
        cairo_fill(cr);
    }
}

void musicRoom(Stage& s) {
    const double floorY = 800;
    room(s, floorY, 1.8, FloorKind::Checker, hex(0xa0703e), hex(0x6a4424), s.W * 0.55);
    for (double x : {120.0, 1216.0}) window(s, x, 150, 200, 420);
    // The light sits at the middle of the left window, 120 + 200 / 2 across and 150 + 420 / 2
    // down.
    s.lightAt(220, 360, 800, 1000, 0.5);
    chandelier(s, s.W / 2, 110);
    // Violins and a cello hung on the wall between the windows.
    for (int k = 0; k < 3; ++k) {
        // The centres are 560, 770 and 980; the middle one is drawn one and a half times as large
        // for the cello.
        const double cx = 560 + k * 210, cy = 290, sc = k == 1 ? 1.5 : 1.0;
        cairo_save(s.cr);
        cairo_translate(s.cr, cx, cy);
        cairo_scale(s.cr, sc, sc);
        cairo_arc(s.cr, 0, 30, 34, 0, 2 * M_PI);
        cairo_arc(s.cr, 0, -20, 26, 0, 2 * M_PI);
        setColor(s.cr, hex(0xa8582a));
        cairo_fill(s.cr);
        cairo_rectangle(s.cr, -5, -110, 10, 100);
        setColor(s.cr, hex(0x2a1a10));
        cairo_fill(s.cr);
        cairo_restore(s.cr);
        // The transform has been undone by now, so the rectangle is scaled by hand. For the cello
        // it runs from 165 above cy to 105 below it.
        s.keepClear(cx - 40 * sc, cy - 110 * sc, 80 * sc, 180 * sc);
    }
    wallShelf(s, 470, 1070, 96, hex(0x6a4424));
    for (double x : {336.0, 1084.0}) {
        // These narrow shelves fill the strips between windows and piano wall: the left window
        // ends at 320 and the right one begins at 1216, while the shelves span 336 to 456 and 1084
        // to 1204.
        wallShelf(s, x, x + 120, 300, hex(0x6a4424));
        wallShelf(s, x, x + 120, 470, hex(0x6a4424));
    }
    uprightPiano(s, 470, floorY + 20, 600);
    // 770 is the middle of the piano, which starts at 470 and is 600 wide.
    chairBack(s, 770, floorY + 200, 130, hex(0x4a2a1a));
    musicStand(s, 1250, floorY + 200);
    chairBack(s, 380, floorY + 260, 120, hex(0x4a2a1a));
    bookcase(s, 1340, 610, 170, floorY + 6);
    rug(s, 760, floorY + 250, 520, 110, hex(0x6a2a3a));
}

// An arched brick oven with its glow.
void oven(Stage& s, double x, double w, double floorY) {
    cairo_t* cr = s.cr;
    const double top = floorY - 560;
    // The extra 20 at each side covers the stone ledge in front of the mouth, which is wider than
    // the brickwork.
    s.solid(x - 20, top, w + 40, floorY - top);
    cairo_rectangle(cr, x, top, w, floorY - top);
    setColor(cr, hex(0xa8583a));
    cairo_fill(cr);
    // Courses are 30 high, and each second one starts half a brick of 60 further right, so that
    // the joints are staggered. The gaps of 4 show the darker wall colour painted before.
    for (double y = top; y < floorY; y += 30)
        for (double bx = x + (static_cast<int>((y - top) / 30) % 2) * 30; bx < x + w; bx += 60) {
            cairo_rectangle(cr, bx + 2, y + 2, 56, 26);
            setColor(cr, jitter(s.rng, hex(0xb8643e), 0.06), 0.9);
            cairo_fill(cr);
        }
    const double ax = x + w / 2, ay = floorY - 260;
    cairo_move_to(cr, ax - 130, floorY - 140);
    cairo_line_to(cr, ax - 130, ay);
    // As y grows downwards, an arc from pi to 2 * pi runs over the top, which gives the mouth its
    // round upper end.
    cairo_arc(cr, ax, ay, 130, M_PI, 2 * M_PI);
    cairo_line_to(cr, ax + 130, floorY - 140);
    cairo_close_path(cr);
    setColor(cr, hex(0x1a0e08));
    cairo_fill(cr);
    paintGlow(cr, ax, floorY - 190, 150, hex(0xff8a30), 0.8);
    // Painted after the mouth, whose lower edge at floorY - 140 it covers, as the ledge spans
    // floorY - 150 to floorY - 126.
    cairo_rectangle(cr, x - 20, floorY - 150, w + 40, 24);
    fillVertical(cr, floorY - 150, floorY - 126, hex(0x9a8a7a), hex(0x6a5a4a));
    s.on(x, x + w, floorY - 150, Spot::Mantel);
    s.on(x + 10, x + w - 10, top, Spot::Shelf);
}

// A bread rack: slanted baskets on boards.
void breadRack(Stage& s, double x0, double x1, double top, double bottom) {
    cairo_t* cr = s.cr;
    const Rgb wood = hex(0x8a5a32);
    s.solid(x0, top, x1 - x0, bottom - top);
    cairo_rectangle(cr, x0, top, x1 - x0, bottom - top);
    setColor(cr, darker(wood, 0.45));
    cairo_fill(cr);
    // y is the board of each row, and its basket takes the 70 above it. In the bakery, from 80 to
    // 750, this gives five rows, at 200, 330, 460, 590 and 720.
    for (double y = top + 120; y < bottom; y += 130) {
        cairo_move_to(cr, x0 + 10, y - 70);
        cairo_line_to(cr, x1 - 10, y - 70);
        cairo_line_to(cr, x1 - 10, y);
        cairo_line_to(cr, x0 + 10, y);
        cairo_close_path(cr);
        setColor(cr, hex(0xc89a5a));
        cairo_fill(cr);
        for (double bx = x0 + 40; bx < x1 - 40; bx += 58) {
            cairo_save(cr);
            cairo_translate(cr, bx, y - 40);
            // Squashes the circle into a loaf about 14 high from its middle. cairo keeps the path
            // as transformed, so restoring before the fill leaves the loaf flat.
            cairo_scale(cr, 1, 0.55);
            cairo_arc(cr, 0, 0, 26, 0, 2 * M_PI);
            cairo_restore(cr);
            setColor(cr, jitter(s.rng, hex(0xd08a3a), 0.08));
            cairo_fill(cr);
        }
        cairo_rectangle(cr, x0, y, x1 - x0, 14);
        fillVertical(cr, y, y + 14, lighter(wood, 0.2), darker(wood, 0.2));
        // The line follows the basket's upper edge, not the board 70 below it.
        s.on(x0 + 10, x1 - 10, y - 70, Spot::Shelf);
    }
}

void bakery(Stage& s) {
    const double floorY = 760;
    room(s, floorY, 1.9, FloorKind::Checker, hex(0xf4ecd8), hex(0x5a7a9a), s.W * 0.4);
    oven(s, 60, 420, floorY + 10);
    breadRack(s, 540, 900, 80, floorY - 10);
    // A chalk menu board.
    cairo_rectangle(s.cr, 970, 90, 300, 200);
    setColor(s.cr, hex(0x8a6a40));
    cairo_fill(s.cr);
    // The slate is the frame shrunk by 14 at each side, 300 x 200 to 272 x 172.
    cairo_rectangle(s.cr, 984, 104, 272, 172);
    setColor(s.cr, hex(0x2a3430));
    cairo_fill(s.cr);
    for (int k = 0; k < 5; ++k) {
        // A chalk line starts at 1010 and is at most 210 long, so it ends at 1220, inside the
        // slate's right edge at 1256.
        cairo_rectangle(s.cr, 1010, 130 + k * 28, s.rng.range(120, 210), 5);
        cairo_set_source_rgba(s.cr, 1, 1, 1, 0.7);
        cairo_fill(s.cr);
    }
    s.keepClear(970, 90, 300, 200);
    window(s, 1310, 120, 190, 300);
    s.lightAt(1400, 270, 700, 1000, 0.5);
    wallShelf(s, 960, 1500, 470, hex(0x8a5a32));
    // The shop counter with its glass case across the front.
    const double ct = floorY + 90, cb = s.H - 110;
    counter(s, 180, 1360, ct, cb, hex(0xe8d8c0), hex(0x9a6a3e));
    // The counter is painted straight onto the scene and just the pane goes to front. Its fill is
    // only 0.35 opaque, so what lies under it shows through.
    s.front(220, ct + 30, 1100, 70, [=](cairo_t* cr) {
        cairo_rectangle(cr, 220, ct + 30, 1100, 70);
        cairo_set_source_rgba(cr, 0.75, 0.9, 0.95, 0.35);
        cairo_fill(cr);
        cairo_rectangle(cr, 220, ct + 30, 1100, 6);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
        cairo_fill(cr);
    });
    hangingLamp(s, 760, 0, 120, hex(0xe8c070));
}

// A desk with drawers, a green-shaded lamp on it.
void desk(Stage& s, double x0, double x1, double top, double floorY, Rgb wood) {
    cairo_t* cr = s.cr;
    // Two drawer blocks, each 200 wide, so the desk needs to be more than 400 wide to keep a knee
    // space between them.
    for (double px : {x0, x1 - 200}) {
        cairo_rectangle(cr, px, top, 200, floorY - top);
        fillVertical(cr, top, floorY, lighter(wood, 0.05), darker(wood, 0.35));
        for (int k = 0; k < 3; ++k) {
            // Drawers are spaced by a third of the height less 40 and are a third of the height
            // less 60 tall. For the study's height of 160 that is 40 and about 33, and the last
            // one ends 143 down.
            roundedRect(cr, px + 14, top + 30 + k * (floorY - top - 40) / 3, 172, (floorY - top - 60) / 3, 4);
            setColor(cr, darker(wood, 0.35), 0.6);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        }
    }
    cairo_rectangle(cr, x0 - 14, top - 22, x1 - x0 + 28, 26);
    fillVertical(cr, top - 22, top + 4, lighter(wood, 0.25), darker(wood, 0.2));
    s.on(x0, x1, top - 22, Spot::Table, s.scaleAt(floorY));
}

void deskLamp(Stage& s, double x, double y) {
    cairo_t* cr = s.cr;
    cairo_rectangle(cr, x - 4, y - 120, 8, 120);
    setColor(cr, hex(0xb89040));
    cairo_fill(cr);
    // The glow comes before the shade, so the green shade stays crisp in front of it.
    paintGlow(cr, x, y - 100, 260, hex(0xffe0a0), 0.55);
    cairo_move_to(cr, x - 70, y - 100);
    cairo_curve_to(cr, x - 60, y - 150, x + 60, y - 150, x + 70, y - 100);
    cairo_close_path(cr);
    setColor(cr, hex(0x2a7a4a));
    cairo_fill(cr);
}

void globe(Stage& s, double x, double floorY) {
    cairo_t* cr = s.cr;
    cairo_move_to(cr, x, floorY);
    cairo_line_to(cr, x, floorY - 200);
    setColor(cr, hex(0x5a3a22));
    cairo_set_line_width(cr, 10);
    cairo_stroke(cr);
    cairo_arc(cr, x, floorY - 270, 80, 0, 2 * M_PI);
    fillVertical(cr, floorY - 350, floorY - 190, hex(0x6aa8c8), hex(0x2a5a7a));
    for (int k = 0; k < 4; ++k) {
        // Patches are shifted by at most 40 in each direction, half the ball's radius, to keep the
        // land on the globe.
        blobPath(cr, s.rng, x + s.rng.range(-40, 40), floorY - 270 + s.rng.range(-40, 40), 24, 16);
        setColor(cr, hex(0xc8b070));
        cairo_fill(cr);
    }
    // The bracket runs 12 outside the ball and is left open towards the lower right.
    cairo_arc(cr, x, floorY - 270, 92, M_PI * 0.6, M_PI * 1.9);
    setColor(cr, hex(0xb89040));
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
}

void study(Stage& s) {
    const double floorY = 820;
    room(s, floorY, 1.5, FloorKind::Carpet, hex(0x3a4a3a), hex(0x2a3a2a), s.W * 0.5);
    leftWall(s, 0, 0, floorY, 0);
    window(s, 590, 150, 360, 320);
    desk(s, 480, 1060, floorY - 120, floorY + 40, hex(0x5a3a22));
    // floorY - 142 is the desk's surface: its top is at floorY - 120 and the slab rises 22 above
    // that. The lamp's foot has to follow the desk, and so does the light set next, which lies
    // close to the lamp's glow.
    deskLamp(s, 620, floorY - 142);
    s.lightAt(620, floorY - 250, 900, floorY + 100, 0.7);
    s.out.light.colour = hex(0xffe0a8);  // the desk lamp's warm light
    bookcase(s, 1160, 60, 330, floorY + 8);
    // A wall map over the fireplace-less side.
    wallShelf(s, 80, 460, 96, hex(0x5a3a22));
    // The shelves fill the strip between the window, which ends at 950, and the bookcase, which
    // starts at 1160.
    for (double y : {220.0, 400.0}) wallShelf(s, 960, 1150, y, hex(0x5a3a22));
    cairo_rectangle(s.cr, 90, 150, 360, 230);
    setColor(s.cr, hex(0xe8d8b0));
    cairo_fill(s.cr);
    for (int k = 0; k < 5; ++k) {
        blobPath(s.cr, s.rng, 130 + s.rng.range(0, 280), 190 + s.rng.range(0, 150), 50, 30, 0.35);
        setColor(s.cr, hex(0x9ab080), 0.8);
        cairo_fill(s.cr);
    }
    s.keepClear(90, 150, 360, 230);
    wallShelf(s, 80, 460, 470, hex(0x5a3a22));
    globe(s, 240, floorY + 160);
    chairBack(s, 770, floorY + 150, 150, hex(0x4a2a18));
    armchair(s, 1300, floorY + 260, 240, hex(0x2a4a6a), true);
}

// A shop's long counter and its till.
void antiqueShop(Stage& s) {
    const double floorY = 870;
    room(s, floorY, 1.6, FloorKind::Planks, hex(0x6a4628), hex(0x4a2e1a), s.W * 0.7);
    leftWall(s, 260, 60, floorY - 30, 0.4);
    // Crowded walls: cabinets, mirrors and pictures at many heights.
    cupboard(s, 300, 420, 280, floorY + 10, hex(0x5a3a22), 2);
    // The bookcase ends at 400, 20 above the cupboard of the same place and width, so the two form
    // one tall stack.
    bookcase(s, 300, 70, 280, 400);
    // Odd pictures move 20 right and 150 down, giving a zigzag: 640, 790, 900 and 1050 across. The
    // lower ones end at 350, above the shelf at 420.
    for (int k = 0; k < 4; ++k) picture(s, 640 + k * 130 + (k % 2) * 20, 90 + (k % 2) * 150, 90, 110);
    grandfatherClock(s, 1180, floorY + 10);
    cupboard(s, 1360, 560, 160, floorY + 10, hex(0x6a4a2a), 1);
    wallShelf(s, 1340, 1520, 320, hex(0x6a4a2a));
    wallShelf(s, 1340, 1520, 470, hex(0x6a4a2a));
    wallShelf(s, 640, 1160, 420, hex(0x6a4a2a));
    for (double x : {700.0, 900.0, 1090.0}) hangingLamp(s, x, 0, s.rng.range(60, 140), hex(0x9a5a3a));
    s.lightAt(900, 160, 700, 1000, 0.45);
    // The shop counter with a brass till.
    counter(s, 620, 1120, floorY - 170, floorY + 20, hex(0x5a3a22), hex(0x7a5a3a));
    // The till comes after the counter so that it stands in front of the counter's back edge.
    cairo_rectangle(s.cr, 980, floorY - 270, 110, 84);
    fillVertical(s.cr, floorY - 270, floorY - 186, hex(0xe0c070), hex(0x9a7a30));
    woodTable(s, 420, floorY + 170, 360, 120, hex(0x6a4a2a));
    barrel(s, 1340, floorY + 220, 80, false);
    chairBack(s, 800, floorY + 200, 120, hex(0x5a3a22));
}

void blackboard(Stage& s, double x, double y, double w, double h) {
    cairo_t* cr = s.cr;
    cairo_rectangle(cr, x - 14, y - 14, w + 28, h + 28);
    setColor(cr, hex(0x8a6a40));
    cairo_fill(cr);
    cairo_rectangle(cr, x, y, w, h);
    fillVertical(cr, y, y + h, hex(0x2e4a3a), hex(0x1e3428));
    // Width and chalk colour are set once and hold for the four strokes of the loop.
    cairo_set_line_width(cr, 4);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.75);
    for (int k = 0; k < 4; ++k) {
        cairo_move_to(cr, x + 40, y + 50 + k * 50);
        // The limit is drawn again at each step, so a line can stop anywhere from 200 on and long
        // ones are rarer. w has to exceed 320 for the range to be in order; at 700 the limit is at
        // most 580.
        for (double t = 0; t < s.rng.range(200, w - 120); t += 20)
            cairo_line_to(cr, x + 40 + t, y + 50 + k * 50 + s.rng.range(-4, 4));
        cairo_stroke(cr);
    }
    cairo_rectangle(cr, x, y + h + 8, w, 14);
    setColor(cr, hex(0x8a6a40));
    cairo_fill(cr);
    s.keepClear(x, y, w, h);
    // The chalk tray below the board takes the small things, while the writing itself is kept
    // clear.
    s.on(x, x + w, y + h + 8, Spot::Sill);
}

// A pupil's desk seen from behind: the desk front and the chair back hide what is behind.
void pupilDesk(Stage& s, double cx, double baseY, double w, bool carries) {
    const Rgb wood = hex(0xc89a5a), metal = hex(0x4a5a6a);
    // The desk's height follows its width: 230 wide makes it about 127 tall.
    const double top = baseY - w * 0.55;
    cairo_t* cr = s.cr;
    for (double lx : {cx - w * 0.45, cx + w * 0.45 - 8}) {
        cairo_rectangle(cr, lx, top, 8, baseY - top);
        setColor(cr, metal);
        cairo_fill(cr);
    }
    cairo_rectangle(cr, cx - w / 2, top - 10, w, 16);
    fillVertical(cr, top - 10, top + 6, lighter(wood, 0.2), darker(wood, 0.2));
    const double scale = s.scaleAt(baseY);
    // Desks that carry nothing leave out the line but still put their front panel before the
    // scene.
    if (carries) s.on(cx - w / 2 + 8, cx + w / 2 - 8, top - 10, Spot::Table, scale);
    // The callback's own parameter c is the context to paint on; cr from outside is meant for the
    // direct painting above.
    s.front(cx - w * 0.35, top + w * 0.1, w * 0.7, w * 0.28, [=](cairo_t* c) {
        roundedRect(c, cx - w * 0.35, top + w * 0.1, w * 0.7, w * 0.2, 6);
        fillVertical(c, top + w * 0.1, top + w * 0.3, lighter(metal, 0.3), metal);
    });
}

void classroom(Stage& s) {
    const double floorY = 700;
    room(s, floorY, 2.2, FloorKind::Planks, hex(0xb08a5a), hex(0x8a6a40), s.W * 0.5);
    blackboard(s, 420, 150, 700, 320);
    wallClock(s, 770, 75, 45, hex(0x3a3a3a));
    for (double x : {60.0, 1290.0}) {
        window(s, x, 130, 190, 360);
        // One cupboard under each window: the window ends at 490 and the cupboard starts at 560,
        // 20 wider to each side.
        cupboard(s, x - 20, 560, 230, floorY + 10, hex(0xb08a5a), 2);
    }
    s.lightAt(150, 300, 900, 1000, 0.5);
    bookcase(s, 1140, 200, 130, floorY + 6);
    // The two shelves leave 700 to 840 free for the clock, which spans 725 to 815.
    wallShelf(s, 300, 700, 88, hex(0x8a6a40));
    wallShelf(s, 840, 1120, 88, hex(0x8a6a40));
    // The teacher's desk, then rows of pupil desks nearer and bigger.
    desk(s, 300, 760, floorY + 40, floorY + 150, hex(0x8a5a32));
    for (int row = 0; row < 2; ++row) {
        // The second row stands 200 lower and its desks are 310 wide instead of 230, which makes
        // it look nearer.
        const double baseY = floorY + 220 + row * 200, w = 230 + row * 80;
        const int n = row ? 3 : 4;
        // For a width of 1200 the back row's centres are 190, 490, 790 and 1090, the front row's
        // 200, 600 and 1000. The test on k lets desks 0 and 2 of the back row and desk 1 of the
        // front row carry things.
        for (int k = 0; k < n; ++k) pupilDesk(s, s.W * (k + 0.5) / n + (row ? 0 : 40), baseY, w, k % 2 == row);
    }
}

void bed(Stage& s, double x, double floorY, double w) {
    cairo_t* cr = s.cr;
    const Rgb wood = hex(0x8a5a3a), quilt = s.t.accent;
    // The quilt flares out by 40 beyond the bed at each side, hence the wider rectangle.
    s.solid(x - 40, floorY - 420, w + 80, 420);
    roundedRect(cr, x, floorY - 420, w, 300, 40);
    fillVertical(cr, floorY - 420, floorY - 120, lighter(wood, 0.2), darker(wood, 0.2));
    roundedRect(cr, x + 30, floorY - 230, w - 60, 60, 20);
    setColor(cr, hex(0xfaf4ea));
    cairo_fill(cr);
    // Two pillows of half the width less 80: for 560 they span 60 to 260 and 300 to 500, which
    // leaves 60 at both sides.
    for (double px : {x + 60, x + w / 2 + 20}) {
        roundedRect(cr, px, floorY - 290, w / 2 - 80, 70, 26);
        setColor(cr, hex(0xfffaf2));
        cairo_fill(cr);
    }
    cairo_move_to(cr, x - 10, floorY - 190);
    cairo_line_to(cr, x + w + 10, floorY - 190);
    cairo_line_to(cr, x + w + 40, floorY - 30);
    cairo_line_to(cr, x - 40, floorY - 30);
    cairo_close_path(cr);
    fillVertical(cr, floorY - 190, floorY - 30, lighter(quilt, 0.2), darker(quilt, 0.2));
    for (double k = 0.1; k < 1; k += 0.2) {
        // The seams fan out with the quilt: they start evenly over w at the far edge and end over
        // w + 60 at the near edge.
        cairo_move_to(cr, x + w * k, floorY - 190);
        cairo_line_to(cr, x - 30 + (w + 60) * k, floorY - 30);
        setColor(cr, lighter(quilt, 0.4), 0.5);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
    s.on(x + 40, x + w - 40, floorY - 190, Spot::Table);
    s.on(x + 30, x + w - 30, floorY - 420, Spot::Shelf);
}

void bedroom(Stage& s) {
    const double floorY = 780;
    room(s, floorY, 1.7, FloorKind::Planks, hex(0xb08060), hex(0x7a5a40), s.W * 0.45);
    bed(s, 430, floorY + 200, 560);
    for (double x : {250.0, 1060.0}) {
        cupboard(s, x, floorY + 20, 150, floorY + 150, hex(0xe8d8c8), 1);
        // The lamp stands in the middle of the bedside cupboard, which is 150 wide and has its top
        // at floorY + 20.
        floorLamp(s, x + 75, floorY + 20, 60, hex(0xf0b0c0));
    }
    window(s, 560, 110, 300, 280);
    s.lightAt(710, 250, 700, 1000, 0.45);
    picture(s, 250, 160, 150, 190);
    // A tall wardrobe at the right, a dresser with a mirror at the left.
    cupboard(s, 1240, 150, 260, floorY + 10, hex(0xd8c0a8), 2);
    cupboard(s, 30, 560, 200, floorY + 10, hex(0xd8c0a8), 2);
    cairo_arc(s.cr, 130, 420, 80, 0, 2 * M_PI);
    setColor(s.cr, hex(0xc8a050));
    cairo_fill(s.cr);
    cairo_arc(s.cr, 130, 420, 66, 0, 2 * M_PI);
    // The gradient spans the glass, 66 above and below its centre at 420; the rectangle kept clear
    // uses the frame's radius of 80.
    fillVertical(s.cr, 354, 486, hex(0xc0d4dc), hex(0x6a7e88));
    s.keepClear(50, 340, 160, 160);
    wallShelf(s, 560, 860, 460, hex(0x9a6a4a));
    wallShelf(s, 890, 1190, 300, hex(0x9a6a4a));
    wallShelf(s, 890, 1190, 130, hex(0x9a6a4a));
    wallShelf(s, 40, 420, 110, hex(0x9a6a4a));
    rug(s, 760, floorY + 290, 500, 80, hex(0xb04a6a));
    // A bench at the bed's foot, in front of whatever lies on the floor behind it.
    const double by = s.H - 130;
    // The colour is copied to a local for the callback. Naming s inside it would make [=] copy the
    // whole Stage.
    const Rgb cushion = s.t.accent;
    s.front(470, by - 80, 500, 80, [=](cairo_t* cr) {
        roundedRect(cr, 470, by - 80, 500, 50, 14);
        fillVertical(cr, by - 80, by - 30, lighter(cushion, 0.3), darker(cushion, 0.1));
        for (double lx : {490.0, 930.0}) {
            cairo_rectangle(cr, lx, by - 30, 20, 30);
            setColor(cr, hex(0x6a4a30));
            cairo_fill(cr);
        }
    });
    s.on(490, 950, by - 80, Spot::Table);
}

// A brick vault: arches over the back, each opening dark.
void vault(Stage& s, double floorY) {
    cairo_t* cr = s.cr;
    const double archW = s.W / 3;
    for (int k = 0; k < 3; ++k) {
        // Each arch takes a third of the width and leaves 40 at both sides, so the piers between
        // arches are 80 wide. For a width of 1200 the radius is 160.
        const double x0 = k * archW, cx = x0 + archW / 2, spring = floorY - 340, r = archW / 2 - 40;
        cairo_move_to(cr, cx - r, floorY);
        cairo_line_to(cr, cx - r, spring);
        cairo_arc(cr, cx, spring, r, M_PI, 2 * M_PI);
        cairo_line_to(cr, cx + r, floorY);
        cairo_close_path(cr);
        fillVertical(cr, spring - r, floorY, hex(0x1a1210), hex(0x2e2018));
        // The arch's brick ring.
        for (double a = M_PI; a <= 2 * M_PI + 0.01; a += M_PI / 12) {
            cairo_save(cr);
            // The bricks' centres lie 20 outside the opening and they are 40 deep, so the ring
            // starts right at the arch's edge. The turn by a quarter more than the angle points
            // each brick's depth at the centre; at the crown it stands upright.
            cairo_translate(cr, cx + std::cos(a) * (r + 20), spring + std::sin(a) * (r + 20));
            cairo_rotate(cr, a + M_PI / 2);
            cairo_rectangle(cr, -18, -20, 36, 40);
            setColor(cr, jitter(s.rng, hex(0x9a4a32), 0.06));
            cairo_fill(cr);
            cairo_restore(cr);
        }
    }
    // The vault's curve across the top.
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, s.W, 0);
    cairo_line_to(cr, s.W, 120);
    // The lower edge hangs 120 down at both sides and rises to 45 in the middle.
    cairo_curve_to(cr, s.W * 0.7, 20, s.W * 0.3, 20, 0, 120);
    cairo_close_path(cr);
    setColor(cr, hex(0x2a1a14), 0.85);
    cairo_fill(cr);
}

// A rack of bottles seen end on.
void wineRack(Stage& s, double x, double top, double w, double bottom) {
    cairo_t* cr = s.cr;
    s.solid(x, top, w, bottom - top);
    cairo_rectangle(cr, x, top, w, bottom - top);
    setColor(cr, hex(0x4a3020));
    cairo_fill(cr);
    // Bottles sit on a grid of 40 with a radius of 15, so 10 of the dark rack shows between them.
    for (double y = top + 24; y < bottom - 10; y += 40)
        for (double bx = x + 24; bx < x + w - 10; bx += 40) {
            cairo_arc(cr, bx, y, 15, 0, 2 * M_PI);
            setColor(cr, s.rng.chance(0.7) ? hex(0x2a3a22) : hex(0x5a1a22));
            cairo_fill(cr);
            cairo_arc(cr, bx - 4, y - 4, 4, 0, 2 * M_PI);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
            cairo_fill(cr);
        }
    // Boards across the rack, for the bottles laid out to taste.
    for (double k : {0.33, 0.62}) {
        // For the cellar's racks, from 360 to 800, the boards land at about 505 and 633. They are
        // painted over the bottles, so those behind them are partly hidden.
        const double by = top + (bottom - top) * k;
        cairo_rectangle(cr, x - 6, by, w + 12, 14);
        fillVertical(cr, by, by + 14, hex(0x8a5a32), hex(0x4a3020));
        s.on(x, x + w, by, Spot::Shelf);
    }
    s.on(x, x + w, top, Spot::Shelf);
}

void sconce(Stage& s, double x, double y) {
    // y is the plate's upper edge: the candle rises 40 from it and the flame's tip is at 62. The
    // glow goes first to stay behind both.
    paintGlow(s.cr, x, y - 20, 180, hex(0xffa850), 0.6);
    cairo_rectangle(s.cr, x - 8, y - 40, 16, 40);
    setColor(s.cr, hex(0xf4ecd8));
    cairo_fill(s.cr);
    cairo_move_to(s.cr, x, y - 62);
    cairo_curve_to(s.cr, x - 8, y - 50, x - 6, y - 42, x, y - 40);
    cairo_curve_to(s.cr, x + 6, y - 42, x + 8, y - 50, x, y - 62);
    setColor(s.cr, hex(0xffc850));
    cairo_fill(s.cr);
    cairo_rectangle(s.cr, x - 22, y, 44, 10);
    setColor(s.cr, hex(0x3a3430));
    cairo_fill(s.cr);
    s.on(x - 20, x + 20, y, Spot::Sill);
}

void wineCellar(Stage& s) {
    const double floorY = 820;
    room(s, floorY, 1.6, FloorKind::Flags, hex(0x5a4a3e), hex(0x3a3028), s.W * 0.5);
    // The vault has to follow room directly, as its dark openings would cover any rack or barrel
    // painted earlier.
    vault(s, floorY);
    wineRack(s, 80, 360, 330, floorY - 20);
    wineRack(s, 1126, 360, 330, floorY - 20);
    wallShelf(s, 70, 420, 250, hex(0x4a3020));
    wallShelf(s, 1116, 1466, 250, hex(0x4a3020));
    // Barrels stacked in the middle arch.
    for (int k = 0; k < 3; ++k) barrel(s, 620 + k * 150, floorY + 40, 74, true);
    // The upper barrels are shifted by 75, half the spacing of 150, so that each rests between two
    // of the lower three.
    for (int k = 0; k < 2; ++k) barrel(s, 695 + k * 150, floorY + 40 - 140, 74, true);
    // The sconces hang at 512 and 1024, the middles of the piers when the picture is 1536 wide.
    for (double x : {512.0, 1024.0}) sconce(s, x, 300);
    s.lightAt(768, 300, 768, 1000, 0.7);
    s.out.light.colour = hex(0xffc488);  // candlelight
    barrel(s, 200, s.H - 120, 90, false);
    woodTable(s, 1150, floorY + 190, 340, 120, hex(0x5a3a22));
    crate(s, 520, s.H - 130, 220, 130, true);
}

void easel(Stage& s, double cx, double floorY, double h, Rgb canvas) {
    cairo_t* cr = s.cr;
    const Rgb wood = hex(0xa07040);
    // Width and colour are set before the path, and one stroke then draws the two front legs and
    // the rear one.
    cairo_set_line_width(cr, 12);
    setColor(cr, wood);
    cairo_move_to(cr, cx - h * 0.22, floorY);
    cairo_line_to(cr, cx, floorY - h);
    cairo_line_to(cr, cx + h * 0.22, floorY);
    cairo_move_to(cr, cx, floorY - h);
    cairo_line_to(cr, cx, floorY + 10);
    cairo_stroke(cr);
    // The canvas starts at 0.85 of the height and is 0.45 tall, so its lower edge, where the ledge
    // goes, is at 0.4: for an easel of 520 that is 208 above the floor.
    const double cw = h * 0.55, ch = h * 0.45, ty = floorY - h * 0.85;
    cairo_rectangle(cr, cx - cw / 2, ty, cw, ch);
    setColor(cr, hex(0xf6f0e4));
    cairo_fill(cr);
    for (int k = 0; k < 4; ++k) {
        // Sideways a centre strays up to 0.3 of the width and the radius is 0.2, which together
        // make the half width of the canvas.
        blobPath(cr, s.rng, cx + s.rng.range(-cw * 0.3, cw * 0.3), ty + s.rng.range(ch * 0.2, ch * 0.8), cw * 0.2,
                 ch * 0.16, 0.3);
        setColor(cr, jitter(s.rng, canvas, 0.2), 0.8);
        cairo_fill(cr);
    }
    cairo_rectangle(cr, cx - cw / 2 - 10, ty + ch, cw + 20, 14);
    setColor(cr, wood);
    cairo_fill(cr);
    s.keepClear(cx - cw / 2, ty, cw, ch);
    s.on(cx - cw / 2, cx + cw / 2, ty + ch, Spot::Sill, s.scaleAt(floorY));
}

// A big studio window slanting into the roof.
void skylight(Stage& s, double x0, double x1, double y0, double y1) {
    cairo_t* cr = s.cr;
    cairo_move_to(cr, x0 + 80, y0);
    cairo_line_to(cr, x1 - 80, y0);
    cairo_line_to(cr, x1, y1);
    cairo_line_to(cr, x0, y1);
    cairo_close_path(cr);
    fillVertical(cr, y0, y1, hex(0x9ad0f0), hex(0xe0f4fc));
    cairo_set_line_width(cr, 10);
    setColor(cr, hex(0x3a3a40));
    for (int k = 0; k <= 4; ++k) {
        const double t = k / 4.0;
        // The uprights start on the upper edge, which is 160 shorter, and end on the lower one at
        // the same fraction, so they splay with the slanting pane.
        cairo_move_to(cr, x0 + 80 + (x1 - x0 - 160) * t, y0);
        cairo_line_to(cr, x0 + (x1 - x0) * t, y1);
    }
    for (double t : {0.0, 0.5, 1.0}) {
        // The cross bars widen on the way down: with x0 = 200 and x1 = 900 the middle one spans
        // 240 to 860.
        cairo_move_to(cr, x0 + 80 * (1 - t), y0 + (y1 - y0) * t);
        cairo_line_to(cr, x1 - 80 * (1 - t), y0 + (y1 - y0) * t);
    }
    cairo_stroke(cr);
    s.keepClear(x0, y0, x1 - x0, y1 - y0);
    s.on(x0, x1, y1 + 6, Spot::Sill);
}

void artStudio(Stage& s) {
    const double floorY = 760;
    room(s, floorY, 1.8, FloorKind::Planks, hex(0xc8b090), hex(0x9a8060), s.W * 0.35);
    skylight(s, 200, 900, 40, 420);
    // 550 is the middle of the skylight, which spans 200 to 900.
    s.lightAt(550, 200, 800, 1000, 0.65);
    // Canvases leaning on the wall, a shelf of jars and a plaster bust.
    for (int k = 0; k < 4; ++k) {
        // Canvases are 130 wide but only 110 apart, so each covers 20 of the one before. Their
        // heights fall from 300 to 180.
        const double x = 980 + k * 110, h = 300 - k * 40;
        cairo_rectangle(s.cr, x, floorY - h, 130, h);
        setColor(s.cr, jitter(s.rng, hex(0xe8dcc8), 0.05));
        cairo_fill(s.cr);
        // cairo_fill has used up the path, so the rectangle is laid again for its frame.
        cairo_rectangle(s.cr, x, floorY - h, 130, h);
        setColor(s.cr, hex(0x8a6a40));
        cairo_set_line_width(s.cr, 6);
        cairo_stroke(s.cr);
    }
    for (double y : {140.0, 280.0, 420.0}) wallShelf(s, 980, 1480, y, hex(0x8a6a40));
    // Jars of brushes on shelves under the skylight.
    wallShelf(s, 210, 560, 530, hex(0x8a6a40));
    wallShelf(s, 600, 900, 480, hex(0x8a6a40));
    plinth(s, 120, floorY + 120, 140, 300, hex(0xd8d4cc));
    easel(s, 700, floorY + 240, 520, hex(0x3a7ac0));
    easel(s, 330, floorY + 180, 400, hex(0xd86a3a));
    woodTable(s, 1150, floorY + 200, 420, 130, hex(0x9a7a5a));
    // A paint-spattered drop cloth.
    rug(s, 900, floorY + 300, 420, 70, hex(0xe8e0d0));
    chairBack(s, 980, floorY + 320, 120, hex(0x7a5a3a));
}

// A sewing table with its machine.
void sewingTable(Stage& s, double x, double floorY) {
    cairo_t* cr = s.cr;
    woodTable(s, x + 220, floorY - 230, 460, 220, hex(0x8a5a3a));
    // The machine's base is 8 above the height given to the table, so it has to move when the
    // table does.
    const double top = floorY - 238;
    cairo_move_to(cr, x + 120, top);
    cairo_line_to(cr, x + 120, top - 150);
    cairo_line_to(cr, x + 330, top - 150);
    cairo_line_to(cr, x + 330, top - 110);
    cairo_line_to(cr, x + 170, top - 110);
    cairo_line_to(cr, x + 170, top);
    cairo_close_path(cr);
    setColor(cr, hex(0x1e1e22));
    cairo_fill(cr);
    cairo_rectangle(cr, x + 300, top - 110, 24, 80);
    // Uses the dark colour still set from the machine's body.
    cairo_fill(cr);
    cairo_rectangle(cr, x + 130, top - 140, 180, 8);
    setColor(cr, hex(0xd8b040));
    cairo_fill(cr);
}

void dressForm(Stage& s, double cx, double floorY, Rgb cloth) {
    cairo_t* cr = s.cr;
    cairo_move_to(cr, cx, floorY);
    cairo_line_to(cr, cx, floorY - 260);
    setColor(cr, hex(0x3a2a20));
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    cairo_move_to(cr, cx - 70, floorY - 520);
    cairo_curve_to(cr, cx - 110, floorY - 460, cx - 50, floorY - 380, cx - 80, floorY - 260);
    cairo_line_to(cr, cx + 80, floorY - 260);
    // Mirrors the left side's curve, run from the hem back up to the shoulder, so any change to
    // one needs the same change to the other.
    cairo_curve_to(cr, cx + 50, floorY - 380, cx + 110, floorY - 460, cx + 70, floorY - 520);
    cairo_close_path(cr);
    fillVertical(cr, floorY - 520, floorY - 260, lighter(cloth, 0.2), darker(cloth, 0.25));
    cairo_rectangle(cr, cx - 12, floorY - 550, 24, 34);
    setColor(cr, hex(0x3a2a20));
    cairo_fill(cr);
}

// Bolts of fabric in cubbies, thread spools on a wall rack.
void fabricShelves(Stage& s, double x, double top, double w, double bottom) {
    cairo_t* cr = s.cr;
    cupboard(s, x, top, w, bottom, hex(0xe8d8c0), 1);
    const Rgb colours[] = {hex(0xd84a6a), hex(0x4a8ad0), hex(0xf0c050), hex(0x6ab07a), hex(0xa070c8), hex(0xf0f0e8)};
    // In the sewing corner, from 120 to 810, this makes six rows starting at 150, and the inner
    // loop puts five bolts in each.
    for (double y = top + 30; y + 80 < bottom; y += 110) {
        for (double bx = x + 20; bx + 60 < x + w - 10; bx += 64) {
            roundedRect(cr, bx, y, 58, 72, 10);
            // The 6 is the length of colours; the two have to change together.
            setColor(cr, colours[s.rng.index(6)]);
            cairo_fill(cr);
        }
        cairo_rectangle(cr, x + 6, y + 74, w - 12, 10);
        setColor(cr, hex(0xb89a70));
        cairo_fill(cr);
        // The line lies on top of the bolts, not on the plank below them.
        s.on(x + 10, x + w - 10, y, Spot::Shelf);
    }
}

void spoolRack(Stage& s, double x, double y, double w, double h) {
    cairo_t* cr = s.cr;
    cairo_rectangle(cr, x, y, w, h);
    setColor(cr, hex(0xc89a6a));
    cairo_fill(cr);
    for (double sy = y + 30; sy < y + h - 10; sy += 50)
        for (double sx = x + 24; sx < x + w - 10; sx += 34) {
            cairo_rectangle(cr, sx - 10, sy - 16, 20, 32);
            // The wide jitter of 0.35 turns one base colour into a mixed set of threads, while
            // bricks and loaves get 0.08 at most.
            setColor(cr, jitter(s.rng, hex(0xc85a7a), 0.35));
            cairo_fill(cr);
        }
    s.area(x, y, w, h, Spot::Wall);
}

void sewingCorner(Stage& s) {
    const double floorY = 800;
    room(s, floorY, 1.6, FloorKind::Carpet, hex(0xc8a0a0), hex(0x9a7070), s.W * 0.8);
    leftWall(s, 420, 0, floorY - 20, 0.3);
    window(s, 560, 140, 280, 300);
    s.lightAt(700, 290, 500, 1000, 0.55);
    sewingTable(s, 480, floorY + 140);
    fabricShelves(s, 1120, 120, 370, floorY + 10);
    // The rack ends at 340, so it hangs on the side wall, whose corner is at 420.
    spoolRack(s, 80, 200, 260, 220);
    wallShelf(s, 60, 360, 500, hex(0x9a6a4a));
    dressForm(s, 250, floorY + 230, hex(0xe8c8b0));
    // A basket of yarn in front.
    const double bx = 1000, by = s.H - 130;
    // The rectangle is the basket's rim, 220 wide; the weave's base is 180, which gives the
    // sloping sides.
    s.front(bx - 110, by - 90, 220, 90, [=](cairo_t* cr) {
        cairo_move_to(cr, bx - 110, by - 90);
        cairo_line_to(cr, bx + 110, by - 90);
        cairo_line_to(cr, bx + 90, by);
        cairo_line_to(cr, bx - 90, by);
        cairo_close_path(cr);
        fillVertical(cr, by - 90, by, hex(0xc89a5a), hex(0x8a6030));
        // Five weave lines, collected in one path and drawn by the single stroke after the loop.
        for (double y = by - 80; y < by; y += 16) {
            cairo_move_to(cr, bx - 105, y);
            cairo_line_to(cr, bx + 105, y);
        }
        cairo_set_source_rgba(cr, 0, 0, 0, 0.2);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    });
    s.on(bx - 90, bx + 90, by - 90, Spot::Table);
    chairBack(s, 700, floorY + 240, 130, hex(0x7a4a3a));
}

void sofa(Stage& s, double x, double floorY, double w, Rgb cloth) {
    // The whole sofa goes through front, with the back painted first, then the arms, then the seat
    // over their inner edges.
    s.front(x, floorY - 200, w, 200, [=](cairo_t* cr) {
        roundedRect(cr, x + 30, floorY - 200, w - 60, 120, 30);
        fillVertical(cr, floorY - 200, floorY - 80, lighter(cloth, 0.2), darker(cloth, 0.15));
        for (double ax : {x, x + w - 70}) {
            roundedRect(cr, ax, floorY - 150, 70, 150, 26);
            fillVertical(cr, floorY - 150, floorY, lighter(cloth, 0.1), darker(cloth, 0.3));
        }
        roundedRect(cr, x + 50, floorY - 100, w - 100, 90, 16);
        fillVertical(cr, floorY - 100, floorY, cloth, darker(cloth, 0.35));
    });
    // Things stand along the upper edge of the sofa's back, at the scale of the sofa's own floor
    // line.
    s.on(x + 40, x + w - 40, floorY - 200, Spot::Table, s.scaleAt(floorY));
}

void fireplace(Stage& s, double cx, double w, double floorY) {
    cairo_t* cr = s.cr;
    const double h = 330, x = cx - w / 2, top = floorY - h;
    // Includes the mantel, which juts out 40 at each side and rises 24 above the surround.
    s.solid(x - 40, top - 24, w + 80, h + 24);
    cairo_rectangle(cr, x, top, w, h);
    fillVertical(cr, top, floorY, hex(0xd8ccbc), hex(0x9a8a7a));
    cairo_move_to(cr, x + 70, floorY);
    cairo_line_to(cr, x + 70, top + 130);
    // The radius is half the width less 70, so the arc meets both upright sides. For a width of
    // 420 it is 140, and the crown ends 10 above top, where the mantel painted last covers it.
    cairo_arc(cr, cx, top + 130, w / 2 - 70, M_PI, 2 * M_PI);
    cairo_line_to(cr, x + w - 70, floorY);
    cairo_close_path(cr);
    setColor(cr, hex(0x1e1410));
    cairo_fill(cr);
    paintGlow(cr, cx, floorY - 50, 150, hex(0xff9040), 0.8);
    for (int k = 0; k < 5; ++k) {
        const double fx = cx + (k - 2) * 24;
        cairo_move_to(cr, fx - 16, floorY - 20);
        // Only the tip's height is random, 110 to 140 above the floor; the tongues stand 24 apart
        // around cx and overlap into one fire.
        cairo_curve_to(cr, fx - 14, floorY - 70, fx + 4, floorY - 80, fx, floorY - 110 - s.rng.range(0, 30));
        cairo_curve_to(cr, fx + 10, floorY - 70, fx + 16, floorY - 50, fx + 16, floorY - 20);
        cairo_close_path(cr);
        setColor(cr, k % 2 ? hex(0xffc040) : hex(0xff7a20), 0.9);
        cairo_fill(cr);
    }
    cairo_rectangle(cr, x - 40, top - 24, w + 80, 28);
    fillVertical(cr, top - 24, top + 4, lighter(s.t.second, 0.2), darker(s.t.second, 0.3));
    s.on(x - 30, x + w + 30, top - 24, Spot::Mantel);
}

void livingRoom(Stage& s) {
    const double floorY = 760;
    room(s, floorY, 1.4, FloorKind::Planks, hex(0x9a6a40), hex(0x6a4a2a), s.W * 0.3);
    fireplace(s, 360, 420, floorY + 4);
    // Centred over the fireplace: 250 + 220 / 2 is 360, the hearth's middle.
    picture(s, 250, 120, 220, 170);
    window(s, 760, 120, 340, 330);
    s.lightAt(930, 280, 600, 1000, 0.5);
    bookcase(s, 1200, 90, 300, floorY + 8);
    floorLamp(s, 1110, floorY + 40, 300, hex(0xe8c890));
    // A plant on a stand under the window.
    cupboard(s, 760, floorY - 200, 340, floorY + 10, hex(0x7a5a3a), 3);
    // The sofa in front with its back to us, a low table before it.
    woodTable(s, 760, floorY + 150, 420, 60, hex(0x6a4424));
    sofa(s, 380, s.H - 130, 620, hex(0x4a7a8a));
    armchair(s, 1300, s.H - 120, 240, hex(0xb06a3a), true);
    rug(s, 760, floorY + 200, 560, 110, hex(0x8a3a2e));
}

void column(Stage& s, double cx, double top, double floorY, double w) {
    cairo_t* cr = s.cr;
    // Capital and base stick out 16 beyond the shaft at each side, and the capital starts 10 above
    // top.
    s.solid(cx - w / 2 - 16, top - 10, w + 32, floorY - top + 10);
    cairo_rectangle(cr, cx - w / 2, top, w, floorY - top);
    cairo_pattern_t* p = cairo_pattern_create_linear(cx - w / 2, 0, cx + w / 2, 0);
    addStop(p, 0, hex(0xb8b0a0));
    addStop(p, 0.35, hex(0xf0ece4));
    addStop(p, 1, hex(0x9a9284));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Five grooves from -0.3 to 0.3 of the width; the limit of 0.31 keeps the last one despite
    // rounding in the sum.
    for (double k = -0.3; k <= 0.31; k += 0.15) {
        cairo_move_to(cr, cx + w * k, top + 30);
        cairo_line_to(cr, cx + w * k, floorY - 30);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.12);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    for (double y : {top, floorY - 30}) {
        cairo_rectangle(cr, cx - w / 2 - 16, y - 10, w + 32, 30);
        fillVertical(cr, y - 10, y + 20, hex(0xf4f0e8), hex(0xb0a898));
    }
}

void showcase(Stage& s, double x, double floorY, double w) {
    cairo_t* cr = s.cr;
    const double top = floorY - 300;
    s.solid(x, top, w, 300);
    cairo_rectangle(cr, x, floorY - 120, w, 120);
    fillVertical(cr, floorY - 120, floorY, hex(0x6a4424), hex(0x3a2414));
    cairo_rectangle(cr, x + 6, top, w - 12, 180);
    cairo_set_source_rgba(cr, 0.8, 0.92, 0.98, 0.25);
    // Keeps the path, so that the brass edge below follows the same rectangle as the glass.
    cairo_fill_preserve(cr);
    setColor(cr, hex(0xc8a050));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // Two lines to stand on: the base inside the glass, 120 above the floor, and the top of the
    // case.
    s.on(x + 14, x + w - 14, floorY - 120, Spot::Table, s.scaleAt(floorY));
    s.on(x, x + w, top - 2, Spot::Table, s.scaleAt(floorY));
}

void museumHall(Stage& s) {
    const double floorY = 800;
    room(s, floorY, 1.7, FloorKind::Checker, hex(0xe8e4dc), hex(0x4a4a52), s.W * 0.5);
    // A skylight band and a frieze high up.
    cairo_rectangle(s.cr, 0, 0, s.W, 70);
    fillVertical(s.cr, 0, 70, hex(0xcfe8f4), hex(0x9ac0d4));
    cairo_rectangle(s.cr, 0, 70, s.W, 24);
    setColor(s.cr, hex(0xd8d0c0));
    cairo_fill(s.cr);
    // The line is the joint between skylight and frieze at 70, so the frieze acts as a long ledge.
    s.on(20, s.W - 20, 70, Spot::Shelf);
    for (double x : {250.0, 1126.0}) wallShelf(s, x, x + 160, 126, hex(0x8a7a6a));
    s.lightAt(s.W / 2, 40, s.W / 2 + 100, 1000, 0.4);
    s.out.light.colour = hex(0xf2f6ff);  // cool daylight from the skylight
    // The pictures below are placed by these centres: 190 to 470, 660 to 876 and 1066 to 1346 each
    // fall between two columns. Moving a column means moving its neighbours' pictures.
    for (double cx : {90.0, 560.0, 976.0, 1446.0}) column(s, cx, 110, floorY, 80);
    // Big paintings between the columns, small ones above the plinths.
    picture(s, 190, 180, 280, 220);
    picture(s, 1066, 180, 280, 220);
    picture(s, 660, 140, 216, 160);
    wallShelf(s, 180, 480, 520, hex(0x8a7a6a));
    wallShelf(s, 1056, 1356, 520, hex(0x8a7a6a));
    // 768 is also the middle of the painting above it, 660 + 216 / 2.
    plinth(s, 768, floorY + 10, 160, 320, hex(0xe0dcd4));
    showcase(s, 160, floorY + 140, 320);
    showcase(s, 1056, floorY + 140, 320);
    plinth(s, 400, floorY + 260, 130, 200, hex(0xd4d0c8));
    plinth(s, 1140, floorY + 260, 130, 200, hex(0xd4d0c8));
    // A rope barrier along the front.
    const double ry = s.H - 150;
    s.front(200, ry - 90, 1140, 100, [=](cairo_t* cr) {
        for (double px : {200.0, 770.0, 1330.0}) {
            cairo_rectangle(cr, px - 6, ry - 90, 12, 90);
            setColor(cr, hex(0xc8a040));
            cairo_fill(cr);
            cairo_arc(cr, px, ry - 92, 12, 0, 2 * M_PI);
            cairo_fill(cr);
        }
        // Posts stand about 570 apart, so one rope starts at each of the first two and sags
        // towards the next.
        for (double px : {200.0, 770.0}) {
            cairo_move_to(cr, px, ry - 80);
            cairo_curve_to(cr, px + 180, ry - 20, px + 380, ry - 20, px + 570, ry - 80);
            setColor(cr, hex(0x9a1a2a));
            cairo_set_line_width(cr, 10);
            cairo_stroke(cr);
        }
    });
}

}  // namespace

const std::vector<Plan>& indoorPlans() {
    // Built on the first call and kept until the program ends, so the addresses that planFor hands
    // out stay valid. The first string of each entry is what planFor compares, so it has to match
    // a theme's location to the letter, capitals and apostrophes included.
    static const std::vector<Plan> plans{
        {"Cosy Kitchen", "kitchen-counters-stove-fridge", cosyKitchen},
        {"Old Library", "library-corner-bookcases-ladder", oldLibrary},
        {"Dusty Attic", "attic-rafters-round-window", dustyAttic},
        {"Toy Room", "toy-room-bunk-cubbies", toyRoom},
        {"Clockmaker's Workshop", "workshop-bench-pegboard-clocks", clockmakersWorkshop},
        {"Music Room", "music-room-piano-chandelier", musicRoom},
        {"Bakery", "bakery-oven-racks-counter", bakery},
        {"Study", "study-desk-lamp-globe", study},
        {"Antique Shop", "antique-shop-crowded-counter", antiqueShop},
        {"Classroom", "classroom-blackboard-desk-rows", classroom},
        {"Bedroom", "bedroom-bed-wardrobe", bedroom},
        {"Wine Cellar", "cellar-vault-barrels-racks", wineCellar},
        {"Art Studio", "studio-skylight-easels", artStudio},
        {"Sewing Corner", "sewing-corner-machine-fabrics", sewingCorner},
        {"Living Room", "living-room-hearth-sofa", livingRoom},
        {"Museum Hall", "museum-columns-plinths-showcases", museumHall},
    };
    return plans;
}

const Plan* planFor(const Theme& theme) {
    // The lists are visited through their addresses, so both functions have to return references
    // to lists that outlive the call. Indoor plans are searched first and win if a location is in
    // both.
    for (const auto* list : {&indoorPlans(), &outdoorPlans()})
        for (const Plan& p : *list)
            if (std::strcmp(p.location, theme.location) == 0) return &p;
    // A location found in neither list gives a null pointer, which the caller has to check before
    // using the plan.
    return nullptr;
}

}  // namespace assetgen
