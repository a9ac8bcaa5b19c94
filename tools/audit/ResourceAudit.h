#pragma once
// The resource audit: walks the resource tree that the game expects, in both
// display-profile folders, and prints every file and every sprite-sheet frame
// that is missing. A developer's check of an artist's delivery; nothing in the
// game calls it.
//
// Names are looked up with the engine's file lookup (search paths first, then
// the resources root), so the caller sets the resources root and the search
// paths before calling (zandrel-audit uses the 1024 profile's).
//
// Output (standard output, or the given stream):
//     56 hyphens, "----------------开始扫描---------------------------------", ""
//     "file:<name> 不存在"                                      a missing file
//     "dir=<folder> file:<frame> 不能在在所有的plist文件中找到 "  a frame missing from its sheet
//     "----------------扫描结束---------------------------------"

#include <cstdio>
#include <string>
#include <vector>

// The whole audit for levels 1 to `levels`.
void checkResource(int levels);
void checkResource(int levels, std::FILE* out);

// One profile folder ("ui-1024X768" / "ui-2048X1536").
void checkResourceUI_1024(const std::string& folder, int levels, std::FILE* out = stdout);
void checkResourceUI_2048(const std::string& folder, int levels, std::FILE* out = stdout);

// The levels 1 .. `levels` of one profile folder; `flag` true (2048) expects
// each level's DisplayName.csv, false (1024) its tiled map.
void checkMap(const std::string& folder, int levels, bool flag, std::FILE* out = stdout);
void checkMapLevel(const std::string& folder, int level, bool flag, std::FILE* out = stdout);

// Prints each name that is not a key of the "frames" dictionary of the sheet
// description `description` (every name when the description is missing or
// unreadable); `folder` is what the lines name as dir.
void scanPlistContentFile_Func(const std::vector<std::string>& names, const std::string& description,
                               const std::string& folder, std::FILE* out = stdout);
void scanPlistContentFile_Func(const char* const names[], int count, const std::string& description,
                               const std::string& folder, std::FILE* out = stdout);

// The level's folder name: "L0%d" below 10, else "L%d".
std::string levelName(int level);
// The item frame of a level: "L03_07_p.png" and the like (kind 'p', 's', 'w').
std::string levelItemFrame(int level, int item, char kind);
