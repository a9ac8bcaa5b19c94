#include "Backdrop.h"

#include "SetPlans.h"

#include <stdexcept>
#include <string>

namespace assetgen {

namespace {

// The coarse view the objects read so far, from the typed one: everything
// that carries things is a shelf, except branches and roofs, which are perches.
void keepCoarseView(SetLayout& out) {
    for (const Support& s : out.supports) {
        if (s.kind == Spot::Branch || s.kind == Spot::Roof) out.perches.push_back({s.x0, s.x1, s.y});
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
