#include "Nature.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace assetgen {

NatureTable::NatureTable(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ss(line);
        std::string kind;
        ss >> kind;
        for (std::string icon; ss >> icon;) {
            Nature& n = byIcon_[icon];
            if (kind == "air") n.sits = Sits::Air;
            else if (kind == "hang") n.sits = Sits::Hang;
            else if (kind == "water") n.sits = Sits::Water;
            else if (kind == "small") n.size = 0.75;
            else if (kind == "large") n.size = 1.2;
            else throw std::runtime_error(file.string() + ": unknown kind " + kind);
        }
    }
}

Nature NatureTable::of(const std::string& icon) const {
    auto it = byIcon_.find(icon);
    return it == byIcon_.end() ? Nature{} : it->second;
}

}  // namespace assetgen
