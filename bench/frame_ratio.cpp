// Frame ratio and draw calls: the engine's whole frame (update + visit +
// draw, SDL's software renderer into a 2048 x 1536 offscreen frame) against a
// raw loop in the same process that sends the same triangles straight to
// SDL_RenderGeometry, with textures of its own made from the same pixels.
//
// Engine and raw frames alternate; each raw frame replays the triangles of
// the engine frame just before it. The counters give the medians over the
// frames, their ratio (goal: at most 1.05), whether the two pictures were
// pixel-identical at every check, and the draw calls per frame against the
// draw list's runs (texture / blend / clip changes in drawing order).
//
//   bench_frame_ratio --benchmark_counters_tabular=true

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "BenchScenes.h"
#include "RawFloor.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/ScrollView.h"
#include "engine/sdl2/Sdl2Backend.h"
#include "engine/sdl2/Sdl2RenderDevice.h"
#include "engine/sdl2/Sdl2SoftwareQuads.h"

using namespace engine;
using bench::Captured;
using bench::kClear;
using bench::median;
using bench::rawFrame;
using bench::TwinTextureBackend;

namespace {

constexpr int kFrameW = 2048, kFrameH = 1536;

// The silent offscreen SDL frame every case draws into; null (and the case
// skipped) when SDL can't make one.
std::unique_ptr<Sdl2Backend> offscreenBackend(benchmark::State& state) {
    Sdl2Options options;
    options.offscreen = true;
    options.audio = false;
    options.width = kFrameW;
    options.height = kFrameH;
    std::unique_ptr<Sdl2Backend> sdl = Sdl2Backend::create(options);
    if (!sdl) state.SkipWithError("no offscreen SDL renderer");
    return sdl;
}
constexpr int kFrames = 200;       // alternations measured
constexpr int kWarmUpFrames = 30;  // particles fill up, labels render
constexpr int kCheckEvery = 20;    // frames between pixel comparisons

// Adjacent runs that could have been one (the same texture, blend and clip).
int mergeableNeighbours(const std::vector<DrawList::Run>& runs) {
    int n = 0;
    for (size_t i = 1; i < runs.size(); ++i)
        n += runs[i].texture == runs[i - 1].texture && runs[i].blend == runs[i - 1].blend &&
             runs[i].clip == runs[i - 1].clip;
    return n;
}

template <class Build>
void measure(benchmark::State& state, Build build) {
    std::unique_ptr<Sdl2Backend> sdl = offscreenBackend(state);
    if (!sdl) return;
    {
        TwinTextureBackend twins(*sdl);
        Director& director = Director::getInstance();
        director.setBackend(&twins);
        director.view().setDesignResolutionSize(kFrameW, kFrameH, ResolutionPolicy::ExactFit);
        director.setClearColor(kClear);
        Scene* scene = Scene::create();
        const int nodes = build(scene, Size(kFrameW, kFrameH));
        director.runScene(scene);
        for (int i = 0; i < kWarmUpFrames; ++i) director.mainLoopStep();

        SDL_Renderer* renderer = sdl->sdlRenderDevice().sdlRenderer();
        Captured frame;
        Image enginePixels, rawPixels;
        std::vector<double> engineMs, rawMs;
        int checks = 0, identical = 0, drawCalls = 0, runs = 0, mergeable = 0;
        for (auto _ : state) {
            engineMs.clear();
            rawMs.clear();
            for (int i = 0; i < kFrames; ++i) {
                auto t0 = std::chrono::steady_clock::now();
                director.mainLoopStep();
                auto t1 = std::chrono::steady_clock::now();
                frame.take(director.drawList());
                const bool check = i % kCheckEvery == 0;
                if (check) twins.renderDevice().readPixels(enginePixels);
                auto t2 = std::chrono::steady_clock::now();
                rawFrame(renderer, twins, frame);
                auto t3 = std::chrono::steady_clock::now();
                if (check) {
                    twins.renderDevice().readPixels(rawPixels);
                    ++checks;
                    identical += enginePixels.pixels == rawPixels.pixels;
                }
                engineMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
                rawMs.push_back(std::chrono::duration<double, std::milli>(t3 - t2).count());
                drawCalls = sdl->sdlRenderDevice().drawCallsLastFrame();
                runs = int(frame.runs.size());
                mergeable = std::max(mergeable, mergeableNeighbours(frame.runs));
            }
        }
        const double engine = median(engineMs), raw = median(rawMs);
        state.counters["nodes"] = nodes;
        state.counters["frames"] = double(engineMs.size());
        state.counters["engine_ms"] = engine;
        state.counters["raw_ms"] = raw;
        state.counters["ratio"] = raw > 0 ? engine / raw : 0;
        state.counters["identical"] = checks > 0 && identical == checks ? 1 : 0;
        state.counters["draw_calls"] = drawCalls;
        state.counters["runs"] = runs;
        state.counters["mergeable_runs"] = mergeable;
        Director::reset();  // the scene's textures go before the device
    }
}

void GameLikeFrame(benchmark::State& state) { measure(state, bench::buildGameLikeScene); }
BENCHMARK(GameLikeFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

void StressFrame2048Sprites(benchmark::State& state) {
    measure(state, [](Scene* scene, Size frame) { return bench::buildStressScene(scene, frame, 2048); });
}
BENCHMARK(StressFrame2048Sprites)->Iterations(1)->Unit(benchmark::kMillisecond);

// Draw calls where textures, blend modes and clips interleave: sprites of two
// textures in turns of three, some additive, then a clipped scroll view with
// sprites of both inside, then more sprites outside it. The expected count
// is the number of changes of (texture, blend, clip) in drawing order.
int buildInterleavedScene(Scene* scene, Size frame) {
    struct Key {
        Texture* texture;
        BlendMode blend;
        bool clipped;
        bool operator==(const Key&) const = default;
    };
    std::vector<Key> order;
    Texture* a = TextureCache::getInstance().addImage(bench::sheetPicture(), "bench/sheet");
    Texture* b = TextureCache::getInstance().addImage(bench::sparkPicture(), "bench/spark");
    uint32_t seed = 3;
    auto sprite = [&](Node* parent, int i, bool clipped, Vec2 where) {
        Texture* t = (i / 3) % 2 ? b : a;
        const BlendMode blend = i % 12 == 11 ? BlendMode::Additive : BlendMode::Normal;
        Sprite* s = t == a ? Sprite::createWithSpriteFrame(bench::cellFrame(a, i % 64)) : Sprite::createWithTexture(b);
        s->setBlendMode(blend);
        s->setPosition(where);
        parent->addChild(s);
        order.push_back({t, blend, clipped});
    };
    auto anywhere = [&] {
        return Vec2(100 + float(bench::nextRandom(seed) % unsigned(frame.width - 200)),
                    100 + float(bench::nextRandom(seed) % unsigned(frame.height - 200)));
    };
    for (int i = 0; i < 48; ++i) sprite(scene, i, false, anywhere());
    ScrollView* view = ScrollView::create(Size(600, 400));
    view->setPosition(700, 500);
    scene->addChild(view);
    for (int i = 0; i < 12; ++i) sprite(view->getContainer(), i, true, Vec2(60 + 40 * float(i), 200));
    for (int i = 0; i < 6; ++i) sprite(scene, i, false, anywhere());
    int expected = 0;
    for (size_t i = 0; i < order.size(); ++i) expected += i == 0 || !(order[i] == order[i - 1]);
    return expected;
}

}  // namespace

void DrawCallsInterleaved(benchmark::State& state) {
    std::unique_ptr<Sdl2Backend> sdl = offscreenBackend(state);
    if (!sdl) return;
    Director& director = Director::getInstance();
    director.setBackend(sdl.get());
    director.view().setDesignResolutionSize(kFrameW, kFrameH, ResolutionPolicy::ExactFit);
    Scene* scene = Scene::create();
    const int expected = buildInterleavedScene(scene, Size(kFrameW, kFrameH));
    director.runScene(scene);
    director.mainLoopStep();
    for (auto _ : state) director.mainLoopStep();
    state.counters["expected_runs"] = expected;
    state.counters["runs"] = double(director.drawList().runs().size());
    state.counters["draw_calls"] = sdl->sdlRenderDevice().drawCallsLastFrame();
    Director::reset();
}
BENCHMARK(DrawCallsInterleaved)->Iterations(20)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
