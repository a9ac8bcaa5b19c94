// The thirty level themes: where each scene is set, how it is painted, which
// objects belong there and how the light falls.
#pragma once

#include "Paint.h"

#include <string>
#include <vector>

namespace assetgen {

enum class Setting { Indoor, Outdoor };
enum class Wallpaper { Stripes, Damask, Tiles, Planks, Bricks, Stone, Plain };
enum class Ground { Grass, Sand, Snow, Cobbles, Earth, Water };
enum class Time { Day, Dusk, Night };

struct Theme {
    const char* location;  // the catalogue's location text
    Setting setting;
    Rgb base, second, accent;  // wall / sky, floor / ground, trim
    Wallpaper wallpaper;
    Ground ground;
    Time time;
    std::vector<std::string> tags;  // object themes that belong here
    Rgb light;                      // the colour of the light on objects
    // Kindred object themes a place short of its own objects borrows from
    // (a study from the classroom, not from the kitchen); empty: any place of
    // the same kind, indoor or outdoor.
    std::vector<std::string> borrows;
};

// Theme of level n (1-based); levels past thirty reuse the list.
const Theme& themeForLevel(int level);

}  // namespace assetgen
