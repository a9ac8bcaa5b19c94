/*
 * Paints the outdoor scenes with cairo and records along the way where things may be placed in
 * them. A scene begins with landscape, which sets the horizon, the eye height and the light; the
 * scale and depth helpers depend on these and can be used only after it. Helpers then draw the
 * objects and pass on their Spot lines and, for many solid ones, a body through building. They
 * share the Stage: a cairo context whose colour and path carry over between calls, a random
 * generator whose order of draws shapes the picture, and the out record.
 */
#include "SetPlans.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace assetgen {

namespace {

// Sky down to the horizon, seen from an eye eyeHeight metres above the ground.
Rgb landscape(Stage& s, double horizon, double eyeHeight, bool showDisc = true) {
    // floorY starts at the horizon and openWaterOnly may move it down later, so the order of the
    // two matters. The eye is set before scaleAt is asked below, because the ground's scale
    // follows from the horizon and the eye height.
    s.out.floorY = horizon;
    s.eye(horizon, eyeHeight);
    double discX = 0, discY = 0;
    const Rgb bottom = outdoorSky(s.cr, s.t, s.rng, s.W, horizon, &discX, &discY, showDisc);
    // The light falls from the disc towards the mirrored x at the bottom: with W at 1500, a disc
    // at 300 aims at 1200. Scenes with a light of their own call lightAt again afterwards.
    s.lightAt(discX, discY, s.W - discX, s.H, 0.5);
    // The scale is taken 80 below the horizon, since in perspective the ground's scale shrinks to
    // nothing at the line itself.
    s.area(0, 0, s.W, horizon - 60, Spot::Sky, s.scaleAt(horizon + 80));
    return bottom;
}

// How big a thing standing at ground height y is drawn, against one at the bottom edge.
double depthScale(const Stage& s, double y) { return std::max(0.05, (y - s.out.horizonY) / (s.H - s.out.horizonY)); }

// For the readers of the coarse view: the band of open water is the far part,
// where nothing is moored, and the ground begins at the near shore, so that
// boats and jetties in the near water still carry things.
void openWaterOnly(Stage& s, double farWaterEnd, double shore) {
    // Has to follow landscape, which puts floorY at the horizon. In harbour, with the horizon at
    // 440, the open band ends at 610 while the floor starts at 760.
    s.out.seaY1 = farWaterEnd;
    s.out.floorY = shore;
}

void groundSupports(Stage& s, double y0) {
    // The lines lie at 15 and 45 percent of the ground's depth, and the last a fixed 150 above the
    // bottom. With y0 at 520 and H at 1120 that is 610, 790 and 970.
    s.on(80, s.W - 80, y0 + (s.H - y0) * 0.15, Spot::Ground);
    s.on(60, s.W - 60, y0 + (s.H - y0) * 0.45, Spot::Ground);
    s.on(60, s.W - 60, s.H - 150, Spot::Ground);
}

// The light comes from the sun or moon the sky was painted with, falling across the scene.
void skyLight(Stage& s, double strength) { s.out.light.strength = strength; }

// The outline runs down the left edge, across the bottom and back up the mirrored right edge. vpX
// moves only the far end; the near end is centred on W / 2. In sunnyGarden the top runs from 874
// to 926 and the bottom 200 to either side of the middle. It starts 10 below horizonY, so
// landscape must have run.
void path(Stage& s, double vpX, double nearHalf, double farHalf, Rgb c) {
    cairo_t* cr = s.cr;
    const double hz = s.out.horizonY + 10;
    cairo_move_to(cr, vpX - farHalf, hz);
    cairo_curve_to(cr, vpX - farHalf * 2, hz + (s.H - hz) * 0.4, s.W / 2 - nearHalf * 1.2, s.H - 200,
                   s.W / 2 - nearHalf, s.H);
    cairo_line_to(cr, s.W / 2 + nearHalf, s.H);
    cairo_curve_to(cr, s.W / 2 + nearHalf * 1.2, s.H - 200, vpX + farHalf * 2, hz + (s.H - hz) * 0.4, vpX + farHalf,
                   hz);
    cairo_close_path(cr);
    fillVertical(cr, hz, s.H, darker(c, 0.1), lighter(c, 0.08));
}

// x is the post's middle and h its height up to the box, so the roof's peak is 116 higher: 336
// above the foot for h = 220. The Roof line lies 6 below the peak. Its scale is read at the foot,
// because the distance of a standing object is told by where it meets the ground and not by how
// high it reaches.
void birdhouse(Stage& s, double x, double baseY, double h) {
    cairo_t* cr = s.cr;
    cairo_rectangle(cr, x - 6, baseY - h, 12, h);
    setColor(cr, hex(0x6a4a30));
    cairo_fill(cr);
    cairo_rectangle(cr, x - 40, baseY - h - 70, 80, 70);
    setColor(cr, hex(0xe8c080));
    cairo_fill(cr);
    cairo_move_to(cr, x - 54, baseY - h - 66);
    cairo_line_to(cr, x, baseY - h - 116);
    cairo_line_to(cr, x + 54, baseY - h - 66);
    cairo_close_path(cr);
    setColor(cr, s.t.accent);
    cairo_fill(cr);
    cairo_arc(cr, x, baseY - h - 40, 12, 0, 2 * M_PI);
    setColor(cr, hex(0x2a1a10));
    cairo_fill(cr);
    s.on(x - 30, x + 30, baseY - h - 110, Spot::Roof, s.scaleAt(baseY));
}

void sunnyGarden(Stage& s) {
    const double hz = 520;
    const Rgb far = landscape(s, hz, 1.6);
    outdoorHills(s.cr, s.t, s.rng, s.W, s.H, hz, far);
    groundPlane(s, hz - 20, hex(0x5a9a3a), hex(0x8ab85a), 900, true);
    // Comes after landscape: it overwrites the strength given to lightAt there and leaves the
    // direction as it is.
    skyLight(s, 0.6);
    // The house's side at the left with a window box, the path to a gate in the hedge.
    house(s, -60, hz + 260, 420, 520, hex(0xf0dcc0), hex(0xb8503a), false);
    // Painted after the ground, which would cover it, and before the things that stand beside it.
    path(s, 900, 200, 26, hex(0xd8c098));
    for (double x : {700.0, 1100.0}) {
        cairo_rectangle(s.cr, x, hz - 30, 40, 60);
        setColor(s.cr, hex(0x4a7a3a));
        cairo_fill(s.cr);
    }
    bush(s, 620, hz + 30, 300, 60, hex(0x3a7a3a), false);
    bush(s, 1250, hz + 30, 300, 60, hex(0x3a7a3a), false);
    leafyTree(s, 1330, hz + 200, 440);
    birdhouse(s, 1010, hz + 120, 220);
    flowerBed(s.cr, s.rng, 380, 760, hz + 220);
    flowerBed(s.cr, s.rng, 1020, 1500, hz + 260);
    // Spans the same x as the first flower bed and lies 20 above the y the bed was given.
    s.on(380, 760, hz + 200, Spot::Ground);
    bench(s, 560, hz + 420, 300, hex(0xa86a3a));
    fenceFront(s, 0, 520, s.H - 110, 120, hex(0xf4f0e8));
    bush(s, 1380, s.H - 110, 180, 90, hex(0x4a8a3a), true);
    groundSupports(s, hz);
}

// Sizes follow from w: for 130 the walls are 169 high and the gable's peak is 58.5 above them. The
// building call covers the walls alone, and the Roof line lies 52 above them, just under the peak.
void beachHut(Stage& s, double x, double baseY, double w, Rgb c) {
    cairo_t* cr = s.cr;
    const double h = w * 1.3;
    cairo_rectangle(cr, x, baseY - h, w, h);
    setColor(cr, hex(0xf8f4ec));
    cairo_fill(cr);
    // A band is half as wide as the step, so the pale wall shows between the bands.
    for (double k = 0; k < w; k += w / 6) {
        cairo_rectangle(cr, x + k, baseY - h, w / 12, h);
        setColor(cr, c);
        cairo_fill(cr);
    }
    cairo_move_to(cr, x - w * 0.1, baseY - h);
    cairo_line_to(cr, x + w / 2, baseY - h - w * 0.45);
    cairo_line_to(cr, x + w * 1.1, baseY - h);
    cairo_close_path(cr);
    setColor(cr, darker(c, 0.2));
    cairo_fill(cr);
    cairo_rectangle(cr, x + w * 0.3, baseY - h * 0.6, w * 0.4, h * 0.6);
    setColor(cr, darker(c, 0.35));
    cairo_fill(cr);
    s.building(x, baseY - h, w, baseY);
    s.on(x + w * 0.35, x + w * 0.65, baseY - h - w * 0.4, Spot::Roof, s.scaleAt(baseY));
}

void umbrella(Stage& s, double x, double baseY, double r, Rgb c) {
    cairo_t* cr = s.cr;
    cairo_move_to(cr, x, baseY);
    cairo_line_to(cr, x + r * 0.1, baseY - r * 1.5);
    setColor(cr, hex(0xe8e0d0));
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    for (int k = 0; k < 6; ++k) {
        const double a0 = M_PI + k * M_PI / 6, a1 = a0 + M_PI / 6, cy = baseY - r * 1.5;
        cairo_move_to(cr, x + r * 0.1, cy - r * 0.2);
        cairo_line_to(cr, x + std::cos(a0) * r, cy + std::sin(a0) * r * 0.45);
        cairo_line_to(cr, x + std::cos(a1) * r, cy + std::sin(a1) * r * 0.45);
        cairo_close_path(cr);
        setColor(cr, k % 2 ? hex(0xfaf6ee) : c);
        cairo_fill(cr);
    }
    s.on(x - r * 0.5, x + r * 0.5, baseY - r * 1.7, Spot::Roof, s.scaleAt(baseY));
}

// A lifeguard's lookout on stilts: its deck and roof carry things high up.
void lifeguardTower(Stage& s, double cx, double baseY) {
    cairo_t* cr = s.cr;
    // Cabin and roof are measured from the deck, 420 above the foot, but both lines take their
    // scale at baseY, since things up there are as far away as the legs.
    const double deck = baseY - 420;
    // The factor 1.4 splays the legs: they stand 98 from the middle at the foot and 70 at the
    // deck.
    for (double dx : {-70.0, 70.0}) {
        cairo_move_to(cr, cx + dx * 1.4, baseY);
        cairo_line_to(cr, cx + dx, deck);
        setColor(cr, hex(0xf4f0e8));
        cairo_set_line_width(cr, 12);
        cairo_stroke(cr);
    }
    cairo_rectangle(cr, cx - 100, deck - 110, 200, 110);
    setColor(cr, hex(0xe8503a));
    cairo_fill(cr);
    cairo_rectangle(cr, cx - 70, deck - 90, 140, 60);
    setColor(cr, hex(0x9ad4f0));
    cairo_fill(cr);
    cairo_move_to(cr, cx - 130, deck - 110);
    cairo_line_to(cr, cx, deck - 180);
    cairo_line_to(cr, cx + 130, deck - 110);
    cairo_close_path(cr);
    setColor(cr, hex(0xf4f0e8));
    cairo_fill(cr);
    cairo_rectangle(cr, cx - 120, deck, 240, 16);
    setColor(cr, hex(0xb08a5a));
    cairo_fill(cr);
    // The deck's line ends 10 short of the planks at either side, and the roof's lies 8 below the
    // peak.
    s.on(cx - 110, cx + 110, deck, Spot::Table, s.scaleAt(baseY));
    s.on(cx - 40, cx + 40, deck - 172, Spot::Roof, s.scaleAt(baseY));
}

void seasideBeach(Stage& s) {
    const double hz = 400;
    landscape(s, hz, 1.6);
    skyLight(s, 0.7);
    const double shore = 660;
    water(s, hz, shore, hex(0x2a7ab8), hex(0x6ac8e0));
    groundPlane(s, shore, hex(0xeed39a), hex(0xf4e0b0), 500, false);
    cairo_move_to(s.cr, 0, shore);
    // The foam's upper edge is a sine of 8 pixels either way and its lower edge is straight, 24
    // below the shore, so the band is 16 to 32 thick. The last step may stop short of W; the line
    // after the loop closes that gap.
    for (double x = 0; x <= s.W; x += 30) cairo_line_to(s.cr, x, shore + 8 * std::sin(x / 40));
    cairo_line_to(s.cr, s.W, shore + 24);
    cairo_line_to(s.cr, 0, shore + 24);
    cairo_close_path(s.cr);
    cairo_set_source_rgba(s.cr, 1, 1, 1, 0.75);
    cairo_fill(s.cr);
    s.on(40, s.W - 40, shore + 20, Spot::Ground);
    // A pier walking out into the sea on the left.
    cairo_move_to(s.cr, 60, s.H);
    cairo_line_to(s.cr, 260, hz + 60);
    cairo_line_to(s.cr, 320, hz + 60);
    cairo_line_to(s.cr, 380, s.H);
    cairo_close_path(s.cr);
    fillVertical(s.cr, hz + 60, s.H, hex(0x8a6a4a), hex(0xb08a5a));
    // The planks follow the pier's two edges: at k = 0.5 they run from 160 to 350, halfway between
    // the far end's 260 to 320 and the near end's 60 to 380. They also thicken towards the viewer.
    for (double k = 0.15; k < 1; k += 0.14) {
        const double y = hz + 60 + (s.H - hz - 60) * k;
        cairo_move_to(s.cr, 260 - 200 * k, y);
        cairo_line_to(s.cr, 320 + 60 * k, y);
        setColor(s.cr, hex(0x5a4030));
        cairo_set_line_width(s.cr, 2 + 3 * k);
        cairo_stroke(s.cr);
    }
    s.on(210, 320, hz + 200, Spot::Floor, s.scaleAt(hz + 200));  // the pier's planks
    // A row of beach huts along the back of the sand.
    const Rgb colours[] = {hex(0x3a8ad0), hex(0xe85a5a), hex(0xf8c040), hex(0x5ab07a), hex(0xb070d0)};
    // Steps of 170 for huts 130 wide leave gaps of 40. The last hut ends at 1450, inside the
    // Ground line that follows.
    for (int k = 0; k < 5; ++k) beachHut(s, 640 + k * 170, shore + 150, 130, colours[k]);
    s.on(640, 1480, shore + 150, Spot::Ground);
    palmTree(s.cr, s.rng, 1420, shore + 330, 520);
    // palmTree gets the bare cairo context and no Stage, so the line in its crown is given here:
    // 0.88 of the 520 is about 458 above the foot.
    s.on(1300, 1520, shore + 330 - 520 * 0.88, Spot::Branch, s.scaleAt(shore + 330));
    umbrella(s, 760, shore + 380, 200, hex(0xe85a5a));
    lifeguardTower(s, 500, shore + 200);
    // Towels on the sand, dune grass in front.
    for (int i = 0; i < 2; ++i) {
        // The towels are drawn round a shifted origin, but the shift holds for cairo alone, so the
        // Ground line is given in full coordinates with tx and ty added.
        const double tx = 560 + i * 560, ty = shore + 300 + i * 40;
        cairo_save(s.cr);
        cairo_translate(s.cr, tx, ty);
        for (int k = 0; k < 6; ++k) {
            cairo_rectangle(s.cr, -150 + k * 50, -40, 50, 80);
            setColor(s.cr, k % 2 ? hex(0xfff4e0) : (i ? hex(0x3a8ad0) : s.t.accent));
            cairo_fill(s.cr);
        }
        cairo_restore(s.cr);
        s.on(tx - 130, tx + 130, ty + 20, Spot::Ground);
    }
    bush(s, 1200, s.H - 100, 220, 70, hex(0xa8a050), true);
    s.on(60, s.W - 60, s.H - 150, Spot::Ground);
}

// A tall town house with rows of windows, each sill a place to put things.
void townHouse(Stage& s, double x, double baseY, double w, double h, Rgb wall, Rgb roof) {
    cairo_t* cr = s.cr;
    cairo_rectangle(cr, x, baseY - h, w, h);
    fillVertical(cr, baseY - h, baseY, lighter(wall, 0.1), darker(wall, 0.15));
    cairo_move_to(cr, x - 10, baseY - h);
    cairo_line_to(cr, x + w / 2, baseY - h - w * 0.5);
    cairo_line_to(cr, x + w + 10, baseY - h);
    cairo_close_path(cr);
    setColor(cr, roof);
    cairo_fill(cr);
    const bool lit = s.t.time != Time::Day;
    // Rows go down by 130 and stop 150 above the foot; columns stop before a window would cross
    // the right edge. With baseY 560 and h 400 the rows start at 200 and 330, and a width of 240
    // holds three columns.
    for (double y = baseY - h + 40; y < baseY - 150; y += 130)
        for (double wx = x + 26; wx + 50 < x + w; wx += 80) {
            cairo_rectangle(cr, wx, y, 50, 76);
            setColor(cr, lit ? hex(0xffd27a) : hex(0x6a9ab8));
            cairo_fill(cr);
            cairo_rectangle(cr, wx - 6, y + 76, 62, 8);
            setColor(cr, darker(wall, 0.3));
            cairo_fill(cr);
        }
    // A town house is about eight metres across.
    s.building(x, baseY - h, w, baseY);
    // Measured from the house itself, 30 pixels a metre for w = 240, because villageMarket sets
    // these houses on the horizon, where the ground's scale is of no use.
    const double scale = w / 8;
    // Repeats the rows of the window loop, moved down by a window's 76: 276 and 406 for the baseY
    // and h of the example above. Start, step and end must change together with that loop, or the
    // Sill lines leave the painted sills.
    for (double y = baseY - h + 40 + 76; y < baseY - 150 + 76; y += 130) s.on(x + 20, x + w - 20, y, Spot::Sill, scale);
    s.on(x + w * 0.4, x + w * 0.6, baseY - h - w * 0.45, Spot::Roof, scale);
}

void fountain(Stage& s, double cx, double baseY, double r) {
    cairo_t* cr = s.cr;
    // cairo keeps a path in device space, so the circle made under the flattened scale stays an
    // ellipse after the restore, while the shapes that follow are back in plain coordinates.
    cairo_save(cr);
    cairo_translate(cr, cx, baseY - r * 0.2);
    cairo_scale(cr, 1, 0.3);
    cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
    cairo_restore(cr);
    setColor(cr, hex(0xb8b0a4));
    cairo_fill(cr);
    cairo_rectangle(cr, cx - r, baseY - r * 0.2, 2 * r, r * 0.3);
    fillVertical(cr, baseY - r * 0.2, baseY + r * 0.1, hex(0xc8c0b4), hex(0x8a8478));
    cairo_save(cr);
    cairo_translate(cr, cx, baseY - r * 0.22);
    cairo_scale(cr, 1, 0.25);
    cairo_arc(cr, 0, 0, r * 0.88, 0, 2 * M_PI);
    cairo_restore(cr);
    setColor(cr, hex(0x6ab0d8));
    cairo_fill(cr);
    cairo_rectangle(cr, cx - 12, baseY - r * 1.1, 24, r * 0.9);
    setColor(cr, hex(0xb8b0a4));
    cairo_fill(cr);
    // Five jets leave the same point and fan out by k; the middle one rises and falls back on
    // itself.
    for (int k = -2; k <= 2; ++k) {
        cairo_move_to(cr, cx, baseY - r * 1.1);
        cairo_curve_to(cr, cx + k * r * 0.2, baseY - r * 1.4, cx + k * r * 0.35, baseY - r * 1.0, cx + k * r * 0.4,
                       baseY - r * 0.3);
        cairo_set_source_rgba(cr, 0.85, 0.95, 1, 0.7);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
    // Things sit on the basin's near rim, not in its water.
    s.on(cx - r * 0.8, cx + r * 0.8, baseY + r * 0.06, Spot::Table, s.scaleAt(baseY));
    s.building(cx - r, baseY - r * 1.1, 2 * r, baseY + r * 0.1);
}

void villageMarket(Stage& s) {
    const double hz = 560;
    landscape(s, hz, 1.7);
    skyLight(s, 0.55);
    perspectiveFloor(s, hz, FloorKind::Cobbles, hex(0xb0a090), hex(0x8a7a6a), s.W * 0.5);
    // The square's houses across the back, a church tower among them.
    const Rgb walls[] = {hex(0xf0d8b0), hex(0xe8b8a0), hex(0xd8e0c8), hex(0xf4e8d0), hex(0xc8d0e0)};
    double x = -20;
    // Houses of random width fill the back until x passes W, so the last may run over the edge.
    // The tower takes the third place and moves x by a fixed 220. w and h are drawn before that
    // test, so its turn uses up two random numbers as well; moving the draws would change the
    // houses after it for the same seed.
    for (int k = 0; x < s.W; ++k) {
        const double w = s.rng.range(200, 260), h = s.rng.range(340, 460);
        if (k == 2) {
            cairo_rectangle(s.cr, x + 40, hz - 560, 140, 560);
            fillVertical(s.cr, hz - 560, hz, hex(0xd8ccb8), hex(0xa8987e));
            wallClock(s, x + 110, hz - 460, 44, hex(0x3a3a3a));
            cairo_move_to(s.cr, x + 30, hz - 560);
            cairo_line_to(s.cr, x + 110, hz - 720);
            cairo_line_to(s.cr, x + 190, hz - 560);
            cairo_close_path(s.cr);
            setColor(s.cr, hex(0x5a6a7a));
            cairo_fill(s.cr);
            // A fixed scale, since the tower stands on the horizon like the houses.
            s.on(x + 60, x + 160, hz - 560, Spot::Roof, 25);
            x += 220;
            continue;
        }
        townHouse(s, x, hz, w, h, walls[k % 5], k % 2 ? hex(0xa84a3a) : hex(0x7a4a3a));
        x += w + 4;
    }
    fountain(s, s.W / 2, hz + 140, 130);
    crate(s, 560, s.H - 110, 190, 130, true);
    crate(s, 800, s.H - 110, 160, 110, true);
    // Stalls nearer, at both sides of the fountain; their bodies reach up to the awnings.
    std::vector<Shelf> boards;
    // stall is not given the Stage, so its body is recorded here, 10 wider at either side. Both
    // stalls share boards, which is turned into Table lines once, after the second.
    stall(s.cr, s.t, s.rng, 60, s.H - 120, 420, boards);
    s.building(60 - 10, s.H - 120 - 400, 420 + 20, s.H - 120);
    stall(s.cr, s.t, s.rng, 1060, s.H - 120, 420, boards);
    s.building(1060 - 10, s.H - 120 - 400, 420 + 20, s.H - 120);
    for (const Shelf& b : boards) s.on(b.x0, b.x1, b.y, Spot::Table, s.scaleAt(s.H - 120));
    s.on(60, 480, s.H - 120 - 330, Spot::Roof, s.scaleAt(s.H - 120));
    s.on(1060, 1480, s.H - 120 - 330, Spot::Roof, s.scaleAt(s.H - 120));
    groundSupports(s, hz);
}

// Houses along a street that runs to the vanishing point, smaller with distance.
void winterVillage(Stage& s) {
    const double hz = 470;
    // The eye is as high as the street's cottages make it (a cottage is
    // 640 / 682 of the height below the horizon at its foot: about three
    // metres seen from three), so that what stands in the street is drawn
    // at the cottages' scale.
    const Rgb far = landscape(s, hz, 3.2);
    outdoorHills(s.cr, s.t, s.rng, s.W, s.H, hz, far);
    for (int i = 0; i < 8; ++i) pineTree(s.cr, s.t, s.rng, 500 + i * 80, hz + 10, 150, true);
    // A church spire at the end of the street.
    cairo_rectangle(s.cr, s.W * 0.55 - 40, hz - 260, 80, 270);
    setColor(s.cr, hex(0xd8d0c4));
    cairo_fill(s.cr);
    cairo_move_to(s.cr, s.W * 0.55 - 56, hz - 260);
    cairo_line_to(s.cr, s.W * 0.55, hz - 420);
    cairo_line_to(s.cr, s.W * 0.55 + 56, hz - 260);
    cairo_close_path(s.cr);
    setColor(s.cr, hex(0xf2f6fc));
    cairo_fill(s.cr);
    // The spire stands at the horizon, so its scale is a fixed 12 rather than one read from the
    // ground.
    s.on(s.W * 0.55 - 40, s.W * 0.55 + 40, hz - 260, Spot::Roof, 12);
    groundPlane(s, hz - 10, hex(0xf4f8ff), hex(0xdce6f0), 300, false);
    skyLight(s, 0.4);
    // The street: a trodden path narrowing to the vanishing point.
    const double vpX = s.W * 0.55;
    // The foot runs from 0.3 W to 0.8 W, whose middle is 0.55 W, the vanishing point's own x, so
    // the street comes straight at the viewer.
    cairo_move_to(s.cr, vpX - 20, hz);
    cairo_line_to(s.cr, vpX + 20, hz);
    cairo_line_to(s.cr, s.W * 0.8, s.H);
    cairo_line_to(s.cr, s.W * 0.3, s.H);
    cairo_close_path(s.cr);
    fillVertical(s.cr, hz, s.H, hex(0xc8d0dc), hex(0xe0e6ee));
    const Rgb walls[] = {hex(0xd8b890), hex(0xc88a6a), hex(0xe0d0a8), hex(0xb8a088)};
    for (int side = 0; side < 2; ++side)
        for (int k = 3; k >= 0; --k) {
            // The square of k spreads the houses out with nearness: their feet lie at 530, 628,
            // 802 and 1052 for k from 0 to 3. With the 682 pixels of ground named above, sc is
            // 0.09 for the first and 0.85 for the last, so the widths run from about 46 to 444.
            const double baseY = hz + 60 + k * k * 38 + k * 60, sc = depthScale(s, baseY);
            const double w = 520 * sc, h = 640 * sc;
            // streetX is the house's edge facing the street. On the left the house extends away
            // from it to the left, hence the w taken off. The lamp stands 30 * sc beyond that
            // edge, on the street's side.
            const double streetX = vpX + (side ? 1 : -1) * (40 + 420 * sc);
            const double x = side ? streetX : streetX - w;
            // Adding side to the index gives facing houses different walls.
            house(s, x, baseY, w, h, walls[(k + side) % 4], hex(0x6a4a3a), true);
            lampPost(s, side ? x - 30 * sc : x + w + 30 * sc, baseY + 20 * sc, 300 * sc, true);
        }
    for (int side = 0; side < 2; ++side) {
        const double x = side ? s.W - 70 : 70, gy = s.H - 40, size = 700;
        // pineTree only draws; the body and the two Branch lines are given here as parts of size.
        // The upper line is shorter, as the tree narrows: 140 to either side at 315 above the
        // foot, then 84 at 504.
        pineTree(s.cr, s.t, s.rng, x, gy, size, true);
        s.building(x - size * 0.45, gy - size * 0.7, size * 0.9, gy);  // its lowest boughs reach the ground
        s.on(x - size * 0.2, x + size * 0.2, gy - size * 0.45, Spot::Branch, s.scaleAt(gy));
        s.on(x - size * 0.12, x + size * 0.12, gy - size * 0.72, Spot::Branch, s.scaleAt(gy));
    }
    // A snowman in front.
    const double sx = 1320, sy = s.H - 150;
    // The balls have radii 70, 52 and 34 and centres 100 apart, which puts the head's centre at sy
    // - 260, where the nose begins.
    for (int k = 0; k < 3; ++k) {
        const double r = 70 - k * 18, cy = sy - 60 - k * 100;
        cairo_arc(s.cr, sx, cy, r, 0, 2 * M_PI);
        fillVertical(s.cr, cy - r, cy + r, hex(0xffffff), hex(0xc8d4e4));
    }
    cairo_move_to(s.cr, sx, sy - 260);
    cairo_line_to(s.cr, sx + 40, sy - 252);
    cairo_line_to(s.cr, sx, sy - 244);
    setColor(s.cr, hex(0xf08a30));
    cairo_fill(s.cr);
    s.on(sx - 40, sx + 40, sy - 320, Spot::Roof, s.scaleAt(sy));
    fenceFront(s, 0, 400, s.H - 100, 110, hex(0x8a6a50));
    groundSupports(s, hz);
}

void bigTrunk(Stage& s, double x, double w, Rgb bark) {
    cairo_t* cr = s.cr;
    // The body takes in the whole height, as the trunk runs from the bottom edge past the top one;
    // the outline goes on to -10 so that its end does not show.
    s.building(x - w * 0.4, 0, w * 0.8, s.H);
    cairo_move_to(cr, x - w / 2, s.H);
    cairo_curve_to(cr, x - w * 0.4, s.H * 0.6, x - w * 0.45, s.H * 0.3, x - w * 0.35, -10);
    cairo_line_to(cr, x + w * 0.35, -10);
    cairo_curve_to(cr, x + w * 0.45, s.H * 0.3, x + w * 0.4, s.H * 0.6, x + w / 2, s.H);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(x - w / 2, 0, x + w / 2, 0);
    addStop(p, 0, darker(bark, 0.4));
    addStop(p, 0.4, bark);
    addStop(p, 1, darker(bark, 0.55));
    // The context holds its own reference to the pattern while it is the source. This function's
    // reference still has to be given back, which the destroy after the fill does.
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // The bark strokes draw from the shared generator, so changing their number shifts the random
    // choices made later in the scene.
    for (int k = 0; k < 14; ++k) {
        const double bx = x + s.rng.range(-w * 0.3, w * 0.3), by = s.rng.range(0, s.H);
        cairo_move_to(cr, bx, by);
        cairo_line_to(cr, bx + s.rng.range(-4, 4), by + s.rng.range(40, 90));
        setColor(cr, darker(bark, 0.6), 0.5);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
}

// A branch from a trunk, with a line along it to sit or hang things on.
void branch(Stage& s, double x0, double y0, double x1, double y1, Rgb bark) {
    cairo_t* cr = s.cr;
    // The shape tapers from 36 thick at the trunk to 8 at the tip.
    cairo_move_to(cr, x0, y0 - 18);
    cairo_curve_to(cr, (x0 + x1) / 2, y0 - 30, x1 - (x1 - x0) * 0.2, y1 - 10, x1, y1 - 4);
    cairo_line_to(cr, x1, y1 + 4);
    cairo_curve_to(cr, x1 - (x1 - x0) * 0.2, y1 + 10, (x0 + x1) / 2, y0 + 10, x0, y0 + 18);
    cairo_close_path(cr);
    setColor(cr, bark);
    cairo_fill(cr);
    // A branch may reach to either side, so its ends are sorted before 20 is taken off each. From
    // (W - 180, 180) to (W - 560, 130) the line runs from W - 540 to W - 200 at 130, the height of
    // the upper end. The scale is that of the foreground, where the trunks are rooted, and not one
    // read at the branch's own height.
    s.on(std::min(x0, x1) + 20, std::max(x0, x1) - 20, std::min(y0, y1), Spot::Branch, s.scaleAt(s.H - 60));
}

void tent(Stage& s, double cx, double baseY, double w, Rgb c) {
    cairo_t* cr = s.cr;
    // The peak is 0.7 w above the foot and the opening 0.5 w high: 294 and 210 for the 420 of
    // forestCamp.
    cairo_move_to(cr, cx - w / 2, baseY);
    cairo_line_to(cr, cx, baseY - w * 0.7);
    cairo_line_to(cr, cx + w / 2, baseY);
    cairo_close_path(cr);
    fillVertical(cr, baseY - w * 0.7, baseY, lighter(c, 0.15), darker(c, 0.25));
    cairo_move_to(cr, cx - w * 0.12, baseY);
    cairo_line_to(cr, cx, baseY - w * 0.5);
    cairo_line_to(cr, cx + w * 0.12, baseY);
    cairo_close_path(cr);
    setColor(cr, darker(c, 0.6));
    cairo_fill(cr);
    s.on(cx - 20, cx + 20, baseY - w * 0.7, Spot::Roof, s.scaleAt(baseY));
    s.building(cx - w / 2, baseY - w * 0.7, w, baseY);
}

void campfire(Stage& s, double cx, double baseY) {
    cairo_t* cr = s.cr;
    // The glow goes first so that stones and flames lie on top of it. This function records no
    // line or body, and the light the fire throws on the scene is set by forestCamp.
    paintGlow(cr, cx, baseY - 40, 320, hex(0xff9040), 0.7);
    for (int k = 0; k < 8; ++k) {
        // Eight stones, an eighth of a turn apart, on a circle flattened to 70 by 18, so that it
        // looks like a ring lying on the ground.
        const double a = k * M_PI / 4;
        cairo_arc(cr, cx + std::cos(a) * 70, baseY + std::sin(a) * 18, 18, 0, 2 * M_PI);
        setColor(cr, hex(0x8a8a8a));
        cairo_fill(cr);
    }
    for (int k = 0; k < 5; ++k) {
        const double fx = cx + (k - 2) * 18;
        cairo_move_to(cr, fx - 14, baseY);
        // One random number a flame puts its tip 90 to 120 above the foot.
        cairo_curve_to(cr, fx - 12, baseY - 50, fx + 4, baseY - 60, fx, baseY - 90 - s.rng.range(0, 30));
        cairo_curve_to(cr, fx + 10, baseY - 50, fx + 14, baseY - 30, fx + 14, baseY);
        cairo_close_path(cr);
        setColor(cr, k % 2 ? hex(0xffd040) : hex(0xff7a20), 0.9);
        cairo_fill(cr);
    }
}

void logSeat(Stage& s, double x, double baseY, double w) {
    roundedRect(s.cr, x, baseY - 50, w, 50, 25);
    fillVertical(s.cr, baseY - 50, baseY, hex(0x9a6a40), hex(0x5a3a22));
    // The sawn end, its radius of 21 just inside the 25 of the rounded corner. The Table line
    // stops 40 short on this side and lies 2 below the log's top.
    cairo_arc(s.cr, x + w - 25, baseY - 25, 21, 0, 2 * M_PI);
    setColor(s.cr, hex(0xd8b080));
    cairo_fill(s.cr);
    s.on(x + 20, x + w - 40, baseY - 48, Spot::Table, s.scaleAt(baseY));
    s.building(x, baseY - 50, w, baseY);
}

void forestCamp(Stage& s) {
    const double hz = 560;
    const Rgb far = landscape(s, hz, 1.6);
    outdoorHills(s.cr, s.t, s.rng, s.W, s.H, hz, far);
    for (int i = 0; i < 12; ++i)
        pineTree(s.cr, s.t, s.rng, 200 + i * 100 + s.rng.range(-30, 30), hz + s.rng.range(0, 30), s.rng.range(200, 300),
                 false);
    groundPlane(s, hz, hex(0x4a6a2a), hex(0x6a7a3a), 800, true);
    tent(s, 560, hz + 300, 420, hex(0xe0803a));
    campfire(s, 900, hz + 360);
    // The fire takes the place of the sky as the source of light, so this call must come after
    // landscape; skyLight is not used in this scene.
    s.lightAt(900, hz + 320, 700, s.H, 0.7);
    s.out.light.colour = hex(0xffc890);  // firelight
    logSeat(s, 720, s.H - 200, 360);
    logSeat(s, 1020, hz + 260, 300);
    // Two great trunks framing the camp, their branches reaching in.
    const Rgb bark = hex(0x5a3e2a);
    bigTrunk(s, 90, 200, bark);
    bigTrunk(s, s.W - 110, 240, bark);
    // The branches start inside the trunks' outlines so that no gap shows at the joint: the left
    // trunk reaches to 160 or more, and its branches start at 150 and 160.
    branch(s, 150, 260, 520, 200, bark);
    branch(s, 160, 470, 420, 430, bark);
    branch(s, s.W - 180, 180, s.W - 560, 130, bark);
    branch(s, s.W - 190, 420, s.W - 460, 380, bark);
    for (double x : {100.0, s.W - 100}) {
        blobPath(s.cr, s.rng, x, 40, 360, 120);
        setColor(s.cr, hex(0x2a5a2a));
        cairo_fill(s.cr);
    }
    hangingLamp(s, 430, 205, 260, hex(0x3a5a3a));
    bush(s, 300, s.H - 100, 200, 80, hex(0x3a6a2a), true);
    groundSupports(s, hz);
}

void boat(Stage& s, double cx, double waterY, double w, Rgb hull) {
    cairo_t* cr = s.cr;
    // waterY is the waterline: the hull reaches 0.18 w above it and 0.04 w below.
    cairo_move_to(cr, cx - w / 2, waterY - w * 0.18);
    cairo_line_to(cr, cx + w / 2, waterY - w * 0.18);
    cairo_line_to(cr, cx + w * 0.38, waterY + w * 0.04);
    cairo_line_to(cr, cx - w * 0.4, waterY + w * 0.04);
    cairo_close_path(cr);
    fillVertical(cr, waterY - w * 0.18, waterY, lighter(hull, 0.15), darker(hull, 0.3));
    cairo_rectangle(cr, cx - w * 0.5, waterY - w * 0.2, w, w * 0.04);
    setColor(cr, hex(0xf4f0e8));
    cairo_fill(cr);
    cairo_rectangle(cr, cx - w * 0.15, waterY - w * 0.36, w * 0.3, w * 0.17);
    setColor(cr, hex(0xf4f0e8));
    cairo_fill(cr);
    cairo_move_to(cr, cx + w * 0.05, waterY - w * 0.36);
    cairo_line_to(cr, cx + w * 0.05, waterY - w * 1.1);
    setColor(cr, hex(0x5a4030));
    cairo_set_line_width(cr, std::max(2.0, w * 0.02));
    cairo_stroke(cr);
    // The box runs from the cabin's top to the bottom of the hull and leaves out the mast. For w =
    // 400 it starts 144 above the waterline and is 160 high; the casts cut off fractions.
    s.out.hulls.push_back({static_cast<int>(cx - w / 2), static_cast<int>(waterY - w * 0.36), static_cast<int>(w),
                           static_cast<int>(w * 0.4)});
    const double sc = s.scaleAt(waterY);
    // The deck and the cabin's roof, both scaled at the waterline, which is where the boat stands
    // in the depth of the scene.
    s.on(cx - w * 0.45, cx + w * 0.45, waterY - w * 0.2, Spot::Table, sc);
    s.on(cx - w * 0.14, cx + w * 0.14, waterY - w * 0.36, Spot::Roof, sc);
}

void lighthouse(Stage& s, double cx, double baseY, double h) {
    cairo_t* cr = s.cr;
    const double w0 = h * 0.2, w1 = h * 0.12;
    for (int k = 0; k < 5; ++k) {
        const double y0 = baseY - h * k / 5, y1 = baseY - h * (k + 1) / 5;
        // The width falls evenly from w0 to w1, and the upper width b of one band equals the lower
        // width a of the next, so the sides join. For h = 300 it goes from 60 to 36, and the band
        // k = 2 from 50.4 to 45.6.
        const double a = w0 + (w1 - w0) * k / 5, b = w0 + (w1 - w0) * (k + 1) / 5;
        cairo_move_to(cr, cx - a / 2, y0);
        cairo_line_to(cr, cx - b / 2, y1);
        cairo_line_to(cr, cx + b / 2, y1);
        cairo_line_to(cr, cx + a / 2, y0);
        cairo_close_path(cr);
        setColor(cr, k % 2 ? hex(0xd83a3a) : hex(0xf8f4ec));
        cairo_fill(cr);
    }
    paintGlow(cr, cx, baseY - h - 30, 160, hex(0xfff0a0), 0.6);
    cairo_rectangle(cr, cx - w1 * 0.4, baseY - h - 60, w1 * 0.8, 60);
    setColor(cr, hex(0xfff4b0));
    cairo_fill(cr);
    cairo_move_to(cr, cx - w1 * 0.6, baseY - h - 60);
    cairo_line_to(cr, cx, baseY - h - 110);
    cairo_line_to(cr, cx + w1 * 0.6, baseY - h - 60);
    cairo_close_path(cr);
    setColor(cr, hex(0x2a2a30));
    cairo_fill(cr);
    cairo_rectangle(cr, cx - w1 * 0.7, baseY - h, w1 * 1.4, 12);
    // Filled with the dark colour still set from the cap, so this rectangle must keep following
    // it.
    cairo_fill(cr);
    // harbour puts the foot above the horizon, where the ground gives no scale, so the tower's own
    // height serves: 300 / 25 is 12 pixels a metre.
    s.on(cx - w1 * 0.6, cx + w1 * 0.6, baseY - h, Spot::Roof, h / 25);  // a lighthouse some 25 metres tall
}

void harbour(Stage& s) {
    const double hz = 440;
    landscape(s, hz, 2.4);
    skyLight(s, 0.5);
    // The far shore with warehouses, the water, a headland with the lighthouse.
    const double quay = 760;
    water(s, hz, quay, hex(0x2a5a88), hex(0x3a7ab0));
    openWaterOnly(s, hz + 170, quay);
    cairo_move_to(s.cr, 1000, hz + 10);
    cairo_curve_to(s.cr, 1150, hz - 60, 1400, hz - 80, s.W, hz - 70);
    cairo_line_to(s.cr, s.W, hz + 80);
    cairo_line_to(s.cr, 1000, hz + 10);
    cairo_close_path(s.cr);
    setColor(s.cr, hex(0x6a7a5a));
    cairo_fill(s.cr);
    lighthouse(s, 1320, hz - 60, 300);
    // The far quay under the warehouses.
    cairo_rectangle(s.cr, 0, hz - 14, 860, 34);
    fillVertical(s.cr, hz - 14, hz + 20, hex(0xb0a490), hex(0x7a6e60));
    for (int k = 0; k < 4; ++k) {
        const double x = 40 + k * 200;
        cairo_rectangle(s.cr, x, hz - 110, 180, 100);
        setColor(s.cr, k % 2 ? hex(0xb86a4a) : hex(0xc8a070));
        cairo_fill(s.cr);
        cairo_move_to(s.cr, x, hz - 110);
        cairo_line_to(s.cr, x + 90, hz - 160);
        cairo_line_to(s.cr, x + 180, hz - 110);
        cairo_close_path(s.cr);
        setColor(s.cr, hex(0x5a4a4a));
        cairo_fill(s.cr);
        // The same 12 as the lighthouse there gets; the warehouses stand at the horizon, so the
        // ground's scale does not serve them either.
        s.on(x + 70, x + 110, hz - 156, Spot::Roof, 12);
    }
    // Boats moored along the quay, the nearer ones bigger.
    const Rgb hulls[] = {hex(0x2a5a9a), hex(0xc84a3a), hex(0x3a8a5a), hex(0xe8b040)};
    boat(s, 300, hz + 120, 180, hulls[0]);
    boat(s, 1000, hz + 180, 220, hulls[1]);
    boat(s, 520, quay - 50, 400, hulls[2]);
    boat(s, 1160, quay - 30, 440, hulls[3]);
    boat(s, 760, hz + 240, 260, hulls[0]);
    // The quay: stone edge, planks, bollards, crates and barrels.
    cairo_rectangle(s.cr, 0, quay, s.W, s.H - quay);
    fillVertical(s.cr, quay, s.H, hex(0x9a8a78), hex(0x7a6a5a));
    // Every second row starts 70 in, half of a stone's 140, so that the joints do not line up: the
    // row at quay + 26 starts at 0, the one at quay + 86 at 70.
    for (double y = quay + 26; y < s.H; y += 60)
        for (double x = (static_cast<int>((y - quay) / 60) % 2) * 70; x < s.W; x += 140) {
            cairo_rectangle(s.cr, x + 2, y + 2, 136, 56);
            setColor(s.cr, darker(hex(0x9a8a78), 0.25), 0.35);
            cairo_set_line_width(s.cr, 2);
            cairo_stroke(s.cr);
        }
    cairo_rectangle(s.cr, 0, quay, s.W, 26);
    setColor(s.cr, hex(0xc8bca8));
    cairo_fill(s.cr);
    // Bollards with the boats' ropes.
    const double moored[][2] = {{200, 600}, {760, 1100}, {1340, 1280}};
    // A pair holds the bollard's x and the x where the rope ends at the boat. The bollard is
    // painted after its rope and hides the rope's start.
    for (const auto& m : moored) {
        cairo_move_to(s.cr, m[0], quay - 20);
        cairo_curve_to(s.cr, (m[0] + m[1]) / 2, quay - 10, (m[0] + m[1]) / 2, quay - 40, m[1], quay - 120);
        setColor(s.cr, hex(0xd8c8a0));
        cairo_set_line_width(s.cr, 3);
        cairo_stroke(s.cr);
        roundedRect(s.cr, m[0] - 22, quay - 30, 44, 60, 12);
        setColor(s.cr, hex(0x2a2a2e));
        cairo_fill(s.cr);
    }
    s.on(40, s.W - 40, quay + 20, Spot::Ground, s.out.groundScale(quay + 20));
    crate(s, 40, s.H - 120, 200, 150, true);
    crate(s, 250, s.H - 120, 160, 120, true);
    // Stacked: the crate below stands at H - 120 and is 150 high, so this one's foot is at H -
    // 270. Changing one of these numbers alone leaves it hanging or sunk.
    crate(s, 70, s.H - 270, 150, 110, false);
    barrel(s, 1400, s.H - 124, 70, false);
    barrel(s, 1260, s.H - 130, 64, false);
    s.on(440, 1200, s.H - 150, Spot::Ground);
}

void silo(Stage& s, double x, double baseY, double w, double h) {
    cairo_t* cr = s.cr;
    cairo_rectangle(cr, x, baseY - h, w, h);
    // Light left of the middle and dark at both edges makes the flat rectangle look round.
    cairo_pattern_t* p = cairo_pattern_create_linear(x, 0, x + w, 0);
    addStop(p, 0, hex(0x8a9098));
    addStop(p, 0.4, hex(0xd8dce0));
    addStop(p, 1, hex(0x7a8088));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // M_PI to 2 * M_PI is the upper half, as y grows downwards. The dome adds w / 2, so the 440 of
    // farmyard becomes 510 in all, and the Roof line and the body both count it in.
    cairo_arc(cr, x + w / 2, baseY - h, w / 2, M_PI, 2 * M_PI);
    setColor(cr, hex(0xa8acb4));
    cairo_fill(cr);
    s.on(x + w * 0.3, x + w * 0.7, baseY - h - w / 2, Spot::Roof, s.scaleAt(baseY));
    s.building(x, baseY - h - w / 2, w, baseY);
}

void haystack(Stage& s, double cx, double baseY, double r) {
    cairo_t* cr = s.cr;
    cairo_move_to(cr, cx - r, baseY);
    // A cubic curve with level ends rises to three quarters of the height of its two inner points,
    // here 0.75 * 1.4 r = 1.05 r. The Roof line and the body use that height, 84 for r = 80, and
    // must change with the curve.
    cairo_curve_to(cr, cx - r, baseY - r * 1.4, cx + r, baseY - r * 1.4, cx + r, baseY);
    cairo_close_path(cr);
    fillVertical(cr, baseY - r * 1.1, baseY, hex(0xf0d070), hex(0xc09a3a));
    for (int k = 0; k < 30; ++k) {
        const double x = cx + s.rng.range(-r * 0.8, r * 0.8), y = baseY - s.rng.range(0, r * 0.9);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + s.rng.range(-12, 12), y + s.rng.range(6, 16));
        setColor(cr, hex(0xa8802a), 0.6);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    s.on(cx - r * 0.3, cx + r * 0.3, baseY - r * 1.05, Spot::Roof, s.scaleAt(baseY));
    s.building(cx - r, baseY - r * 1.05, 2 * r, baseY);
}

void farmyard(Stage& s) {
    const double hz = 560;
    const Rgb far = landscape(s, hz, 1.7);
    outdoorHills(s.cr, s.t, s.rng, s.W, s.H, hz, far);
    groundPlane(s, hz, hex(0x8a7a4a), hex(0x7aa04a), 700, true);
    skyLight(s, 0.6);
    // A big barn at the left with its hay loft, a silo beside it.
    barn(s.cr, 80, hz + 200, 520);
    s.building(80, hz + 200 - 520 * 0.7, 520, hz + 200);
    s.on(200, 480, hz + 200 - 520 * 0.7, Spot::Sill, s.scaleAt(hz + 200));
    s.on(210, 470, hz + 200 - 520 * 1.0, Spot::Roof, s.scaleAt(hz + 200));
    silo(s, 620, hz + 180, 140, 440);
    // Haystacks further back, so that the yard before them is open ground for the animals.
    haystack(s, 1080, hz + 60, 80);
    haystack(s, 1260, hz + 40, 60);
    leafyTree(s, 1420, hz + 120, 360);
    // A water trough and a coop in the yard.
    cairo_rectangle(s.cr, 820, hz + 330, 260, 70);
    fillVertical(s.cr, hz + 330, hz + 400, hex(0x8a6a4a), hex(0x5a4030));
    cairo_rectangle(s.cr, 830, hz + 334, 240, 16);
    setColor(s.cr, hex(0x6ab0d8));
    cairo_fill(s.cr);
    // The line is the trough's upper edge, but the scale is read at its foot, 70 lower.
    s.on(820, 1080, hz + 330, Spot::Table, s.scaleAt(hz + 400));
    s.building(820, hz + 330, 260, hz + 400);
    house(s, 1150, hz + 360, 220, 140, hex(0xe8d8b0), hex(0x8a3a2a), false);
    fenceFront(s, 0, s.W, s.H - 110, 130, hex(0xc8a078));
    // A line along the front fence, 97 above the fence's foot: 0.7 of the 130, which is 91, and 6
    // more.
    s.on(0, s.W, s.H - 110 - 130 * 0.7 - 6, Spot::Table, s.scaleAt(s.H - 110));
    groundSupports(s, hz);
}

void ferrisWheel(Stage& s, double cx, double cy, double r) {
    cairo_t* cr = s.cr;
    // The legs end 120 below floorY, which landscape has set to the horizon, so the wheel can be
    // drawn only after it.
    cairo_move_to(cr, cx - r * 0.6, s.out.floorY + 120);
    cairo_line_to(cr, cx, cy);
    cairo_line_to(cr, cx + r * 0.6, s.out.floorY + 120);
    setColor(cr, hex(0x5a5a70));
    cairo_set_line_width(cr, 12);
    cairo_stroke(cr);
    // The rim is stroked in the colour set for the legs; only the width changes.
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    const Rgb cars[] = {hex(0xe85a5a), hex(0xf8c040), hex(0x5ab0e8), hex(0x8ad05a)};
    for (int k = 0; k < 12; ++k) {
        // Twelve cars, 30 degrees apart, start at the right and go round by way of the bottom,
        // since y grows downwards. For the wheel in nightFair k = 0 is at (1400, 330) and k = 3 at
        // (1120, 610).
        const double a = k * M_PI / 6, x = cx + std::cos(a) * r, y = cy + std::sin(a) * r;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, x, y);
        setColor(cr, hex(0x6a6a80));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        paintGlow(cr, x, y, 30, hex(0xffe080), 0.6);
        roundedRect(cr, x - 26, y + 6, 52, 40, 8);
        setColor(cr, cars[k % 4]);
        cairo_fill(cr);
        // The line is the top edge of the car's box. The scale comes from the wheel and not from
        // the ground: 14 pixels a metre for r = 280.
        s.on(x - 22, x + 22, y + 6, Spot::Roof, r / 20);  // a wheel some 40 metres across
    }
}

void carousel(Stage& s, double cx, double baseY, double w) {
    cairo_t* cr = s.cr;
    const double h = w * 0.7;
    s.building(cx - w / 2, baseY - h, w, baseY);
    cairo_rectangle(cr, cx - w / 2, baseY - h, w, h);
    setColor(cr, hex(0x2a1a2a));
    cairo_fill(cr);
    for (int k = 0; k < 5; ++k) {
        // The poles stand in the middle of five equal parts. The pale shapes on them alternate
        // between 0.45 and 0.55 of the height, as if rising and falling.
        const double x = cx - w / 2 + w * (k + 0.5) / 5;
        cairo_rectangle(cr, x - 4, baseY - h, 8, h);
        setColor(cr, hex(0xe0c060));
        cairo_fill(cr);
        roundedRect(cr, x - 30, baseY - h * (0.45 + 0.1 * (k % 2)), 60, 40, 16);
        setColor(cr, hex(0xf8f0e0));
        cairo_fill(cr);
    }
    cairo_move_to(cr, cx - w / 2 - 30, baseY - h);
    cairo_line_to(cr, cx, baseY - h - w * 0.4);
    cairo_line_to(cr, cx + w / 2 + 30, baseY - h);
    cairo_close_path(cr);
    setColor(cr, hex(0xd83a4a));
    cairo_fill(cr);
    for (int k = 0; k < 9; ++k) {
        // Dividing by 8 for nine bulbs puts one at either tip of the roof, which overhangs the
        // walls by 30.
        const double x = cx - w / 2 - 30 + (w + 60) * k / 8;
        cairo_arc(cr, x, baseY - h, 7, 0, 2 * M_PI);
        setColor(cr, hex(0xfff0a0));
        cairo_fill(cr);
        paintGlow(cr, x, baseY - h, 24, hex(0xffd060), 0.6);
    }
    // Two lines on one roof: a short one just under the peak and one along the eaves. For w = 460
    // they lie about 497 and 322 above the foot.
    s.on(cx - 30, cx + 30, baseY - h - w * 0.38, Spot::Roof, s.scaleAt(baseY));
    s.on(cx - w / 2, cx + w / 2, baseY - h, Spot::Roof, s.scaleAt(baseY));
}

void nightFair(Stage& s) {
    const double hz = 560;
    landscape(s, hz, 1.6);
    groundPlane(s, hz, hex(0x3a3040), hex(0x2a2434), 400, false);
    ferrisWheel(s, 1120, 330, 280);
    carousel(s, 380, hz + 60, 460);
    // The wheel becomes the source of light in place of the sky, so this has to come after
    // landscape.
    s.lightAt(1120, 330, 700, s.H, 0.45);
    stringLights(s.cr, s.rng, s.W, 110);
    // The three stalls share this list, and one loop after the last of them turns it into Table
    // lines.
    std::vector<Shelf> boards;
    stall(s.cr, s.t, s.rng, 80, s.H - 120, 380, boards);
    s.building(80 - 10, s.H - 120 - 400, 380 + 20, s.H - 120);
    stall(s.cr, s.t, s.rng, 580, s.H - 120, 380, boards);
    s.building(580 - 10, s.H - 120 - 400, 380 + 20, s.H - 120);
    stall(s.cr, s.t, s.rng, 1080, s.H - 120, 380, boards);
    s.building(1080 - 10, s.H - 120 - 400, 380 + 20, s.H - 120);
    for (const Shelf& b : boards) s.on(b.x0, b.x1, b.y, Spot::Table, s.scaleAt(s.H - 120));
    for (double x : {80.0, 580.0, 1080.0}) s.on(x, x + 380, s.H - 120 - 330, Spot::Roof, s.scaleAt(s.H - 120));
    for (double x : {40.0, 760.0}) lampPost(s, x, hz + 200, 260, true);
    fenceFront(s, 0, s.W, s.H - 96, 80, hex(0x4a3a48));
    groundSupports(s, hz);
}

void pond(Stage& s, double cx, double cy, double rx, double ry) {
    cairo_t* cr = s.cr;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, 1, ry / rx);
    cairo_arc(cr, 0, 0, rx, 0, 2 * M_PI);
    cairo_restore(cr);
    const Rgb c = s.t.time == Time::Night ? hex(0x1a2a50) : hex(0x4a90c0);
    fillVertical(cr, cy - ry, cy + ry, darker(c, 0.1), lighter(c, 0.2));
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, 1, ry / rx);
    cairo_arc(cr, 0, 0, rx, 0, 2 * M_PI);
    // Restored before the stroke: under the flattened scale the pen would be squashed too, to 2.4
    // of its 8 pixels at top and bottom for the 300 by 90 pond in park.
    cairo_restore(cr);
    setColor(cr, hex(0x8a8070));
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    // The water's box, a little inside the ellipse's: ground lines crossing it are cut.
    s.area(cx - rx * 0.9, cy - ry * 0.8, rx * 1.8, ry * 1.6, Spot::Water);
    s.waterPainted(cx - rx, cy - ry, 2 * rx, 2 * ry, true);
    s.out.seaY0 = cy - ry * 0.8;
    s.out.seaY1 = cy + ry * 0.8;
}

void park(Stage& s) {
    const double hz = 500;
    const Rgb far = landscape(s, hz, 1.6);
    outdoorHills(s.cr, s.t, s.rng, s.W, s.H, hz, far);
    groundPlane(s, hz - 10, hex(0x5aa03a), hex(0x88b858), 800, true);
    skyLight(s, 0.6);
    path(s, 500, 240, 30, hex(0xd8c8a8));
    pond(s, 1060, hz + 220, 300, 90);
    for (double x : {120.0, 720.0, 1380.0}) leafyTree(s, x, hz + s.rng.range(60, 120), s.rng.range(340, 420));
    bench(s, 380, hz + 340, 280, hex(0x5a8a4a));
    bench(s, 1220, s.H - 140, 320, hex(0x5a8a4a));
    lampPost(s, 660, hz + 400, 320, false);
    fountain(s, 300, s.H - 150, 120);
    bush(s, 800, s.H - 100, 240, 90, hex(0x3a7a3a), true);
    bush(s, 40, s.H - 100, 160, 80, hex(0x3a7a3a), true);
    groundSupports(s, hz);
}

void jetty(Stage& s, double x0, double x1, double farY, double nearY) {
    cairo_t* cr = s.cr;
    const double w0 = 80, w1 = 260;
    cairo_move_to(cr, x0 - w0 / 2, farY);
    cairo_line_to(cr, x0 + w0 / 2, farY);
    cairo_line_to(cr, x1 + w1 / 2, nearY);
    cairo_line_to(cr, x1 - w1 / 2, nearY);
    cairo_close_path(cr);
    fillVertical(cr, farY, nearY, hex(0x8a6a4a), hex(0xb08a5a));
    // Eleven planks, with k going from 0 to 1 in tenths. The bound is a little over 1 so that
    // rounding in the sum cannot drop the last one.
    for (double k = 0; k <= 1.001; k += 0.1) {
        const double y = farY + (nearY - farY) * k, x = x0 + (x1 - x0) * k, w = w0 + (w1 - w0) * k;
        cairo_move_to(cr, x - w / 2, y);
        cairo_line_to(cr, x + w / 2, y);
        setColor(cr, hex(0x5a4030));
        cairo_set_line_width(cr, 1 + 3 * k);
        cairo_stroke(cr);
        // Posts at both edges grow with nearness, from half size at the far end to one and a half
        // at the near end. The two rectangles form one path and are filled in the planks' colour.
        cairo_rectangle(cr, x - w / 2, y, 6 * (0.5 + k), 30 * (0.5 + k));
        cairo_rectangle(cr, x + w / 2 - 6 * (0.5 + k), y, 6 * (0.5 + k), 30 * (0.5 + k));
        cairo_fill(cr);
    }
    // The jetty's planks are a floor out on the water.
    for (double k : {0.3, 0.7}) {
        // half is 10 less than half the width at this point. For the jetty in mountainLake k = 0.3
        // gives y = 686, a middle of 945 and a width of 134, so the line runs from 888 to 1002.
        const double y = farY + (nearY - farY) * k, half = (w0 + (w1 - w0) * k) / 2 - 10;
        s.on(x0 + (x1 - x0) * k - half, x0 + (x1 - x0) * k + half, y, Spot::Floor, s.scaleAt(y));
    }
}

void reeds(Stage& s, double x0, double x1, double baseY, double h) {
    // A stalk holds its x, its height, the sideways lean of its tip and 1 if it bears a brown
    // head. All are drawn from the generator here and not in the callback, so the plants come out
    // the same whenever front runs it and however often.
    std::vector<std::array<double, 4>> stalks;
    for (double x = x0; x < x1; x += s.rng.range(8, 18))
        stalks.push_back({x, s.rng.range(0.6, 1.0) * h, s.rng.range(-14, 14), s.rng.chance(0.3) ? 1.0 : 0.0});
    // Captured by value, so the callback does not need this function's locals to be alive when it
    // runs.
    s.front(x0, baseY - h, x1 - x0, h, [=](cairo_t* cr) {
        for (const auto& st : stalks) {
            cairo_move_to(cr, st[0], baseY);
            cairo_curve_to(cr, st[0], baseY - st[1] * 0.5, st[0] + st[2], baseY - st[1] * 0.8, st[0] + st[2],
                           baseY - st[1]);
            setColor(cr, hex(0x5a7a3a));
            cairo_set_line_width(cr, 4);
            cairo_stroke(cr);
            if (st[3] > 0) {
                roundedRect(cr, st[0] + st[2] - 5, baseY - st[1], 10, 34, 5);
                setColor(cr, hex(0x6a4a2a));
                cairo_fill(cr);
            }
        }
    });
}

void mountainLake(Stage& s) {
    const double hz = 470;
    // Seen from up the slope: the eye is as high as the cabin, the boats and
    // the shore's pines make it (from 1.6 m the cabin would be a metre high).
    landscape(s, hz, 3.6);
    skyLight(s, 0.55);
    peaks(s, hz + 10, 420, hex(0x6a7488), true);
    // The far shore under the trees.
    cairo_rectangle(s.cr, 0, hz - 10, s.W, 40);
    setColor(s.cr, hex(0x3a5a32));
    cairo_fill(s.cr);
    for (int i = 0; i < 14; ++i)
        pineTree(s.cr, s.t, s.rng, i * 115 + s.rng.range(-20, 20), hz + 20, s.rng.range(110, 170), false);
    const double shore = 850;
    water(s, hz + 20, shore, hex(0x3a6a8a), hex(0x5a9ab8));
    openWaterOnly(s, hz + 180, shore);
    // The peaks' reflection.
    cairo_rectangle(s.cr, 0, hz + 20, s.W, 120);
    cairo_set_source_rgba(s.cr, 1, 1, 1, 0.08);
    cairo_fill(s.cr);
    s.waterSettled();
    groundPlane(s, shore, hex(0x6a8a3a), hex(0x7a9a4a), 300, true);
    // The near end lies 60 past the shore, on the land, so the jetty is painted after the ground.
    jetty(s, 900, 1050, hz + 120, shore + 60);
    // A cabin on the left shore, pines at the right.
    cairo_move_to(s.cr, 0, hz + 200);
    cairo_curve_to(s.cr, 200, hz + 160, 380, hz + 190, 460, hz + 260);
    cairo_line_to(s.cr, 0, hz + 300);
    cairo_close_path(s.cr);
    setColor(s.cr, hex(0x5a7a3a));
    cairo_fill(s.cr);
    house(s, 90, hz + 230, 240, 150, hex(0x8a5a3a), hex(0x4a3a2a), false);
    for (int k = 0; k < 2; ++k) {
        // Body and lines use the same parts of size as the pines in winterVillage and
        // moonlitGarden; a change to the tree's shape has to be carried to all three.
        const double x = 1300 + k * 150, gy = shore + 60 + k * 30, size = 500 + k * 80;
        pineTree(s.cr, s.t, s.rng, x, gy, size, false);
        s.building(x - size * 0.45, gy - size * 0.7, size * 0.9, gy);  // its lowest boughs reach the ground
        s.on(x - size * 0.2, x + size * 0.2, gy - size * 0.45, Spot::Branch, s.scaleAt(gy));
        s.on(x - size * 0.12, x + size * 0.12, gy - size * 0.72, Spot::Branch, s.scaleAt(gy));
    }
    boat(s, 520, hz + 220, 200, hex(0xc86a3a));
    boat(s, 700, hz + 120, 120, hex(0x3a6ac8));
    reeds(s, 0, 700, s.H - 110, 160);
    s.on(60, s.W - 60, s.H - 150, Spot::Ground);
}

// A train along the platform, its carriages smaller towards the vanishing point.
void railwayStation(Stage& s) {
    const double hz = 500;
    landscape(s, hz, 1.7);
    skyLight(s, 0.45);
    const double vpX = s.W * 0.72;
    // The platform: a floor in perspective on the right.
    perspectiveFloor(s, hz, FloorKind::Flags, hex(0xb8a890), hex(0xa09078), vpX);
    // The track bed and the train at the left, receding.
    cairo_move_to(s.cr, vpX - 20, hz);
    cairo_line_to(s.cr, -200, s.H);
    cairo_line_to(s.cr, -900, s.H);
    cairo_line_to(s.cr, vpX - 40, hz);
    cairo_close_path(s.cr);
    setColor(s.cr, hex(0x5a5048));
    cairo_fill(s.cr);
    // Moves in a straight line from (-260, H) to (vpX, hz): at depth 0.25 a quarter of the way is
    // done. The result is a foot point of the carriages' side.
    auto at = [&](double depth) {  // depth 0: near edge, 1: the vanishing point
        const double y = s.H - (s.H - hz) * depth;
        return std::pair<double, double>{vpX + (-260 - vpX) * (1 - depth), y};
    };
    for (int car = 0; car < 4; ++car) {
        // A car takes 0.16 of the depth and the next starts 0.18 further, so a gap of 0.02 stays
        // between them. The last one ends at 0.95, short of the vanishing point.
        const double d0 = 0.25 + car * 0.18, d1 = d0 + 0.16;
        auto [xa, ya] = at(d0);
        auto [xb, yb] = at(d1);
        // A height in proportion to the drop below the horizon makes roof and foot run to the same
        // vanishing point. With H at 1152 the first car's near end has its foot at 989, is 782
        // high and so reaches up to about 207.
        const double ha = (ya - hz) * 1.6, hb = (yb - hz) * 1.6;
        cairo_move_to(s.cr, xa, ya - 30 * (1 - d0));
        cairo_line_to(s.cr, xb, yb - 30 * (1 - d1));
        cairo_line_to(s.cr, xb, yb - hb);
        cairo_line_to(s.cr, xa, ya - ha);
        cairo_close_path(s.cr);
        fillVertical(s.cr, ya - ha, ya, car == 0 ? hex(0x2a5a3a) : hex(0x8a2a2a), hex(0x3a1a1a));
        // The roof and the dark band of wheels.
        for (const double band : {0.0, 0.86}) {
            // band is how far down the side the strip begins: 0 for the roof, 0.86 for the wheels.
            // Either strip is a tenth of the local height thick, so it narrows with distance too.
            cairo_move_to(s.cr, xa, ya - ha * (1 - band));
            cairo_line_to(s.cr, xb, yb - hb * (1 - band));
            cairo_line_to(s.cr, xb, yb - hb * (1 - band) + hb * 0.1);
            cairo_line_to(s.cr, xa, ya - ha * (1 - band) + ha * 0.1);
            cairo_close_path(s.cr);
            setColor(s.cr, hex(0x1e1a1a));
            cairo_fill(s.cr);
        }
        for (double k = 0.15; k < 0.9; k += 0.25) {
            const double x = xa + (xb - xa) * k, y = ya + (yb - ya) * k, h = ha + (hb - ha) * k;
            cairo_rectangle(s.cr, x, y - h * 0.8, (xb - xa) * 0.15, h * 0.3);
            setColor(s.cr, hex(0xf0e0a0));
            cairo_fill(s.cr);
        }
        // The roof slopes away but the line is level, so it is laid 4 below the height of the
        // higher end. The scale is taken at the middle of the car as a mean of near and far.
        s.on(std::min(xa, xb), std::max(xa, xb), std::min(ya - ha, yb - hb) + 4, Spot::Roof, s.scaleAt((ya + yb) / 2));
    }
    // The yellow line along the platform's edge.
    cairo_move_to(s.cr, vpX - 16, hz);
    cairo_line_to(s.cr, -40, s.H);
    cairo_line_to(s.cr, 20, s.H);
    cairo_line_to(s.cr, vpX - 12, hz);
    cairo_close_path(s.cr);
    setColor(s.cr, hex(0xf0c830));
    cairo_fill(s.cr);
    // The canopy over the platform on iron columns.
    cairo_move_to(s.cr, 300, 60);
    cairo_line_to(s.cr, s.W, 0);
    cairo_line_to(s.cr, s.W, 200);
    cairo_line_to(s.cr, vpX, hz - 160);
    cairo_close_path(s.cr);
    setColor(s.cr, hex(0x4a5a5a));
    cairo_fill(s.cr);
    for (double depth : {0.1, 0.35, 0.6}) {
        const double y = s.H - (s.H - hz) * depth - 140 * (1 - depth);
        const double x = vpX + (s.W * 1.1 - vpX) * (1 - depth) - 200;
        // Follows the height of the canopy's lower edge, which is 340 at the vanishing point and
        // 200 at the near end: 214 for depth 0.1 and 284 for 0.6. The same factor, 1 - depth,
        // thins the far columns.
        const double top = hz - 160 + (200 - (hz - 160)) * (1 - depth);
        cairo_rectangle(s.cr, x - 10 * (1 - depth) - 4, top, 20 * (1 - depth) + 8, y - top);
        setColor(s.cr, hex(0x2a3a3a));
        cairo_fill(s.cr);
    }
    // The station clock hanging from the canopy.
    cairo_move_to(s.cr, 980, 90);
    cairo_line_to(s.cr, 980, 170);
    setColor(s.cr, hex(0x2a2a2a));
    cairo_set_line_width(s.cr, 5);
    cairo_stroke(s.cr);
    wallClock(s, 980, 240, 72, hex(0x2a2a2a));
    // The departures board hanging from the canopy.
    cairo_move_to(s.cr, 1300, 160);
    cairo_line_to(s.cr, 1300, 250);
    cairo_move_to(s.cr, 1460, 150);
    cairo_line_to(s.cr, 1460, 250);
    setColor(s.cr, hex(0x2a2a2a));
    cairo_set_line_width(s.cr, 5);
    cairo_stroke(s.cr);
    cairo_rectangle(s.cr, 1240, 250, 280, 120);
    setColor(s.cr, hex(0x1a1e24));
    cairo_fill(s.cr);
    for (int k = 0; k < 4; ++k) {
        cairo_rectangle(s.cr, 1260, 266 + k * 26, s.rng.range(120, 240), 8);
        setColor(s.cr, hex(0xf0c040));
        cairo_fill(s.cr);
    }
    // The same rectangle as the board, so the two must move together. The Shelf line lies 4 above
    // its top edge and takes the ground's scale at hz + 200, as the board itself touches no
    // ground.
    s.keepClear(1240, 250, 280, 120);
    s.on(1240, 1520, 246, Spot::Shelf, s.scaleAt(hz + 200));
    bench(s, 1200, hz + 300, 300, hex(0x8a5a32));
    crate(s, 1330, s.H - 130, 170, 140, true);
    // Stands on the crate before it: 130 + 140 = 270.
    crate(s, 1340, s.H - 270, 140, 110, false);
    lampPost(s, 760, hz + 200, 260, s.t.time != Time::Day);
    s.on(vpX, s.W - 40, hz + 120, Spot::Ground);
    s.on(500, s.W - 60, s.H - 150, Spot::Ground);
    s.on(600, s.W - 60, hz + 380, Spot::Ground);
    // The open ground is the platform alone, in strips right of its edge:
    // nothing stands on the track or against the carriages' sides.
    const double bottom = s.H - 124;
    // The x of the yellow line's left edge at height y: vpX - 16 at the horizon and -40 at the
    // bottom. It has to match the corners that line is drawn with.
    auto edgeX = [&](double y) { return vpX - 16 + (-40 - (vpX - 16)) * (y - hz) / (s.H - hz); };
    for (double y = hz + 40; y < bottom; y += 80) {
        // The edge moves left as y grows, so its place at the strip's top is the furthest right
        // and keeps the whole strip on the platform, with 30 to spare. With H at 1152 the strips
        // start at 540, 620 and so on to 1020, and bottom cuts the last to a height of 8.
        const double y1 = std::min(y + 80, bottom), x0 = edgeX(y) + 30;
        s.area(x0, y, s.W - 20 - x0, y1 - y, Spot::Ground, s.scaleAt((y + y1) / 2));
    }
}

void woodenLadder(Stage& s, double x, double top, double baseY) {
    cairo_t* cr = s.cr;
    // Both rails lean 90 to the left from top to foot; the rungs below are shifted by the same 90
    // * k to stay between them.
    for (double dx : {0.0, 60.0}) {
        cairo_move_to(cr, x + dx, top);
        cairo_line_to(cr, x + dx - 90, baseY);
        setColor(cr, hex(0x9a7040));
        cairo_set_line_width(cr, 9);
        cairo_stroke(cr);
    }
    for (double k = 0.1; k < 1; k += 0.12) {
        cairo_move_to(cr, x - 90 * k, top + (baseY - top) * k);
        cairo_line_to(cr, x + 60 - 90 * k, top + (baseY - top) * k);
        setColor(cr, hex(0xb08050));
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
    }
}

void orchard(Stage& s) {
    const double hz = 470;
    const Rgb far = landscape(s, hz, 1.6);
    outdoorHills(s.cr, s.t, s.rng, s.W, s.H, hz, far);
    groundPlane(s, hz - 10, hex(0x6a9a3a), hex(0x9ab85a), 900, true);
    skyLight(s, 0.55);
    // Rows of fruit trees running to the vanishing point.
    const double vpX = s.W * 0.5;
    for (int row = 5; row >= 0; --row) {
        // The rows spread out with nearness. With H at 1152 row 5 has its foot at 1050, sc 0.85
        // and a tree size of 680. Row 0 is just 30 below the horizon and falls under the 0.05 that
        // depthScale allows at least, so its size is 40.
        const double baseY = hz + 30 + row * row * 16 + row * 30, sc = depthScale(s, baseY);
        for (int side = 0; side < 2; ++side) {
            const double x = vpX + (side ? 1 : -1) * (120 + 700 * sc);
            // A tree more than 200 outside the picture is left out, fruit and all, and so uses up
            // no random numbers.
            if (x < -200 || x > s.W + 200) continue;
            const double size = 800 * sc;
            tree(s.cr, s.t, s.rng, x, baseY, size);
            // tree is not given the Stage, so treeBody gets the same foot and size; the two calls
            // have to agree.
            treeBody(s, x, baseY, size);
            for (int f = 0; f < 16; ++f) {
                cairo_arc(s.cr, x + s.rng.range(-size * 0.4, size * 0.4), baseY - size * s.rng.range(0.75, 1.25),
                          std::max(2.0, 10 * sc), 0, 2 * M_PI);
                setColor(s.cr, s.rng.chance(0.7) ? hex(0xd83a2a) : hex(0xf0a030));
                cairo_fill(s.cr);
            }
            // The two furthest rows get no Branch lines, nor do trees whose middle is outside the
            // picture. With H at 1152 row 1 has a size of about 89 and row 2 about 181.
            if (row >= 2 && x > 0 && x < s.W) {
                const double scale = s.scaleAt(baseY);
                s.on(x - size * 0.3, x + size * 0.3, baseY - size * 0.92, Spot::Branch, scale);
                s.on(x - size * 0.2, x + size * 0.2, baseY - size * 1.12, Spot::Branch, scale);
            }
        }
    }
    woodenLadder(s, 380, hz - 40, s.H - 200);
    // A cart of crates in the lane, crates and baskets in front.
    cairo_rectangle(s.cr, 640, hz + 260, 300, 90);
    fillVertical(s.cr, hz + 260, hz + 350, hex(0xa87040), hex(0x6a4424));
    for (double wx : {680.0, 900.0}) {
        cairo_arc(s.cr, wx, hz + 360, 42, 0, 2 * M_PI);
        setColor(s.cr, hex(0x4a3020));
        cairo_set_line_width(s.cr, 10);
        cairo_stroke(s.cr);
    }
    // The line is the cart's top edge, while the scale is read at the wheels' hubs, 100 lower.
    s.on(650, 930, hz + 260, Spot::Table, s.scaleAt(hz + 360));
    crate(s, 1000, s.H - 120, 200, 130, true);
    crate(s, 1210, s.H - 120, 180, 120, true);
    // Stands on the first crate: 120 + 130 = 250.
    crate(s, 1030, s.H - 250, 160, 100, false);
    groundSupports(s, hz);
}

void swingTree(Stage& s, double x, double groundY, double size) {
    leafyTree(s, x, groundY, size);
    // The stroke, the ropes and the Branch line all hang on this one height, 525 above the ground
    // for a size of 700. The Branch line lies 11 higher, half of the stroke's 22, and so on the
    // bough's upper edge.
    const double by = groundY - size * 0.75;
    cairo_move_to(s.cr, x + 20, by);
    cairo_line_to(s.cr, x + size * 0.45, by);
    setColor(s.cr, hex(0x6a4a30));
    cairo_set_line_width(s.cr, 22);
    cairo_stroke(s.cr);
    for (double rx : {x + size * 0.25, x + size * 0.4}) {
        cairo_move_to(s.cr, rx, by);
        cairo_line_to(s.cr, rx, groundY - 120);
        setColor(s.cr, hex(0xd8c8a0));
        cairo_set_line_width(s.cr, 3);
        cairo_stroke(s.cr);
    }
    // The seat spans 0.23 to 0.42 of size and so takes in both ropes, at 0.25 and 0.4. Painted
    // after them, it covers their lowest 4 pixels.
    cairo_rectangle(s.cr, x + size * 0.23, groundY - 124, size * 0.19, 14);
    setColor(s.cr, hex(0x8a5a32));
    cairo_fill(s.cr);
    s.on(x + size * 0.24, x + size * 0.41, groundY - 124, Spot::Table, s.scaleAt(groundY));
    s.on(x + 40, x + size * 0.44, by - 11, Spot::Branch, s.scaleAt(groundY));
}

// Seen from high on the hillside, the meadow's floor fills most of the
// picture: the blanket from above, the stream winding down from the hills.
void picnicMeadow(Stage& s) {
    const double hz = 300;
    landscape(s, hz, 4.0);
    skyLight(s, 0.6);
    peaks(s, hz, 150, hex(0x8a9ab0), false);
    groundPlane(s, hz - 10, hex(0x7ab84a), hex(0xa8c868), 900, true);
    // The stream: water to float on, no ground to stand on.
    s.waterShape(900, hz, s.W - 900, s.H - hz, [&] {
        // The outline goes down one bank and back up the other: 30 wide at the horizon and 250 at
        // the bottom.
        cairo_move_to(s.cr, 1150, hz);
        cairo_curve_to(s.cr, 900, hz + 200, 1450, hz + 400, 1250, s.H);
        cairo_line_to(s.cr, 1500, s.H);
        cairo_curve_to(s.cr, 1600, hz + 400, 1040, hz + 200, 1180, hz);
        cairo_close_path(s.cr);
        setColor(s.cr, hex(0x6ab0d8));
        cairo_fill(s.cr);
    });
    for (int k = 0; k < 6; ++k) {
        // sc makes the far beds narrow: with H at 1152 the first is about 35 wide at y = 360 and
        // the last about 358 at 910.
        const double y = hz + 60 + k * 110, sc = depthScale(s, y), x = s.rng.range(300, 1000);
        flowerBed(s.cr, s.rng, x, x + 500 * sc, y);
    }
    swingTree(s, 160, hz + 620, 700);
    birdhouse(s, 980, hz + 120, 220);
    // The blanket seen from above, a check of red and white.
    const double bx = 700, by = hz + 560, bw = 620, bh = 340;
    cairo_save(s.cr);
    cairo_translate(s.cr, bx, by);
    cairo_move_to(s.cr, -bw * 0.42, -bh / 2);
    cairo_line_to(s.cr, bw * 0.42, -bh / 2);
    cairo_line_to(s.cr, bw / 2, bh / 2);
    cairo_line_to(s.cr, -bw / 2, bh / 2);
    cairo_close_path(s.cr);
    setColor(s.cr, hex(0xd84a4a));
    // The path is kept after the fill so that it can become the clip, which cuts the stripes to
    // the blanket's shape. Without the restore below, the clip and the shift would hold for the
    // rest of the scene.
    cairo_fill_preserve(s.cr);
    cairo_clip(s.cr);
    // All the stripes go into one path and one fill, so the half-clear white is not laid twice
    // where they cross.
    for (int k = -6; k <= 6; ++k) {
        cairo_rectangle(s.cr, -bw, k * 30 - 5, 2 * bw, 10);
        cairo_rectangle(s.cr, k * 52 - 5, -bh, 10, 2 * bh);
    }
    cairo_set_source_rgba(s.cr, 1, 1, 1, 0.45);
    cairo_fill(s.cr);
    cairo_restore(s.cr);
    // The lines lie 102 above and 17 and 136 below the blanket's middle. They reach 248 to either
    // side, within its narrower upper edge at about 260.
    for (double k : {-0.3, 0.05, 0.4}) s.on(bx - bw * 0.4, bx + bw * 0.4, by + bh * k, Spot::Ground);
    bush(s, 1160, s.H - 100, 200, 80, hex(0x5a9a3a), true);
    groundSupports(s, hz);
}

void gazebo(Stage& s, double cx, double baseY, double w) {
    cairo_t* cr = s.cr;
    const double h = w * 0.8;
    for (int k = 0; k < 4; ++k) {
        // Dividing by 3 puts the outer two of the four posts at the full width.
        const double x = cx - w / 2 + w * k / 3;
        cairo_rectangle(cr, x - 8, baseY - h, 16, h);
        setColor(cr, hex(0xe8e4dc));
        cairo_fill(cr);
    }
    cairo_move_to(cr, cx - w / 2 - 40, baseY - h);
    cairo_curve_to(cr, cx - w * 0.3, baseY - h - 20, cx - 20, baseY - h - w * 0.4, cx, baseY - h - w * 0.55);
    cairo_curve_to(cr, cx + 20, baseY - h - w * 0.4, cx + w * 0.3, baseY - h - 20, cx + w / 2 + 40, baseY - h);
    cairo_close_path(cr);
    setColor(cr, hex(0x3a4a5a));
    cairo_fill(cr);
    cairo_rectangle(cr, cx - w / 2 - 20, baseY - 60, w + 40, 60);
    setColor(cr, hex(0xd8d4cc));
    cairo_fill(cr);
    // The rail is filled in the floor's colour, which is still set. The Shelf line below uses the
    // same 0.4 h, so both must change together.
    cairo_rectangle(cr, cx - w / 2 - 20, baseY - h * 0.4, w + 40, 10);
    cairo_fill(cr);
    hangingLamp(s, cx, baseY - h, baseY - h + 60, hex(0xd8a040));
    s.on(cx - w / 2, cx + w / 2, baseY - h * 0.4, Spot::Shelf, s.scaleAt(baseY));
    s.on(cx - w / 2 - 30, cx + w / 2 + 30, baseY - h, Spot::Roof, s.scaleAt(baseY));
    // The body ends at the eaves and leaves out the curved roof: 336 high and 460 wide for w =
    // 420.
    s.building(cx - w / 2 - 20, baseY - h, w + 40, baseY);
}

void topiary(Stage& s, double cx, double baseY, double r) {
    cairo_t* cr = s.cr;
    cairo_rectangle(cr, cx - 40, baseY - 60, 80, 60);
    setColor(cr, hex(0x8a5a3a));
    cairo_fill(cr);
    cairo_rectangle(cr, cx - 6, baseY - 60 - r, 12, r);
    setColor(cr, hex(0x4a3020));
    cairo_fill(cr);
    // The centre is 1.3 r above the tub, so the ball hides the stem from 0.3 r up and ends at 2.3
    // r. For r = 90 its top is 267 above the foot, with the Roof line about 4 lower.
    cairo_arc(cr, cx, baseY - 60 - r * 1.3, r, 0, 2 * M_PI);
    fillVertical(cr, baseY - 60 - r * 2.3, baseY - 60 - r * 0.3, hex(0x2a5a3a), hex(0x12301e));
    s.on(cx - r * 0.4, cx + r * 0.4, baseY - 60 - r * 2.25, Spot::Roof, s.scaleAt(baseY));
    s.building(cx - r, baseY - 60 - r * 2.3, 2 * r, baseY);
}

void moonlitGarden(Stage& s) {
    const double hz = 540;
    // No disc from the sky, since the moon is painted here; the lightAt call below then names that
    // moon as the source in place of the one landscape set.
    landscape(s, hz, 1.6, false);
    // A big low moon behind the pavilion.
    paintGlow(s.cr, 760, 220, 420, hex(0xc8d8ff), 0.4);
    cairo_arc(s.cr, 760, 220, 130, 0, 2 * M_PI);
    setColor(s.cr, hex(0xfff6dc));
    cairo_fill(s.cr);
    s.lightAt(760, 220, 760, s.H, 0.35);
    s.out.light.colour = hex(0xc8d4ff);  // moonlight
    groundPlane(s, hz, hex(0x1e3a2a), hex(0x16302a), 500, true);
    // Hedges along the back, the pavilion, a pond with the moon in it.
    for (double x = 0; x < s.W; x += 180) bush(s, x + 90, hz + 40, 120, 110, hex(0x1a3a2a), false);
    s.building(0, hz + 40 - 110 * 1.4, s.W, hz + 40);  // the hedge: what stands there stands before it
    for (int side = 0; side < 2; ++side) {
        const double x = side ? s.W - 90 : 90, gy = hz + 120, size = 640;
        pineTree(s.cr, s.t, s.rng, x, gy, size, false);
        s.building(x - size * 0.45, gy - size * 0.7, size * 0.9, gy);  // its lowest boughs reach the ground
        s.on(x - size * 0.2, x + size * 0.2, gy - size * 0.45, Spot::Branch, s.scaleAt(gy));
        s.on(x - size * 0.12, x + size * 0.12, gy - size * 0.72, Spot::Branch, s.scaleAt(gy));
    }
    gazebo(s, 760, hz + 260, 420);
    pond(s, 760, hz + 420, 380, 80);
    // The moon's reflection, an ellipse of 70 by 17.5 at the pond's centre. It has to come after
    // pond, whose fill would hide it.
    cairo_save(s.cr);
    cairo_translate(s.cr, 760, hz + 420);
    cairo_scale(s.cr, 1, 0.25);
    cairo_arc(s.cr, 0, 0, 70, 0, 2 * M_PI);
    cairo_restore(s.cr);
    cairo_set_source_rgba(s.cr, 1, 0.97, 0.85, 0.6);
    cairo_fill(s.cr);
    topiary(s, 260, hz + 300, 90);
    topiary(s, 1260, hz + 300, 90);
    for (double x : {120.0, 1420.0}) lampPost(s, x, hz + 420, 300, true);
    // Fireflies.
    for (int k = 0; k < 40; ++k) {
        const double x = s.rng.range(0, s.W), y = s.rng.range(hz - 100, s.H - 200);
        paintGlow(s.cr, x, y, 10, hex(0xe0ff80), 0.8);
    }
    // A rose arch in front.
    const double H = s.H;
    s.front(1300, H - 420, 236, 300, [=](cairo_t* cr) {
        cairo_arc(cr, 1418, H - 300, 118, M_PI, 2 * M_PI);
        cairo_line_to(cr, 1536, H - 120);
        // A new starting point: the left leg is a second piece of the path, while the right one
        // runs on from the end of the arc. The half circle of radius 118 round 1418 meets the legs
        // at 1300 and 1536.
        cairo_move_to(cr, 1300, H - 300);
        cairo_line_to(cr, 1300, H - 120);
        setColor(cr, hex(0x2a4a2a));
        cairo_set_line_width(cr, 22);
        cairo_stroke(cr);
        for (int k = 0; k < 9; ++k) {
            // Nine flowers in steps of an eighth of the half circle, so the first and the last sit
            // where the legs begin.
            const double a = M_PI + k * M_PI / 8;
            cairo_arc(cr, 1418 + std::cos(a) * 118, H - 300 + std::sin(a) * 118, 12, 0, 2 * M_PI);
            setColor(cr, hex(0xc84a6a));
            cairo_fill(cr);
        }
    });
    bush(s, 300, s.H - 100, 260, 80, hex(0x1e3a28), true);
    groundSupports(s, hz);
}

}  // namespace

const std::vector<Plan>& outdoorPlans() {
    // Built at the first call and kept until the program ends, so the returned reference stays
    // good. The scene functions have internal linkage, so a new one can be reached from outside
    // only through an entry here, which pairs two texts with the function.
    static const std::vector<Plan> plans{
        {"Sunny Garden", "garden-house-path-gate", sunnyGarden},
        {"Seaside Beach", "beach-pier-huts-umbrella", seasideBeach},
        {"Village Market", "market-square-houses-stalls", villageMarket},
        {"Winter Village", "winter-street-in-perspective", winterVillage},
        {"Forest Camp", "forest-camp-trunks-tent-fire", forestCamp},
        {"Harbour", "harbour-quay-boats-lighthouse", harbour},
        {"Farmyard", "farmyard-barn-silo-haystacks", farmyard},
        {"Night Fair", "night-fair-wheel-carousel", nightFair},
        {"Park", "park-path-pond-benches", park},
        {"Mountain Lake", "lake-peaks-jetty-reeds", mountainLake},
        {"Railway Station", "station-platform-train-canopy", railwayStation},
        {"Orchard", "orchard-rows-ladder-cart", orchard},
        {"Picnic Meadow", "meadow-from-the-hillside-blanket-stream", picnicMeadow},
        {"Moonlit Garden", "moonlit-garden-pavilion-pond", moonlitGarden},
    };
    return plans;
}

}  // namespace assetgen
