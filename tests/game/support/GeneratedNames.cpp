/*
 * Looks an object's English name up by scanning its level's table in the small profile's folder
 * from the top; the first matching row wins.
 */
#include "GeneratedNames.h"

#include "TestResources.h"

#include <fstream>

namespace gametest {

std::string generatedName(const std::string& level, const std::string& id) {
    std::ifstream in(testResourcesDir() + "/ui-1024X768/maps/" + level + "/DisplayName.csv");
    std::string line;
    while (std::getline(in, line)) {
        // The comma ends the id, so looking for "1" passes over a row that begins "10,".
        if (line.rfind(id + ",", 0) != 0) continue;
        std::string name = line.substr(id.size() + 1);
        if (!name.empty() && name.back() == '\r') name.pop_back();
        // A quoted field: outer quotes off, doubled quotes single.
        if (name.size() >= 2 && name.front() == '"' && name.back() == '"') {
            std::string plain;
            for (size_t i = 1; i + 1 < name.size(); ++i) {
                plain += name[i];
                // Skips the second of two quotes: "a ""b""" gives a "b".
                if (name[i] == '"' && name[i + 1] == '"') ++i;
            }
            name = plain;
        }
        return name;
    }
    return {};
}

}  // namespace gametest
