#include "Backdrop.h"

#include "SetPlans.h"

#include <stdexcept>
#include <string>

namespace assetgen {

namespace {

// The coarse view the objects read so far, from the typed one: everything
// that carries things is a shelf, except branches and roofs, which are perches,
// and boat decks, which carry small things only (what walks the shelves of the
// coarse view would ride the boat).
void keepCoarseView(SetLayout& out) {
    auto onBoat = [&](const Support& s) {
        for (const IntRect& h : out.hulls)
            if (s.y >= h.y && s.y <= h.y + h.h && s.x0 < h.x + h.w && s.x1 > h.x) return true;
        return false;
    };
    for (const Support& s : out.supports) {
        if (s.kind == Spot::Branch || s.kind == Spot::Roof) out.perches.push_back({s.x0, s.x1, s.y});
        else if (onBoat(s)) continue;
        else if (s.kind != Spot::Water && s.kind != Spot::Sky) out.shelves.push_back({s.x0, s.x1, s.y});
    }
}

// The plan's whole-wall area split into the parts of the wall left bare
// between windows, pictures and tall furniture, so that what hangs on a wall
// hangs on the wall itself and not across a bookcase.
void bareWall(const Stage& stage, SetLayout& out) {
    constexpr int kCell = 64;
    auto hits = [&](const IntRect& a, const IntRect& b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    };
    std::vector<Area> split;
    for (const Area& a : out.areas) {
        if (a.kind != Spot::Wall || a.box.w < stage.W * 0.9) {
            split.push_back(a);
            continue;
        }
        // Runs of free cells along each row of the wall.
        for (int y = a.box.y; y + kCell <= a.box.y + a.box.h; y += kCell) {
            int runStart = -1;
            for (int x = a.box.x; x <= a.box.x + a.box.w; x += kCell) {
                const IntRect cell{x, y, kCell, kCell};
                bool free = x + kCell <= a.box.x + a.box.w;
                for (const IntRect& r : stage.solids) free = free && !hits(cell, r);
                for (const IntRect& r : out.calm) free = free && !hits(cell, r);
                if (free && runStart < 0) runStart = x;
                if (!free && runStart >= 0) {
                    if (x - runStart >= 2 * kCell)
                        split.push_back({{runStart, y, x - runStart, kCell}, Spot::Wall, a.pxPerMetre});
                    runStart = -1;
                }
            }
        }
    }
    out.areas = std::move(split);
}

// Ground lines run across the whole picture; where one crosses a pond, a lake
// or the sea it is cut, so that nothing stands on the water (jetties, piers
// and boats are supports of their own kinds).
void keepGroundOffWater(SetLayout& out) {
    std::vector<Support> kept;
    for (const Support& s : out.supports) {
        std::vector<std::pair<double, double>> spans{{s.x0, s.x1}};
        if (s.kind == Spot::Ground) {
            for (const Area& w : out.areas) {
                if (w.kind != Spot::Water || s.y < w.box.y - 10 || s.y > w.box.y + w.box.h + 10) continue;
                std::vector<std::pair<double, double>> cut;
                for (const auto& [a, b] : spans) {
                    if (a < w.box.x) cut.push_back({a, std::min<double>(b, w.box.x)});
                    if (b > w.box.x + w.box.w) cut.push_back({std::max<double>(a, w.box.x + w.box.w), b});
                }
                spans = cut;
            }
        }
        if (s.kind != Spot::Ground) {
            kept.push_back(s);
            continue;
        }
        for (const auto& [a, b] : spans)
            if (b - a >= 60) kept.push_back({a, b, s.y, s.kind, s.pxPerMetre});
    }
    out.supports = std::move(kept);
}

// Nothing stands on the ground hidden behind a building's body: it would
// stand in front of the wall. A thing may stand at the wall's foot itself.
constexpr double kWallFoot = 8;

bool behindBuilding(const IntRect& b, double x0, double x1, double y) {
    return y > b.y && y < b.y + b.h - kWallFoot && x0 < b.x + b.w && x1 > b.x;
}

// Ground lines are cut where they run behind a building.
void keepGroundLinesOffBuildings(SetLayout& out) {
    std::vector<Support> kept;
    for (const Support& s : out.supports) {
        if (s.kind != Spot::Ground && s.kind != Spot::Floor) {
            kept.push_back(s);
            continue;
        }
        std::vector<std::pair<double, double>> spans{{s.x0, s.x1}};
        for (const IntRect& b : out.buildings) {
            std::vector<std::pair<double, double>> cut;
            for (const auto& [a, e] : spans) {
                if (!behindBuilding(b, a, e, s.y)) {
                    cut.push_back({a, e});
                    continue;
                }
                if (a < b.x) cut.push_back({a, static_cast<double>(b.x)});
                if (e > b.x + b.w) cut.push_back({static_cast<double>(b.x + b.w), e});
            }
            spans = std::move(cut);
        }
        for (const auto& [a, e] : spans)
            if (e - a >= 60) kept.push_back({a, e, s.y, s.kind, s.pxPerMetre});
    }
    out.supports = std::move(kept);
}

struct Box {
    double x0, y0, x1, y1;
};

// The boxes less the part of them inside (x0, y0)-(x1, y1).
std::vector<Box> without(const std::vector<Box>& boxes, double x0, double y0, double x1, double y1) {
    std::vector<Box> cut;
    for (const Box& o : boxes) {
        if (o.x1 <= x0 || o.x0 >= x1 || o.y1 <= y0 || o.y0 >= y1) {
            cut.push_back(o);
            continue;
        }
        if (o.x0 < x0) cut.push_back({o.x0, o.y0, x0, o.y1});
        if (o.x1 > x1) cut.push_back({x1, o.y0, o.x1, o.y1});
        const double mx0 = std::max(o.x0, x0), mx1 = std::min(o.x1, x1);
        if (o.y0 < y0) cut.push_back({mx0, o.y0, mx1, y0});
        if (o.y1 > y1) cut.push_back({mx0, y1, mx1, o.y1});
    }
    return cut;
}

void addAreas(const std::vector<Box>& boxes, Spot kind, SetLayout& out) {
    for (const Box& o : boxes)
        if (o.x1 - o.x0 >= 60 && o.y1 - o.y0 > 20)
            out.areas.push_back({{static_cast<int>(o.x0), static_cast<int>(o.y0), static_cast<int>(o.x1 - o.x0),
                                  static_cast<int>(o.y1 - o.y0)},
                                 kind,
                                 out.groundScale((o.y0 + o.y1) / 2)});
}

// The open ground of a set with buildings, named as areas so that the
// ground behind each building is left out (a set without buildings or with
// its own ground areas keeps the placer's open ground below its floor line).
void groundAroundBuildings(const Stage& stage, const Theme& theme, SetLayout& out) {
    if (out.buildings.empty() || theme.setting != Setting::Outdoor || out.floorY <= 0) return;
    for (const Area& a : out.areas)
        if (a.kind == Spot::Ground || a.kind == Spot::Floor) return;
    const double top = out.floorY + 30, bottom = stage.H;
    std::vector<Box> open;
    if (out.seaY1 > out.seaY0) {
        open.push_back({20, top, stage.W - 20, std::min(bottom, out.seaY0 - 10)});
        open.push_back({20, std::max(top, out.seaY1 + 24), stage.W - 20, bottom});
    } else {
        open.push_back({20, top, stage.W - 20, bottom});
    }
    for (const IntRect& b : out.buildings) open = without(open, b.x, b.y, b.x + b.w, b.y + b.h - kWallFoot);
    addAreas(open, Spot::Ground, out);
}

// What floats on the water keeps off the boats: a thing whose foot is on the
// water behind a hull, or just behind its cabin, would seem to ride the boat.
constexpr double kBehindCabin = 40;

void waterAroundBoats(SetLayout& out) {
    if (out.hulls.empty()) return;
    std::vector<Area> kept;
    for (const Area& a : out.areas) {
        if (a.kind != Spot::Water) {
            kept.push_back(a);
            continue;
        }
        std::vector<Box> open{{static_cast<double>(a.box.x), static_cast<double>(a.box.y),
                               static_cast<double>(a.box.x + a.box.w), static_cast<double>(a.box.y + a.box.h)}};
        for (const IntRect& h : out.hulls) open = without(open, h.x, h.y - kBehindCabin, h.x + h.w, h.y + h.h);
        for (const Box& o : open)
            if (o.x1 - o.x0 >= 60 && o.y1 - o.y0 > 20)
                kept.push_back({{static_cast<int>(o.x0), static_cast<int>(o.y0), static_cast<int>(o.x1 - o.x0),
                                 static_cast<int>(o.y1 - o.y0)},
                                Spot::Water,
                                a.pxPerMetre});
    }
    out.areas = std::move(kept);
}

}  // namespace

SetLayout paintBackdrop(cairo_t* cr, const Theme& theme, Random& rng, double width, double height, int /*level*/) {
    const Plan* plan = planFor(theme);
    if (!plan) throw std::runtime_error(std::string("no set plan for ") + theme.location);
    SetLayout out;
    out.plan = plan->id;
    // A back wall about four and a half metres across; outdoors the plans set their own scale.
    const double wallScale = theme.setting == Setting::Indoor ? width / 4.5 : 300;
    Stage stage{cr, theme, rng, width, height, out, wallScale, {}};
    plan->paint(stage);
    bareWall(stage, out);
    keepGroundOffWater(out);
    keepGroundLinesOffBuildings(out);
    groundAroundBuildings(stage, theme, out);
    waterAroundBoats(out);
    keepCoarseView(out);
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
