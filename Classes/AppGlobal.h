#pragma once
// Process-wide values of the game: the display profile fixed at launch and
// the read-only catalogues filled by the loading screen.
//
//     if (AppGlobal::IS_2048) y *= 2;
//     layer->setScale(AppGlobal::UI_SCALE);
//     const std::string& folder = AppGlobal::stAllLevelsInformation->at(0)->valueForKey("folderid");
//     int playable = AppGlobal::getCapacity();
//     const std::string& ok = AppGlobal::getString("button_ok");   // "" when the id is missing
//
// The catalogues are counted engine objects, held by these globals until the
// process ends (a screen that keeps one takes a count of its own).

#include <map>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/RefPtr.h"

namespace AppGlobal {

// Texts by key: a level record, the catalogue configuration, the strings.
class TextDictionary : public engine::Object {
public:
    // A new, empty dictionary (autoreleased).
    static TextDictionary* create();

    // The text under `key`, or the empty text when there is none.
    const std::string& valueForKey(const std::string& key) const;
    bool hasKey(const std::string& key) const { return values_.count(key) != 0; }
    // Stores `value` under `key`, replacing what was there.
    void setValue(const std::string& key, const std::string& value) { values_[key] = value; }
    size_t count() const { return values_.size(); }
    const std::map<std::string, std::string>& entries() const { return values_; }

private:
    std::map<std::string, std::string> values_;
};

// The level catalogue: level records in catalogue order, the position being
// the level's index from 0.
class LevelArray : public engine::Object {
public:
    static LevelArray* create();

    size_t count() const { return records_.size(); }
    // The record at `index`, or null past the end.
    TextDictionary* at(size_t index) const { return index < records_.size() ? records_[index].get() : nullptr; }
    void add(TextDictionary* record) { records_.emplace_back(record); }
    // The first `n` records (all of them when there are fewer), as a new array.
    LevelArray* first(size_t n) const;

private:
    std::vector<engine::RefPtr<TextDictionary>> records_;
};

// The display profile: true for 2048 x 1536, false for 1024 x 768.
extern bool IS_2048;
// The scale interface layers apply to themselves; 0 until launch.
extern float UI_SCALE;

// Filled by the loading screen. The catalogue is an empty array when its
// table can't be read; the configuration is null when the catalogue failed
// and empty when its own table failed; the strings are null until loaded.
extern engine::RefPtr<LevelArray> stAllLevelsInformation;
extern engine::RefPtr<TextDictionary> stMapsConfig;
extern engine::RefPtr<TextDictionary> stAllStrings;

// The interface text of `id`: "" when the strings or the id are missing.
const std::string& getString(const std::string& id);
// "Capacity" of the configuration as a number: 0 when it is missing, empty
// or not a number (atoi rules: "12abc" reads 12); negative texts read 0 and
// overlong ones INT_MAX.
int getCapacity();

// Back to the state before launch (profile, scale, catalogues). Part of
// GameState::reset().
void reset();

}  // namespace AppGlobal
