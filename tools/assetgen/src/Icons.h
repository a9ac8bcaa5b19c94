// The program's icon for the desktop: a magnifying glass over a painted
// scene on a rounded tile, at the sizes desktop icon themes use, written as
// icons/hicolor/<N>x<N>/apps/zandrel.png (the theme's own layout, so that an
// installation copies the folder as it is; the game takes its window icon
// from the 64 x 64 one).
#pragma once

#include "Context.h"

namespace assetgen {

inline constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};

void buildIcons(const Context& ctx);

}  // namespace assetgen
