#pragma once
// The services of the application shell around the game: analytics events,
// opening an address, the privacy-policy page, hiding the rectangle view,
// sharing by e-mail, the rating prompt and the news pop-up. Every call is
// fire-and-forget: nothing waits for an answer and nothing reads a result.
//
// The desktop host (desktop/DesktopHost.h) and the JNI host (jni/JniHost.h)
// implement it. The game reaches the installed host through STSystemFunction
// and RectManager; with no host installed every call returns without effect.

#include <map>
#include <memory>
#include <string>

namespace host {

// Parameters of an analytics event, key -> value. A std::map keeps the keys in
// ascending byte order, which is the order in which they reach the host.
using EventParameters = std::map<std::string, std::string>;

class HostServices {
public:
    virtual ~HostServices() = default;

    // An analytics event with one value (often empty).
    virtual void sendEvent(const std::string& name, const std::string& value) = 0;
    // An analytics event with parameters.
    virtual void sendEvent(const std::string& name, const EventParameters& parameters) = 0;
    // Opens an address (the maker's store page, a web page).
    virtual void openURL(const std::string& url) = 0;
    // Shows the privacy-policy page.
    virtual void showPolicy() = 0;
    // Hides the host's rectangle view.
    virtual void hiddenRect() = 0;
    // Lets the player send a message with this subject and text.
    virtual void sendEmail(const std::string& subject, const std::string& body) = 0;
    // Asks the player to rate the game.
    virtual void rateUs() = 0;
    // Shows the host's news pop-up.
    virtual void doNewsBlast() = 0;
};

// The process-wide host. Installing replaces (and destroys) the previous one;
// installing null leaves the game without a host.
void installHost(std::unique_ptr<HostServices> services);
// The installed host, or null.
HostServices* currentHost();

}  // namespace host
