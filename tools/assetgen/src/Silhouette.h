// How alike two objects look as silhouettes in the item list's 118 x 85 cell:
// each is drawn as the cell shows it (fitted, centred) and the overlap is the
// shared area over the joint area (1: the same shape, 0: nothing in common).
#pragma once

#include <string>
#include <vector>

namespace assetgen {

class EmojiArt;

inline constexpr int kCellW = 118, kCellH = 85;

// Coverage (0..1) of each pixel of the cell, rows top first.
std::vector<float> cellShape(const EmojiArt& art, const std::string& icon);
double shapeOverlap(const std::vector<float>& a, const std::vector<float>& b);

}  // namespace assetgen
