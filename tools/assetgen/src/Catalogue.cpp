/*
 * Reads one object per line, an icon name followed by its tags, and stops the load at the first
 * icon the art lacks.
 */
#include "Catalogue.h"

#include "EmojiArt.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace assetgen {

std::vector<ObjectDef> loadCatalogue(const std::filesystem::path& file, const EmojiArt& art) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::vector<ObjectDef> out;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ss(line);
        ObjectDef d;
        // A line of blanks alone passes the test above but yields no word, so it is skipped here.
        if (!(ss >> d.icon)) continue;
        for (std::string tag; ss >> tag;) d.tags.push_back(tag);
        if (!art.has(d.icon)) throw std::runtime_error("objects.txt names an unknown icon: " + d.icon);
        out.push_back(std::move(d));
    }
    if (out.size() < 64) throw std::runtime_error("objects.txt lists too few objects");
    return out;
}

}  // namespace assetgen
