#include "RectManager.h"

#include "HostServices.h"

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
