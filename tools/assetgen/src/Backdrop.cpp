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

}  // namespace

SetLayout paintBackdrop(cairo_t* cr, const Theme& theme, Random& rng, double width, double height, int /*level*/) {
    const Plan* plan = planFor(theme);
    if (!plan) throw std::runtime_error(std::string("no set plan for ") + theme.location);
    SetLayout out;
    out.plan = plan->id;
    Stage stage{cr, theme, rng, width, height, out};
    // A back wall about four and a half metres across; outdoors the plans set their own scale.
    stage.wallScale = theme.setting == Setting::Indoor ? width / 4.5 : 300;
    plan->paint(stage);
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
