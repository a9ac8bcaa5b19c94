#pragma once
// The process-wide cache of textures: each picture file is decoded and
// uploaded once, however many sprites show it.
//
// Keys: addImage(name) resolves the name along the search paths (FileUtils)
// and keys the texture by the full path found, so "ui.png" asked for twice
// gives the same Texture, and a language folder's own copy of a picture is a
// texture of its own. Images made in memory are kept under the key they are
// added with.
//
// Counting: the cache holds one count on each texture it keeps. A texture
// returned by addImage also stays alive until the end of the current frame,
// so a caller may keep the raw pointer for the frame even if somebody calls
// removeUnusedTextures() in between. Removing a texture from the cache never
// pulls it from under a sprite: whoever holds a count keeps it alive (and
// drawable); the cache just forgets it, and what it lets go of lives on
// until the end of the frame (its device memory goes then).
//
//     engine::Texture* bg = engine::TextureCache::getInstance().addImage("ui01_menu_bg.jpg");
//     if (!bg) return false;  // missing or undecodable, logged
//     ...
//     engine::TextureCache::getInstance().removeUnusedTextures();  // leaving a screen
//
// All of it runs on the main thread.

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Image.h"
#include "engine/RefPtr.h"
#include "engine/Texture.h"

namespace engine {

class TextureCache {
public:
    static TextureCache& getInstance();

    // The texture of a picture file (loaded on first use). Null with a log
    // line when the name is not found, can't be read or decoded, or there is
    // no render device.
    Texture* addImage(const std::string& name);
    // A texture of an image made in memory, kept under `key`. When the key
    // is already taken the texture already there is returned (the image is
    // not uploaded again).
    Texture* addImage(const Image& image, const std::string& key);

    // A cached texture, without loading anything; null when absent. Accepts
    // the names given to addImage (resolved the same way) and in-memory keys.
    Texture* getTextureForKey(const std::string& name) const;
    // The key under which the cache keeps a texture, or "".
    std::string getKeyForTexture(const Texture* texture) const;

    // Drops the cache's count on every texture that nobody else holds.
    void removeUnusedTextures();
    void removeTexture(Texture* texture);
    void removeTextureForKey(const std::string& name);
    void removeAllTextures();

    size_t textureCount() const { return textures_.size(); }
    // Bytes of pixels of the cached textures (see Texture::byteSize).
    size_t totalBytes() const;
    // One line per cached texture, "key: WxH FORMAT, N bytes, held by N",
    // then a total line.
    std::string describe() const;

private:
    TextureCache() = default;
    std::string keyFor(const std::string& name) const;

    std::unordered_map<std::string, RefPtr<Texture>> textures_;
};

}  // namespace engine
