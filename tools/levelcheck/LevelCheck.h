#pragma once
// The level checker: reads one level folder the way the game does and lists
// every problem a player would meet, one line each. A level maker's tool
// (docs/making-levels.md); nothing in the game calls it.
//
//     LevelReport report = checkLevel("Resources/ui-1024X768/maps/L31");
//     for (const std::string& line : report.problems) std::puts(line.c_str());
//     return report.problems.empty() ? 0 : 1;
//
// What it checks, in design units of the 1024 x 768 profile (the level's
// folder in ui-1024X768/maps/):
//  - the pictures' sizes: the background covers the kScreenWidth x
//    kScreenHeight screen, the catalogue's thumbnail is kThumbnailWidth x
//    kThumbnailHeight;
//  - the files: the map NAME.tmx (NAME is the folder's name), its groups
//    "BGObject" and "Objects" (with objects) and, when present, "Animation"
//    (with objects); the background the map names; the three sheets
//    NAME_word, NAME_picture and NAME_silhouette with their textures; the
//    animation files the map names and the sheets they list;
//  - the frames: ID_w.png, ID_p.png and ID_s.png for every object ID, each
//    animation's first frame and every frame an animation file names, and
//    the animation names the map asks for;
//  - the objects: inside the map, clear of the bottom bar (the lowest
//    kBottomBarHeight units, which the game's bar covers), at least
//    kMinTapSide units on the shorter side, and at least kMinVisible of their
//    picture not covered by the objects drawn over them (later in the map);
//  - the names: every ID has a name in each of the twelve languages, from the
//    DisplayName.csv the game finds for that language (the language folder's
//    own, else the level's);
//  - the 2048 x 1536 profile, when the resources have one: the level's
//    folder there holds the background and the sheets with the same frames.

#include <string>
#include <vector>

inline constexpr float kBottomBarHeight = 120;  // design units covered by the bar at the bottom
inline constexpr float kMinTapSide = 40;        // the shorter side of an object a finger can hit
inline constexpr double kMinVisible = 0.5;      // the share of an object's picture left uncovered
inline constexpr int kScreenWidth = 1024;       // the smallest background: the screen of the profile
inline constexpr int kScreenHeight = 768;
inline constexpr int kThumbnailWidth = 224;  // the level selection's thumbnail, as its frame holds it
inline constexpr int kThumbnailHeight = 168;

struct LevelReport {
    std::string name;                   // the level's folder name ("L01")
    std::vector<std::string> problems;  // one line each, "L01: ..."
    int objects = 0, animations = 0;    // what the map holds
};

LevelReport checkLevel(const std::string& folder);
