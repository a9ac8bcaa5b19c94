/*
 * Actions whose whole effect happens in update, which ignores the time it is given and repeats the
 * effect if called again. The ones that act on a node do nothing without a target, and every
 * create goes through autoreleased with true because there is no init step that could fail.
 */
#include "engine/InstantActions.h"

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/RefPtr.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> function) {
    auto* a = new CallFunc();
    a->function_ = std::move(function);
    return autoreleased(a, true);
}

void CallFunc::update(float) {
    if (function_) function_();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
    auto* a = new CallFuncN();
    a->function_ = std::move(function);
    return autoreleased(a, true);
}

void CallFuncN::update(float) {
    if (function_ && target_) {
        RefPtr<Node> hold(target_);  // the call may remove the node
        function_(target_);
    }
}

Show* Show::create() { return autoreleased(new Show(), true); }
void Show::update(float) {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() { return autoreleased(new Hide(), true); }
void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* a = new RemoveSelf();
    a->cleanup_ = cleanup;
    return autoreleased(a, true);
}

// cleanup_ decides whether the node's actions, timers and listeners are dropped or only left
// paused.
void RemoveSelf::update(float) {
    if (target_) target_->removeFromParent(cleanup_);
}

}  // namespace engine
