// Where things can go in a set and how big they are drawn there: the
// layout's supports and areas as one list of places, each thing's drawn size
// from its real size and the place's scale, and a deck that deals clutter so
// that no icon comes back before the others have had their turn.
#pragma once

#include "Backdrop.h"
#include "Nature.h"
#include "Random.h"

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace assetgen {

struct Place {
    Spot kind;
    bool line;              // a support: things stand with their base on y0 (== y1)
    double x0, x1, y0, y1;  // the line, or the area's box
    double pxPerMetre;      // the scale there (floor, ground and water areas: see Places::scaleAt)
};

// A thing put somewhere: its centre, its drawn long side, where its base is.
struct Put {
    double cx = 0, cy = 0;
    double longSide = 0;
    double footY = 0;  // the base of a standing thing; the top of a hanging one
    double pxPerMetre = 0;
    Sits sits = Sits::Rest;
    bool onLine = false;  // stands on a support (cover and company then stand on the same line)
};

// The drawn size limits of one kind of piece (hidden objects or clutter).
struct SizeRule {
    double minLong, maxLong;  // long side, 1024 units
    double stretch;           // how much a thing may be drawn bigger than its place says, to reach minLong
};

class Places {
public:
    Places(const SetLayout& layout, Setting setting, double width, double playBottom);

    const std::vector<Place>& all() const { return places_; }
    // The scale at a base height: areas of floor, ground and water follow the
    // ground's perspective, everything else keeps its own.
    double scaleAt(const Place& p, double footY) const;
    // The one factor small things of the scene are drawn at over their true
    // size (1 indoors as a rule): outdoor sets see things far off, where true
    // sizes would be specks. Big things keep the set's scale (see lift).
    double boost() const { return boost_; }
    // The nearest scale of the scene, for depth cues (1: as near as it gets).
    double nearness(double pxPerMetre) const;

    // A spot for a thing of this nature at one place, with its drawn size;
    // extent(longSide, w, h) gives the thing's extent at a long side. False
    // when the thing cannot be there at a fair size.
    // footY: the base height to use, or NaN for one drawn at random (footAt).
    bool put(Random& rng, const Place& p, const Nature& n, const SizeRule& rule,
             const std::function<void(double, double&, double&)>& extent, Put& out, double footY = std::nan("")) const;
    // A base height at the place: the line, or one drawn over a floor, ground or water area.
    double footAt(Random& rng, const Place& p) const;
    // The drawn long side of a thing there, 0 when it cannot be there at a fair size.
    double sizeAt(const Nature& n, const Place& p, double footY, const SizeRule& rule) const;
    // The thirds of the playable height (bit 0: the top) where a thing of
    // this nature has a place at a fair size; 0 when it has none. areasOnly:
    // counting walls, sky, water and open ground only, which have room for many.
    unsigned reach(const Nature& n, const SizeRule& rule, bool areasOnly = false) const;
    bool fits(const Nature& n, const SizeRule& rule) const { return reach(n, rule) != 0; }

private:
    // Whether a box lies wholly in the union of the set's areas of one kind
    // (a set may describe one wall as many strips).
    bool inside(Spot kind, double x0, double y0, double x1, double y1) const;
    static constexpr int kCell = 16;
    std::map<Spot, std::vector<bool>> cover_;  // per kind: grid cells wholly in one of its areas
    int cols_ = 0, rows_ = 0;
    double drawnAt(const Nature& n, double pxPerMetre, Spot kind, const SizeRule& rule) const;
    // The factor a thing of this real size is drawn at over the place's scale.
    double lift(double sizeCm) const;
    std::vector<Place> places_;
    const SetLayout& layout_;
    double width_, playBottom_;
    double boost_ = 1, nearest_ = 1, typical_ = 1;
    double waterTop_ = 1e9;  // the far edge of the set's water
};

// Deals icons least recently dealt first, so that the clutter of a scene is
// as varied as its pool allows.
class Deck {
public:
    Deck(std::vector<std::string> icons, Random& rng);
    // The least recently dealt icon that passes the test and has been dealt
    // fewer than maxUses times, or "" when none does.
    std::string deal(const std::function<bool(const std::string&)>& fits, int maxUses = 1 << 20);
    bool empty() const { return order_.empty(); }

private:
    std::vector<std::string> order_;
    std::map<std::string, int> uses_;
};

}  // namespace assetgen
