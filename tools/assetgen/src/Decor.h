// Scenery pieces that belong to a theme: used as clutter and props only,
// never as objects to find in the level that shows them.
#pragma once

#include "Themes.h"

#include <string>
#include <vector>

namespace assetgen {

std::vector<std::string> decorFor(const Theme& theme);

}  // namespace assetgen
