/*
 * Keeps the registered listeners and delivers touch, key and custom events to them in order. A
 * dispatch has collect() build a sorted list, calls the listeners that deliverable() accepts, and
 * ends with release(), which must follow each collect() because depth_ counts nested dispatches.
 * Removal only marks a listener; compact() drops the marked ones once no dispatch is running, so
 * handlers may add and remove listeners or dispatch further events. A touch listener that accepts
 * a touch's start claims its id, and the later phases go to the claimants.
 */
#include "engine/EventDispatcher.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace engine {

namespace {
// Order of the groups: negative fixed priorities, then listeners tied to a node, then positive
// ones.
int groupOf(const EventListener* l) {
    if (l->getNode()) return 1;
    return l->getFixedPriority() < 0 ? 0 : 2;
}
}  // namespace

EventDispatcher::EventDispatcher() {
    listeners_.reserve(64);
    touches_.reserve(8);
}

EventDispatcher::~EventDispatcher() {
    touches_.clear();
    removeAllListeners();
}

bool EventDispatcher::registerListener(EventListener* listener) {
    if (!listener) {
        ENGINE_ASSERT_LOG("EventDispatcher: listener must not be null");
        return false;
    }
    if (listener->registered_) {
        ENGINE_ASSERT_LOG("EventDispatcher: the listener is already registered");
        return false;
    }
    listener->registered_ = true;
    // Breaks ties in collect(): listeners of equal rank hear an event in the order they were
    // added.
    listener->sequence_ = nextSequence_++;
    listeners_.emplace_back(listener);
    return true;
}

void EventDispatcher::addListener(EventListener* listener, Node* node) {
    if (!node) {
        ENGINE_ASSERT_LOG("EventDispatcher::addListener: node must not be null");
        return;
    }
    if (!registerListener(listener)) return;
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    listener->paused_ = !node->isRunning() || node->isPaused();
}

void EventDispatcher::addListener(EventListener* listener, int fixedPriority) {
    if (fixedPriority == 0) {
        ENGINE_ASSERT_LOG("EventDispatcher::addListener: fixed priority 0 is reserved for scene-graph listeners");
        return;
    }
    if (!registerListener(listener)) return;
    listener->node_ = nullptr;
    listener->fixedPriority_ = fixedPriority;
    listener->paused_ = false;
}

CustomEventListener* EventDispatcher::addCustomListener(const std::string& eventName,
                                                        std::function<void(CustomEvent*)> callback) {
    auto* l = CustomEventListener::create(eventName, std::move(callback));
    addListener(l, 1);
    return l;
}

// Only marks the listener. The entry stays in listeners_, so loops over it remain valid, and
// deliverable() refuses it from this moment even in a dispatch under way.
void EventDispatcher::unregister(EventListener* l) {
    if (!l->registered_) return;
    l->registered_ = false;
    l->node_ = nullptr;
    if (l->type_ == EventListener::Type::Touch) static_cast<TouchListener*>(l)->claimed_.clear();
    needsCompact_ = true;
}

void EventDispatcher::removeListener(EventListener* listener) {
    if (!listener) return;
    for (auto& l : listeners_)
        if (l.get() == listener) unregister(l.get());
    compact();
}

void EventDispatcher::removeListenersForNode(const Node* node) {
    if (!node) return;
    for (auto& l : listeners_)
        if (l->node_ == node) unregister(l.get());
    compact();
}

void EventDispatcher::removeCustomListeners(const std::string& eventName) {
    for (auto& l : listeners_)
        if (l->type_ == EventListener::Type::Custom &&
            static_cast<CustomEventListener*>(l.get())->getEventName() == eventName)
            unregister(l.get());
    compact();
}

void EventDispatcher::removeAllListeners() {
    for (auto& l : listeners_) unregister(l.get());
    compact();
}

void EventDispatcher::pauseListenersForNode(const Node* node) {
    for (auto& l : listeners_)
        if (l->node_ == node) l->paused_ = true;
}

void EventDispatcher::resumeListenersForNode(const Node* node) {
    for (auto& l : listeners_)
        if (l->node_ == node) l->paused_ = false;
}

size_t EventDispatcher::listenerCount() const {
    // Marked entries may still be in the vector during a dispatch, so its size would be too high.
    return size_t(std::count_if(listeners_.begin(), listeners_.end(), [](auto& l) { return l->registered_; }));
}

bool EventDispatcher::hasListenersForNode(const Node* node) const {
    return std::any_of(listeners_.begin(), listeners_.end(),
                       [node](auto& l) { return l->registered_ && l->node_ == node; });
}

void EventDispatcher::compact() {
    // An outer dispatch will call this again through release() when depth_ is back at 0.
    if (depth_ > 0 || !needsCompact_) return;
    needsCompact_ = false;
    // Move the dead out before dropping them: their callbacks' captures may
    // hold the last count on nodes whose destructors come back here.
    std::vector<RefPtr<EventListener>> dead;
    for (auto& l : listeners_)
        if (!l->registered_) dead.push_back(std::move(l));
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), nullptr), listeners_.end());
    // The destructors run now, when listeners_ is whole again and can be changed by calls they
    // make.
    dead.clear();
}

// ---- ordering ----

void EventDispatcher::walk(Node* node) {
    // Drawing order: children below zero, the node, the other children.
    node->sortAllChildren();
    auto& children = node->children_;
    size_t i = 0;
    for (; i < children.size() && children[i]->localZ_ < 0; ++i) walk(children[i]);
    node->eventOrderStamp_ = walkStamp_;
    // Counts from 1, which leaves 0 for nodes that the walk didn't reach.
    node->eventOrder_ = ++walkCounter_;
    for (; i < children.size(); ++i) walk(children[i]);
}

void EventDispatcher::assignSceneOrder() {
    // A new stamp outdates the orders stored by earlier walks without visiting those nodes; a node
    // outside the running scene keeps an old stamp and so counts as unordered.
    ++walkStamp_;
    walkCounter_ = 0;
    if (Director* d = Director::instanceIfAny())
        if (Node* scene = d->runningScene()) walk(scene);
}

EventDispatcher::Scratch& EventDispatcher::collect(EventListener::Type type, const std::string* eventName) {
    // Each nesting level has its own list, so an event dispatched from a handler doesn't overwrite
    // the outer one. The lists are held by pointer, so a reference to one stays valid when
    // scratch_ grows.
    if (size_t(depth_) >= scratch_.size()) {
        scratch_.push_back(std::make_unique<Scratch>());
        scratch_.back()->reserve(32);
    }
    Scratch& out = *scratch_[size_t(depth_)];
    ++depth_;
    out.clear();
    bool sceneGraph = false;
    for (auto& l : listeners_) {
        if (!l->registered_ || l->type_ != type) continue;
        if (eventName && static_cast<CustomEventListener*>(l.get())->getEventName() != *eventName) continue;
        sceneGraph = sceneGraph || l->node_ != nullptr;
        out.push_back(l.get());
    }
    // Walking the scene tree is the costly part and is skipped when no node listener wants this
    // event.
    if (sceneGraph) assignSceneOrder();
    const uint64_t stamp = walkStamp_;
    auto order = [stamp](const EventListener* l) -> uint64_t {
        const Node* n = l->getNode();
        return n && n->eventOrderStamp_ == stamp ? n->eventOrder_ : 0;  // off the scene: behind all
    };
    // For example priorities -5 and -1 come first, then nodes from front to back, then 1 and 3. A
    // larger walk number was drawn later and so lies in front.
    std::sort(out.begin(), out.end(), [&order](const EventListener* a, const EventListener* b) {
        const int ga = groupOf(a), gb = groupOf(b);
        if (ga != gb) return ga < gb;
        if (ga == 1) {
            const uint64_t oa = order(a), ob = order(b);
            if (oa != ob) return oa > ob;  // front first
        } else if (a->fixedPriority_ != b->fixedPriority_) {
            return a->fixedPriority_ < b->fixedPriority_;
        }
        return a->sequence_ < b->sequence_;
    });
    // The list holds plain pointers, so each gets a count that release() gives back. Listeners
    // added by a handler aren't in it and first hear the next event.
    for (EventListener* l : out) l->retain();
    return out;
}

void EventDispatcher::release(Scratch& list) {
    // Listeners may die here; nothing below uses the list afterwards.
    for (EventListener* l : list) l->release();
    list.clear();
    --depth_;
    compact();
}

// Asked again just before each call, because an earlier handler may have removed, disabled or
// paused the listener since the list was built.
bool EventDispatcher::deliverable(const EventListener* l) const { return l->registered_ && l->enabled_ && !l->paused_; }

// ---- dispatch ----

Touch* EventDispatcher::findTouch(int id) const {
    for (auto& t : touches_)
        if (t->getId() == id) return t.get();
    return nullptr;
}

void EventDispatcher::dispatchTouch(TouchEvent::Phase phase, int touchId, const Vec2& location) {
    if (!inputEnabled_) return;
    using Phase = TouchEvent::Phase;
    RefPtr<Touch> touch;
    if (phase == Phase::Began) {
        // The id still belongs to a touch that hasn't ended; that one is cancelled first, so its
        // claimants let go before the new one starts.
        if (Touch* old = findTouch(touchId)) dispatchTouch(Phase::Cancelled, touchId, old->getLocation());
        touch = RefPtr<Touch>(new Touch(touchId, location));
        touch->release();  // the RefPtr holds the only count
        touches_.push_back(touch);
    } else {
        touch = findTouch(touchId);
        if (!touch) return;  // a finger we never saw begin
        touch->moveTo(location);
    }

    TouchEvent event(phase);
    Scratch& list = collect(EventListener::Type::Touch, nullptr);
    for (EventListener* base : list) {
        auto* l = static_cast<TouchListener*>(base);
        if (phase == Phase::Began) {
            if (!deliverable(l) || !l->onTouchBegan) continue;
            // The handler may remove its own node, which must outlive the call.
            RefPtr<Node> holdNode(l->node_);
            event.currentTarget_ = l->node_;
            const bool claimed = l->onTouchBegan(touch.get(), &event);
            if (claimed && l->registered_ && !l->claims(touchId)) l->claimed_.push_back(touchId);
            // Listeners further back don't see the touch begin, so they hold no claim and get none
            // of its later phases.
            if ((claimed && l->swallow_) || event.isStopped()) break;
            continue;
        }
        if (!l->claims(touchId)) continue;
        // The claim goes before the handler runs, and also for a paused or disabled listener,
        // which gets no call.
        if (phase == Phase::Ended || phase == Phase::Cancelled)
            l->claimed_.erase(std::remove(l->claimed_.begin(), l->claimed_.end(), touchId), l->claimed_.end());
        if (!deliverable(l)) continue;
        auto& handler = phase == Phase::Moved   ? l->onTouchMoved
                        : phase == Phase::Ended ? l->onTouchEnded
                                                : l->onTouchCancelled;
        if (handler) {
            RefPtr<Node> holdNode(l->node_);
            event.currentTarget_ = l->node_;
            handler(touch.get(), &event);
        }
        if (l->swallow_ || event.isStopped()) break;
    }
    // The loop above can stop early: if one claimant stops the Ended event, those behind it still
    // hold the id.
    if (phase == Phase::Ended || phase == Phase::Cancelled) {
        // No claim outlives its touch (ids are reused by the next finger).
        for (EventListener* base : list) {
            auto* l = static_cast<TouchListener*>(base);
            l->claimed_.erase(std::remove(l->claimed_.begin(), l->claimed_.end(), touchId), l->claimed_.end());
        }
        touches_.erase(std::remove(touches_.begin(), touches_.end(), touch), touches_.end());
    }
    release(list);
}

void EventDispatcher::cancelAllTouches() {
    while (!touches_.empty()) {
        RefPtr<Touch> t = touches_.back();
        const bool wasEnabled = inputEnabled_;
        // dispatchTouch() returns at once when input is off, so it is turned on for the cancel and
        // then put back.
        inputEnabled_ = true;
        dispatchTouch(TouchEvent::Phase::Cancelled, t->getId(), t->getLocation());
        inputEnabled_ = wasEnabled;
        // A handler can't keep it alive in the list.
        touches_.erase(std::remove(touches_.begin(), touches_.end(), t), touches_.end());
    }
}

void EventDispatcher::setInputEnabled(bool enabled) {
    if (inputEnabled_ == enabled) return;
    // Cancel first, so that handlers holding a touch can let go; with input off its end would not
    // reach them.
    if (!enabled) cancelAllTouches();
    inputEnabled_ = enabled;
}

void EventDispatcher::dispatchKey(int keyCode, bool pressed) {
    if (!inputEnabled_) return;
    KeyEvent event(keyCode, pressed);
    Scratch& list = collect(EventListener::Type::Key, nullptr);
    for (EventListener* base : list) {
        auto* l = static_cast<KeyListener*>(base);
        if (!deliverable(l)) continue;
        // Keys have no claims: a press and its release are offered separately, from the front of
        // the order until one handler stops the event.
        auto& handler = pressed ? l->onKeyPressed : l->onKeyReleased;
        if (!handler) continue;
        RefPtr<Node> holdNode(l->node_);
        event.currentTarget_ = l->node_;
        handler(keyCode, &event);
        if (event.isStopped()) break;
    }
    release(list);
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    // When set, the observer hears the event before the listeners do, even if nobody listens for
    // that name.
    if (customObserver_) customObserver_(eventName, userData);
    CustomEvent event(eventName, userData);
    // There is no input check on this path, so custom events also get through during a scene
    // transition.
    Scratch& list = collect(EventListener::Type::Custom, &eventName);
    for (EventListener* base : list) {
        auto* l = static_cast<CustomEventListener*>(base);
        if (!deliverable(l) || !l->onEvent) continue;
        RefPtr<Node> holdNode(l->node_);
        event.currentTarget_ = l->node_;
        l->onEvent(&event);
        if (event.isStopped()) break;
    }
    release(list);
}

}  // namespace engine
