/*
 * Loads a CSV table into nested maps, key first and column name second, and answers look-ups from
 * them. The header row supplies the column names, and the first column of each later row is its
 * key.
 */
#include "Captions.h"

#include "Csv.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace assetgen {

TextTable::TextTable(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::ostringstream s;
    s << in.rdbuf();
    auto rows = parseCsv(s.str());
    if (rows.empty()) throw std::runtime_error(file.string() + " is empty");
    const auto header = rows[0];
    for (std::size_t r = 1; r < rows.size(); ++r) {
        // Cells are paired with header names by position below, so a short or long row must stop
        // the load first.
        if (rows[r].size() != header.size())
            throw std::runtime_error(file.string() + ": row of key " + rows[r][0] + " has a wrong cell count");
        keys_.push_back(rows[r][0]);
        for (std::size_t c = 1; c < header.size(); ++c) rows_[rows[r][0]][header[c]] = rows[r][c];
    }
}

const std::string& TextTable::get(const std::string& key, const std::string& lang) const {
    auto row = rows_.find(key);
    if (row == rows_.end()) throw std::runtime_error("no text for " + key);
    auto it = row->second.find(lang);
    // An empty cell counts as untranslated and falls back just as a missing column does.
    if (it == row->second.end() || it->second.empty()) it = row->second.find("en");
    return it->second;
}

}  // namespace assetgen
