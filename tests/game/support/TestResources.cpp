/*
 * Gives the tests the resource folder fixed at compile time.
 */
#include "TestResources.h"

namespace gametest {

std::string testResourcesDir() { return TEST_RESOURCES_DIR; }

}  // namespace gametest
