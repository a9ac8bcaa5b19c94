/*
 * Makes autoreleased level records; no set-up step can reject one.
 */
#include "scenes/LevelMapItem.h"

LevelMapItem* LevelMapItem::create(unsigned level, bool playable) {
    auto* item = new LevelMapItem(level, playable);
    return engine::autoreleased(item, true);
}
