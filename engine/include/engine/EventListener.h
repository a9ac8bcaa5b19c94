#pragma once
// Listeners: a set of callbacks registered with the event dispatcher, either
// bound to a node (scene-graph priority: the node drawn in front is asked
// first; the listener pauses and dies with the node) or with a fixed priority.
//
//     auto* listener = TouchListener::create();
//     listener->setSwallowTouches(true);
//     listener->onTouchBegan = [this](Touch* t, Event*) { return hit(t); };
//     listener->onTouchEnded = [this](Touch* t, Event*) { click(t); };
//     dispatcher.addListener(listener, this);

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Object.h"

namespace engine {

class Event;
class CustomEvent;
class Node;
class Touch;

class EventListener : public Object {
public:
    enum class Type { Touch, Key, Custom };

    Type getType() const { return type_; }
    // A disabled listener receives nothing (and keeps its registration).
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    bool isRegistered() const { return registered_; }
    bool isPaused() const { return paused_; }
    // The node it is bound to, or null (fixed priority or not registered).
    Node* getNode() const { return node_; }
    int getFixedPriority() const { return fixedPriority_; }

protected:
    explicit EventListener(Type type) : type_(type) {}

private:
    friend class EventDispatcher;
    Type type_;
    bool enabled_ = true;
    bool registered_ = false;
    bool paused_ = false;
    Node* node_ = nullptr;
    int fixedPriority_ = 0;
    uint64_t sequence_ = 0;  // order of registration
};

// One listener per touch: a touch is claimed when onTouchBegan returns true,
// and only a claimer receives the touch's moves, end and cancel. Several
// fingers are routed separately, each to the listeners that claimed it.
class TouchListener : public EventListener {
public:
    static TouchListener* create();
    // A swallowing listener that hands each phase to the handler's own
    // onTouchBegan / onTouchMoved / onTouchEnded / onTouchCancelled (virtual
    // where the handler's class makes them so): the usual set-up of a control.
    template <class Handler>
    static TouchListener* createForHandlers(Handler* handler) {
        TouchListener* listener = create();
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [handler](Touch* t, Event* e) { return handler->onTouchBegan(t, e); };
        listener->onTouchMoved = [handler](Touch* t, Event* e) { handler->onTouchMoved(t, e); };
        listener->onTouchEnded = [handler](Touch* t, Event* e) { handler->onTouchEnded(t, e); };
        listener->onTouchCancelled = [handler](Touch* t, Event* e) { handler->onTouchCancelled(t, e); };
        return listener;
    }

    // A claimed touch is not offered to the listeners behind this one.
    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }
    bool claims(int touchId) const;

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

private:
    friend class EventDispatcher;
    TouchListener() : EventListener(Type::Touch) {}
    bool swallow_ = false;
    std::vector<int> claimed_;
};

class KeyListener : public EventListener {
public:
    static KeyListener* create();
    std::function<void(int keyCode, Event*)> onKeyPressed;
    std::function<void(int keyCode, Event*)> onKeyReleased;

private:
    KeyListener() : EventListener(Type::Key) {}
};

class CustomEventListener : public EventListener {
public:
    static CustomEventListener* create(const std::string& eventName, std::function<void(CustomEvent*)> callback);
    const std::string& getEventName() const { return eventName_; }
    std::function<void(CustomEvent*)> onEvent;

private:
    CustomEventListener() : EventListener(Type::Custom) {}
    std::string eventName_;
};

}  // namespace engine
