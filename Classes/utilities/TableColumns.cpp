/*
 * Looks up each wanted column name in row 0 of a loaded table and logs the ones not found.
 */
#include "utilities/TableColumns.h"

#include "engine/Log.h"
#include "utilities/CSVParse.h"

namespace TableColumns {

bool require(const CSVParse& table, const std::string& file, std::initializer_list<const char*> columns) {
    bool all = true;
    for (const char* column : columns) {
        if (table.findRowsData(0, column) >= 0) continue;
        engine::logLine("CSVParse", "%s has no column \"%s\" (its cells read as empty)", file.c_str(), column);
        // No early return, so one call reports every missing column.
        all = false;
    }
    return all;
}

}  // namespace TableColumns
