#include "RunSeed.h"

#include <cstdlib>
#include <ctime>
#include <optional>

#include "engine/RandomSource.h"

namespace RunSeed {

namespace {
struct State {
    std::optional<uint64_t> seed;
    // The trims' reseeds, drawn from the chosen seed (apart from the launch's
    // own sequence, which lrand48 draws from srand48(seed)).
    engine::RandomSource trims;
};
State& state() {
    static State s;
    return s;
}
constexpr uint64_t kTrimSalt = 0x7472696d7472696dull;
}  // namespace

void choose(uint64_t seed) {
    State& s = state();
    s.seed = seed;
    s.trims.seed(seed ^ kTrimSalt);
    engine::RandomSource::setRunSeed(seed);
}

bool isChosen() { return state().seed.has_value(); }

uint64_t chosen() { return state().seed.value_or(0); }

void seedAtLaunch() {
    const State& s = state();
    srand48(s.seed ? long(*s.seed) : long(std::time(nullptr)));
}

void reseedForTrim() {
    State& s = state();
    if (s.seed) {
        srand48(long(s.trims.next() >> 1));
        return;
    }
    srand48(std::labs(long(std::clock())));
}

void reset() {
    State& s = state();
    s.seed.reset();
    s.trims.seed(engine::RandomSource::kDefaultSeed);
    engine::RandomSource::clearRunSeed();
}

}  // namespace RunSeed
