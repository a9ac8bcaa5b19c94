/*
 * Keeps one shared list of weak node handles and clears out the expired ones before each push,
 * pop, peek or count. Callers therefore see only live nodes, with the newest at the back.
 */
#include "widgets/BackStack.h"

#include <algorithm>

#include "widgets/CoverLayer.h"

namespace {
BackStack* s_sharedBackStack = nullptr;
}  // namespace

BackStack* BackStack::sharedBackStack() {
    if (!s_sharedBackStack) s_sharedBackStack = new BackStack();
    return s_sharedBackStack;
}

void BackStack::destroy() {
    delete s_sharedBackStack;
    s_sharedBackStack = nullptr;
}

BackStack::~BackStack() = default;

void BackStack::dropDestroyed() {
    layers_.erase(std::remove_if(layers_.begin(), layers_.end(), [](const auto& l) { return l.expired(); }),
                  layers_.end());
}

void BackStack::pushBackLayer(engine::Node* node) {
    if (!node) return;
    dropDestroyed();
    // Only a repeat of the current top is refused, so a set-up that pushes twice in a row leaves
    // one entry.
    if (!layers_.empty() && layers_.back().refersTo(node)) return;
    layers_.emplace_back(node);
}

engine::Node* BackStack::popBackLayer() {
    dropDestroyed();
    if (layers_.empty()) return nullptr;
    engine::Node* top = layers_.back().get();
    layers_.pop_back();
    return top;
}

CoverLayer* BackStack::getTopBackLayer() {
    dropDestroyed();
    if (layers_.empty()) return nullptr;
    // The cast gives null for a live top that is not a cover, without popping it.
    return dynamic_cast<CoverLayer*>(layers_.back().get());
}

size_t BackStack::size() {
    dropDestroyed();
    return layers_.size();
}
