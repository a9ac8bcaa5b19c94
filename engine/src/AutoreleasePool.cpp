#include "engine/AutoreleasePool.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Object.h"

namespace engine {

namespace {
// Innermost last. The frame pool is never on this list: it is the fallback.
std::vector<AutoreleasePool*>& nestedPools() {
    static std::vector<AutoreleasePool*> pools;
    return pools;
}
}  // namespace

AutoreleasePool::AutoreleasePool(FrameTag) : isFramePool_(true) { objects_.reserve(256); }

AutoreleasePool::AutoreleasePool() { nestedPools().push_back(this); }

AutoreleasePool::~AutoreleasePool() {
    drain();
    if (!isFramePool_) {
        auto& pools = nestedPools();
        pools.erase(std::remove(pools.begin(), pools.end(), this), pools.end());
    }
}

AutoreleasePool& AutoreleasePool::framePool() {
    static AutoreleasePool pool{FrameTag{}};
    return pool;
}

AutoreleasePool& AutoreleasePool::current() {
    auto& pools = nestedPools();
    return pools.empty() ? framePool() : *pools.back();
}

void AutoreleasePool::addObject(Object* object) {
    if (!object) return;
    ++object->autoreleaseCount_;
    objects_.push_back(object);
}

void AutoreleasePool::drain() {
    // Releasing may delete objects whose destructors autorelease others into
    // this pool, so drain until nothing is left.
    while (!objects_.empty()) {
        draining_.swap(objects_);
        for (size_t i = 0; i < draining_.size(); ++i) {
            Object* o = draining_[i];
            if (!o) continue;  // forgotten while draining
            --o->autoreleaseCount_;
            o->release();
        }
        draining_.clear();
    }
}

bool AutoreleasePool::contains(const Object* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

void AutoreleasePool::forget(const Object* object) {
    // The object may be in any open pool, even in one being drained: null
    // the entries (the drain skips them) rather than erasing under a loop.
    auto wipe = [object](AutoreleasePool& pool) {
        for (auto& o : pool.objects_)
            if (o == object) o = nullptr;
        for (auto& o : pool.draining_)
            if (o == object) o = nullptr;
    };
    wipe(framePool());
    for (AutoreleasePool* p : nestedPools()) wipe(*p);
}

}  // namespace engine
