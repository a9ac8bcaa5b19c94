#include "engine/RandomSource.h"

#include <optional>

namespace engine {

namespace {
// The sequence of seeds for new sources, when the run has a seed of its own.
std::optional<RandomSource>& runSeeds() {
    static std::optional<RandomSource> seeds;
    return seeds;
}
}  // namespace

void RandomSource::setRunSeed(uint64_t seed) { runSeeds().emplace(seed); }
void RandomSource::clearRunSeed() { runSeeds().reset(); }
bool RandomSource::hasRunSeed() { return runSeeds().has_value(); }

uint64_t RandomSource::seedForNewSource() {
    auto& seeds = runSeeds();
    return seeds ? seeds->next() : kDefaultSeed;
}

}  // namespace engine
