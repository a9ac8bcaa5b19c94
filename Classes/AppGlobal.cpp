/*
 * Holds the game's process-wide profile and catalogue globals and the lookups that read them.
 * getString and getCapacity also work before the catalogues are loaded, giving an empty text and
 * 0, and reset releases the counts held here.
 */
#include "AppGlobal.h"

#include <climits>
#include <cstdlib>

namespace AppGlobal {

bool IS_2048 = false;
float UI_SCALE = 0.f;

engine::RefPtr<LevelArray> stAllLevelsInformation;
engine::RefPtr<TextDictionary> stMapsConfig;
engine::RefPtr<TextDictionary> stAllStrings;

namespace {
// One shared empty text with static lifetime, so that a lookup that misses can still return a
// reference.
const std::string kEmpty;
}

TextDictionary* TextDictionary::create() { return engine::autoreleased(new TextDictionary(), true); }

const std::string& TextDictionary::valueForKey(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? kEmpty : it->second;
}

LevelArray* LevelArray::create() { return engine::autoreleased(new LevelArray(), true); }

LevelArray* LevelArray::first(size_t n) const {
    LevelArray* out = create();
    // The record is shared, not copied: the new array takes its own count on the same dictionary.
    for (size_t i = 0; i < records_.size() && i < n; ++i) out->add(records_[i].get());
    return out;
}

const std::string& getString(const std::string& id) { return stAllStrings ? stAllStrings->valueForKey(id) : kEmpty; }

int getCapacity() {
    if (!stMapsConfig) return 0;
    const std::string& text = stMapsConfig->valueForKey("Capacity");
    if (text.empty()) return 0;
    // atoi's reading, without its undefined overflow: clamped to 0 .. INT_MAX.
    long value = std::strtol(text.c_str(), nullptr, 10);
    if (value < 0) return 0;
    return value > INT_MAX ? INT_MAX : int(value);
}

void reset() {
    IS_2048 = false;
    UI_SCALE = 0.f;
    stAllLevelsInformation = nullptr;
    stMapsConfig = nullptr;
    stAllStrings = nullptr;
}

}  // namespace AppGlobal
