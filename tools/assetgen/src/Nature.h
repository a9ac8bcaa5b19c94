// Where a thing can be in a scene (the spots of the set that can carry it, or
// the air and water it flies or floats in) and how big it is in the real
// world (data/nature.txt). Objects, clutter, cover and animations are all
// placed and sized by it.
#pragma once

#include "Backdrop.h"
#include "Themes.h"

#include <filesystem>
#include <map>
#include <string>

namespace assetgen {

// How a thing is attached to its spot, which decides its shadow.
enum class Sits { Rest, Hang, Air, Water };

struct Nature {
    double sizeCm = 0;    // longest side of the real thing
    unsigned places = 0;  // bit set of the spots that can carry it (1 << Spot)
    bool can(Spot s) const { return places & (1u << static_cast<unsigned>(s)); }
    bool known() const { return places != 0; }
};

// How a thing of this nature sits on a spot of that kind.
Sits sitsOn(Spot s);
// The spot's word in nature.txt ("wall", "shelf", ...).
const char* spotName(Spot s);

class NatureTable {
public:
    // Throws with the file and line on anything it does not understand, and on
    // an icon named twice for the same setting.
    explicit NatureTable(const std::filesystem::path& file);
    // The thing's nature in a scene of that setting; unknown() when the file does not name it.
    Nature of(const std::string& icon, Setting setting) const;
    // Whether any line names the icon (a thing for one setting only is still named).
    bool names(const std::string& icon) const {
        return both_.count(icon) || indoor_.count(icon) || outdoor_.count(icon);
    }

private:
    std::map<std::string, Nature> both_, indoor_, outdoor_;  // by the setting a line names
};

// The drawn long side, in pixels, of a thing of this real size at a spot of
// this scale. Things smaller than a hand are drawn bigger than true, on one
// curve for every scene, so that they keep their order of size and stay
// findable; the caller adds the fairness minimum.
double drawnSize(double sizeCm, double pxPerMetre);

}  // namespace assetgen
