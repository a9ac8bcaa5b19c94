#pragma once
// The picture caches (textures, sprite frames, animations) empty themselves
// when the scene runner is reset, in the order that lets every texture go
// while its device still exists. Each cache and every texture upload makes
// sure the hook is in place.
//
// Removing from a cache never frees anything before the end of the frame
// (releaseLater), so raw pointers handed out during the frame stay valid.

#include "engine/Object.h"
#include "engine/RefPtr.h"

namespace engine::picture {

void ensureResetHook();

// Drops a cache's count through the current autorelease pool: whatever was
// taken from a cache earlier in the frame stays good until the frame ends,
// even if the cache lets go of it in between.
template <class T>
void releaseLater(RefPtr<T>& ref) {
    if (T* p = ref.get()) {
        p->retain();
        p->autorelease();
    }
    ref = nullptr;
}

}  // namespace engine::picture
