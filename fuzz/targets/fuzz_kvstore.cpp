// The engine's key-value store file. Beyond the sanitizers: a file that
// parses, written again, reads back equal, and writing is stable from then
// on; anything written parses.
#include "FuzzSupport.h"
#include "engine/KeyValueStore.h"

using engine::KeyValueStore;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(fuzz::text(data, size));
    auto records = KeyValueStore::parse(text);
    if (records) {
        const std::string written = KeyValueStore::serialize(*records);
        auto again = KeyValueStore::parse(written);
        FUZZ_CHECK(again && *again == *records);
        FUZZ_CHECK(KeyValueStore::serialize(*again) == written);
    }
    // The input cut into a key and a value, as a setter would store them.
    const size_t half = size / 2;
    std::map<std::string, std::string> one{{text.substr(0, half), text.substr(half)}};
    auto back = KeyValueStore::parse(KeyValueStore::serialize(one));
    FUZZ_CHECK(back && *back == one);
    return 0;
}
