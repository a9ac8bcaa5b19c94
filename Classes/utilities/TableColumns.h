#pragma once
// The columns a loader reads from a table, checked once when the table is
// loaded: a missing column is said (which column of which file), instead of
// every cell of it reading as empty without a word.
//
//     auto table = CSVParse::create(path);
//     TableColumns::require(*table, path, {"id", "Name"});   // logs each missing one
//
// The loading goes on either way: a missing column still reads as empty.

#include <initializer_list>
#include <string>

class CSVParse;

namespace TableColumns {

// True when the header row (row 0) names every column; otherwise one log
// line per missing column, "<file> has no column "<name>"", and false.
bool require(const CSVParse& table, const std::string& file, std::initializer_list<const char*> columns);

}  // namespace TableColumns
