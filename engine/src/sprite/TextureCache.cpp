/*
 * Shares textures between callers by keeping each under a string key: the full path of a picture
 * file, or a name the caller chose for an in-memory image. A request is looked up in textures_
 * first, and a miss on a file name goes on to read, decode and upload the picture. Failures store
 * nothing, so a later request tries again. The map holds its own reference to each texture, and
 * the removal methods pass it to picture::releaseLater before the entry is erased.
 */
#include "engine/TextureCache.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "engine/FileUtils.h"
#include "engine/ImageDecoder.h"
#include "engine/Log.h"
#include "sprite/PictureCaches.h"

namespace engine {

TextureCache& TextureCache::getInstance() {
    picture::ensureResetHook();
    // Never destroyed: the process may end after its render device is gone.
    static TextureCache* instance = new TextureCache();
    return *instance;
}

// An existing key wins over the file search, so in-memory keys are found without touching the
// disk. An empty result matches no entry, because both addImage overloads refuse empty keys.
std::string TextureCache::keyFor(const std::string& name) const {
    if (name.empty()) return {};
    if (textures_.count(name)) return name;  // an in-memory key, or a full path
    return FileUtils::getInstance().fullPathForFilename(name);
}

Texture* TextureCache::addImage(const std::string& name) {
    if (name.empty()) {
        logLine("texture", "Can't load a picture without a name");
        return nullptr;
    }
    FileUtils& files = FileUtils::getInstance();
    const std::string path = textures_.count(name) ? name : files.fullPathForFilename(name);
    if (path.empty()) {
        logLine("texture", "Can't find picture file: %s", name.c_str());
        return nullptr;
    }
    if (auto it = textures_.find(path); it != textures_.end()) {
        Texture* texture = it->second.get();
        // The extra reference is dropped by the autorelease pool, so the caller can use the
        // texture this frame even if the entry is removed meanwhile.
        texture->retain();
        texture->autorelease();
        return texture;
    }
    auto bytes = files.getDataFromFile(path);
    if (!bytes) {
        logLine("texture", "Can't read picture file: %s", path.c_str());
        return nullptr;
    }
    auto image = decodeImage(*bytes, path);
    if (!image) {
        logLine("texture", "Can't decode picture file: %s", path.c_str());
        return nullptr;
    }
    Texture* texture = Texture::createWithImage(std::move(*image), path);  // autoreleased: alive for the frame
    if (!texture) return nullptr;
    // Stored under the resolved path, so different names for one file share a single entry.
    textures_.emplace(path, texture);
    return texture;
}

Texture* TextureCache::addImage(const Image& image, const std::string& key) {
    if (key.empty()) {
        logLine("texture", "Can't keep a texture under an empty key");
        return nullptr;
    }
    // A key already in use returns its old texture and ignores the new image; remove the key first
    // to replace the picture.
    if (auto it = textures_.find(key); it != textures_.end()) {
        Texture* texture = it->second.get();
        texture->retain();
        texture->autorelease();
        return texture;
    }
    Texture* texture = Texture::createWithImage(image, key);
    if (!texture) return nullptr;
    textures_.emplace(key, texture);
    return texture;
}

// Lookup only: it neither loads a file nor adds a reference for the caller.
Texture* TextureCache::getTextureForKey(const std::string& name) const {
    auto it = textures_.find(keyFor(name));
    return it == textures_.end() ? nullptr : it->second.get();
}

std::string TextureCache::getKeyForTexture(const Texture* texture) const {
    if (!texture) return {};
    for (const auto& [key, t] : textures_)
        if (t.get() == texture) return key;
    return {};
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 is the map's own reference. Textures that addImage handed out this frame
        // still have a release pending, so they count higher and stay.
        if (it->second->referenceCount() == 1) {
            picture::releaseLater(it->second);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeTexture(Texture* texture) {
    if (!texture) return;
    for (auto it = textures_.begin(); it != textures_.end(); ++it)
        if (it->second.get() == texture) {
            picture::releaseLater(it->second);
            textures_.erase(it);
            // Returning at once matters, since erase has invalidated the iterator.
            return;
        }
}

void TextureCache::removeTextureForKey(const std::string& name) {
    auto it = textures_.find(keyFor(name));
    if (it == textures_.end()) return;
    picture::releaseLater(it->second);
    textures_.erase(it);
}

void TextureCache::removeAllTextures() {
    for (auto& entry : textures_) picture::releaseLater(entry.second);
    textures_.clear();
}

size_t TextureCache::totalBytes() const {
    size_t total = 0;
    for (const auto& [key, texture] : textures_) total += texture->byteSize();
    return total;
}

std::string TextureCache::describe() const {
    // Sorting pointers avoids copying the keys; they stay valid because the map doesn't change
    // here.
    std::vector<const std::string*> keys;
    for (const auto& entry : textures_) keys.push_back(&entry.first);
    std::sort(keys.begin(), keys.end(), [](const std::string* a, const std::string* b) { return *a < *b; });
    std::string out;
    char line[128];
    for (const std::string* key : keys) {
        const Texture& t = *textures_.at(*key);
        std::snprintf(line, sizeof line, ": %dx%d %s, %zu bytes, held by %u\n", t.getPixelsWide(), t.getPixelsHigh(),
                      pixelFormatName(t.getPixelFormat()), t.byteSize(), t.referenceCount());
        // The key is appended outside the fixed buffer, so a long path isn't cut off.
        out += *key;
        out += line;
    }
    std::snprintf(line, sizeof line, "%zu textures, %zu bytes\n", textures_.size(), totalBytes());
    out += line;
    return out;
}

}  // namespace engine
