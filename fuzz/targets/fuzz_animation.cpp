// The levels' animation descriptions, loaded from a file as a level loads
// them (the sheets they name are looked for beside it, in an empty folder).
// Beyond the sanitizers: a description that loads can be freed, and then
// nothing of it is remembered; one that doesn't load registers nothing.
#include <fstream>

#include "AnimationPacker/AnimatePacker.h"
#include "FuzzSupport.h"
#include "engine/AutoreleasePool.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The objects a load makes for the pool are dropped at the end of the
    // input, as the game's frame drains them: otherwise the pool grows with
    // every input and each one ends in a whole leak scan.
    engine::AutoreleasePool pool;
    const std::string path = fuzz::scratchFolder() + "L01_anim.xml";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    AnimatePacker* packer = AnimatePacker::getInstance();
    const bool loaded = packer->loadAnimations(path);
    FUZZ_CHECK(loaded == packer->isLoaded(path));
    if (loaded) {
        // In the folder, or the folder itself ("." names it; it reads as no sheet).
        for (const std::string& sheet : packer->sheetsOf(path))
            FUZZ_CHECK((sheet + "/").rfind(fuzz::scratchFolder(), 0) == 0);
        packer->freeAnimations(path);
        FUZZ_CHECK(!packer->isLoaded(path));
    }
    AnimatePacker::destroyInstance();
    return 0;
}
