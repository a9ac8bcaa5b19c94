#include "Placing.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

bool followsGround(Spot kind) { return kind == Spot::Floor || kind == Spot::Ground || kind == Spot::Water; }

}  // namespace

Places::Places(const SetLayout& layout, Setting setting, double width, double playBottom)
    : layout_(layout), width_(width), playBottom_(playBottom) {
    bool groundArea = false;
    // Supports and areas are kept to the picture, whatever the set says.
    for (const Support& s : layout.supports)
        places_.push_back({s.kind, true, std::max(0.0, s.x0), std::min(width, s.x1), s.y, s.y, s.pxPerMetre});
    for (const Area& a : layout.areas) {
        places_.push_back({a.kind, false, std::max(0.0, static_cast<double>(a.box.x)),
                           std::min(width, static_cast<double>(a.box.x + a.box.w)),
                           std::max(0.0, static_cast<double>(a.box.y)),
                           std::min(playBottom, static_cast<double>(a.box.y + a.box.h)), a.pxPerMetre});
        groundArea = groundArea || a.kind == Spot::Floor || a.kind == Spot::Ground;
    }
    // A set that names no open floor or ground still has one below its floor
    // line: things may stand anywhere on it, but not on its water.
    if (!groundArea && layout.floorY > 0) {
        const Spot kind = setting == Setting::Indoor ? Spot::Floor : Spot::Ground;
        const double top = layout.floorY + 30, bottom = playBottom - 4;
        auto add = [&](double y0, double y1) {
            if (y1 - y0 > 20)
                places_.push_back({kind, false, 20, width - 20, y0, y1, layout.groundScale((y0 + y1) / 2)});
        };
        if (layout.seaY1 > layout.seaY0) {
            add(top, std::min(bottom, layout.seaY0 - 10));
            add(std::max(top, layout.seaY1 + 24), bottom);
        } else {
            add(top, bottom);
        }
    }
    cols_ = static_cast<int>(std::ceil(width / kCell));
    rows_ = static_cast<int>(std::ceil(playBottom / kCell));
    for (const Place& p : places_) {
        // Water has a grid too: a floating thing is kept wholly over the water that is seen.
        if (p.line || (followsGround(p.kind) && p.kind != Spot::Water)) continue;
        if (p.kind == Spot::Water) waterTop_ = std::min(waterTop_, p.y0);
        std::vector<bool>& grid = cover_[p.kind];
        grid.resize(static_cast<std::size_t>(cols_ * rows_), false);
        // Only the part of an area inside the picture counts (a tree crown may reach above it).
        const int r0 = std::max(0, static_cast<int>(std::ceil(p.y0 / kCell)));
        const int c0 = std::max(0, static_cast<int>(std::ceil(p.x0 / kCell)));
        for (int r = r0; r < rows_ && (r + 1) * kCell <= p.y1; ++r)
            for (int c = c0; c < cols_ && (c + 1) * kCell <= p.x1; ++c)
                grid[static_cast<std::size_t>(r * cols_ + c)] = true;
    }
    places_.erase(std::remove_if(places_.begin(), places_.end(),
                                 [&](const Place& p) { return p.x1 - p.x0 < 24 || p.y0 >= playBottom; }),
                  places_.end());

    // Every real size is drawn at one factor, chosen so that a thing of 20 cm
    // is findable at the scene's typical place.
    std::vector<double> scales;
    for (const Place& p : places_) {
        if (p.kind == Spot::Sky) continue;
        const double s = scaleAt(p, (p.y0 + p.y1) / 2);
        scales.push_back(s);
        nearest_ = std::max(nearest_, scaleAt(p, p.y1));
    }
    if (!scales.empty()) {
        std::sort(scales.begin(), scales.end());
        typical_ = std::max(1.0, scales[scales.size() / 2]);
        boost_ = std::clamp(46.0 / (0.2 * typical_), 1.0, 1.5);
    }
}

bool Places::inside(Spot kind, double x0, double y0, double x1, double y1) const {
    auto it = cover_.find(kind);
    if (it == cover_.end() || x0 < 0 || y0 < 0 || x1 > width_ || y1 > playBottom_) return false;
    // The box's own edge may overhang a cell's width.
    const int c0 = static_cast<int>(std::floor((x0 + kCell * 0.5) / kCell)),
              c1 = static_cast<int>((x1 - kCell * 0.5) / kCell);
    const int r0 = static_cast<int>(std::floor((y0 + kCell * 0.5) / kCell)),
              r1 = static_cast<int>((y1 - kCell * 0.5) / kCell);
    if (c0 < 0 || r0 < 0 || c1 >= cols_ || r1 >= rows_) return false;
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            if (!it->second[static_cast<std::size_t>(r * cols_ + c)]) return false;
    return true;
}

double Places::scaleAt(const Place& p, double footY) const {
    if (!p.line && followsGround(p.kind) && layout_.horizonY > 0 && footY > layout_.horizonY)
        return std::max(1.0, layout_.groundScale(footY));
    return p.pxPerMetre;
}

double Places::lift(double sizeCm) const {
    // Small things are drawn bigger than true so that they stay findable in a
    // scene seen from afar; what is as big as a dog or bigger keeps the set's
    // own scale, so that an animal, a bicycle or a boat is as big against the
    // houses, the carriages and the boats of the set as it would be there.
    // Between the two the lift tapers (slower than the size grows, so that
    // no smaller thing is drawn bigger than a bigger one beside it).
    constexpr double kLifted = 40, kTrue = 120;
    if (boost_ <= 1 || sizeCm <= kLifted) return boost_;
    if (sizeCm >= kTrue) return 1;
    return std::pow(boost_, 1 - std::log(sizeCm / kLifted) / std::log(kTrue / kLifted));
}
double Places::nearness(double pxPerMetre) const { return std::clamp(pxPerMetre / nearest_, 0.0, 1.0); }

double Places::drawnAt(const Nature& n, double pxPerMetre, Spot kind, const SizeRule& rule) const {
    // The same scale at every depth: a thing further back is as much smaller
    // as the set's pieces there are.
    const double natural = drawnSize(n.sizeCm, lift(n.sizeCm) * pxPerMetre);
    // Whatever is in the sky may be near or far: it is drawn within the limits.
    if (kind == Spot::Sky) return std::clamp(natural, rule.minLong, std::min(rule.maxLong, 2.0 * rule.minLong));
    if (natural > rule.maxLong) return 0;
    if (natural < rule.minLong) return natural * rule.stretch >= rule.minLong ? rule.minLong : 0;
    return natural;
}

double Places::footAt(Random& rng, const Place& p) const {
    if (p.line) return p.y0;
    if (p.kind == Spot::Water) return rng.range(p.y0 + 6, p.y1);
    if (p.kind == Spot::Floor || p.kind == Spot::Ground) return rng.range(p.y0, p.y1);
    return p.y1;
}

double Places::sizeAt(const Nature& n, const Place& p, double footY, const SizeRule& rule) const {
    return n.can(p.kind) ? drawnAt(n, scaleAt(p, footY), p.kind, rule) : 0.0;
}

bool Places::put(Random& rng, const Place& p, const Nature& n, const SizeRule& rule,
                 const std::function<void(double, double&, double&)>& extent, Put& out, double footY) const {
    if (!n.can(p.kind)) return false;
    if (std::isnan(footY)) footY = footAt(rng, p);
    out = Put{};
    out.sits = sitsOn(p.kind);
    double rw = 0, rh = 0;
    auto sizeAt = [&](double y) {
        out.footY = y;
        out.pxPerMetre = scaleAt(p, y);
        out.longSide = drawnAt(n, out.pxPerMetre, p.kind, rule);
        if (out.longSide <= 0) return false;
        extent(out.longSide, rw, rh);
        return !(p.line || followsGround(p.kind)) || rw <= p.x1 - p.x0 + 8;
    };
    auto alongX = [&] { return rng.range(p.x0 + rw / 2, std::max(p.x0 + rw / 2 + 1, p.x1 - rw / 2)); };
    if (p.line) {
        if (!sizeAt(p.y0)) return false;
        out.cx = alongX();
        // Standing on the board, a little sunk in so that its front edge laps over the foot.
        out.cy = p.y0 - rh / 2 + rng.range(0, rh * 0.06);
        out.onLine = out.sits == Sits::Rest;
        return true;
    }
    switch (p.kind) {
        case Spot::Floor:
        case Spot::Ground:
            if (!sizeAt(footY)) return false;
            out.cx = alongX();
            out.cy = out.footY - rh / 2 + rng.range(0, rh * 0.05);
            out.onLine = true;  // company and cover stand on the same line
            return true;
        case Spot::Water:
            if (!sizeAt(footY)) return false;
            // Most of a floating thing is over the water, not over the far shore or the sky.
            if (footY - rh * 0.5 < p.y0) return false;
            out.cx = alongX();
            out.cy = out.footY - rh * 0.4;  // a third of it under the surface line
            // Nothing of the set in front of it (a shore, a tree, a pier): all
            // of it over seen water, but for what rises past the far edge.
            return inside(Spot::Water, out.cx - rw / 2, std::max(waterTop_, out.cy - rh / 2), out.cx + rw / 2,
                          std::min(footY, playBottom_));
        default: {
            // Walls, sky, tree crowns, roofs: the centre in this area, the
            // whole thing within the areas of its kind.
            if (!sizeAt(p.y1)) return false;
            out.cx = rng.range(p.x0, p.x1);
            out.cy = rng.range(p.y0, p.y1);
            if (!inside(p.kind, out.cx - rw / 2, out.cy - rh / 2, out.cx + rw / 2, out.cy + rh / 2)) return false;
            out.footY = out.sits == Sits::Hang ? out.cy - rh / 2 : out.cy + rh / 2;
            return true;
        }
    }
}

unsigned Places::reach(const Nature& n, const SizeRule& rule, bool areasOnly) const {
    unsigned bands = 0;
    const double third = playBottom_ / 3.0;
    for (const Place& p : places_) {
        if (!n.can(p.kind) || (areasOnly && p.line)) continue;
        for (int k = 0; k <= 8; ++k) {
            const double y = p.line ? p.y0 : p.y0 + (p.y1 - p.y0) * k / 8.0;
            const double size = drawnAt(n, scaleAt(p, y), p.kind, rule);
            if (size <= 0) continue;
            // The band of the thing's centre: above a standing thing's base, in an area's middle.
            const bool stands = p.line || p.kind == Spot::Floor || p.kind == Spot::Ground || p.kind == Spot::Water;
            const double cy = stands ? y - size * 0.35 : y;
            bands |= 1u << std::clamp(static_cast<int>(cy / third), 0, 2);
        }
    }
    return bands;
}

Deck::Deck(std::vector<std::string> icons, Random& rng) : order_(std::move(icons)) {
    std::sort(order_.begin(), order_.end());
    order_.erase(std::unique(order_.begin(), order_.end()), order_.end());
    rng.shuffle(order_);
}

std::string Deck::deal(const std::function<bool(const std::string&)>& fits, int maxUses) {
    for (std::size_t i = 0; i < order_.size(); ++i)
        if (uses_[order_[i]] < maxUses && fits(order_[i])) {
            ++uses_[order_[i]];
            std::string icon = order_[i];
            order_.erase(order_.begin() + static_cast<std::ptrdiff_t>(i));
            order_.push_back(icon);
            return icon;
        }
    return {};
}

}  // namespace assetgen
