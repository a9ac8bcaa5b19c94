// One plan per place: each theme's own layout and furniture, composed from
// the set pieces, with its own camera (a wall seen straight, a corner, a
// street in perspective) and its own light.
#pragma once

#include "SetPieces.h"

#include <vector>

namespace assetgen {

struct Plan {
    const char* location;  // the theme it belongs to
    const char* id;        // the plan's own name
    void (*paint)(Stage&);
};

const std::vector<Plan>& indoorPlans();
const std::vector<Plan>& outdoorPlans();
// The plan of a theme, or nullptr.
const Plan* planFor(const Theme& theme);

}  // namespace assetgen
