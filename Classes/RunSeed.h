#pragma once
// The seed of a run. Every random choice of the game comes from the process's
// 48-bit generator (srand48 / lrand48: STUtility::getRandom, the level map's
// trim of its object list, and through them the skill highlight) or from the
// engine's own random sources (particle systems). A tester's --seed S makes
// all of them follow S, so the same run with the same input plays the same
// game; without it the launch seeds from the time, as the game always has.
//
//     RunSeed::choose(42);          // before the launch (the command line)
//     RunSeed::seedAtLaunch();      // the launch's seeding step
//     RunSeed::reseedForTrim();     // the level map, before it trims its list

#include <cstdint>

namespace RunSeed {

// From now on the run follows `seed` (the engine's new random sources too).
void choose(uint64_t seed);
bool isChosen();
// The chosen seed; 0 when none was chosen.
uint64_t chosen();

// The launch's seeding: srand48 with the chosen seed, else with the current
// time in whole seconds.
void seedAtLaunch();

// The level map's reseeding before it trims a long object list: with a chosen
// seed, the next value of a sequence drawn from it (so a replayed level trims
// the same way and a second game of the run differently); else the processor
// time used so far, |clock()|.
void reseedForTrim();

// No chosen seed; the engine's new random sources back on their fixed seed.
void reset();

}  // namespace RunSeed
