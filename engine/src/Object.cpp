#include "engine/Object.h"

#include "engine/AutoreleasePool.h"
#include "engine/Log.h"

namespace engine {

namespace {
uint64_t g_nextObjectId = 1;
}

Object::Object() : id_(g_nextObjectId++) {}

Object::~Object() {
    if (anchor_) anchor_->target = nullptr;
    if (autoreleaseCount_ > 0) {
        // Deleted by hand while a pool still counts it: forget it so that the
        // drain does not touch freed memory.
        ENGINE_ASSERT_LOG("Object deleted while it is still in an autorelease pool");
        AutoreleasePool::framePool().forget(this);
    }
}

void Object::releaseLast() {
    if (refCount_ == 0) {
        ENGINE_ASSERT_LOG("release() of an object whose count is already zero");
        return;
    }
    if (--refCount_ == 0) delete this;
}

Object* Object::autorelease() {
    AutoreleasePool::current().addObject(this);
    return this;
}

const std::shared_ptr<WeakAnchor>& Object::weakAnchor() {
    if (!anchor_) {
        anchor_ = std::make_shared<WeakAnchor>();
        anchor_->target = this;
    }
    return anchor_;
}

}  // namespace engine
