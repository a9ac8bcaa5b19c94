#pragma once
// Pools of counts to drop later. There is always a frame pool at the bottom,
// drained by the scene runner at the end of every frame; code that makes many
// short-lived objects in a loop can open a nested pool on the stack, which
// becomes the current pool until it goes out of scope (and drains then).

#include <cstddef>
#include <vector>

namespace engine {

class Object;

class AutoreleasePool {
public:
    AutoreleasePool();   // becomes the current pool
    ~AutoreleasePool();  // drains, then the previous pool is current again
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;

    void addObject(Object* object);
    // Drops every count held; objects released during the drain that
    // autorelease others are drained too.
    void drain();
    bool contains(const Object* object) const;
    size_t size() const { return objects_.size(); }

    // The innermost pool (the frame pool when no nested pool is open).
    static AutoreleasePool& current();
    // The frame pool, drained once per frame.
    static AutoreleasePool& framePool();

private:
    friend class Object;
    struct FrameTag {};
    explicit AutoreleasePool(FrameTag);
    void forget(const Object* object);  // an object deleted while still pooled

    std::vector<Object*> objects_;
    std::vector<Object*> draining_;
    bool isFramePool_ = false;
};

}  // namespace engine
