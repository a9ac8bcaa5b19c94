#pragma once
// The hand-off through which two screens move on: show(name) keeps the name
// and at once dispatches a custom event of that name through the engine's
// event dispatcher, so that the listeners registered under it run before
// show() returns.
//
//     host::Interstitial::getInstance()->show(host::Interstitial::MODE_INTERSTITIAL);
//
// With no scene runner (nothing is running yet) the name is still kept and
// nothing runs, as when no listener is registered under that name.

#include <string>

#include "host/Singleton.h"

namespace host {

class Interstitial {
public:
    // The two hand-off names.
    static constexpr const char* GAME_INTERSTITIAL = "Game_Interstitial";  // finish panel -> next level
    static constexpr const char* MODE_INTERSTITIAL = "Mode_Interstitial";  // mode selection -> game

    static Interstitial* getInstance() { return Singleton<Interstitial>::getInstance(); }

    void show(const std::string& name);
    // The name of the last hand-off, empty before the first.
    const std::string& getName() const { return name_; }
    // Forgets the last name (the state before the first hand-off).
    void reset() { name_.clear(); }

private:
    friend class Singleton<Interstitial>;
    Interstitial() = default;
    std::string name_;
};

}  // namespace host
