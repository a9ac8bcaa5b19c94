// Cost of particle effects per particle: two systems of a few hundred
// living particles each (the game shows a find effect and a hint effect at
// once at most), updated and visited into the frame's draw list, as one
// frame does. Reported as time per particle; "allocs" counts heap
// allocations per iteration, which must stay 0 in a steady frame.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>

#include "engine/DrawList.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/headless/AllocationCounter.h"
#include "engine/headless/HeadlessRunner.h"

using namespace engine;

namespace {

ParticleConfig sparks(int total, ParticleConfig::EmitterType type) {
    ParticleConfig c;
    c.emitterType = type;
    c.maxParticles = total;
    c.lifespan = 1.0f;
    c.lifespanVariance = 0.2f;
    c.emissionRate = float(total) / 0.8f;  // keeps the system full
    c.emissionRateGiven = true;
    c.angleVariance = 180;
    c.speed = 120;
    c.speedVariance = 40;
    c.gravity = {0, -200};
    c.radialAcceleration = -30;
    c.tangentialAcceleration = 20;
    c.startRadius = 0;
    c.endRadius = 120;
    c.rotatePerSecond = 90;
    c.startSize = 24;
    c.startSizeVariance = 8;
    c.finishSize = 4;
    c.startSpin = 0;
    c.finishSpin = 360;
    c.startColor = {1, 0.9f, 0.4f, 1};
    c.finishColor = {1, 0.3f, 0.1f, 0};
    c.blendDestination = 1;  // additive
    return c;
}

Texture* dot() {
    Image image;
    image.width = image.height = 16;
    image.pixels.assign(16 * 16 * 4, 255);
    return Texture::createWithImage(image);
}

void BM_UpdateAndVisit(benchmark::State& state) {
    const int perSystem = int(state.range(0));
    HeadlessRunner run;
    Scene* scene = Scene::create();
    run.runScene(scene);
    RefPtr<Texture> texture = dot();
    ParticleSystem* systems[2] = {
        ParticleSystem::createWithConfig(sparks(perSystem, ParticleConfig::EmitterType::Gravity), texture),
        ParticleSystem::createWithConfig(sparks(perSystem, ParticleConfig::EmitterType::Radius), texture)};
    for (ParticleSystem* s : systems) {
        s->setPosition(512, 384);
        scene->addChild(s);
    }
    run.runFrames(120);  // full, every buffer warmed up
    DrawList list;
    list.begin(1, 1, 768);
    scene->visit(list, AffineTransform::identity());  // the list's buffers grow once, here
    const float dt = 1.0f / 60.0f;
    long particles = 0, iterations = 0;
    engine::allocations::start();
    for (auto _ : state) {
        for (ParticleSystem* s : systems) {
            s->update(dt);
            particles += s->particleCount();
        }
        list.begin(1, 1, 768);
        scene->visit(list, AffineTransform::identity());
        benchmark::DoNotOptimize(list.vertices().data());
        ++iterations;
    }
    const long allocationCount = engine::allocations::stop();
    state.counters["particles"] = double(particles) / double(iterations);
    state.counters["per_particle"] =
        benchmark::Counter(double(particles), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs"] = double(allocationCount) / double(iterations);
}

}  // namespace

BENCHMARK(BM_UpdateAndVisit)->Arg(200)->Arg(400);

BENCHMARK_MAIN();
