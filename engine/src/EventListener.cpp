#include "engine/EventListener.h"

#include <algorithm>

namespace engine {

TouchListener* TouchListener::create() { return autoreleased(new TouchListener(), true); }

bool TouchListener::claims(int touchId) const {
    return std::find(claimed_.begin(), claimed_.end(), touchId) != claimed_.end();
}

KeyListener* KeyListener::create() { return autoreleased(new KeyListener(), true); }

CustomEventListener* CustomEventListener::create(const std::string& eventName,
                                                 std::function<void(CustomEvent*)> callback) {
    auto* l = new CustomEventListener();
    l->eventName_ = eventName;
    l->onEvent = std::move(callback);
    return autoreleased(l, true);
}

}  // namespace engine
