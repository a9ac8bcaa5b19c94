// One level: its painted scene with hidden objects, tiled map, sheets,
// animations and name tables, for both profiles.
#pragma once

#include "Context.h"

#include <string>
#include <utility>
#include <vector>

namespace assetgen {

struct LevelSummary {
    std::string name;      // "L01"
    std::string location;  // theme's location text
    std::vector<std::pair<std::string, std::string>> items;  // id, icon
    double leastVisible = 1;  // smallest visible share of any hidden object
    int smallestSide = 0;     // smallest frame side at the 1024 profile
};

// Map size at the 1024 profile, in pixels (the 2048 pictures are twice this).
inline constexpr int kMapWidth = 1536;
inline constexpr int kMapHeight = 1152;
inline constexpr int kObjectsPerLevel = 32;

LevelSummary buildLevel(const Context& ctx, int level);

}  // namespace assetgen
