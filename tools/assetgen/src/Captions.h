// The generator's translated texts: data/strings.csv (the game's strings
// table) and data/captions.csv (words drawn into pictures).
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace assetgen {

class TextTable {
public:
    explicit TextTable(const std::filesystem::path& file);
    // Text of a key in a language; English when the language lacks it.
    const std::string& get(const std::string& key, const std::string& lang) const;
    const std::vector<std::string>& keys() const { return keys_; }

private:
    std::vector<std::string> keys_;
    std::map<std::string, std::map<std::string, std::string>> rows_;
};

}  // namespace assetgen
