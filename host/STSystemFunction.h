#pragma once
// The game's door to the host application: a stateless object, made on the
// stack around each call:
//
//     STSystemFunction().sendEvent(AnalyticsEvent::GAME_HINT, "");
//     STSystemFunction sf;
//     sf.sendEvent(AnalyticsEvent::PLAY_MODE_SELECT, AnalyticsEvent::userChoice("picture"));
//
// Every call goes to the installed host (HostServices.h) and returns at once;
// with no host installed it does nothing.

#include <string>

#include "host/HostServices.h"

namespace host {

class STSystemFunction {
public:
    // Analytics event with one value.
    void sendEvent(const std::string& name, const std::string& value) const;
    // Analytics event with parameters; the keys reach the host in ascending byte order.
    void sendEvent(const std::string& name, const host::EventParameters& parameters) const;
    // Opens an address.
    void openURL(const std::string& url) const;
    // Hands subject and text of a message to the host's e-mail share.
    void sendEmail(const std::string& subject, const std::string& body) const;
    // The rating prompt.
    void rateUs() const;
    // The host's news pop-up.
    void doNewsBlast() const;
};

}  // namespace host
