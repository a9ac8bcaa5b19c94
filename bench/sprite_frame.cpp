// Cost of a headless frame of sprites (trimmed and rotated frames in a batch,
// the game's usual case) against the same number of bare draw-list quads, and
// of progress timers, whose visible part is rebuilt every frame.
#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"
#include "engine/SpriteBatchNode.h"
#include "engine/TextureCache.h"
#include "engine/headless/HeadlessRunner.h"

using namespace engine;

namespace {

// One flat 256x256 picture is enough, since these benchmarks measure the work per sprite and not
// the picture's content.
Texture* sheet() {
    Image image;
    image.width = image.height = 256;
    image.pixels.assign(size_t(256) * 256 * 4, 200);
    return TextureCache::getInstance().addImage(image, "bench-sheet");
}

// Times whole director steps, so the count includes the fixed cost of a frame as well as the
// sprites. Comparing 100 with 1000 sprites shows how much of it is fixed.
void SpritesInABatch(benchmark::State& state) {
    HeadlessRunner run;
    Scene* scene = Scene::create();
    run.runScene(scene);
    Texture* t = sheet();
    RefPtr<SpriteFrame> trimmed = SpriteFrame::createWithTexture(t, Rect(0, 0, 30, 20), false, {2, -3}, {40, 30});
    RefPtr<SpriteFrame> turned = SpriteFrame::createWithTexture(t, Rect(40, 0, 20, 30), true, {}, {30, 20});
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(t, size_t(state.range(0)));
    scene->addChild(batch);
    // Odd sprites get the trimmed frame and even ones the turned frame, and every third is
    // flipped, so the cases mix within one batch. The grid has 40 columns, 25 apart: i = 41 lands
    // at (25, 25).
    for (int i = 0; i < state.range(0); ++i) {
        Sprite* s = Sprite::createWithSpriteFrame(i % 2 ? trimmed : turned);
        s->setPosition(float(i % 40) * 25, float(i / 40) * 25);
        s->setFlippedX(i % 3 == 0);
        batch->addChild(s);
    }
    // Two untimed frames keep the first-frame work out of the measurement.
    run.runFrames(2);
    for (auto _ : state) run.director().mainLoopStep();
    // Counting sprites as items gives a rate that can be set beside the one of BareQuads, which
    // counts quads in the same way.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(SpritesInABatch)->Arg(100)->Arg(1000);

// The floor: the same number of quads straight into a draw list.
void BareQuads(benchmark::State& state) {
    DrawList list;
    const AffineTransform world;
    for (auto _ : state) {
        list.begin(1, 1, 768);
        // The same 40-column grid as the sprites, with one fixed size and colour, so no frame,
        // flip or node work is included.
        for (int i = 0; i < state.range(0); ++i)
            list.addQuad(1, BlendMode::Normal, world, Rect(float(i % 40) * 25, float(i / 40) * 25, 30, 20),
                         {0, 0, 0.1f, 0.1f}, {255, 255, 255, 255});
        benchmark::DoNotOptimize(list.runs().data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BareQuads)->Arg(100)->Arg(1000);

void RadialProgressTimers(benchmark::State& state) {
    HeadlessRunner run;
    Scene* scene = Scene::create();
    run.runScene(scene);
    Texture* t = sheet();
    std::vector<ProgressTimer*> timers;
    for (int i = 0; i < state.range(0); ++i) {
        ProgressTimer* p = ProgressTimer::create(Sprite::createWithTexture(t, Rect(0, 0, 64, 64)));
        p->setPosition(float(i % 16) * 64, float(i / 16) * 64);
        scene->addChild(p);
        timers.push_back(p);
    }
    run.runFrames(2);
    float percentage = 0;
    for (auto _ : state) {
        // A new value each frame keeps the visible part changing. Steps of 0.7 pass 100 at about
        // the 143rd (100.1), and the next frame starts again from 0.
        percentage = percentage >= 100 ? 0 : percentage + 0.7f;
        for (ProgressTimer* p : timers) p->setPercentage(percentage);
        run.director().mainLoopStep();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(RadialProgressTimers)->Arg(10)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
