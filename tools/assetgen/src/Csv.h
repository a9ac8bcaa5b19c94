// Writing the game's comma-separated tables: LF line ends, no byte-order mark,
// cells quoted only when they hold a comma, a quote or a line break.
#pragma once

#include <string>
#include <vector>

namespace assetgen {

std::string csvCell(const std::string& text);
std::string csvTable(const std::vector<std::vector<std::string>>& rows);
// Reads a simple table (the generator's own data files): quoted cells with
// doubled quotes, '#' comment lines and blank lines skipped.
std::vector<std::vector<std::string>> parseCsv(const std::string& text);

}  // namespace assetgen
