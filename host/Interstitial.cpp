#include "Interstitial.h"

#include <utility>

namespace {
Interstitial::EventPoster& poster() {
    static Interstitial::EventPoster installed;
    return installed;
}
}  // namespace

void Interstitial::setEventPoster(EventPoster p) { poster() = std::move(p); }

void Interstitial::show(const std::string& name) {
    // Copies of the name and the poster: a listener may call show() again or
    // install another poster while this dispatch runs.
    const std::string dispatched = name;
    name_ = dispatched;
    EventPoster post = poster();
    if (post) post(dispatched);
}
