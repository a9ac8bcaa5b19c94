/*
 * Converts between rows of cells and comma-separated text. Writing quotes a cell only where
 * needed, while reading walks each line one character at a time, with a flag telling whether a
 * comma separates cells or belongs to the text.
 */
#include "Csv.h"

namespace assetgen {

std::string csvCell(const std::string& text) {
    if (text.find_first_of(",\"\n\r") == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text) {
        // A quote inside a quoted cell is doubled: a"b becomes "a""b".
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string csvTable(const std::vector<std::vector<std::string>>& rows) {
    std::string out;
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i) out += ',';
            out += csvCell(row[i]);
        }
        out += '\n';
    }
    return out;
}

std::vector<std::vector<std::string>> parseCsv(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t eol = text.find('\n', i);
        // The last line may lack a line end.
        if (eol == std::string::npos) eol = text.size();
        std::string line = text.substr(i, eol - i);
        i = eol + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> row;
        std::string cell;
        bool quoted = false;
        for (std::size_t k = 0; k < line.size(); ++k) {
            char c = line[k];
            if (quoted) {
                // The doubled quote must be tested before the single one, which would otherwise
                // close the cell early.
                if (c == '"' && k + 1 < line.size() && line[k + 1] == '"') {
                    cell += '"';
                    ++k;
                } else if (c == '"') quoted = false;
                else cell += c;
            } else if (c == '"') quoted = true;
            else if (c == ',') {
                row.push_back(cell);
                cell.clear();
            } else cell += c;
        }
        // No comma follows the last cell, so it is added here; "a," gives two cells, the second
        // empty.
        row.push_back(cell);
        rows.push_back(row);
    }
    return rows;
}

}  // namespace assetgen
