// Cost of a typical label: laying out and rendering about twenty characters,
// cold (glyph bitmaps not cached yet) and warm (every glyph cached), and of
// measuring only, as the headless build does. Also the one-off cost of
// opening a font file.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/FontCache.h"
#include "engine/Log.h"
#include "engine/TextLayout.h"
#include "engine/TextRenderer.h"

using namespace engine;

namespace {

struct Sample {
    const char* name;
    const char* font;
    const char* text;  // about 20 characters each
};

// The benchmarks' argument is an index into this table, so 1 is the arabic sample. The paths are
// fixed, and a font that can't be opened there aborts the run in sampleFont.
const Sample kSamples[] = {
    {"latin", "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf", "Find the hidden key!"},
    {"arabic", "/usr/share/fonts/opentype/fonts-hosny-amiri/Amiri-Regular.ttf", "ابحث عن المفتاح المخفي"},
    {"japanese", "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc", "隠された鍵を見つけてください。"},
};

// The font comes from the shared cache, so its glyphs may carry over from one benchmark to the
// next. The cold and warm benchmarks therefore set up the glyph state they need themselves.
std::shared_ptr<Font> sampleFont(const Sample& s, int size) {
    auto font = FontCache::instance().font(s.font, size);
    if (!font) std::abort();
    return font;
}

const TextStyle kStyle{{0, 0}, TextHAlign::Center, TextVAlign::Center};

void BM_Measure(benchmark::State& state) {
    const Sample& s = kSamples[state.range(0)];
    auto font = sampleFont(s, 45);
    for (auto _ : state) benchmark::DoNotOptimize(measureText(font, s.text, kStyle));
    state.SetLabel(s.name);
}

void BM_LayoutAndRenderCold(benchmark::State& state) {
    const Sample& s = kSamples[state.range(0)];
    auto font = sampleFont(s, 45);
    for (auto _ : state) {
        // Cleared in each iteration, because the render below fills the cache again. The clearing
        // is part of the measured time.
        font->clearGlyphCache();
        Image image = renderText(layoutText(font, s.text, kStyle));
        benchmark::DoNotOptimize(image.pixels.data());
    }
    state.SetLabel(s.name);
}

void BM_LayoutAndRenderWarm(benchmark::State& state) {
    const Sample& s = kSamples[state.range(0)];
    auto font = sampleFont(s, 45);
    // An untimed render caches the sample's glyphs, so that the first timed iteration is already
    // warm.
    renderText(layoutText(font, s.text, kStyle));
    for (auto _ : state) {
        Image image = renderText(layoutText(font, s.text, kStyle));
        benchmark::DoNotOptimize(image.pixels.data());
    }
    state.SetLabel(s.name);
}

// The layout is made once, outside the loop. The gap between BM_LayoutAndRenderWarm and this one
// is therefore roughly the cost of layoutText.
void BM_RenderWarm(benchmark::State& state) {
    const Sample& s = kSamples[state.range(0)];
    auto font = sampleFont(s, 45);
    const TextLayout layout = layoutText(font, s.text, kStyle);
    renderText(layout);
    for (auto _ : state) {
        Image image = renderText(layout);
        benchmark::DoNotOptimize(image.pixels.data());
    }
    state.SetLabel(s.name);
}

// Opening a font file the first time: read, parse, size.
void BM_OpenFont(benchmark::State& state) {
    const Sample& s = kSamples[state.range(0)];
    for (auto _ : state) {
        // A fresh cache in each iteration means the font can't be found already open; with the
        // shared instance, later iterations could measure a mere lookup. Destroying the cache is
        // timed as well.
        FontCache cache;
        benchmark::DoNotOptimize(cache.font(s.font, 45));
    }
    state.SetLabel(s.name);
}

}  // namespace

// The range covers the indices of kSamples, both ends included. A fourth sample needs the upper
// bound raised to 3 in these five registrations.
BENCHMARK(BM_Measure)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LayoutAndRenderCold)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LayoutAndRenderWarm)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderWarm)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenFont)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
