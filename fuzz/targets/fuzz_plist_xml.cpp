// Property lists from any bytes (seeded with xml lists; the reader sniffs
// the form). Beyond the sanitizers: reading is deterministic and the tree
// compares equal to itself (PlistChecks.h).
#include "PlistChecks.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::parseTwice(data, size, "fuzz.plist");
    return 0;
}
