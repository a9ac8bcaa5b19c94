#pragma once
// The English name of an object as the generated test resources list it in
// its level's "DisplayName.csv": the tests of the word mode compare against
// the table rather than against names that change with the generator's choice.

#include <string>

namespace gametest {

// Empty when the level or the object is not in the tables.
std::string generatedName(const std::string& level, const std::string& id);

}  // namespace gametest
