/*
 * Forwards requests to whichever host is installed at the time of the call, and drops them when
 * there is none.
 */
#include "host/RectManager.h"

#include "host/HostServices.h"

namespace host {

RectManager* RectManager::getInstance() {
    static RectManager instance;
    return &instance;
}

void RectManager::remove() {
    if (host::HostServices* h = host::currentHost()) h->hiddenRect();
}

void RectManager::showPolicy() {
    if (host::HostServices* h = host::currentHost()) h->showPolicy();
}

}  // namespace host
