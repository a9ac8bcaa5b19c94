#pragma once
// Particle-system descriptions: the property lists that particle designers
// write (one flat dictionary of numbers and two texture keys).
//
// Numbers are read whether the file writes them as <real> or <integer>;
// counts and enums are rounded. Absent keys keep the defaults below. The
// embedded texture ("textureImageData": base64 of a gzip or zlib stream, or
// of the picture itself) is decoded through decodeImage; when it is missing
// or can't be decoded, `textureImage` stays empty and the texture is to be
// loaded from `textureFileName` (relative to the description's folder; may
// contain spaces, may not exist).
//
//   auto config = engine::loadParticleConfigFile("particles/hint.plist");
//   if (config) { ... config->maxParticles, config->emissionRate ... }

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Image.h"
#include "engine/Plist.h"
#include "engine/Types.h"

namespace engine {

struct ParticleConfig {
    enum class EmitterType { Gravity = 0, Radius = 1 };
    static constexpr float kForever = -1;  // duration of an emitter that never stops
    static constexpr int kMaxParticlesLimit = 100000;

    EmitterType emitterType = EmitterType::Gravity;  // "emitterType"
    int maxParticles = 0;                            // "maxParticles", clamped to 0..kMaxParticlesLimit
    float duration = kForever;                       // "duration", seconds; -1 = forever

    // Emission
    float angle = 0, angleVariance = 0;        // degrees
    float lifespan = 0, lifespanVariance = 0;  // "particleLifespan(Variance)", seconds
    Vec2 sourcePosition;                       // "sourcePositionx/y"
    Vec2 sourcePositionVariance;               // "sourcePositionVariancex/y"
    // Particles per second: "emissionRate" when the file has it, else
    // maxParticles / lifespan (with the lifespan taken as at least one frame,
    // 1/60 s, so a zero lifespan gives a finite rate).
    float emissionRate = 0;
    bool emissionRateGiven = false;

    // Gravity mode
    Vec2 gravity;  // "gravityx/y"
    float speed = 0, speedVariance = 0;
    float radialAcceleration = 0, radialAccelVariance = 0;
    float tangentialAcceleration = 0, tangentialAccelVariance = 0;
    bool rotationIsDir = false;

    // Radius mode: particles start at startRadius and end at endRadius from
    // the source (the files call them "maxRadius" and "minRadius").
    float startRadius = 0, startRadiusVariance = 0;          // "maxRadius(Variance)"
    float endRadius = 0, endRadiusVariance = 0;              // "minRadius(Variance)"
    float rotatePerSecond = 0, rotatePerSecondVariance = 0;  // degrees per second

    // Appearance
    float startSize = 0, startSizeVariance = 0;                        // "startParticleSize(Variance)", pixels
    float finishSize = 0, finishSizeVariance = 0;                      // "finishParticleSize(Variance)"; -1 = as start
    float startSpin = 0, startSpinVariance = 0;                        // "rotationStart(Variance)", degrees
    float finishSpin = 0, finishSpinVariance = 0;                      // "rotationEnd(Variance)"
    Color4F startColor{0, 0, 0, 0}, startColorVariance{0, 0, 0, 0};    // "startColor{Red,...}"
    Color4F finishColor{0, 0, 0, 0}, finishColorVariance{0, 0, 0, 0};  // "finishColor{Red,...}"

    // Blending, as GL enum values (GL_SRC_ALPHA = 770, GL_ONE = 1, ...).
    // Values that are not blend factors fall back to these defaults.
    uint32_t blendSource = 770;       // "blendFuncSource", GL_SRC_ALPHA
    uint32_t blendDestination = 771;  // "blendFuncDestination", GL_ONE_MINUS_SRC_ALPHA

    // Flags some editors add.
    int positionType = 0;        // "positionType"
    bool yCoordFlipped = false;  // "yCoordFlipped": positions and gravity use a y-down axis
    bool absolutePosition = false;
    std::string configName;

    // Texture
    std::string textureFileName;
    std::optional<Image> textureImage;  // decoded "textureImageData"
};

// Embedded texture data above this size (decoded or inflated) is refused.
inline constexpr size_t kMaxParticleTextureBytes = size_t(16) << 20;

// `name` is the description's file name, used in log lines.
std::optional<ParticleConfig> parseParticleConfig(const PlistValue& root, std::string_view name);
std::optional<ParticleConfig> loadParticleConfigFile(const std::string& path);

}  // namespace engine
