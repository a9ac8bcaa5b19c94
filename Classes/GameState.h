#pragma once
// Every process-wide piece of the game, and the engine pieces the game's
// tests touch, back to the state before launch in one call. A new global of
// the game is a field reset here, never a static that a test clears by hand.
//
//     GameState::reset();   // before a test builds a screen, and after it
//
// What it covers, in this order (the pieces that still hold something go
// while the stores they write to are there):
//   game:   the audio helper, AppGlobal's profile, scale and catalogues, the
//           buttons' shared press flag, the back stack, the XML store, the
//           resource manager, the launch hooks (next scene after loading,
//           loading failure observer, game-scene pauser, the hand-off's
//           poster) and the installed host;
//   engine: the audio engine, the key-value store, file lookup (resources
//           root, search paths, writable folder).
// The scene runner, its caches and the application settings belong to the
// headless runner, which resets them itself.
//
// House rule for the verb: a singleton is dropped by its static destroy()
// (the next getInstance() makes a fresh one); plain process-wide values go
// back to their start through reset().

namespace GameState {

void reset();

}  // namespace GameState
