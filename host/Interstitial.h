#pragma once
// The hand-off through which two screens move on: show(name) keeps the name
// and at once dispatches a custom event of that name, so that the listeners
// registered under it run before show() returns.
//
//     Singleton<Interstitial>::getInstance()->show(Interstitial::MODE_INTERSTITIAL);
//
// Dispatching goes through a poster installed by the application (the engine's
// event dispatcher, by event name). Without a poster the name is still kept and
// nothing runs, as when no listener is registered under that name.

#include <functional>
#include <string>

#include "Singleton.h"

class Interstitial {
public:
    // The two hand-off names.
    static constexpr const char* GAME_INTERSTITIAL = "Game_Interstitial";  // finish panel -> next level
    static constexpr const char* MODE_INTERSTITIAL = "Mode_Interstitial";  // mode selection -> game

    // Dispatches a custom event by name, synchronously.
    using EventPoster = std::function<void(const std::string& name)>;
    static void setEventPoster(EventPoster poster);

    static Interstitial* getInstance() { return Singleton<Interstitial>::getInstance(); }

    void show(const std::string& name);
    // The name of the last hand-off, empty before the first.
    const std::string& getName() const { return name_; }

private:
    friend class Singleton<Interstitial>;
    Interstitial() = default;
    std::string name_;
};
