/*
 * Builds the name tables of all languages once, in the constructor, and then answers lookups from
 * memory. A name is sought in the override table, then in the annotations by the icon's emoji
 * character, then the same way in English, and at last it is made from the icon's own id. Emoji
 * keys lose their variation selectors both when stored and when looked up, so that a difference in
 * them cannot make a lookup miss.
 */
#include "ObjectNames.h"

#include "Csv.h"
#include "Languages.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace assetgen {

namespace {
std::string readAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + p.string());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string stripSelectors(const std::string& s) {
    const std::string vs16 = "\xEF\xB8\x8F";
    std::string out = s;
    for (std::size_t p; (p = out.find(vs16)) != std::string::npos;) out.erase(p, vs16.size());
    return out;
}
}  // namespace

std::string capitalised(const std::string& text) {
    if (text.empty()) return text;
    unsigned char c0 = static_cast<unsigned char>(text[0]);
    if (c0 >= 'a' && c0 <= 'z') return static_cast<char>(c0 - 32) + text.substr(1);
    if (text.size() >= 2) {
        unsigned char c1 = static_cast<unsigned char>(text[1]);
        // Decodes a two-byte UTF-8 character; the value counts only if c0 proves to be a two-byte
        // lead. For é, bytes C3 A9, cp is 0xE9, up is 0xC9 and the bytes written back are C3 89.
        unsigned cp = ((c0 & 0x1F) << 6) | (c1 & 0x3F);
        unsigned up = 0;
        if (c0 >= 0xC0 && c0 < 0xE0) {
            if ((cp >= 0xE0 && cp <= 0xFE && cp != 0xF7)) up = cp - 0x20;       // Latin-1 letters
            else if (cp >= 0x430 && cp <= 0x44F) up = cp - 0x20;                // Cyrillic а..я
            else if (cp >= 0x450 && cp <= 0x45F) up = cp - 0x50;                // ѐ..џ
            else if (cp >= 0x100 && cp <= 0x17F && (cp % 2) == 1) up = cp - 1;  // Latin Extended-A
        }
        if (up) {
            std::string out;
            out += static_cast<char>(0xC0 | (up >> 6));
            out += static_cast<char>(0x80 | (up & 0x3F));
            return out + text.substr(2);
        }
    }
    return text;
}

// art is kept as a reference, so it must outlive this object. A missing or malformed language file
// throws here.
ObjectNames::ObjectNames(const std::filesystem::path& npmDir, const std::filesystem::path& dataDir, const EmojiArt& art)
    : art_(art) {
    const std::filesystem::path root = npmDir / "cldr-annotations-full";
    for (const Language& l : kLanguages) {
        auto j = nlohmann::json::parse(readAll(root / "annotations" / l.code / "annotations.json"));
        auto& table = cldr_[l.code];
        for (auto& [ch, v] : j.at("annotations").at("annotations").items())
            if (v.contains("tts") && !v["tts"].empty()) table[stripSelectors(ch)] = v["tts"][0].get<std::string>();
    }
    license_ = readAll(root / "LICENSE");
    for (const auto& row : parseCsv(readAll(dataDir / "names-overrides.csv"))) {
        // Short rows and the heading row are skipped; a later row for the same icon and language
        // replaces an earlier one.
        if (row.size() < 3 || row[0] == "icon") continue;
        overrides_[row[1]][row[0]] = row[2];
    }
}

std::string ObjectNames::name(const std::string& icon, const std::string& lang) const {
    auto o = overrides_.find(lang);
    if (o != overrides_.end()) {
        auto it = o->second.find(icon);
        if (it != o->second.end()) return it->second;
    }
    auto t = cldr_.find(lang);
    if (t != cldr_.end()) {
        auto it = t->second.find(stripSelectors(art_.character(icon)));
        if (it != t->second.end()) {
            const Language& l = language(lang);
            return (l.script == Script::Latin || l.script == Script::Cyrillic) ? capitalised(it->second) : it->second;
        }
    }
    // The recursion ends after one step, because the second call has lang equal to en.
    if (lang != "en") return name(icon, "en");
    std::string n = icon;
    for (char& c : n)
        if (c == '-') c = ' ';
    return capitalised(n);
}

}  // namespace assetgen
