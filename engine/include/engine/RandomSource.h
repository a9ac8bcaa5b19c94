#pragma once
// A small, fast, seedable random source (SplitMix64) for effects that must
// look random but replay exactly: the same seed gives the same sequence on
// every machine and in every build, so tests of particle systems repeat.
// Not for anything that needs unpredictability.
//
// Sources that the engine makes for itself (each particle system has one)
// start from seedForNewSource(): kDefaultSeed, unless a program runs from a
// chosen seed (setRunSeed), in which case each new source takes the next
// seed of a sequence drawn from it, so that two systems differ from each
// other and the same run, made in the same order, repeats exactly.

#include <cstdint>

namespace engine {

class RandomSource {
public:
    static constexpr uint64_t kDefaultSeed = 0x5A4E4452454C0001ull;

    explicit RandomSource(uint64_t seed = kDefaultSeed) : state_(seed) {}

    void seed(uint64_t seed) { state_ = seed; }

    // The run's seed for the sources made from now on; clearRunSeed goes back
    // to kDefaultSeed for every new source.
    static void setRunSeed(uint64_t seed);
    static void clearRunSeed();
    static bool hasRunSeed();
    static uint64_t seedForNewSource();

    uint64_t next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    float unit() { return float(next() >> 40) * (1.0f / 16777216.0f); }
    // Uniform in [-1, 1).
    float symmetric() { return unit() * 2.0f - 1.0f; }

private:
    uint64_t state_;
};

}  // namespace engine
