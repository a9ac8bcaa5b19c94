/*
 * Keeps animations by name in one shared instance. Entries that are replaced or removed go through
 * releaseLater first, so a pointer from getAnimation stays good until the frame ends.
 */
#include "engine/AnimationCache.h"

#include "engine/Log.h"
#include "sprite/PictureCaches.h"

namespace engine {

AnimationCache& AnimationCache::getInstance() {
    picture::ensureResetHook();
    static AnimationCache* instance = new AnimationCache();  // never destroyed, like the textures
    return *instance;
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    if (!animation || name.empty()) {
        logLine("sprite", "Can't keep an animation without an animation or a name (\"%s\")", name.c_str());
        return;
    }
    RefPtr<Animation>& slot = animations_[name];
    // Storing the same animation again changes nothing. For a new name the slot is still empty,
    // and releaseLater then does nothing.
    if (slot.get() == animation) return;
    picture::releaseLater(slot);
    slot = animation;
}

Animation* AnimationCache::getAnimation(const std::string& name) const {
    auto it = animations_.find(name);
    return it == animations_.end() ? nullptr : it->second.get();
}

void AnimationCache::removeAnimation(const std::string& name) {
    auto it = animations_.find(name);
    if (it == animations_.end()) return;
    picture::releaseLater(it->second);
    animations_.erase(it);
}

void AnimationCache::removeAllAnimations() {
    // Must come before clear(), which would drop the references at once.
    for (auto& entry : animations_) picture::releaseLater(entry.second);
    animations_.clear();
}

}  // namespace engine
