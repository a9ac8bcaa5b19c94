#pragma once
// The process-wide table of sprite frames by name, filled from sprite sheets
// (the property lists that texture packers write, SpriteSheet.h) and from
// single frames added by hand.
//
// Loading a sheet: the description is found along the search paths; its
// texture is the one the description names (relative to the description's
// folder; names that climb out of it are refused), or the description's own
// name with ".png", or the texture file given by the caller. Every frame of
// the sheet goes into the table under its name and its aliases; a name that
// is already taken is taken over by the newer frame. Loading a sheet that is
// already loaded does nothing, unless some of its frames were removed since
// (by name, by texture or as unused): then it is read again.
//
// Removing a sheet removes the names it brought in that still show its
// frames (a name another sheet has taken over since stays), and nothing else.
// A frame the cache lets go of (removed or replaced) lives on until the end
// of the frame, so a pointer taken from the cache earlier in the frame stays
// good; a sprite showing it keeps it for as long as it shows it.
//
//     auto& frames = engine::SpriteFrameCache::getInstance();
//     frames.addSpriteFramesWithFile("in-game.plist");         // texture from the sheet
//     frames.addSpriteFramesWithFile("maps/a/a_word.plist", "maps/a/a_word.pvr.ccz");
//     engine::SpriteFrame* f = frames.getSpriteFrameByName("ui04_pause.png");  // null if absent
//     frames.removeSpriteFramesFromFile("maps/a/a_word.plist");
//
// Main thread only.

#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/RefPtr.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture.h"
#include "engine/WeakRef.h"

namespace engine {

class SpriteFrameCache {
public:
    static SpriteFrameCache& getInstance();

    // False (with a log line, nothing added) when the description or its
    // texture can't be found or read, or it is not a sprite sheet. Frames
    // the texture can't hold are skipped with a log line.
    bool addSpriteFramesWithFile(const std::string& plist);
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    bool addSpriteFramesWithFile(const std::string& plist, Texture* texture);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;

    // One frame under a name (replacing whatever had the name).
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Another name for a frame already in the table; false when `name` is
    // not in the table.
    bool addAlias(const std::string& alias, const std::string& name);

    // Null when there is no such frame (no log line: callers decide).
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;

    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFramesFromFile(const std::string& plist);
    // Every name showing a frame of this texture.
    void removeSpriteFramesFromTexture(const Texture* texture);
    // Names whose frame nobody else holds.
    void removeUnusedSpriteFrames();
    void removeSpriteFrames();

    size_t frameCount() const { return frames_.size(); }

private:
    SpriteFrameCache() = default;
    struct Sheet {
        std::vector<std::string> names;            // names the sheet brought in
        std::vector<WeakRef<SpriteFrame>> frames;  // the frame each name was given
    };
    bool loadSheet(const std::string& plist, const std::string& textureFile, Texture* texture);
    std::string sheetKey(const std::string& plist) const;
    void put(const std::string& name, SpriteFrame* frame);
    void dropIf(const std::function<bool(const std::string&, const SpriteFrame&)>& test);
    // Whether every name the sheet brought in still shows its frame.
    bool intact(const Sheet& sheet) const;

    std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
    std::unordered_map<std::string, Sheet> sheets_;  // by the description's full path
};

}  // namespace engine
