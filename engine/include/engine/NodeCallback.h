#pragma once
// The one callback form of the controls: a function that receives the node
// that caused the call (the menu item that was activated, the slider whose
// value changed). Game code usually binds a member operation of a target:
//
//     item->setCallback(nodeCallback(this, &HomeLayer::onButtonClicked));
//
// The member may take `Object*`, `Node*` or any node class; the sender is
// handed over through a checked cast (null when it is of another class).
// The target is not counted: it must outlive the control, as the screen that
// owns its buttons does.

#include <functional>
#include <type_traits>

#include "engine/Object.h"

namespace engine {

using NodeCallback = std::function<void(Object* sender)>;

template <class T, class A>
NodeCallback nodeCallback(T* target, void (T::*member)(A*)) {
    static_assert(std::is_base_of_v<Object, A>, "the member must take an Object or a class derived from it");
    if (!target || !member) return {};
    return [target, member](Object* sender) {
        if constexpr (std::is_same_v<A, Object>) {
            (target->*member)(sender);
        } else {
            (target->*member)(dynamic_cast<A*>(sender));
        }
    };
}

}  // namespace engine
