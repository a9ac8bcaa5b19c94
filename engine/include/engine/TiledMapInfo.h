#pragma once
// What a tiled map (TMX, orthogonal) holds, read into plain data: map and tile
// sizes, tilesets, tile layers and, above all, object groups whose objects are
// dictionaries of text values.
//
// Each object's dictionary holds its custom properties flattened in (a class
// property's members as "property.member", list items as "property.0"...),
// then every attribute of the object, which wins over a property of the same
// name: "name", "type" ("class" in newer files), "x", "y", "width", "height"
// are always present ("" or "0" when the file has none), "id", "gid",
// "rotation", "visible" and the rest when the file has them. An
// object made from a template starts from the template's object and
// properties; the instance overrides them, and the template's gid is
// renumbered into the map's tilesets.
//
// Coordinates: "x" is the file's text; "y" is turned into the engine's upward
// axis, map height in pixels (height * tileheight) - y - object height, so it
// measures from the map's bottom edge to the object's lower edge.
//
// Tile layers (CSV, base64, base64 with zlib or gzip, and the old one element
// per tile) are decoded into global tile ids with their flip bits kept; a
// layer that can't be decoded (zstd, infinite-map chunks, a damaged payload)
// is kept without data after a log line and never stops the load; buffers
// grow with the data, never from a declared size alone. Tileset and
// template files must lie in the map's folder: others are refused with a
// log line and the map loads without them. Malformed XML (text beside the
// root included), a missing file, a missing <map> or size, and any
// orientation other than orthogonal refuse the map with a log line.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Types.h"

namespace engine {

using TiledValueMap = std::map<std::string, std::string>;

struct TiledObjectGroup {
    std::string name;
    TiledValueMap properties;
    std::vector<TiledValueMap> objects;  // in file order
};

struct TiledTileset {
    std::uint32_t firstGid = 0;
    std::string source;  // "" for a tileset embedded in the map
    std::string name;
    int tileWidth = 0, tileHeight = 0;
    int tileCount = 0;  // 0 when unknown
};

struct TiledTileLayer {
    static constexpr std::uint32_t kFlipHorizontal = 0x80000000u;
    static constexpr std::uint32_t kFlipVertical = 0x40000000u;
    static constexpr std::uint32_t kFlipDiagonal = 0x20000000u;
    static constexpr std::uint32_t kGidMask = 0x1FFFFFFFu;

    std::string name;
    int width = 0, height = 0;
    bool hasData = false;             // false when the data was skipped
    std::vector<std::uint32_t> gids;  // row by row from the top, width * height
    TiledValueMap properties;
};

class TiledMapInfo {
public:
    // Loads a map found along the search paths (or an absolute path).
    static std::optional<TiledMapInfo> load(const std::string& name);
    // Parses a map held in memory; `folder` is where its templates and
    // external tilesets are looked for, `label` names it in log lines.
    static std::optional<TiledMapInfo> loadFromString(std::string_view xml, const std::string& folder,
                                                      const std::string& label = "<memory>");

    // In tiles and in pixels.
    Size mapSize() const { return Size(float(width_), float(height_)); }
    Size tileSize() const { return Size(float(tileWidth_), float(tileHeight_)); }
    int width() const { return width_; }
    int height() const { return height_; }
    int tileWidth() const { return tileWidth_; }
    int tileHeight() const { return tileHeight_; }
    bool infinite() const { return infinite_; }

    const TiledValueMap& properties() const { return properties_; }
    const std::vector<TiledTileset>& tilesets() const { return tilesets_; }
    const std::vector<TiledTileLayer>& layers() const { return layers_; }
    const std::vector<TiledObjectGroup>& objectGroups() const { return objectGroups_; }

    // The first group or layer of that name in file order, or nullptr.
    const TiledObjectGroup* objectGroup(std::string_view name) const;
    const TiledTileLayer* layer(std::string_view name) const;

private:
    friend class TmxReader;
    int width_ = 0, height_ = 0, tileWidth_ = 0, tileHeight_ = 0;
    bool infinite_ = false;
    TiledValueMap properties_;
    std::vector<TiledTileset> tilesets_;
    std::vector<TiledTileLayer> layers_;
    std::vector<TiledObjectGroup> objectGroups_;
};

}  // namespace engine
