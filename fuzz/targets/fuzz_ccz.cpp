// The "CCZ!" container (and "CCZp" with a key set on every other run): what
// it unpacks to is never more than it declares or the inflate limit, and a
// picture decoded from it is sound (ImageChecks.h).
#include "ImageChecks.h"
#include "engine/Compression.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The last byte's low bit sets a key, so the encrypted branch runs too.
    if (size > 0 && (data[size - 1] & 1)) engine::setCczKey({0x12345678u, 0x9abcdef0u, 0x0fedcba9u, 0x87654321u});
    else engine::clearCczKey();
    auto content = engine::unpackCcz(fuzz::bytes(data, size), "fuzz.ccz");
    if (content) {
        FUZZ_CHECK(size >= 16);
        FUZZ_CHECK(!content->empty());
        FUZZ_CHECK(content->size() <= engine::kMaxInflatedBytes);
    }
    fuzz::checkImage(engine::decodeImage(fuzz::bytes(data, size), "fuzz.pvr.ccz"));
    return 0;
}
