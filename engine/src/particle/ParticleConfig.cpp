/*
 * Turns a property list dictionary into a ParticleConfig, replacing unusable values with defaults
 * so that one bad key doesn't lose the whole effect. Parsing is refused only when the root is no
 * dictionary or lacks "maxParticles". Fields does the checked lookups, and parseParticleConfig
 * limits the results and derives the emission rate after the particle count and lifespan it
 * depends on. An embedded texture goes through base64, optional decompression and the image
 * decoder; if that fails, the configuration is still returned with its texture file name.
 */
#include "engine/ParticleConfig.h"

#include <algorithm>
#include <cmath>

#include "engine/Compression.h"
#include "engine/ImageDecoder.h"
#include "engine/Log.h"
#include "plist/Base64.h"

namespace engine {

namespace {

// Accepts the values of the OpenGL blend factor constants, which lie in two separate ranges
// besides 0 and 1.
bool isBlendFactor(int64_t v) {
    return v == 0 || v == 1 || (v >= 0x0300 && v <= 0x0308) || (v >= 0x8001 && v <= 0x8004);
}

// Typed lookups with fallbacks on one dictionary. It holds references to the dictionary and the
// name, so both must outlive it; in parseParticleConfig they do.
class Fields {
public:
    Fields(const PlistValue& root, const std::string& name) : root_(root), name_(name) {}

    // A missing key gives the fallback silently, while a wrong type or an out-of-range value is
    // logged first.
    float number(const char* key, float fallback) const {
        const PlistValue* v = root_.find(key);
        if (!v) return fallback;
        if (!v->isNumber() && !v->isBoolean()) {
            logLine("particle", "Particle description %s: \"%s\" is not a number, using %g", name_.c_str(), key,
                    double(fallback));
            return fallback;
        }
        const double d = v->asNumber();
        // Tested as a double, before narrowing: NaN and infinities would spread through later
        // arithmetic, and anything within 1e9 fits a float.
        if (!std::isfinite(d) || std::fabs(d) > 1e9) {
            logLine("particle", "Particle description %s: \"%s\" is out of range, using %g", name_.c_str(), key,
                    double(fallback));
            return fallback;
        }
        return float(d);
    }
    // Unlike number(), a value of the wrong type gives the fallback without a log line.
    int64_t integer(const char* key, int64_t fallback) const {
        const PlistValue* v = root_.find(key);
        return v && (v->isNumber() || v->isBoolean()) ? v->asInt(fallback) : fallback;
    }
    bool flag(const char* key) const { return root_.at(key).asBool(false); }
    Vec2 pair(const char* x, const char* y) const { return {number(x, 0), number(y, 0)}; }
    // Builds four keys from the prefix, so "startColor" reads "startColorRed" and
    // "startColorVariance" reads "startColorVarianceRed". A missing channel is 0, alpha included.
    Color4F color(const char* prefix) const {
        const std::string p(prefix);
        return {number((p + "Red").c_str(), 0), number((p + "Green").c_str(), 0), number((p + "Blue").c_str(), 0),
                number((p + "Alpha").c_str(), 0)};
    }
    uint32_t blend(const char* key, uint32_t fallback) const {
        const PlistValue* v = root_.find(key);
        if (!v) return fallback;
        // -1 is no blend factor, so a value for which asInt hands back its fallback is refused by
        // the test below.
        const int64_t f = v->asInt(-1);
        if (!isBlendFactor(f)) {
            logLine("particle", "Particle description %s: \"%s\" %lld is not a blend factor, using %u", name_.c_str(),
                    key, static_cast<long long>(f), fallback);
            return fallback;
        }
        return uint32_t(f);
    }

private:
    const PlistValue& root_;
    const std::string& name_;
};

// base64 text (or, in binary lists, plain data) of gzip, of zlib, or of the
// picture itself.
std::optional<Image> embeddedTexture(const PlistValue& value, const std::string& name) {
    const std::string label = name + " (embedded texture)";
    std::optional<std::vector<uint8_t>> bytes;
    // Data over the limit leaves bytes empty and ends in the same message as bad base64.
    if (value.isData() && value.asData().size() <= kMaxParticleTextureBytes) bytes = value.asData();
    else if (value.isString()) bytes = decodeBase64(value.asString(), kMaxParticleTextureBytes);
    if (!bytes) {
        logLine("particle", "Particle description %s: \"textureImageData\" is not base64 of at most %zu bytes",
                name.c_str(), kMaxParticleTextureBytes);
        return std::nullopt;
    }
    std::optional<std::vector<uint8_t>> inflated;
    // The size limit is passed on again here, because a small compressed block can inflate to a
    // far larger one.
    if (isGzipData(*bytes)) inflated = inflateGzip(*bytes, label, kMaxParticleTextureBytes);
    else if (isZlibData(*bytes)) inflated = inflateZlib(*bytes, label, kMaxParticleTextureBytes);
    // Data that looked compressed but didn't inflate stops here; otherwise the still compressed
    // bytes would go to decodeImage as if they were a picture.
    if ((isGzipData(*bytes) || isZlibData(*bytes)) && !inflated) return std::nullopt;
    return decodeImage(inflated ? *inflated : *bytes, label);
}

}  // namespace

std::optional<ParticleConfig> parseParticleConfig(const PlistValue& root, std::string_view name) {
    const std::string n = name.empty() ? std::string("(particle description)") : std::string(name);
    if (!root.isDictionary() || !root.find("maxParticles")) {
        logLine("particle", "Particle description %s: no \"maxParticles\", not a particle description", n.c_str());
        return std::nullopt;
    }
    const Fields f(root, n);
    ParticleConfig c;

    const int64_t type = f.integer("emitterType", 0);
    if (type != 0 && type != 1)
        logLine("particle", "Particle description %s: unknown emitter type %lld, using gravity", n.c_str(),
                static_cast<long long>(type));
    // Anything but 1 means gravity, including a missing key. The fields of both emitter types are
    // read below whichever is chosen.
    c.emitterType = type == 1 ? ParticleConfig::EmitterType::Radius : ParticleConfig::EmitterType::Gravity;

    const int64_t maxParticles = f.integer("maxParticles", 0);
    // Clamped as 64 bits before the cast, so a huge number can't wrap in int. A negative count
    // becomes 0 without a log line.
    c.maxParticles = int(std::clamp<int64_t>(maxParticles, 0, ParticleConfig::kMaxParticlesLimit));
    if (maxParticles > ParticleConfig::kMaxParticlesLimit)
        logLine("particle", "Particle description %s: %lld particles is more than the limit, using %d", n.c_str(),
                static_cast<long long>(maxParticles), c.maxParticles);
    c.duration = f.number("duration", ParticleConfig::kForever);

    c.angle = f.number("angle", 0);
    c.angleVariance = f.number("angleVariance", 0);
    // A negative lifespan becomes 0; the emission rate below is derived from this limited value.
    c.lifespan = std::max(0.f, f.number("particleLifespan", 0));
    c.lifespanVariance = f.number("particleLifespanVariance", 0);
    c.sourcePosition = f.pair("sourcePositionx", "sourcePositiony");
    c.sourcePositionVariance = f.pair("sourcePositionVariancex", "sourcePositionVariancey");

    c.gravity = f.pair("gravityx", "gravityy");
    c.speed = f.number("speed", 0);
    c.speedVariance = f.number("speedVariance", 0);
    c.radialAcceleration = f.number("radialAcceleration", 0);
    c.radialAccelVariance = f.number("radialAccelVariance", 0);
    c.tangentialAcceleration = f.number("tangentialAcceleration", 0);
    c.tangentialAccelVariance = f.number("tangentialAccelVariance", 0);
    c.rotationIsDir = f.flag("rotationIsDir");

    // The file's maximum radius is the start and its minimum the end, so the key names differ from
    // the fields.
    c.startRadius = f.number("maxRadius", 0);
    c.startRadiusVariance = f.number("maxRadiusVariance", 0);
    c.endRadius = f.number("minRadius", 0);
    c.endRadiusVariance = f.number("minRadiusVariance", 0);
    c.rotatePerSecond = f.number("rotatePerSecond", 0);
    c.rotatePerSecondVariance = f.number("rotatePerSecondVariance", 0);

    c.startSize = f.number("startParticleSize", 0);
    c.startSizeVariance = f.number("startParticleSizeVariance", 0);
    c.finishSize = f.number("finishParticleSize", 0);
    c.finishSizeVariance = f.number("finishParticleSizeVariance", 0);
    c.startSpin = f.number("rotationStart", 0);
    c.startSpinVariance = f.number("rotationStartVariance", 0);
    c.finishSpin = f.number("rotationEnd", 0);
    c.finishSpinVariance = f.number("rotationEndVariance", 0);
    c.startColor = f.color("startColor");
    c.startColorVariance = f.color("startColorVariance");
    c.finishColor = f.color("finishColor");
    c.finishColorVariance = f.color("finishColorVariance");

    // The defaults 770 and 771 are 0x0302 and 0x0303, both within the ranges isBlendFactor
    // accepts.
    c.blendSource = f.blend("blendFuncSource", 770);
    c.blendDestination = f.blend("blendFuncDestination", 771);

    // Out-of-range values move to the nearest end: 5 becomes 2 and -1 becomes 0.
    c.positionType = int(std::clamp<int64_t>(f.integer("positionType", 0), 0, 2));
    c.yCoordFlipped = f.integer("yCoordFlipped", 0) == 1;
    c.absolutePosition = f.flag("absolutePosition");
    c.configName = root.at("configName").asString();

    // The fallback of -1 sends an unusable rate down the same path as a missing one, while an
    // explicit 0 counts as given.
    const float rate = f.number("emissionRate", -1);
    if (root.find("emissionRate") && rate >= 0) {
        c.emissionRate = rate;
        c.emissionRateGiven = true;
    } else {
        // Emits just enough to keep the full count alive: 100 particles living 2 seconds give 50
        // per second. The floor of 1/60 second avoids division by zero, so a lifespan of 0 gives
        // 6000 for the same count.
        c.emissionRate = float(c.maxParticles) / std::max(c.lifespan, 1.f / 60.f);
    }

    c.textureFileName = root.at("textureFileName").asString();
    const PlistValue& data = root.at("textureImageData");
    // A null value or an empty string counts as no embedded texture, so neither is reported as a
    // broken one.
    if (!data.isNull() && !(data.isString() && data.asString().empty())) {
        c.textureImage = embeddedTexture(data, n);
        if (!c.textureImage)
            logLine("particle", "Particle description %s: the embedded texture can't be used, the texture is \"%s\"",
                    n.c_str(), c.textureFileName.c_str());
    }
    // Having no texture at all is only logged; the caller still gets the configuration and has to
    // cope with both fields being empty.
    if (!c.textureImage && c.textureFileName.empty())
        logLine("particle", "Particle description %s: names no texture", n.c_str());
    return c;
}

// The path doubles as the name in the parser's log lines.
std::optional<ParticleConfig> loadParticleConfigFile(const std::string& path) {
    auto root = loadPlistFile(path);
    if (!root) return std::nullopt;
    return parseParticleConfig(*root, path);
}

}  // namespace engine
