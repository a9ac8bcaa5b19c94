#pragma once
// Sprite-sheet descriptions: the property lists that texture packers write
// next to a packed texture (formats 0, 1, 2 and 3).
//
// What a frame says, in the texture's pixels (origin at the top-left corner
// of the texture file, x to the right, y DOWN, as in the picture file):
//
//   rect          The area of the texture that holds the frame's pixels,
//                 exactly as stored. For a rotated frame this area is the
//                 trimmed picture turned 90 degrees clockwise, so its width
//                 is the picture's height and its height the picture's width.
//   rotated       True when the picture is stored turned 90 degrees
//                 clockwise. A point (u, v) of the trimmed picture (u to the
//                 right, v down, 0 <= u <= w, 0 <= v <= h, with w x h =
//                 trimmedSize()) is found in the texture at
//                     not rotated: (rect.minX() + u,     rect.minY() + v)
//                     rotated:     (rect.maxX() - v,     rect.minY() + u)
//                 so the picture's top-left corner is the area's top-right
//                 corner and the picture's top edge runs down the area's
//                 right edge. Texture coordinates of the four corners of a
//                 rotated frame (in pixels, divide by the texture size):
//                     picture top-left     -> (maxX, minY)
//                     picture top-right    -> (maxX, maxY)
//                     picture bottom-left  -> (minX, minY)
//                     picture bottom-right -> (minX, maxY)
//   offset        Where the centre of the trimmed picture lies relative to
//                 the centre of the original (untrimmed) picture, in pixels,
//                 x to the right and y UP (the packers' convention; the
//                 engine's y axis points up too). The trimmed picture's
//                 top-left corner inside the original, y down, is
//                     ((originalSize.width  - w) / 2 + offset.x,
//                      (originalSize.height - h) / 2 - offset.y).
//   originalSize  The size of the picture before the packer trimmed its
//                 transparent border; a sprite of this frame has this size.
//   aliases       Other names under which the same frame is known (format 3).
//
// Formats: 0 has numeric x/y/width/height/offsetX/offsetY/originalWidth/
// originalHeight keys and no rotation; 1 has "frame", "offset" and
// "sourceSize" strings; 2 adds "rotated" and "sourceColorRect"; 3 has
// "textureRect", "textureRotated", "spriteOffset", "spriteSize",
// "spriteSourceSize" and "aliases". Writers disagree on a rotated frame's
// "textureRect" in format 3: most write the picture's size (the stored area
// is that size swapped), some write the stored area itself. A rotated frame
// whose textureRect size is its spriteSize swapped (and not square) is taken
// as already giving the stored area. When the metadata has no "format" it is
// inferred from the first frame's keys.
//
// Sizes and points in these files are strings "{x,y}" and "{{x,y},{w,h}}"
// (spaces allowed around every part, numbers may be negative or fractional);
// anything else is an error. A frame that can't be read is skipped with a
// log line naming it; the other frames still load. A sheet that lists
// frames of which none can be read is refused.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Plist.h"
#include "engine/Types.h"

namespace engine {

struct SpriteFrameInfo {
    std::string name;
    Rect rect;             // stored area in the texture, pixels, y down (see above)
    bool rotated = false;  // stored turned 90 degrees clockwise
    Vec2 offset;           // trimmed centre minus original centre, y up
    Size originalSize;     // untrimmed size
    std::vector<std::string> aliases;

    // The trimmed picture's own size (rect's size, swapped when rotated).
    Size trimmedSize() const { return rotated ? Size(rect.size.height, rect.size.width) : rect.size; }
};

struct SpriteSheetInfo {
    // The texture file, as the description names it (relative to the
    // description's folder): metadata "textureFileName", else
    // "realTextureFileName", else the older metadata.target
    // "textureFileName" + "textureFileExtension", else the description's
    // own file name with ".plist" replaced by ".png". It is text from a file:
    // resolve it through the resource lookup, which refuses escaping paths.
    std::string textureName;
    std::vector<SpriteFrameInfo> frames;  // in the order of the description
    int format = 0;
    Size textureSize;  // metadata "size" when present, else 0 x 0
};

// Reads a description already parsed. `sheetName` is the description's file
// name (used to derive the texture name and in log lines).
std::optional<SpriteSheetInfo> parseSpriteSheet(const PlistValue& root, std::string_view sheetName);
std::optional<SpriteSheetInfo> loadSpriteSheetFile(const std::string& path);

// The packers' string forms, parsed strictly.
std::optional<Vec2> parsePointString(std::string_view text);  // "{x,y}"
std::optional<Size> parseSizeString(std::string_view text);   // "{w,h}"
std::optional<Rect> parseRectString(std::string_view text);   // "{{x,y},{w,h}}"

}  // namespace engine
