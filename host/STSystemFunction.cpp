/*
 * Each call looks up the installed host anew and forwards its arguments unchanged, keeping no
 * pointer between calls, because installHost() destroys the previous host when it replaces it. A
 * null lookup skips the call, so game code needs no check of its own.
 */
#include "host/STSystemFunction.h"

namespace host {

void STSystemFunction::sendEvent(const std::string& name, const std::string& value) const {
    if (host::HostServices* h = host::currentHost()) h->sendEvent(name, value);
}

void STSystemFunction::sendEvent(const std::string& name, const host::EventParameters& parameters) const {
    if (host::HostServices* h = host::currentHost()) h->sendEvent(name, parameters);
}

void STSystemFunction::openURL(const std::string& url) const {
    if (host::HostServices* h = host::currentHost()) h->openURL(url);
}

void STSystemFunction::sendEmail(const std::string& subject, const std::string& body) const {
    if (host::HostServices* h = host::currentHost()) h->sendEmail(subject, body);
}

void STSystemFunction::rateUs() const {
    if (host::HostServices* h = host::currentHost()) h->rateUs();
}

void STSystemFunction::doNewsBlast() const {
    if (host::HostServices* h = host::currentHost()) h->doNewsBlast();
}

}  // namespace host
