#include "sprite/PictureCaches.h"

#include "engine/AnimationCache.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"

namespace engine::picture {

namespace {
void resetPictureCaches() {
    // Animations hold frames, frames hold textures: drop them in that order.
    AnimationCache::getInstance().removeAllAnimations();
    SpriteFrameCache::getInstance().removeSpriteFrames();
    AutoreleasePool::framePool().drain();
    TextureCache::getInstance().removeAllTextures();
    AutoreleasePool::framePool().drain();
    // Whatever survives (held outside the caches) must not reach a device
    // that is about to go.
    Texture::detachAllFromDevices();
}
}  // namespace

void ensureResetHook() {
    static bool added = false;
    if (added) return;
    added = true;
    Director::addResetHook(&resetPictureCaches);
}

}  // namespace engine::picture
