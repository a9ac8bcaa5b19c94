#pragma once
// The one callback form of the toolkit: a target object and one of its member
// functions taking the node that caused the call (the clicked button, the
// released slider, the cover being closed, the dialog that was answered).
//
//     button->setOnClickedListener(this, nodeHandler(&HomeLayer::onPlayClicked));
//     cover->setCloseCallback(this, nodeHandler(&GameScene::onPanelClosed));
//
// The target is not owned: whoever sets a listener keeps its target alive
// for as long as the widget may call it (in practice the target is the
// screen that holds the widget). A pair with no target or no handler is
// "not set" and calls nothing.

#include "engine/Node.h"
#include "engine/Object.h"

using NodeHandler = void (engine::Object::*)(engine::Node*);

// A member function of any counted class as a NodeHandler.
template <class T>
NodeHandler nodeHandler(void (T::*handler)(engine::Node*)) {
    return static_cast<NodeHandler>(handler);
}

struct NodeCallback {
    engine::Object* target = nullptr;
    NodeHandler handler = nullptr;

    NodeCallback() = default;
    NodeCallback(engine::Object* t, NodeHandler h) : target(t), handler(h) {}

    bool isSet() const { return target != nullptr && handler != nullptr; }
    void clear() {
        target = nullptr;
        handler = nullptr;
    }
    // Calls the handler on the target with `sender`; false when not set.
    bool call(engine::Node* sender) const {
        if (!isSet()) return false;
        (target->*handler)(sender);
        return true;
    }
};
