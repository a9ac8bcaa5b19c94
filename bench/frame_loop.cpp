// Cost of one headless frame (scheduler, actions, visit, batching, submit)
// against the size of the scene, and of the draw list alone.
#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/headless/HeadlessRunner.h"

using namespace engine;

namespace {

void buildScene(HeadlessRunner& run, int nodes) {
    Scene* scene = Scene::create();
    run.runScene(scene);
    for (int i = 0; i < nodes; ++i) {
        ColorLayer* layer = ColorLayer::create({uint8_t(i), 100, 200, 255}, 20, 20);
        // Fifty layers to a row, 20 units apart: layer 120 sits at x = 400, y = 40.
        layer->setPosition(float(i % 50) * 20, float(i / 50) * 20);
        // Three z-orders in turn, so neighbours in creation order differ in z-order.
        scene->addChild(layer, i % 3);
        // The two moves cancel out, so every layer keeps moving for as long as the benchmark runs
        // without drifting from its place.
        layer->runAction(
            RepeatForever::create(Sequence::create({MoveBy::create(0.5f, {5, 0}), MoveBy::create(0.5f, {-5, 0})})));
    }
}

void FrameWithMovingLayers(benchmark::State& state) {
    HeadlessRunner run;
    buildScene(run, int(state.range(0)));
    // Ten frames run untimed, which keeps first-frame costs out of the measurement.
    run.runFrames(10);
    for (auto _ : state) run.director().mainLoopStep();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(FrameWithMovingLayers)->Arg(10)->Arg(100)->Arg(1000);

void DrawListQuads(benchmark::State& state) {
    DrawList list;
    const AffineTransform world;
    const int quads = int(state.range(0));
    for (auto _ : state) {
        list.begin(2, 2, 1536);
        // The texture id changes every 64 quads and cycles through 1 to 4: quad 63 uses 1, quad 64
        // uses 2, quad 256 uses 1 again.
        for (int i = 0; i < quads; ++i)
            list.addQuad(TextureId(1 + (i / 64) % 4), BlendMode::Normal, world, Rect(float(i), 0, 10, 10), {},
                         {255, 255, 255, 255});
        benchmark::DoNotOptimize(list.runs().data());
    }
    state.SetItemsProcessed(state.iterations() * quads);
}
BENCHMARK(DrawListQuads)->Arg(1000)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
