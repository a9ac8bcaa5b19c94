#include "host/Interstitial.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"

namespace host {

void Interstitial::show(const std::string& name) {
    // A copy of the name: a listener may call show() again while this
    // dispatch runs.
    const std::string dispatched = name;
    name_ = dispatched;
    if (engine::Director* director = engine::Director::instanceIfAny())
        director->eventDispatcher().dispatchCustomEvent(dispatched);
}

}  // namespace host
