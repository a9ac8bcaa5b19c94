#pragma once

namespace host {

// The host's rectangle view and the privacy-policy page. A stateless
// process-wide singleton, made on first getInstance().

class RectManager {
public:
    static RectManager* getInstance();

    // Nothing to do on this host: the rectangle view shows itself.
    void show() {}
    // Asks the host to hide its rectangle view.
    void remove();
    // Nothing to do on this host.
    void removePerformence() {}
    // Asks the host to show the privacy-policy page.
    void showPolicy();

private:
    RectManager() = default;
};

}  // namespace host
