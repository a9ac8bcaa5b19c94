/*
 * Checks how a particle property list becomes a ParticleConfig, both for corpus files and for
 * small dictionaries written in the tests. File tests go through loadParticleConfigFile; text
 * tests go through configFromText, which wraps the keys in a property list and runs the parser on
 * it. The checks cover plain fields, the emission rate worked out when none is given, and embedded
 * textures. Bad values are expected to fall back one by one with a log message, while a dictionary
 * without "maxParticles" is refused as a whole.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/Log.h"
#include "engine/ParticleConfig.h"
#include "image_test_support.h"

using engine::ParticleConfig;
using engine::PixelFormat;
using testsupport::corpus;

namespace {

// Takes only the keys and values and adds the surrounding property list itself. An empty result
// can mean either that the text didn't parse or that the parser refused the dictionary. The name
// matters beyond labelling: log messages begin with it, and a test below looks for it there.
std::optional<ParticleConfig> configFromText(const std::string& dict, const char* name = "test-particle.plist") {
    const std::string text = "<plist version=\"1.0\"><dict>" + dict + "</dict></plist>";
    auto root = engine::parsePlist(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), name);
    if (!root) return std::nullopt;
    return engine::parseParticleConfig(*root, name);
}

}  // namespace

// Every file loads; where it embeds a texture (PNG, or TIFF with or without
// gzip) that texture is decoded, and otherwise the file name is kept.
TEST(ParticleConfig, EveryCorpusFileLoads) {
    struct Case {
        const char* file;
        ParticleConfig::EmitterType type;
        int maxParticles;
        const char* textureFileName;
        // A width of -1 means that a texture must be decoded but its size isn't compared.
        int embeddedWidth, embeddedHeight;  // 0: no embedded texture
    };
    const Case cases[] = {
        {"zame/fire.plist", ParticleConfig::EmitterType::Gravity, 500, "fire.png", 0, 0},
        {"zame/hyperflash.plist", ParticleConfig::EmitterType::Radius, 10, "hyperflash.png", 0, 0},
        {"zame/frosty-blood.plist", ParticleConfig::EmitterType::Gravity, 2000, "frosty-blood.png", 0, 0},
        {"zame/duman-2.plist", ParticleConfig::EmitterType::Gravity, 2000, "duman-2.png", 193, 139},  // gzip TIFF
        {"zame/ex.plist", ParticleConfig::EmitterType::Gravity, 343, "Untitled 1.png", 64, 64},       // bare TIFF
        {"particle2dx/flame.plist", ParticleConfig::EmitterType::Gravity, 50, "fire2.png", -1, -1},   // gzip PNG
        {"particle2dx/battle.plist", ParticleConfig::EmitterType::Radius, 200, "particle_texture.png", -1, -1},
        {"particle2dx/star2.plist", ParticleConfig::EmitterType::Gravity, 35, "particle_texture.png", -1, -1},
    };
    for (const Case& c : cases) {
        auto config = engine::loadParticleConfigFile(corpus(std::string("particle-plist/") + c.file));
        // A fatal failure here ends the whole test, so later files in the table aren't tried.
        ASSERT_TRUE(config) << c.file;
        EXPECT_EQ(config->emitterType, c.type) << c.file;
        EXPECT_EQ(config->maxParticles, c.maxParticles) << c.file;
        EXPECT_EQ(config->textureFileName, c.textureFileName) << c.file;
        // The rate may come from dividing by the lifespan, and at least one corpus file has a
        // lifespan of zero, so an infinite or NaN result has to be ruled out.
        EXPECT_TRUE(std::isfinite(config->emissionRate) && config->emissionRate > 0) << c.file;
        if (c.embeddedWidth == 0) {
            EXPECT_FALSE(config->textureImage) << c.file;
        } else {
            ASSERT_TRUE(config->textureImage) << c.file;
            // The decoded format is the same whether the embedded data was PNG or TIFF, packed or
            // bare.
            EXPECT_EQ(config->textureImage->format, PixelFormat::RGBA8888) << c.file;
            if (c.embeddedWidth > 0) {
                EXPECT_EQ(config->textureImage->width, c.embeddedWidth) << c.file;
                EXPECT_EQ(config->textureImage->height, c.embeddedHeight) << c.file;
            }
        }
    }
}

TEST(ParticleConfig, ReadsEveryFieldOfADesignerFile) {
    auto c = engine::loadParticleConfigFile(corpus("particle-plist/zame/fire.plist"));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->configName, "fire");
    EXPECT_FLOAT_EQ(c->duration, ParticleConfig::kForever);
    EXPECT_FLOAT_EQ(c->angle, 244.11f);
    EXPECT_FLOAT_EQ(c->angleVariance, 142.62f);
    EXPECT_EQ(c->blendSource, 770u);  // written as <real>770
    EXPECT_EQ(c->blendDestination, 1u);
    EXPECT_FLOAT_EQ(c->gravity.x, 0);
    EXPECT_FLOAT_EQ(c->gravity.y, 671.05f);
    EXPECT_FLOAT_EQ(c->lifespan, 0.7237f);
    EXPECT_FLOAT_EQ(c->lifespanVariance, 0);
    EXPECT_FLOAT_EQ(c->speed, 0);
    EXPECT_FLOAT_EQ(c->speedVariance, 190.79f);
    EXPECT_FLOAT_EQ(c->tangentialAcceleration, 144.74f);
    EXPECT_FLOAT_EQ(c->tangentialAccelVariance, 92.11f);
    // The radius fields are read even though this file's emitter is of the Gravity type.
    EXPECT_FLOAT_EQ(c->startRadius, 397.3405f);
    EXPECT_FLOAT_EQ(c->startRadiusVariance, 187.9816f);
    EXPECT_FLOAT_EQ(c->endRadius, 0);
    EXPECT_FLOAT_EQ(c->endRadiusVariance, 30.42059f);
    EXPECT_FLOAT_EQ(c->rotatePerSecond, 272.2603f);
    EXPECT_FLOAT_EQ(c->startSize, 50.95f);
    EXPECT_FLOAT_EQ(c->startSizeVariance, 53.47f);
    EXPECT_FLOAT_EQ(c->finishSize, 64);
    EXPECT_FLOAT_EQ(c->finishSizeVariance, 64);
    EXPECT_FLOAT_EQ(c->startColor.r, 0.8582663536071777f);
    EXPECT_FLOAT_EQ(c->startColor.g, 0.34931084513664246f);
    EXPECT_FLOAT_EQ(c->startColor.a, 1);
    EXPECT_FLOAT_EQ(c->startColorVariance.a, 1);
    EXPECT_FLOAT_EQ(c->finishColor.b, 0.40095946192741394f);
    EXPECT_FLOAT_EQ(c->finishColor.a, 0);
    EXPECT_FLOAT_EQ(c->sourcePosition.x, 160);
    EXPECT_FLOAT_EQ(c->sourcePosition.y, 240);
    EXPECT_TRUE(c->yCoordFlipped);
    EXPECT_FALSE(c->absolutePosition);
    // The file states no rate, so the parser divides the particle total by the lifespan: 500 /
    // 0.7237 s, about 690.9 per second.
    EXPECT_FALSE(c->emissionRateGiven);
    EXPECT_FLOAT_EQ(c->emissionRate, 500 / 0.7237f);
}

TEST(ParticleConfig, RadialEmitterRadiiAndDerivedRates) {
    auto battle = engine::loadParticleConfigFile(corpus("particle-plist/particle2dx/battle.plist"));
    ASSERT_TRUE(battle);
    // The start radius comes from the key named for the maximum and the end radius from the one
    // named for the minimum. Here that gives 0 to 100, so the particles travel outwards despite
    // the key names.
    EXPECT_FLOAT_EQ(battle->startRadius, 0);  // "maxRadius"
    EXPECT_FLOAT_EQ(battle->endRadius, 100);  // "minRadius"
    EXPECT_EQ(battle->blendSource, 770u);
    EXPECT_EQ(battle->blendDestination, 771u);
    EXPECT_FALSE(battle->yCoordFlipped);  // the key is absent
    // Derived again from total and lifespan: 200 particles over 2.2 s, about 90.9 per second.
    EXPECT_FLOAT_EQ(battle->emissionRate, 200 / 2.2f);
    // A zero lifespan still gives a finite rate: the whole pool once a frame.
    auto frosty = engine::loadParticleConfigFile(corpus("particle-plist/zame/frosty-blood.plist"));
    ASSERT_TRUE(frosty);
    EXPECT_FLOAT_EQ(frosty->lifespan, 0);
    // The lifespan counts as one frame of 1/60 s, so 2000 particles give 120000 per second instead
    // of a division by zero.
    EXPECT_FLOAT_EQ(frosty->emissionRate, 2000 * 60.f);
}

TEST(ParticleConfig, DefaultsClampsAndFallbacks) {
    testsupport::QuietLog quiet;
    engine::LogCapture log;
    // One dictionary carries several bad values at once: each must be replaced or clamped on its
    // own, without spoiling its neighbours or failing the load.
    auto c = configFromText(
        "<key>maxParticles</key><integer>999999999</integer>"
        "<key>emissionRate</key><real>12.5</real>"
        "<key>blendFuncSource</key><integer>12345</integer>"
        "<key>emitterType</key><integer>5</integer>"
        "<key>angle</key><string>ninety</string>"
        "<key>textureFileName</key><string>dot.png</string>"
        "<key>textureImageData</key><string>this is not base64!</string>");
    ASSERT_TRUE(c);
    // The oversized total is cut to the limit, not rejected.
    EXPECT_EQ(c->maxParticles, ParticleConfig::kMaxParticlesLimit);
    EXPECT_TRUE(log.contains("more than the limit"));
    // A rate in the file is kept as it stands, 12.5, and isn't recomputed from the total and the
    // lifespan.
    EXPECT_TRUE(c->emissionRateGiven);
    EXPECT_FLOAT_EQ(c->emissionRate, 12.5f);
    // An unknown factor gives way to the default source, 770; the destination, which has no key
    // here, stays at its default of 771.
    EXPECT_EQ(c->blendSource, 770u);
    EXPECT_TRUE(log.contains("\"blendFuncSource\" 12345 is not a blend factor"));
    EXPECT_EQ(c->emitterType, ParticleConfig::EmitterType::Gravity);
    EXPECT_TRUE(log.contains("unknown emitter type 5"));
    // Text where a number belongs leaves the field at its default of zero.
    EXPECT_FLOAT_EQ(c->angle, 0);
    EXPECT_TRUE(log.contains("\"angle\" is not a number"));
    // Undecodable image data costs only the embedded image; the texture can still be found by its
    // file name.
    EXPECT_FALSE(c->textureImage);
    EXPECT_TRUE(log.contains("the texture is \"dot.png\""));
    EXPECT_FLOAT_EQ(c->duration, ParticleConfig::kForever);  // absent keys keep their defaults
    EXPECT_EQ(c->blendDestination, 771u);

    // gzip magic with garbage behind it: refused, the file name stays.
    log.clear();
    // "maxParticles" has to be present, since without it the dictionary would be refused before
    // its texture mattered.
    auto g = configFromText(
        "<key>maxParticles</key><integer>1</integer>"
        "<key>textureImageData</key><string>H4sIAAAAAAAAA2dhcmJhZ2U=</string>");
    ASSERT_TRUE(g);
    EXPECT_FALSE(g->textureImage);
    EXPECT_TRUE(log.contains("embedded texture"));

    // Emptied so that the next check can't be satisfied by a message from an earlier part.
    log.clear();
    // A valid property list with a valid particle key is still refused when "maxParticles" is
    // absent.
    EXPECT_FALSE(configFromText("<key>angle</key><real>1</real>", "not-particles.plist"));
    EXPECT_TRUE(log.contains("not-particles.plist: no \"maxParticles\""));
    // A file that doesn't exist gives an empty result too.
    EXPECT_FALSE(engine::loadParticleConfigFile(corpus("particle-plist/zame/missing.plist")));
}
