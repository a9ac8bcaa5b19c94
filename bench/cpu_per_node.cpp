// CPU per node: the engine's frame (actions, visit, transforms, triangle
// generation and batching) with a render device that takes the triangles
// and does nothing with them, in nanoseconds per sprite, against the floor:
// a bare loop that composes two affine transforms and writes four vertices
// per sprite. Goal: at most 6 times the floor, and no heap allocation in a
// steady frame (operator new is counted here).
//
//   bench_cpu_per_node --benchmark_counters_tabular=true

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <new>
#include <vector>

#include "BenchScenes.h"
#include "engine/Director.h"
#include "engine/headless/AllocationCounter.h"

using namespace engine;

namespace {

constexpr int kFrameW = 2048, kFrameH = 1536;

// Takes everything and draws nothing.
class NullRenderDevice final : public RenderDevice {
public:
    TextureId createTexture(const Image& image) override {
        bytes_ += image.byteSize();
        return next_++;
    }
    bool updateTexture(TextureId, const Image&) override { return true; }
    void destroyTexture(TextureId) override {}
    size_t residentTextureBytes() const override { return bytes_; }
    int frameWidth() const override { return kFrameW; }
    int frameHeight() const override { return kFrameH; }
    void beginFrame(Color4B) override {}
    void drawTriangles(TextureId, BlendMode, const ClipRect&, const Vertex* vertices, int, const int*, int) override {
        benchmark::DoNotOptimize(vertices);
    }
    void endFrame() override {}
    bool readPixels(Image&) override { return false; }

private:
    TextureId next_ = 1;
    size_t bytes_ = 0;
};

class NullAudioDevice final : public AudioDevice {
public:
    void preloadMusic(const std::string&) override {}
    void playMusic(const std::string&, bool) override {}
    void stopMusic(bool) override {}
    void pauseMusic() override {}
    void resumeMusic() override {}
    bool isMusicPlaying() const override { return false; }
    void setMusicVolume(float) override {}
    float musicVolume() const override { return 1; }
    void preloadEffect(const std::string&) override {}
    void unloadEffect(const std::string&) override {}
    unsigned playEffect(const std::string&, bool, float, float, float) override { return 0; }
    void stopEffect(unsigned) override {}
    void pauseAllEffects() override {}
    void resumeAllEffects() override {}
    void stopAllEffects() override {}
    void setEffectsVolume(float) override {}
    float effectsVolume() const override { return 1; }
};

class NullBackend final : public Backend {
public:
    RenderDevice& renderDevice() override { return device_; }
    AudioDevice& audioDevice() override { return audio_; }
    void pollInput(std::vector<InputEvent>&) override {}
    double now() const override { return time_; }
    void waitForNextFrame(double interval) override { time_ += interval; }
    float dpi() const override { return 160; }

private:
    NullRenderDevice device_;
    NullAudioDevice audio_;
    double time_ = 0;
};

// The measured frames, apart from the scene's set-up and first frames so
// that an instruction count can take them alone:
//   valgrind --tool=callgrind --toggle-collect='*steadyFrames*' bench_cpu_per_node ...
[[gnu::noinline]] size_t steadyFrames(benchmark::State& state, Director& director) {
    size_t frames = 0;
    for (auto _ : state) {
        director.mainLoopStep();
        ++frames;
    }
    return frames;
}

// The engine's frame over a scene, per node, with the allocations of the
// measured frames.
template <class Build>
void engineFrames(benchmark::State& state, Build build) {
    NullBackend backend;
    Director& director = Director::getInstance();
    director.setBackend(&backend);
    director.view().setDesignResolutionSize(kFrameW, kFrameH, ResolutionPolicy::ExactFit);
    Scene* scene = Scene::create();
    const int nodes = build(scene, Size(kFrameW, kFrameH));
    director.runScene(scene);
    for (int i = 0; i < 120; ++i) director.mainLoopStep();  // buffers reach their steady size

    engine::allocations::start();
    const size_t frames = steadyFrames(state, director);
    const long allocationCount = engine::allocations::stop();
    state.counters["nodes"] = nodes;
    state.counters["ns_per_node"] =
        benchmark::Counter(double(frames) * nodes, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = frames ? double(allocationCount) / double(frames) : 0;
    state.counters["vertices"] = double(director.drawList().vertices().size());
    Director::reset();
}

void EngineMovingSprites(benchmark::State& state) {
    engineFrames(state,
                 [&](Scene* scene, Size frame) { return bench::buildStressScene(scene, frame, int(state.range(0))); });
}
BENCHMARK(EngineMovingSprites)->Arg(256)->Arg(2048)->Unit(benchmark::kMicrosecond);

// The same sprites standing still: transforms are cached, no actions run.
void EngineStillSprites(benchmark::State& state) {
    engineFrames(state, [&](Scene* scene, Size frame) {
        const int nodes = bench::buildStressScene(scene, frame, int(state.range(0)));
        Director::getInstance().actionManager().removeAllActions();
        return nodes;
    });
}
BENCHMARK(EngineStillSprites)->Arg(256)->Arg(2048)->Unit(benchmark::kMicrosecond);

void EngineGameLikeScene(benchmark::State& state) { engineFrames(state, bench::buildGameLikeScene); }
BENCHMARK(EngineGameLikeScene)->Unit(benchmark::kMicrosecond);

// The floor: per sprite, parent * local (two affine transforms composed) and
// four vertices written through it, into a buffer kept between frames.
void FloorComposeAndWrite(benchmark::State& state) {
    const int count = int(state.range(0));
    std::vector<AffineTransform> local(static_cast<size_t>(count));
    uint32_t seed = 5;
    for (auto& m : local) {
        const float a = float(bench::nextRandom(seed) % 360) * 0.01745f, s = 0.4f;
        m = {s * std::cos(a),
             -s * std::sin(a),
             s * std::sin(a),
             s * std::cos(a),
             float(bench::nextRandom(seed) % kFrameW),
             float(bench::nextRandom(seed) % kFrameH)};
    }
    std::vector<Vertex> vertices(static_cast<size_t>(count) * 4);
    AffineTransform parent{1, 0, 0, 1, 0.5f, 0.25f};
    const Color4B white{255, 255, 255, 255};
    for (auto _ : state) {
        parent.tx += 0.001f;  // a new frame
        Vertex* out = vertices.data();
        for (int i = 0; i < count; ++i) {
            const AffineTransform m = parent * local[size_t(i)];
            const Vec2 p0 = m.apply({0, 0}), p1 = m.apply({128, 0}), p2 = m.apply({128, 128}), p3 = m.apply({0, 128});
            out[0] = {p0.x, kFrameH - p0.y, white, 0, 0.125f};
            out[1] = {p1.x, kFrameH - p1.y, white, 0.125f, 0.125f};
            out[2] = {p2.x, kFrameH - p2.y, white, 0.125f, 0};
            out[3] = {p3.x, kFrameH - p3.y, white, 0, 0};
            out += 4;
        }
        benchmark::DoNotOptimize(vertices.data());
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_node"] = benchmark::Counter(double(state.iterations()) * count,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(FloorComposeAndWrite)->Arg(256)->Arg(2048)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
