// One level: its painted scene with hidden objects, tiled map, sheets,
// animations and name tables, for both profiles.
#pragma once

#include "Context.h"

#include <string>
#include <utility>
#include <vector>

namespace assetgen {

struct LevelSummary {
    std::string name;                                        // "L01"
    std::string location;                                    // theme's location text
    std::vector<std::pair<std::string, std::string>> items;  // id, icon
    double leastVisible = 1;                                 // smallest visible share of any hidden object
    int smallestSide = 0;                                    // smallest frame side at the 1024 profile
    int bands[3] = {0, 0, 0};        // hidden objects per third of the playable height, top first
    int alone = 0;                   // hidden objects with nothing else within four tap sizes of them
    std::size_t themed = 0;          // hidden objects chosen from the level's own themes
    double worstSilhouettePair = 0;  // the largest overlap of two of the level's silhouettes in the item cell
    std::string mostAlike;           // the two icons of that pair
};

// Map size at the 1024 profile, in pixels (the 2048 pictures are twice this).
inline constexpr int kMapWidth = 1536;
inline constexpr int kMapHeight = 1152;
inline constexpr int kObjectsPerLevel = 32;
// The game's bottom bar (124 px high at the 1024 profile) covers this much of
// the map's lower edge when the map is scrolled to its bottom.
inline constexpr int kBarReserve = 124;
// The smallest tap target at the 1024 profile; "alone" looks four of them around an object.
inline constexpr int kTapSize = 42;

LevelSummary buildLevel(const Context& ctx, int level);

}  // namespace assetgen
