// How a thing sits in a scene (on a surface, in the air, on a wall, on the
// water) and how big it is drawn next to the others (data/nature.txt).
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace assetgen {

enum class Sits { Rest, Air, Hang, Water };

struct Nature {
    Sits sits = Sits::Rest;
    double size = 1.0;  // relative drawn size: 0.75 small, 1 middle, 1.2 large
};

class NatureTable {
public:
    explicit NatureTable(const std::filesystem::path& file);
    Nature of(const std::string& icon) const;

private:
    std::map<std::string, Nature> byIcon_;
};

}  // namespace assetgen
