// Texture memory after a scene change: what the SDL device holds against
// what the textures on the stage take, once the old scene is gone and the
// caches have dropped what nobody uses (TextureCache::removeUnusedTextures,
// SpriteFrameCache::removeUnusedSpriteFrames).
//
// The scenes are game-like: a 2048 x 1536 background (RGB888, as a JPEG
// decodes), sheets in RGBA8888 and RGBA4444 (as PNG and .pvr.ccz sheets
// decode), sprites cut from them, labels and a particle system. Scene A is
// shown, then replaced by scene B, which keeps one of A's sheets.
//
// Counters:
//   ratio         resident bytes / sum of width x height x bytes per pixel of
//                 the textures in use, in their decoded formats (goal 1.05)
//   ratio_stored  resident bytes / what the device says those same textures
//                 take as it stores them (1.00 means nothing unused stays)
//
//   bench_texture_memory --benchmark_counters_tabular=true

#include <benchmark/benchmark.h>

#include <memory>
#include <set>
#include <string>

#include "BenchScenes.h"
#include "engine/Director.h"
#include "engine/ProgressTimer.h"
#include "engine/SpriteFrameCache.h"
#include "engine/sdl2/Sdl2Backend.h"
#include "engine/sdl2/Sdl2RenderDevice.h"

using namespace engine;

namespace {

Image solid(int w, int h, PixelFormat format, uint8_t seed) {
    Image image;
    image.width = w;
    image.height = h;
    image.format = format;
    image.pixels.resize(size_t(w) * size_t(h) * size_t(bytesPerPixel(format)));
    for (size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = uint8_t(i * 7 + seed);
    return image;
}

Texture* texture(const std::string& key, int w, int h, PixelFormat format, uint8_t seed) {
    return TextureCache::getInstance().addImage(solid(w, h, format, seed), key);
}

// Sprites cut from a sheet, in a batch.
void addSprites(Scene* scene, Texture* sheet, int count) {
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(sheet, size_t(count));
    scene->addChild(batch);
    for (int i = 0; i < count; ++i) {
        Sprite* s = Sprite::createWithSpriteFrame(
            SpriteFrame::createWithTexture(sheet, Rect(float(i % 8) * 64, float(i / 8 % 8) * 64, 64, 64)));
        s->setPosition(100 + float(i) * 20, 300);
        batch->addChild(s);
    }
}

Scene* sceneA() {
    Scene* scene = Scene::create();
    Sprite* background = Sprite::createWithTexture(texture("a/background.jpg", 2048, 1536, PixelFormat::RGB888, 1));
    background->setAnchorPoint({0, 0});
    scene->addChild(background, -1);
    addSprites(scene, texture("shared/ui.png", 1024, 1024, PixelFormat::RGBA8888, 2), 20);
    addSprites(scene, texture("a/objects.pvr.ccz", 2048, 2048, PixelFormat::RGBA4444, 3), 40);
    for (const char* text : {"Level 3", "Score 1200", "Hint", "Pause"})
        scene->addChild(Label::create(text, bench::kFont, 40));
    return scene;
}

Scene* sceneB() {
    Scene* scene = Scene::create();
    Sprite* background = Sprite::createWithTexture(texture("b/background.jpg", 2048, 1536, PixelFormat::RGB888, 4));
    background->setAnchorPoint({0, 0});
    scene->addChild(background, -1);
    addSprites(scene, texture("shared/ui.png", 1024, 1024, PixelFormat::RGBA8888, 2), 12);
    addSprites(scene, texture("b/icons.png", 512, 512, PixelFormat::RGBA8888, 5), 16);
    Texture* spark = TextureCache::getInstance().addImage(bench::sparkPicture(), "b/spark.png");
    scene->addChild(ParticleSystem::createWithConfig(bench::sparkConfig(), spark));
    ProgressTimer* bar =
        ProgressTimer::create(Sprite::createWithTexture(texture("b/bar.png", 512, 64, PixelFormat::RGBA8888, 6)));
    bar->setPercentage(40);
    scene->addChild(bar);
    for (const char* text : {"Well done!", "Next level"}) scene->addChild(Label::create(text, bench::kFont, 48));
    return scene;
}

// Every texture the scene draws with.
void collect(Node* node, std::set<Texture*>& out) {
    if (auto* s = dynamic_cast<Sprite*>(node); s && s->getTexture()) out.insert(s->getTexture());
    if (auto* l = dynamic_cast<Label*>(node); l && l->getTexture()) out.insert(l->getTexture());
    if (auto* p = dynamic_cast<ParticleSystem*>(node); p && p->getTexture()) out.insert(p->getTexture());
    if (auto* t = dynamic_cast<ProgressTimer*>(node); t && t->getSprite() && t->getSprite()->getTexture())
        out.insert(t->getSprite()->getTexture());
    for (Node* child : node->getChildren()) collect(child, out);
}

void AfterSceneChange(benchmark::State& state) {
    Sdl2Options options;
    options.offscreen = true;
    options.audio = false;
    options.width = 2048;
    options.height = 1536;
    std::unique_ptr<Sdl2Backend> sdl = Sdl2Backend::create(options);
    if (!sdl) {
        state.SkipWithError("no offscreen SDL renderer");
        return;
    }
    Sdl2RenderDevice& device = sdl->sdlRenderDevice();
    Director& director = Director::getInstance();
    director.setBackend(sdl.get());
    director.view().setDesignResolutionSize(2048, 1536, ResolutionPolicy::ExactFit);

    size_t resident = 0, decoded = 0, stored = 0, inUse = 0, beforeChange = 0;
    for (auto _ : state) {
        director.runScene(sceneA());
        for (int i = 0; i < 3; ++i) director.mainLoopStep();
        beforeChange = device.residentTextureBytes();
        director.replaceScene(sceneB());
        for (int i = 0; i < 3; ++i) director.mainLoopStep();
        SpriteFrameCache::getInstance().removeUnusedSpriteFrames();
        TextureCache::getInstance().removeUnusedTextures();
        for (int i = 0; i < 2; ++i) director.mainLoopStep();  // the frame's pool lets go

        std::set<Texture*> textures;
        collect(director.runningScene(), textures);
        decoded = stored = 0;
        for (Texture* t : textures) {
            decoded += t->byteSize();
            stored += device.textureBytes(t->id());
        }
        inUse = textures.size();
        resident = device.residentTextureBytes();
    }
    state.counters["before_change_MB"] = double(beforeChange) / (1 << 20);
    state.counters["resident_MB"] = double(resident) / (1 << 20);
    state.counters["in_use_MB"] = double(decoded) / (1 << 20);
    state.counters["textures_in_use"] = double(inUse);
    state.counters["ratio"] = decoded ? double(resident) / double(decoded) : 0;
    state.counters["ratio_stored"] = stored ? double(resident) / double(stored) : 0;
    state.counters["rgb888_native"] = device.storesNatively(PixelFormat::RGB888);
    state.counters["rgba4444_native"] = device.storesNatively(PixelFormat::RGBA4444);
    Director::reset();
}
BENCHMARK(AfterSceneChange)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
