// Both base64 codecs: the records' (stops at the first character outside
// the alphabet) and the engine's (property lists, particle textures; skips
// white space, refuses anything else). Beyond the sanitizers: decoding gives
// at most 3 bytes per 4 characters, anything encoded decodes back to itself
// through either codec, and a text the engine's codec accepts decodes to the
// same bytes through the records' once its white space is gone.
#include <algorithm>

#include "FuzzSupport.h"
#include "plist/Base64.h"
#include "utilities/Base64.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(fuzz::text(data, size));

    const std::string decoded = base64_decode(input);
    FUZZ_CHECK(decoded.size() <= size / 4 * 3 + 2);

    const std::string encoded = base64_encode(input);
    FUZZ_CHECK(encoded.size() == (size + 2) / 3 * 4);
    FUZZ_CHECK(base64_decode(encoded) == input);
    auto engineRound = engine::decodeBase64(encoded, size);
    FUZZ_CHECK(engineRound && std::string(engineRound->begin(), engineRound->end()) == input);

    auto strict = engine::decodeBase64(input, size);
    if (strict) {
        FUZZ_CHECK(strict->size() <= size / 4 * 3 + 2);
        std::string compact;
        std::copy_if(input.begin(), input.end(), std::back_inserter(compact),
                     [](char c) { return c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v'; });
        FUZZ_CHECK(base64_decode(compact) == std::string(strict->begin(), strict->end()));
    }
    return 0;
}
