// gzip and zlib streams: output never beyond the limit asked for (a small one
// here, so the limit's own path runs), the same bytes whatever the limit as
// long as they fit, and a gzip-wrapped picture decodes soundly.
#include "ImageChecks.h"
#include "engine/Compression.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto input = fuzz::bytes(data, size);
    constexpr size_t kSmall = 4096;
    for (auto inflate : {&engine::inflateGzip, &engine::inflateZlib}) {
        auto small = inflate(input, "fuzz.gz", kSmall);
        if (small) FUZZ_CHECK(small->size() <= kSmall);
        auto large = inflate(input, "fuzz.gz", size_t(64) << 20);
        if (small) FUZZ_CHECK(large && *large == *small);
        if (large && large->size() <= kSmall) FUZZ_CHECK(small && *small == *large);
    }
    fuzz::checkImage(engine::decodeImage(input, "fuzz.png.gz"));
    return 0;
}
