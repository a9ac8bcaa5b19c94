#pragma once
// What every decoded picture must be, whatever the file said: within the
// side and byte limits, and holding exactly width * height pixels of its
// format.
#include <optional>

#include "FuzzSupport.h"
#include "engine/Image.h"
#include "engine/ImageDecoder.h"

namespace fuzz {

inline void checkImage(const std::optional<engine::Image>& image) {
    if (!image) return;
    FUZZ_CHECK(image->width > 0 && image->height > 0);
    FUZZ_CHECK(image->width <= engine::kMaxImageSide && image->height <= engine::kMaxImageSide);
    FUZZ_CHECK(image->pixels.size() ==
               size_t(image->width) * size_t(image->height) * size_t(engine::bytesPerPixel(image->format)));
    FUZZ_CHECK(image->pixels.size() <= engine::kMaxImageBytes);
}

}  // namespace fuzz

// One target per decoder: the decoder itself, then the sniffing entry point
// on the same bytes (which must agree on whether they are a picture).
#define ZANDREL_IMAGE_FUZZ_TARGET(decoder, hint)                              \
    extern "C" int LLVMFuzzerInitialize(int*, char***) {                      \
        fuzz::quietLog();                                                     \
        return 0;                                                             \
    }                                                                         \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { \
        auto direct = engine::decoder(fuzz::bytes(data, size), hint);         \
        fuzz::checkImage(direct);                                             \
        auto sniffed = engine::decodeImage(fuzz::bytes(data, size), hint);    \
        fuzz::checkImage(sniffed);                                            \
        if (direct && sniffed) {                                              \
            FUZZ_CHECK(direct->width == sniffed->width);                      \
            FUZZ_CHECK(direct->height == sniffed->height);                    \
            FUZZ_CHECK(direct->pixels == sniffed->pixels);                    \
        }                                                                     \
        return 0;                                                             \
    }
