#pragma once
// The address of the game's own page: the more-apps button opens it and the
// settings panel's invitation names it. It is fixed when the game is built
// (CMake: -DZANDREL_PROJECT_PAGE=https://...); empty when none was given,
// and the game then opens nothing and leaves the address out.
//
//     if (!ProjectPage::address().empty()) STSystemFunction().openURL(ProjectPage::address());

#include <string>

namespace ProjectPage {

const std::string& address();
// Replaces the address until the next GameState::reset() (tests).
void setAddress(std::string address);
// Back to the address the game was built with.
void reset();

}  // namespace ProjectPage
