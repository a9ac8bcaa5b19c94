#pragma once
// Every process-wide piece of the game, and the engine pieces the game's
// tests touch, back to the state before launch in one call. A new global of
// the game is a field reset here, never a static that a test clears by hand.
//
//     GameState::reset();   // before a test builds a screen, and after it

namespace GameState {

void reset();

}  // namespace GameState
