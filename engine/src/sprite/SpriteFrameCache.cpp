/*
 * Keeps sprite frames by name and loads whole sheets of them. frames_ maps names to frames;
 * sheets_ records, per resolved file path, which names a sheet set and to which frames. The two
 * may drift apart as names are removed or replaced, so a sheet counts as loaded only while
 * intact() finds each of its names still leading to its frame. Frames leaving frames_ go through
 * picture::releaseLater().
 */
#include "engine/SpriteFrameCache.h"

#include <optional>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Plist.h"
#include "engine/SpriteSheet.h"
#include "engine/TextureCache.h"
#include "sprite/PictureCaches.h"

namespace engine {

namespace {
// `name` (text from a file) relative to `folder`; null when it would leave it.
std::optional<std::string> besideFile(const std::string& folder, const std::string& name) {
    // This join is made only for its verdict, as an empty folder gives the name nothing to be
    // joined inside.
    if (!FileUtils::joinInside("folder", name)) return std::nullopt;
    if (folder.empty()) return FileUtils::normalize(name);
    return FileUtils::joinInside(folder, name);
}
}  // namespace

SpriteFrameCache& SpriteFrameCache::getInstance() {
    picture::ensureResetHook();
    static SpriteFrameCache* instance = new SpriteFrameCache();  // never destroyed, like the textures
    return *instance;
}

// The resolved path is the key, so two spellings of one file share a record. It is empty when the
// file can't be found, and loadSheet() never stores that key.
std::string SpriteFrameCache::sheetKey(const std::string& plist) const {
    return FileUtils::getInstance().fullPathForFilename(plist);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) { return loadSheet(plist, {}, nullptr); }

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    if (textureFile.empty()) return loadSheet(plist, {}, nullptr);
    return loadSheet(plist, textureFile, nullptr);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture* texture) {
    if (!texture) {
        logLine("sprite", "Can't load sprite sheet %s with a null texture", plist.c_str());
        return false;
    }
    return loadSheet(plist, {}, texture);
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    auto it = sheets_.find(sheetKey(plist));
    return it != sheets_.end() && intact(it->second);
}

// Goes from path to bytes to description to texture, and touches frames_ only once all of these
// are there, so a load that fails leaves the cache as it was. A texture passed in wins over
// textureFile, and textureFile over the name in the description.
bool SpriteFrameCache::loadSheet(const std::string& plist, const std::string& textureFile, Texture* texture) {
    FileUtils& files = FileUtils::getInstance();
    const std::string path = sheetKey(plist);
    if (path.empty()) {
        logLine("sprite", "Can't find sprite sheet: %s", plist.c_str());
        return false;
    }
    // Only the path decides: while the sheet is intact, the texture arguments are not looked at.
    if (auto it = sheets_.find(path); it != sheets_.end() && intact(it->second)) return true;

    auto bytes = files.getDataFromFile(path);
    if (!bytes) {
        logLine("sprite", "Can't read sprite sheet: %s", path.c_str());
        return false;
    }
    auto root = parsePlist(*bytes, path);
    if (!root) {
        logLine("sprite", "Can't parse sprite sheet: %s", path.c_str());
        return false;
    }
    auto info = parseSpriteSheet(*root, plist);
    if (!info) return false;

    RefPtr<Texture> tex(texture);
    // A textureFile that can't be loaded does not fall back on the texture the description names.
    if (!tex && !textureFile.empty()) tex = TextureCache::getInstance().addImage(textureFile);
    if (!tex && textureFile.empty()) {
        // The texture the description names, next to the description: first
        // along the search paths (so a language folder may hold its own),
        // then beside the file that was actually read.
        auto byName = besideFile(FileUtils::directoryOf(plist), info->textureName);
        if (!byName) {
            logLine("sprite", "Sprite sheet %s: refusing texture name \"%s\": it leaves the sheet's folder",
                    path.c_str(), info->textureName.c_str());
            return false;
        }
        if (files.isFileExist(*byName)) {
            tex = TextureCache::getInstance().addImage(*byName);
        } else if (auto beside = besideFile(FileUtils::directoryOf(path), info->textureName);
                   beside && files.isFileExist(*beside)) {
            tex = TextureCache::getInstance().addImage(*beside);
        } else {
            logLine("sprite", "Sprite sheet %s: can't find its texture %s", path.c_str(), byName->c_str());
        }
    }
    if (!tex) {
        logLine("sprite", "Can't load sprite sheet %s: no texture", path.c_str());
        return false;
    }

    Sheet sheet;
    // Records each name and its frame at the same index; intact() and removeSpriteFramesFromFile()
    // rely on the two lists staying in step.
    auto add = [&](const std::string& name, SpriteFrame* frame) {
        put(name, frame);
        sheet.names.push_back(name);
        sheet.frames.emplace_back(frame);
    };
    for (const SpriteFrameInfo& f : info->frames) {
        SpriteFrame* frame = SpriteFrame::createWithTexture(tex.get(), f.rect, f.rotated, f.offset, f.originalSize);
        // One bad frame costs only itself and its aliases; the rest of the sheet still loads.
        if (!frame) {
            logLine("sprite", "Sprite sheet %s: frame \"%s\" skipped", path.c_str(), f.name.c_str());
            continue;
        }
        add(f.name, frame);
        for (const std::string& alias : f.aliases) add(alias, frame);
    }
    // Replaces the record of an earlier load that is no longer intact.
    sheets_[path] = std::move(sheet);
    return true;
}

// One name gone or taken over by another frame is enough to make loadSheet() read the file again.
// A sheet with no names is intact.
bool SpriteFrameCache::intact(const Sheet& sheet) const {
    for (size_t i = 0; i < sheet.names.size(); ++i) {
        auto f = frames_.find(sheet.names[i]);
        if (f == frames_.end() || !sheet.frames[i].refersTo(f->second.get())) return false;
    }
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame || name.empty()) {
        logLine("sprite", "Can't add a sprite frame without a frame or a name (\"%s\")", name.c_str());
        return;
    }
    put(name, frame);
}

void SpriteFrameCache::put(const std::string& name, SpriteFrame* frame) {
    RefPtr<SpriteFrame>& slot = frames_[name];
    if (slot.get() == frame) return;
    // For a new name the slot is still empty here. An old frame is handed over before the
    // assignment drops the map's reference.
    picture::releaseLater(slot);
    slot = frame;
}

void SpriteFrameCache::dropIf(const std::function<bool(const std::string&, const SpriteFrame&)>& test) {
    for (auto it = frames_.begin(); it != frames_.end();) {
        if (test(it->first, *it->second)) {
            picture::releaseLater(it->second);
            it = frames_.erase(it);
        } else {
            ++it;
        }
    }
}

bool SpriteFrameCache::addAlias(const std::string& alias, const std::string& name) {
    auto it = frames_.find(name);
    if (it == frames_.end() || alias.empty()) return false;
    // Holds the frame itself, since put() may insert into frames_ and make the iterator invalid.
    RefPtr<SpriteFrame> frame = it->second;
    put(alias, frame.get());
    return true;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second.get();
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto it = frames_.find(name);
    if (it == frames_.end()) return;
    picture::releaseLater(it->second);
    frames_.erase(it);
}

// Names that now lead to a different frame are left alone, so a frame put there later survives the
// removal of this sheet.
void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto it = sheets_.find(sheetKey(plist));
    if (it == sheets_.end()) return;
    const Sheet& sheet = it->second;
    for (size_t i = 0; i < sheet.names.size(); ++i) {
        auto f = frames_.find(sheet.names[i]);
        if (f != frames_.end() && sheet.frames[i].refersTo(f->second.get())) {
            picture::releaseLater(f->second);
            frames_.erase(f);
        }
    }
    sheets_.erase(it);
}

// The sheet records stay, but intact() now fails for those that lost a name, so a later load
// brings the frames back.
void SpriteFrameCache::removeSpriteFramesFromTexture(const Texture* texture) {
    if (!texture) return;
    dropIf([texture](const std::string&, const SpriteFrame& frame) { return frame.getTexture() == texture; });
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    // A frame known under several names is held once per name.
    std::unordered_map<const SpriteFrame*, unsigned> names;
    for (const auto& [name, frame] : frames_) ++names[frame.get()];
    // A frame under two names with a count of 2 is held by the cache alone and goes; a count of 3
    // means someone else, such as a sprite, still holds it.
    dropIf([&names](const std::string&, const SpriteFrame& frame) { return frame.referenceCount() == names[&frame]; });
}

void SpriteFrameCache::removeSpriteFrames() {
    dropIf([](const std::string&, const SpriteFrame&) { return true; });
    sheets_.clear();
}

}  // namespace engine
