// Particle descriptions: a property list read, then the emitter. Beyond the
// sanitizers: the particle count stays within its limit, the emission rate
// is finite for a finite lifespan, and an embedded texture is a sound
// picture within its own limit.
#include <cmath>

#include "ImageChecks.h"
#include "PlistChecks.h"
#include "engine/ParticleConfig.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto root = engine::parsePlist(fuzz::bytes(data, size), "fuzz.plist");  // fuzz_plist_* check the reading
    if (!root) return 0;
    auto config = engine::parseParticleConfig(*root, "fuzz.plist");
    if (!config) return 0;
    FUZZ_CHECK(config->maxParticles >= 0 && config->maxParticles <= engine::ParticleConfig::kMaxParticlesLimit);
    if (!config->emissionRateGiven && std::isfinite(config->lifespan)) FUZZ_CHECK(std::isfinite(config->emissionRate));
    fuzz::checkImage(config->textureImage);
    if (config->textureImage) FUZZ_CHECK(config->textureImage->pixels.size() <= engine::kMaxImageBytes);
    return 0;
}
