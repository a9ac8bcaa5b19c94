#pragma once
// The folder of the generated test resources (build/test-resources).
//
// Kept out of line: the folder is an absolute path of this clone, and only
// the one source that spells it differs from clone to clone, so the compiler
// cache shares every test that uses the game runner.

#include <string>

namespace gametest {

std::string testResourcesDir();

}  // namespace gametest
