#pragma once
// A non-owning reference that may outlive its target: it reads null once the
// target has been destroyed. Two weak references are equal when they name the
// same object (or both read null), whether or not the object is still alive.

#include "engine/Object.h"

namespace engine {

template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(std::nullptr_t) {}
    WeakRef(T* p) {
        if (p) anchor_ = static_cast<Object*>(p)->weakAnchor();
    }

    // The target, or null when it is gone (or was never set).
    T* get() const { return anchor_ && anchor_->target ? static_cast<T*>(anchor_->target) : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool expired() const { return get() == nullptr; }
    void reset() { anchor_.reset(); }

    // Same object: the anchors are shared by every weak reference to it.
    bool operator==(const WeakRef& o) const {
        if (anchor_ == o.anchor_) return true;
        return get() == nullptr && o.get() == nullptr;
    }
    bool refersTo(const T* p) const { return p ? get() == p : expired(); }

private:
    std::shared_ptr<WeakAnchor> anchor_;
};

}  // namespace engine
