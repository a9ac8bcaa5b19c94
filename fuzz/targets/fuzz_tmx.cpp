// Tiled maps from any bytes (external tilesets and templates are looked for
// in an empty folder). Beyond the sanitizers: a layer with data holds
// exactly width * height tile ids, and every object has the attributes a
// level reads.
#include "FuzzSupport.h"
#include "engine/TiledMapInfo.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto map = engine::TiledMapInfo::loadFromString(fuzz::text(data, size), fuzz::scratchFolder(), "fuzz.tmx");
    if (!map) return 0;
    FUZZ_CHECK(map->width() >= 0 && map->height() >= 0);
    for (const auto& layer : map->layers()) {
        if (!layer.hasData) continue;
        FUZZ_CHECK(layer.width >= 0 && layer.height >= 0);
        FUZZ_CHECK(layer.gids.size() == size_t(layer.width) * size_t(layer.height));
    }
    for (const auto& group : map->objectGroups())
        for (const auto& object : group.objects)
            for (const char* key : {"name", "type", "x", "y", "width", "height"}) FUZZ_CHECK(object.count(key) == 1);
    return 0;
}
