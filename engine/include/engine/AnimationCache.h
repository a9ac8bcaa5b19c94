#pragma once
// The process-wide table of animations by name (the game's animation loader
// registers every animation it reads here; scenes play them by name).
//
//     engine::AnimationCache::getInstance().addAnimation(walk, "hero_walk");
//     if (auto* a = engine::AnimationCache::getInstance().getAnimation("hero_walk"))
//         sprite->runAction(engine::RepeatForever::create(engine::Animate::create(a)));
//
// An animation removed or replaced lives on until the end of the frame (and
// for as long as a running Animate holds it). Main thread only.

#include <cstddef>
#include <string>
#include <unordered_map>

#include "engine/Animation.h"
#include "engine/RefPtr.h"

namespace engine {

class AnimationCache {
public:
    static AnimationCache& getInstance();

    // Keeps the animation under the name, replacing whatever had it. A null
    // animation or an empty name is refused (logged).
    void addAnimation(Animation* animation, const std::string& name);
    // Null when there is none.
    Animation* getAnimation(const std::string& name) const;
    void removeAnimation(const std::string& name);
    void removeAllAnimations();
    size_t animationCount() const { return animations_.size(); }

private:
    AnimationCache() = default;
    std::unordered_map<std::string, RefPtr<Animation>> animations_;
};

}  // namespace engine
