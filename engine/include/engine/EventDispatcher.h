#pragma once
// The one event dispatcher: touches, keys and custom events.
//
// Order of listeners for every event:
//   1. fixed priority < 0, lowest value first;
//   2. scene-graph priority: the node drawn in front first (reverse drawing
//      order over the running scene); several listeners on one node in
//      order of registration;
//   3. fixed priority > 0, lowest value first.
// Equal fixed priorities keep the order of registration.
//
// A touch is offered to the listeners in that order until one claims it
// (onTouchBegan returns true) and swallows; its moves, end and cancel go only
// to the listeners that claimed it. Listeners bound to a node are paused
// while the node is off the stage or paused, and removed when it is cleaned
// up or destroyed. Registering or removing listeners (and adding or removing
// nodes) from inside a handler is safe: removed listeners get no further
// calls, listeners added during a dispatch see the next event.
//
// Touches and keys can be switched off (the scene runner does so during
// scene transitions); custom events are always delivered, synchronously.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/EventListener.h"
#include "engine/RefPtr.h"
#include "engine/Touch.h"
#include "engine/Types.h"

namespace engine {

class Node;

class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // Scene-graph priority, bound to `node`.
    void addListener(EventListener* listener, Node* node);
    // Fixed priority; 0 is reserved for scene-graph listeners and refused.
    void addListener(EventListener* listener, int fixedPriority);
    // A custom-event listener at fixed priority 1.
    CustomEventListener* addCustomListener(const std::string& eventName, std::function<void(CustomEvent*)> callback);

    void removeListener(EventListener* listener);
    void removeListenersForNode(const Node* node);
    void removeCustomListeners(const std::string& eventName);
    void removeAllListeners();
    void pauseListenersForNode(const Node* node);
    void resumeListenersForNode(const Node* node);
    // Registered listeners (of every kind).
    size_t listenerCount() const;
    bool hasListenersForNode(const Node* node) const;

    // Input, in design space. The scene runner converts the backend's frame
    // pixels; tests and tools may call these directly.
    void dispatchTouch(TouchEvent::Phase phase, int touchId, const Vec2& location);
    // Ends every touch in progress with a cancel to its claimers.
    void cancelAllTouches();
    void dispatchKey(int keyCode, bool pressed);
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

    void setInputEnabled(bool enabled);
    bool isInputEnabled() const { return inputEnabled_; }
    // Fingers currently down (as the dispatcher knows them).
    size_t activeTouchCount() const { return touches_.size(); }

    // Told about every custom event before its listeners run (the test
    // fixture records them with it).
    void setCustomEventObserver(std::function<void(const std::string&, void*)> observer) {
        customObserver_ = std::move(observer);
    }

private:
    using Scratch = std::vector<EventListener*>;
    bool registerListener(EventListener* listener);
    Scratch& collect(EventListener::Type type, const std::string* eventName);
    void release(Scratch& list);
    void assignSceneOrder();
    void walk(Node* node);
    bool deliverable(const EventListener* l) const;
    void unregister(EventListener* l);
    void compact();
    Touch* findTouch(int id) const;

    std::vector<RefPtr<EventListener>> listeners_;
    std::vector<std::unique_ptr<Scratch>> scratch_;  // one per nesting depth
    std::vector<RefPtr<Touch>> touches_;
    std::function<void(const std::string&, void*)> customObserver_;
    uint64_t nextSequence_ = 1;
    uint64_t walkStamp_ = 0;
    uint64_t walkCounter_ = 0;
    int depth_ = 0;
    bool needsCompact_ = false;
    bool inputEnabled_ = true;
};

}  // namespace engine
