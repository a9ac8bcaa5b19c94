// The objects a level may hide (data/objects.txt) with the themes they suit.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace assetgen {

struct ObjectDef {
    std::string icon;
    std::vector<std::string> tags;
};

class EmojiArt;

std::vector<ObjectDef> loadCatalogue(const std::filesystem::path& file, const EmojiArt& art);

}  // namespace assetgen
