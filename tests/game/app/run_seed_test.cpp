// The run's seed: with one chosen, the launch's seeding, the level map's
// reseeds and the engine's new random sources repeat from run to run; the
// reset puts everything back on the time and the fixed default.

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "GameState.h"
#include "RunSeed.h"
#include "engine/RandomSource.h"

namespace {

// What one run draws: after the launch, after each of two trims, and the
// seeds of two particle systems.
std::vector<long> oneRun(uint64_t seed) {
    GameState::reset();
    RunSeed::choose(seed);
    std::vector<long> draws;
    RunSeed::seedAtLaunch();
    draws.push_back(lrand48());
    for (int trim = 0; trim < 2; ++trim) {
        RunSeed::reseedForTrim();
        draws.push_back(lrand48());
    }
    for (int system = 0; system < 2; ++system) draws.push_back(long(engine::RandomSource::seedForNewSource() >> 34));
    GameState::reset();
    return draws;
}

TEST(RunSeed, AChosenSeedRepeatsEveryRandomChoiceOfTheRun) {
    const std::vector<long> first = oneRun(42);
    EXPECT_EQ(oneRun(42), first);
    EXPECT_NE(oneRun(43), first);
    // Within the run, a second trim and a second system draw afresh.
    EXPECT_NE(first[1], first[2]);
    EXPECT_NE(first[3], first[4]);
}

TEST(RunSeed, TheResetLeavesNoSeedChosen) {
    RunSeed::choose(7);
    EXPECT_TRUE(RunSeed::isChosen());
    EXPECT_EQ(RunSeed::chosen(), 7u);
    EXPECT_TRUE(engine::RandomSource::hasRunSeed());
    GameState::reset();
    EXPECT_FALSE(RunSeed::isChosen());
    EXPECT_FALSE(engine::RandomSource::hasRunSeed());
    EXPECT_EQ(engine::RandomSource::seedForNewSource(), engine::RandomSource::kDefaultSeed);
}

}  // namespace
