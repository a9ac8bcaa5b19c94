// What every generation task shares: the inputs (read-only) and the run's
// settings.
#pragma once

#include "Catalogue.h"
#include "EmojiArt.h"
#include "ObjectNames.h"
#include "Text.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace assetgen {

struct Profile {
    const char* folder;  // "ui-1024X768" or "ui-2048X1536"
    int scale;           // 1 or 2
};
inline constexpr Profile kProfile1024{"ui-1024X768", 1};
inline constexpr Profile kProfile2048{"ui-2048X1536", 2};

struct Context {
    const EmojiArt& art;
    const ObjectNames& names;
    const std::vector<ObjectDef>& catalogue;
    FontFiles fonts;
    std::filesystem::path out;  // the tree being written
    std::uint64_t seed = 1;
    std::vector<Profile> profiles;
    std::filesystem::path dataDir;
    bool wants(int scale) const {
        for (const Profile& p : profiles)
            if (p.scale == scale) return true;
        return false;
    }
};

std::string levelName(int n);             // "L01", "L10"
std::string itemId(int level, int item);  // "L01_01"

}  // namespace assetgen
