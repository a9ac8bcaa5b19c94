// Localised short names of the hidden objects: the localised emoji names,
// corrected by the reviewed table data/names-overrides.csv.
#pragma once

#include "EmojiArt.h"

#include <filesystem>
#include <map>
#include <string>

namespace assetgen {

class ObjectNames {
public:
    ObjectNames(const std::filesystem::path& npmDir, const std::filesystem::path& dataDir, const EmojiArt& art);
    // The display name of an icon in a language; never empty (falls back to English).
    std::string name(const std::string& icon, const std::string& lang) const;
    const std::string& licenseText() const { return license_; }

private:
    std::map<std::string, std::map<std::string, std::string>> cldr_;       // lang -> emoji -> name
    std::map<std::string, std::map<std::string, std::string>> overrides_;  // lang -> icon -> name
    const EmojiArt& art_;
    std::string license_;
};

// Upper-cases the first letter of a Latin or Cyrillic name.
std::string capitalised(const std::string& text);

}  // namespace assetgen
