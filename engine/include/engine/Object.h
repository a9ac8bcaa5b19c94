#pragma once
// The engine's counted object. Every node, action, listener and shared record
// derives from Object and lives as long as somebody holds a count on it.
//
// Ownership rules:
// - A new Object starts with one count, owned by whoever called `new`.
// - `autorelease()` hands that count to the current autorelease pool, which
//   drops it at the end of the frame. Static factories return autoreleased
//   objects: they survive the frame only if somebody retains them (a parent
//   node, a RefPtr field, the action manager, the event dispatcher).
// - `release()` to zero deletes the object.

#include <cstdint>
#include <memory>

namespace engine {

struct WeakAnchor;

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    void retain() { ++refCount_; }
    // Drops one count; the object is deleted when the count reaches zero.
    // Inline for the common case (other counts remain): the frame's loops
    // hold and drop counts on every node and action they step.
    void release() {
        if (refCount_ > 1) {
            --refCount_;
            return;
        }
        releaseLast();
    }
    // Gives one count to the current autorelease pool; returns this.
    Object* autorelease();

    unsigned referenceCount() const { return refCount_; }
    // How many counts are waiting in autorelease pools.
    unsigned pendingAutoreleases() const { return autoreleaseCount_; }
    // A process-unique number (for logs and debugging; never reused).
    uint64_t objectId() const { return id_; }

private:
    friend class AutoreleasePool;
    template <class T>
    friend class WeakRef;
    const std::shared_ptr<WeakAnchor>& weakAnchor();
    void releaseLast();  // the count is 1 (delete) or already 0 (a fault)

    unsigned refCount_ = 1;
    unsigned autoreleaseCount_ = 0;
    uint64_t id_;
    std::shared_ptr<WeakAnchor> anchor_;  // made on the first weak reference
};

// The shared block behind weak references: it outlives the object and reads
// null once the object is gone.
struct WeakAnchor {
    Object* target = nullptr;
};

// The second step of the two-step construction used by every static factory:
// when `initialised` is true the object is autoreleased and returned,
// otherwise the half-built object is destroyed and null comes back.
//
//     auto* layer = new MyLayer(args);
//     return autoreleased(layer, layer->init());
template <class T>
T* autoreleased(T* object, bool initialised) {
    if (!object) return nullptr;
    if (!initialised) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace engine
