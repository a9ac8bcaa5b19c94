// The pieces the places are built from (walls, floors in perspective,
// furniture, trees, houses, water) and the Stage that paints them while it
// records where things can stand, hang and hide.
#pragma once

#include "Backdrop.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace assetgen {

bool hasTag(const Theme& t, const char* tag);

// One set being painted: the context, the theme, the random stream and the
// layout that collects what the objects need to know.
struct Stage {
    cairo_t* cr;
    const Theme& t;
    Random& rng;
    double W, H;
    SetLayout& out;
    double wallScale = 340;  // pixels to the metre on the back wall

    // A line to stand on. scale 0: the back wall's scale, or the ground's at y for floors and ground.
    void on(double x0, double x1, double y, Spot kind, double scale = 0);
    void area(double x, double y, double w, double h, Spot kind, double scale = 0);
    void keepClear(double x, double y, double w, double h);
    // Tall furniture standing against the wall: the wall's areas leave it out.
    void solid(double x, double y, double w, double h);
    std::vector<IntRect> solids;
    // A building's body standing on the ground (a house, a stall, a barn): the
    // ground behind it is hidden, so nothing may stand there in front of its wall.
    void building(double x, double top, double w, double baseY);
    // Water was just painted in this box (an oval inside it, for a pond): the
    // pixels are kept, and whatever the plan paints over them later (a house
    // on the shore, a tree, a pier) is no water to float on. The set's water
    // areas become the stretches still seen when the plan is done.
    void waterPainted(double x, double y, double w, double h, bool oval);
    // Water of any shape (a stream): `paint` draws it in the box, and the
    // water is where the box's pixels changed.
    void waterShape(double x, double y, double w, double h, const std::function<void()>& paint);
    // Painted over the water on purpose (a reflection): it still counts as water.
    void waterSettled();
    struct WaterPatch {
        double x = 0, y = 0, w = 0, h = 0;
        bool oval = false;
        cairo_matrix_t toDevice{};
        int dx0 = 0, dy0 = 0, dx1 = 0, dy1 = 0;  // the device pixels kept
        std::vector<std::uint32_t> pixels;       // empty: the target could not be read
        std::vector<std::uint32_t> under;        // before a shaped water was painted
    };
    std::vector<WaterPatch> waterPatches;
    // Whether the box (x0, y0)-(x1, y1) of a patch still shows its water,
    // nearly all of it. A target that cannot be read shows all its water.
    bool waterSeen(const WaterPatch& p, double x0, double y0, double x1, double y1) const;
    // Paints a piece now and again over the objects later; box is what it covers.
    void front(double x, double y, double w, double h, std::function<void(cairo_t*)> paint);
    // The main light is at (x, y) and falls towards (towardX, towardY).
    void lightAt(double x, double y, double towardX, double towardY, double strength);
    // The floor or ground: horizon line and eye height (metres) of the camera.
    void eye(double horizonY, double eyeHeight);
    // The scale of a thing standing on the ground at height y; things at the
    // horizon itself are far but not infinitely so.
    double scaleAt(double y) const { return std::max(10.0, out.groundScale(y)); }
};

// Walls and floors.
void wallpaper(cairo_t* cr, const Theme& t, Random& rng, double W, double wallH);
// Wallpaper over any closed path set up by `shape` (a side wall, an arch).
void wallpaperIn(Stage& s, const std::function<void()>& shape, double shade);
enum class FloorKind { Planks, Checker, Flags, Carpet, Cobbles };
// A floor from y0 down seen in perspective towards the vanishing point (vpX, horizon of the stage).
void perspectiveFloor(Stage& s, double y0, FloorKind kind, Rgb a, Rgb b, double vpX);
void skirting(Stage& s, double x0, double x1, double y);
void rug(Stage& s, double cx, double cy, double rx, double ry, Rgb c);

// Wall pieces.
void windowFrame(cairo_t* cr, const Theme& t, Random& rng, double x, double y, double w, double h);
void framedPicture(cairo_t* cr, const Theme& t, Random& rng, double x, double y, double w, double h);
// A window with its sill to stand on, kept clear of clutter.
void window(Stage& s, double x, double y, double w, double h);
void roundWindow(Stage& s, double cx, double cy, double r);
void picture(Stage& s, double x, double y, double w, double h);
void wallShelf(Stage& s, double x0, double x1, double y, Rgb wood);
void wallClock(Stage& s, double cx, double cy, double r, Rgb rim);

// Furniture.
void shelving(cairo_t* cr, const Theme& t, Random& rng, double x, double top, double w, double bottom,
              std::vector<Shelf>& shelves);
void bookcase(Stage& s, double x, double top, double w, double bottom);
void cupboard(Stage& s, double x, double top, double w, double bottom, Rgb wood, int doors);
void woodTable(Stage& s, double cx, double topY, double w, double legH, Rgb wood);
// A chair seen from behind: its back is a front piece.
void chairBack(Stage& s, double cx, double seatY, double w, Rgb wood);
void counter(Stage& s, double x0, double x1, double top, double bottom, Rgb body, Rgb worktop);
void floorLamp(Stage& s, double x, double floorY, double h, Rgb shade);
void hangingLamp(Stage& s, double x, double ceilY, double dropY, Rgb shade);
void barrel(Stage& s, double cx, double baseY, double r, bool lying);
void crate(Stage& s, double x, double baseY, double w, double h, bool isFront);
void plinth(Stage& s, double cx, double baseY, double w, double h, Rgb stone);
void bush(Stage& s, double cx, double baseY, double rx, double ry, Rgb leaf, bool isFront);

// Outdoors.
// The sky down to the horizon with clouds or stars and the sun or moon, whose
// place is given back; gives the colour at the horizon.
Rgb outdoorSky(cairo_t* cr, const Theme& t, Random& rng, double W, double horizon, double* discX = nullptr,
               double* discY = nullptr, bool showDisc = true);
void outdoorHills(cairo_t* cr, const Theme& t, Random& rng, double W, double H, double horizon, Rgb bottom);
void groundPlane(Stage& s, double y0, Rgb near, Rgb far, int strokes, bool grass);
void peaks(Stage& s, double baseY, double height, Rgb rock, bool snowCaps);
void water(Stage& s, double y0, double y1, Rgb far, Rgb near);
void tree(cairo_t* cr, const Theme& t, Random& rng, double x, double groundY, double size);
void leafyTree(Stage& s, double x, double groundY, double size);  // with its branches recorded
// A tree's trunk and crown as bodies: nothing stands on the ground hidden behind them.
void treeBody(Stage& s, double x, double groundY, double size);
void pineTree(cairo_t* cr, const Theme& t, Random& rng, double x, double groundY, double size, bool snow);
void palmTree(cairo_t* cr, Random& rng, double x, double groundY, double size);
// A house front with a pitched roof whose ridge and eaves are recorded as roofs.
void house(Stage& s, double x, double groundY, double w, double h, Rgb wall, Rgb roof, bool snow);
void barn(cairo_t* cr, double x, double groundY, double w);
void stall(cairo_t* cr, const Theme& t, Random& rng, double x, double groundY, double w, std::vector<Shelf>& shelves);
void flowerBed(cairo_t* cr, Random& rng, double x0, double x1, double y);
void stringLights(cairo_t* cr, Random& rng, double W, double y);
void fenceFront(Stage& s, double x0, double x1, double baseY, double h, Rgb wood);
void lampPost(Stage& s, double x, double baseY, double h, bool lit);
void bench(Stage& s, double cx, double baseY, double w, Rgb wood);

}  // namespace assetgen
