/*
 * Builds two benchmark scenes from pictures computed pixel by pixel, with fixed seeds so that the
 * load repeats from run to run. The image builders feed the texture cache, cellFrame cuts the
 * sheet into frames, and the scene builders place sprites with those frames and set them moving
 * with wander or a flip-book. Both scene builders pass one random state through placement and
 * motion, so an added or removed draw shifts everything placed after it.
 */
#pragma once
// Scenes the frame benchmarks share (header only: bench/*.cpp are each a
// benchmark of their own).
//
//   game-like  a full-frame background, 32 sprites in a batch, 4 animated
//              sprites, 2 particle systems and 6 labels, everything moving
//   stress     a full-frame background and N sprites of one sheet in a
//              batch, each moving
//
// Pictures are made in memory; everything stays inside the frame, so what
// the engine submits is exactly what a raw loop would.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Animation.h"
#include "engine/CompositeActions.h"
#include "engine/Label.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteActions.h"
#include "engine/SpriteBatchNode.h"
#include "engine/SpriteFrame.h"
#include "engine/TextureCache.h"
#include "engine/TransformActions.h"

namespace bench {

inline constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";

// Advances the caller's state modulo 2^32 and returns its upper 24 bits. The low bits of such a
// generator repeat in short cycles, which would show in callers that take a small remainder.
inline uint32_t nextRandom(uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

// An opaque picture with gradients and grain (a background).
inline engine::Image backgroundPicture(int w, int h) {
    engine::Image image;
    image.width = w;
    image.height = h;
    image.format = engine::PixelFormat::RGB888;
    image.pixels.resize(size_t(w) * size_t(h) * 3);
    uint32_t seed = 99;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &image.pixels[(size_t(y) * size_t(w) + size_t(x)) * 3];
            const int grain = int(nextRandom(seed) & 15);
            // One grain value of 0 to 15 goes into all three channels, so the noise changes
            // brightness rather than hue. Red peaks at 199 + 15 = 214 and blue at 120 + 60 + 15 =
            // 195, so the mask does not wrap them.
            p[0] = uint8_t((x * 200 / w + grain) & 255);
            p[1] = uint8_t((y * 180 / h + grain) & 255);
            p[2] = uint8_t((120 + int(60 * std::sin(x * 0.01) * std::cos(y * 0.013)) + grain) & 255);
        }
    return image;
}

// 8 x 8 cells of 128 pixels, each a soft disc of its own colour on transparency.
inline engine::Image sheetPicture() {
    const int cell = 128, n = 8, size = cell * n;
    engine::Image image;
    image.width = image.height = size;
    image.pixels.assign(size_t(size) * size_t(size) * 4, 0);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Cells are numbered along the rows, as cellFrame expects: the pixel at x 300, y 130
            // is in cell 1 * 8 + 2 = 10.
            const int id = (y / cell) * n + x / cell;
            const float cx = float(x % cell) - 63.5f, cy = float(y % cell) - 63.5f;
            const float r = std::sqrt(cx * cx + cy * cy);
            // Skipped pixels keep the zero fill and stay transparent. With the centre at 63.5 and
            // a radius of 60, four clear pixels remain at each cell edge, separating a disc from
            // its neighbours.
            if (r > 60) continue;
            uint8_t* p = &image.pixels[(size_t(y) * size_t(size) + size_t(x)) * 4];
            p[0] = uint8_t(60 + (id * 37) % 190);
            p[1] = uint8_t(60 + (id * 91) % 190);
            p[2] = uint8_t(60 + (id * 53) % 190);
            // The rim fades over its last four pixels: radius 57 gives alpha 180, radius 60 gives
            // 0.
            p[3] = uint8_t(r > 56 ? (60 - r) * 60 : 255);
        }
    return image;
}

inline engine::Image sparkPicture() {
    engine::Image image;
    image.width = image.height = 32;
    image.pixels.resize(32 * 32 * 4);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const float r = std::hypot(float(x) - 15.5f, float(y) - 15.5f) / 16.f;
            uint8_t* p = &image.pixels[size_t(y * 32 + x) * 4];
            p[0] = p[1] = p[2] = 255;
            // The cut at radius 1 is needed because the squared falloff rises again beyond it: a
            // corner, at about 1.37, would get alpha 35 instead of 0. Halfway out, alpha is 64.
            p[3] = uint8_t(r >= 1 ? 0 : std::lround(255 * (1 - r) * (1 - r)));
        }
    return image;
}

// Takes ids 0 to 63 and must match the cell size and row length of sheetPicture; id 10 starts at x
// 256, y 128.
inline engine::SpriteFrame* cellFrame(engine::Texture* sheet, int id) {
    return engine::SpriteFrame::createWithTexture(sheet,
                                                  engine::Rect(float(id % 8) * 128, float(id / 8) * 128, 128, 128));
}

inline engine::Sprite* addBackground(engine::Scene* scene, engine::Size frame) {
    engine::Texture* texture = engine::TextureCache::getInstance().addImage(
        backgroundPicture(int(frame.width), int(frame.height)), "bench/bg");
    engine::Sprite* background = engine::Sprite::createWithTexture(texture);
    background->setAnchorPoint({0, 0});
    scene->addChild(background, -1);
    return background;
}

// Moves the node by up to 30 units on each axis and back by the same amount, so it does not drift
// however long the benchmark runs. A remainder of 45 gives an offset of 15; each leg lasts 0.5 to
// 1.49 seconds.
inline void wander(engine::Node* node, uint32_t& seed) {
    const float dx = float(int(nextRandom(seed) % 61) - 30), dy = float(int(nextRandom(seed) % 61) - 30);
    const float t = 0.5f + float(nextRandom(seed) % 100) / 100.f;
    node->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::MoveBy::create(t, {dx, dy}), engine::MoveBy::create(t, {-dx, -dy})})));
}

inline engine::ParticleConfig sparkConfig() {
    engine::ParticleConfig c;
    c.emitterType = engine::ParticleConfig::EmitterType::Gravity;
    // Matches the emission rate times the mean lifespan, 150 a second for 1 second, so the system
    // settles near its limit.
    c.maxParticles = 150;
    c.duration = engine::ParticleConfig::kForever;
    c.emissionRate = 150;
    c.emissionRateGiven = true;
    c.angle = 90;
    c.angleVariance = 180;
    c.lifespan = 1.0f;
    c.lifespanVariance = 0.3f;
    c.speed = 110;
    c.speedVariance = 30;
    c.gravity = {0, -40};
    c.startSize = 32;
    c.startSizeVariance = 8;
    c.finishSize = 8;
    c.startColor = {1, 0.7f, 0.3f, 1};
    c.startColorVariance = {0, 0.2f, 0.2f, 0};
    c.finishColor = {1, 0.2f, 0.1f, 0};
    c.blendSource = 770;
    c.blendDestination = 1;  // additive
    return c;
}

// Returns the number of nodes that move or draw.
inline int buildGameLikeScene(engine::Scene* scene, engine::Size frame) {
    using namespace engine;
    uint32_t seed = 7;
    addBackground(scene, frame);
    Texture* sheet = TextureCache::getInstance().addImage(sheetPicture(), "bench/sheet");
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(sheet, 32);
    scene->addChild(batch);
    for (int i = 0; i < 32; ++i) {
        Sprite* s = Sprite::createWithSpriteFrame(cellFrame(sheet, i));
        // The frame must be at least 401 units each way, or the remainder has no valid divisor.
        // The 200-unit margin covers the largest turned sprite, about 99 from centre to corner at
        // scale 1.09, plus 30 units of wandering.
        s->setPosition(200 + float(nextRandom(seed) % unsigned(frame.width - 400)),
                       200 + float(nextRandom(seed) % unsigned(frame.height - 400)));
        s->setRotation(float(nextRandom(seed) % 40) - 20);
        s->setScale(0.6f + float(nextRandom(seed) % 50) / 100.f);
        batch->addChild(s);
        wander(s, seed);
    }
    // Four flip-books of eight cells each, after the batch in drawing order.
    Node* flipBooks = Node::create();
    scene->addChild(flipBooks);
    for (int a = 0; a < 4; ++a) {
        std::vector<SpriteFrame*> frames;
        // Uses cells 32 to 63, which the batch above leaves free; book 2 plays cells 48 to 55.
        for (int k = 0; k < 8; ++k) frames.push_back(cellFrame(sheet, 32 + a * 8 + k));
        // Frame times run from 0.06 to 0.09 seconds, so the books do not all change picture in
        // step.
        Animation* animation = Animation::createWithSpriteFrames(frames, 0.06f + 0.01f * float(a));
        Sprite* s = Sprite::createWithSpriteFrame(frames[0]);
        s->setPosition(frame.width * (0.2f + 0.2f * float(a)), frame.height * 0.8f);
        flipBooks->addChild(s);
        s->runAction(RepeatForever::create(Animate::create(animation)));
    }
    Texture* spark = TextureCache::getInstance().addImage(sparkPicture(), "bench/spark");
    for (int p = 0; p < 2; ++p) {
        ParticleSystem* system = ParticleSystem::createWithConfig(sparkConfig(), spark);
        system->setPosition(frame.width * (0.35f + 0.3f * float(p)), frame.height * 0.45f);
        // Different seeds, 1 and 2, keep the two systems from emitting identical particles.
        system->setSeed(uint64_t(p) + 1);
        scene->addChild(system);
    }
    const char* texts[6] = {"Score: 120 500",          "Level 7",    "Time 02:15",
                            "Find the hidden objects", "Hint ready", "Bonus x3"};
    for (int l = 0; l < 6; ++l) {
        Label* label = Label::create(texts[l], kFont, 36 + 6 * float(l));
        // Even labels go left and odd ones right, and the integer division gives each pair a row:
        // label 3 sits at 0.7 of the width and 0.22 of the height.
        label->setPosition(frame.width * (l % 2 ? 0.7f : 0.3f), frame.height * (0.12f + 0.1f * float(l / 2)));
        label->setTextColor({255, 250, 220, 255});
        scene->addChild(label);
    }
    // Keep this sum in step with the loops above; the batch and flip-book parents are not counted.
    return 1 + 32 + 4 + 2 + 6;
}

inline int buildStressScene(engine::Scene* scene, engine::Size frame, int count) {
    using namespace engine;
    uint32_t seed = 11;
    addBackground(scene, frame);
    Texture* sheet = TextureCache::getInstance().addImage(sheetPicture(), "bench/sheet");
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(sheet, size_t(count));
    scene->addChild(batch);
    std::vector<RefPtr<SpriteFrame>> frames;
    for (int i = 0; i < 64; ++i) frames.push_back(cellFrame(sheet, i));
    for (int i = 0; i < count; ++i) {
        // Frames repeat after 64 sprites, so sprite 70 shows cell 6.
        Sprite* s = Sprite::createWithSpriteFrame(frames[size_t(i) % frames.size()].get());
        s->setScale(0.4f);
        // The frame must be at least 161 units each way. At scale 0.4 a turned sprite reaches
        // about 36 units from its centre, and 30 more of wandering still fits the 80-unit margin.
        s->setPosition(80 + float(nextRandom(seed) % unsigned(frame.width - 160)),
                       80 + float(nextRandom(seed) % unsigned(frame.height - 160)));
        s->setRotation(float(nextRandom(seed) % 360));
        batch->addChild(s);
        wander(s, seed);
    }
    return 1 + count;
}

}  // namespace bench
