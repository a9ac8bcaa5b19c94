/*
 * Reads the table of real-world sizes and places, answers lookups by icon and setting, and turns a
 * size into pixels. The constructor does all the parsing and throws at the first bad line, so a
 * finished NatureTable holds a whole file. Groups live only while the file is read: their bits are
 * copied into the Nature of an icon, so a later lookup needs no second step through them. Spot
 * words come from one static map, which the parser searches by word and spotName by value.
 */
#include "Nature.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace assetgen {

namespace {

const std::map<std::string, Spot>& spotNames() {
    static const std::map<std::string, Spot> m{
        {"floor", Spot::Floor},   {"shelf", Spot::Shelf}, {"table", Spot::Table},   {"sill", Spot::Sill},
        {"mantel", Spot::Mantel}, {"roof", Spot::Roof},   {"branch", Spot::Branch}, {"ground", Spot::Ground},
        {"water", Spot::Water},   {"wall", Spot::Wall},   {"sky", Spot::Sky}};
    return m;
}

// Empty parts vanish, so "floor,,shelf" gives two words and "," gives none.
std::vector<std::string> splitCommas(const std::string& s) {
    std::vector<std::string> out;
    std::stringstream ss(s);
    for (std::string part; std::getline(ss, part, ',');)
        if (!part.empty()) out.push_back(part);
    return out;
}

}  // namespace

const char* spotName(Spot s) {
    // The returned pointer stays valid because it points into the static map, which never changes.
    for (const auto& [name, spot] : spotNames())
        if (spot == s) return name.c_str();
    return "?";
}

Sits sitsOn(Spot s) {
    switch (s) {
        case Spot::Wall: return Sits::Hang;
        case Spot::Sky: return Sits::Air;
        case Spot::Water: return Sits::Water;
        default: return Sits::Rest;
    }
}

NatureTable::NatureTable(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::map<std::string, unsigned> groups;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // fail always throws, so the code after a check can rely on it having passed.
        const auto fail = [&](const std::string& why) {
            throw std::runtime_error(file.string() + ":" + std::to_string(number) + ": " + why);
        };
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream ss(line);
        std::string first;
        if (!(ss >> first)) continue;
        // Groups are searched before spots, so a group that reuses a spot's word hides it from
        // then on. A group may build on earlier ones and must stand above the lines that use it.
        const auto spotsOf = [&](const std::string& word, unsigned& bits) {
            if (auto g = groups.find(word); g != groups.end()) bits |= g->second;
            else if (auto s = spotNames().find(word); s != spotNames().end())
                bits |= 1u << static_cast<unsigned>(s->second);
            else return false;
            return true;
        };
        if (first == "group") {
            std::string name, word;
            if (!(ss >> name)) fail("a group needs a name");
            unsigned bits = 0;
            while (ss >> word)
                if (!spotsOf(word, bits)) fail("unknown spot " + word);
            if (!bits) fail("group " + name + " names no spot");
            groups[name] = bits;
            continue;
        }
        char* end = nullptr;
        const double size = std::strtod(first.c_str(), &end);
        // A leftover character, such as the c in 12cm, fails here, and !(size > 0) turns away NaN
        // as well as zero and negatives.
        if (*end || !(size > 0)) fail("expected a size in centimetres, found " + first);
        std::string where, colon;
        if (!(ss >> where)) fail("expected the places after the size");
        std::string setting;
        if (!(ss >> colon)) fail("expected ':' and icons");
        if (colon == "indoor" || colon == "outdoor") {
            setting = colon;
            if (!(ss >> colon)) fail("expected ':' and icons");
        }
        if (colon != ":") fail("expected ':' after the places, found " + colon);
        Nature n;
        n.sizeCm = size;
        for (const std::string& word : splitCommas(where))
            if (!spotsOf(word, n.places)) fail("unknown spot or group " + word);
        auto& table = setting == "indoor" ? indoor_ : setting == "outdoor" ? outdoor_ : both_;
        bool any = false;
        for (std::string icon; ss >> icon;) {
            any = true;
            // An icon may stand in both_ and in a setting's own table; emplace refuses only a
            // second entry in the same one.
            if (!table.emplace(icon, n).second) fail(icon + " is named twice for the same setting");
        }
        if (!any) fail("a line of sizes names no icon");
    }
}

Nature NatureTable::of(const std::string& icon, Setting setting) const {
    // A line for one setting overrides the line for both.
    const auto& own = setting == Setting::Indoor ? indoor_ : outdoor_;
    if (auto it = own.find(icon); it != own.end()) return it->second;
    auto it = both_.find(icon);
    return it == both_.end() ? Nature{} : it->second;
}

double drawnSize(double sizeCm, double pxPerMetre) {
    // Below a hand's size (15 cm) the drawn size grows with the square root
    // of the true size: a ring stays smaller than an apple, an apple smaller
    // than a teapot, but none shrinks to a speck.
    constexpr double kHand = 15;
    // The two branches meet at 15 cm. A 3.75 cm thing counts as 15 * sqrt(0.25) = 7.5 cm, which at
    // 200 pixels a metre is 15 pixels.
    const double cm = sizeCm >= kHand ? sizeCm : kHand * std::sqrt(sizeCm / kHand);
    return cm / 100.0 * pxPerMetre;
}

}  // namespace assetgen
