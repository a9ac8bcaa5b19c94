// Sprite-sheet descriptions: a property list read, then its frames. Beyond
// the sanitizers: a sheet returned has frames (unless it lists none), each
// with a trimmed size that is its stored area's (swapped when rotated).
#include "PlistChecks.h"
#include "engine/SpriteSheet.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto root = engine::parsePlist(fuzz::bytes(data, size), "fuzz.plist");  // fuzz_plist_* check the reading
    if (!root) return 0;
    auto sheet = engine::parseSpriteSheet(*root, "fuzz.plist");
    if (!sheet) return 0;
    // Refused when it lists frames of which none can be read; a sheet of no
    // frames at all is an empty sheet.
    FUZZ_CHECK(!sheet->frames.empty() || root->at("frames").asDictionary().empty());
    FUZZ_CHECK(!sheet->textureName.empty());
    for (const auto& frame : sheet->frames) {
        const engine::Size trimmed = frame.trimmedSize();
        FUZZ_CHECK(frame.rotated ? trimmed.width == frame.rect.size.height : trimmed.width == frame.rect.size.width);
    }
    return 0;
}
