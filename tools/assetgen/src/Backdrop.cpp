#include "Backdrop.h"

#include "SetPlans.h"

#include <cmath>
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

struct CellBox {
    int c, r, w, h;
};

// The largest box of true cells in a grid of cols x rows (the first of equal ones).
CellBox largestBox(const std::vector<bool>& grid, int cols, int rows) {
    CellBox best{0, 0, 0, 0};
    std::vector<int> height(static_cast<std::size_t>(cols), 0);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const bool on = grid[static_cast<std::size_t>(r * cols + c)];
            height[static_cast<std::size_t>(c)] = on ? height[static_cast<std::size_t>(c)] + 1 : 0;
        }
        // The widest run at least as tall as each column, by a stack of rising heights.
        std::vector<int> stack;
        for (int c = 0; c <= cols; ++c) {
            const int hc = c < cols ? height[static_cast<std::size_t>(c)] : 0;
            while (!stack.empty() && height[static_cast<std::size_t>(stack.back())] >= hc) {
                const int h = height[static_cast<std::size_t>(stack.back())];
                stack.pop_back();
                const int left = stack.empty() ? 0 : stack.back() + 1;
                if (h * (c - left) > best.w * best.h) best = {left, r - h + 1, c - left, h};
            }
            stack.push_back(c);
        }
    }
    return best;
}

// What floats must float on water that is seen. The water a plan painted is
// cut to the cells of it that nothing painted later covers (a house on the
// shore, a tree, a pier, the far quay, the rim of a pond) and named again as a
// few large boxes, which the ground is then cut by.
void waterAsSeen(Stage& stage, SetLayout& out) {
    if (stage.waterPatches.empty()) return;
    std::vector<Area> kept;
    for (const Area& a : out.areas)
        if (a.kind != Spot::Water) kept.push_back(a);
    out.areas = std::move(kept);
    constexpr int kCell = 16;  // the placer's grid, so that its cells lie wholly in one box
    for (const Stage::WaterPatch& p : stage.waterPatches) {
        const int c0 = static_cast<int>(std::ceil(p.x / kCell)), c1 = static_cast<int>((p.x + p.w) / kCell);
        const int r0 = static_cast<int>(std::ceil(p.y / kCell)), r1 = static_cast<int>((p.y + p.h) / kCell);
        const int cols = c1 - c0, rows = r1 - r0;
        if (cols <= 0 || rows <= 0) continue;
        std::vector<bool> grid(static_cast<std::size_t>(cols * rows));
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                const double x = (c0 + c) * kCell, y = (r0 + r) * kCell;
                grid[static_cast<std::size_t>(r * cols + c)] = stage.waterSeen(p, x, y, x + kCell, y + kCell);
            }
        for (;;) {
            const CellBox b = largestBox(grid, cols, rows);
            if (b.w * kCell < 64 || b.h * kCell < 32) break;
            stage.area((c0 + b.c) * kCell, (r0 + b.r) * kCell, b.w * kCell, b.h * kCell, Spot::Water);
            for (int r = b.r; r < b.r + b.h; ++r)
                for (int c = b.c; c < b.c + b.w; ++c) grid[static_cast<std::size_t>(r * cols + c)] = false;
        }
    }
}

// Nothing stands on the ground hidden behind a building's body: it would
// stand glued to the wall. What stands at the wall's foot is set a step in
// front of it, so that its feet and its shadow are on the ground before the
// wall and not on the wall.
constexpr double kWallFoot = 8;
constexpr double kStepInFront = 14;

// Ground lines are cut where they run behind a building, and moved a step
// forward where they run along its foot.
void keepGroundLinesOffBuildings(SetLayout& out) {
    struct Span {
        double x0, x1, y;
    };
    std::vector<Support> kept;
    for (const Support& s : out.supports) {
        if (s.kind != Spot::Ground && s.kind != Spot::Floor) {
            kept.push_back(s);
            continue;
        }
        std::vector<Span> spans{{s.x0, s.x1, s.y}};
        for (const IntRect& b : out.buildings) {
            const double base = b.y + b.h;
            std::vector<Span> cut;
            for (const Span& sp : spans) {
                const bool across = sp.x0 < b.x + b.w && sp.x1 > b.x;
                if (!across || sp.y <= b.y || sp.y >= base + kStepInFront) {
                    cut.push_back(sp);
                    continue;
                }
                if (sp.x0 < b.x) cut.push_back({sp.x0, static_cast<double>(b.x), sp.y});
                if (sp.x1 > b.x + b.w) cut.push_back({static_cast<double>(b.x + b.w), sp.x1, sp.y});
                if (sp.y >= base - kWallFoot)
                    cut.push_back(
                        {std::max<double>(sp.x0, b.x), std::min<double>(sp.x1, b.x + b.w), base + kStepInFront});
            }
            spans = std::move(cut);
        }
        for (const Span& sp : spans) {
            if (sp.x1 - sp.x0 < 60) continue;
            const double scale = sp.y == s.y ? s.pxPerMetre : std::max(s.pxPerMetre, out.groundScale(sp.y));
            kept.push_back({sp.x0, sp.x1, sp.y, s.kind, scale});
        }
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
    for (const IntRect& b : out.buildings) open = without(open, b.x, b.y, b.x + b.w, b.y + b.h + kStepInFront);
    // Nor on a stream or a pond crossing the ground.
    for (const Area& w : out.areas)
        if (w.kind == Spot::Water)
            open = without(open, w.box.x, w.box.y - 10, w.box.x + w.box.w, w.box.y + w.box.h + 10);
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
    Stage stage{cr, theme, rng, width, height, out, wallScale, {}, {}};
    plan->paint(stage);
    bareWall(stage, out);
    waterAsSeen(stage, out);
    keepGroundOffWater(out);
    keepGroundLinesOffBuildings(out);
    groundAroundBuildings(stage, theme, out);
    waterAroundBoats(out);
    keepCoarseView(out);
    return out;
}

bool SetLayout::behindBuilding(double x0, double x1, double footY) const {
    for (const IntRect& b : buildings)
        if (footY > b.y && footY < b.y + b.h + kStepInFront && x0 < b.x + b.w && x1 > b.x) return true;
    return false;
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
