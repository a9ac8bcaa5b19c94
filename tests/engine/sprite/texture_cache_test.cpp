// Textures and the texture cache: one upload per picture, honest sizes, and
// dropping only what nobody uses.
#include <gtest/gtest.h>

#include "SpriteTestSupport.h"
#include "engine/Engine.h"
#include "engine/FileUtils.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/headless/HeadlessRunner.h"

using namespace engine;
using spritetest::placeImage;
using spritetest::solidImage;

namespace {

// A runner and a resources root of our own; the file lookup is put back
// afterwards.
struct TextureCacheTest : ::testing::Test {
    HeadlessRunner run;
    testsupport::TempDir dir;
    std::string oldRoot = FileUtils::getInstance().resourceRoot();
    std::vector<std::string> oldPaths = FileUtils::getInstance().searchPaths();
    TextureCache& cache = TextureCache::getInstance();

    void SetUp() override {
        FileUtils::getInstance().setResourceRoot(dir.path());
        FileUtils::getInstance().setSearchPaths({});
    }
    void TearDown() override {
        FileUtils::getInstance().setResourceRoot(oldRoot);
        FileUtils::getInstance().setSearchPaths(oldPaths);
    }
    std::string png(const std::string& name, const Image& image) {
        const std::string path = dir.file(name);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        EXPECT_TRUE(savePng(image, path));
        FileUtils::getInstance().purgeCachedEntries();
        return path;
    }
};

TEST_F(TextureCacheTest, OnePictureIsUploadedOnceUnderEveryNameThatFindsIt) {
    png("ui/bar.png", placeImage(8, 4));
    Texture* a = cache.addImage("ui/bar.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(cache.addImage("ui/./bar.png"), a);
    EXPECT_EQ(cache.addImage(dir.file("ui/bar.png")), a);  // the full path is the key
    EXPECT_EQ(cache.getTextureForKey("ui/bar.png"), a);
    EXPECT_EQ(cache.getKeyForTexture(a), dir.file("ui/bar.png"));
    EXPECT_EQ(run.renderer().textureCount(), 1u);
    EXPECT_EQ(cache.textureCount(), 1u);

    EXPECT_EQ(a->getPixelsWide(), 8);
    EXPECT_EQ(a->getPixelsHigh(), 4);
    EXPECT_EQ(a->getContentSize(), Size(8, 4));
    EXPECT_EQ(a->getPixelFormat(), PixelFormat::RGBA8888);
    const Image* uploaded = run.renderer().texture(a->id());
    ASSERT_NE(uploaded, nullptr);
    EXPECT_EQ(uploaded->pixels, placeImage(8, 4).pixels);
}

TEST_F(TextureCacheTest, SizesCountThePixelsInTheirOwnFormat) {
    png("opaque.png", solidImage(10, 6, PixelFormat::RGB888, 90));  // no alpha: decoded as RGB888
    png("clear.png", placeImage(4, 4));
    Texture* opaque = cache.addImage("opaque.png");
    Texture* clear = cache.addImage("clear.png");
    ASSERT_TRUE(opaque && clear);
    EXPECT_EQ(opaque->getPixelFormat(), PixelFormat::RGB888);
    EXPECT_EQ(opaque->byteSize(), 10u * 6u * 3u);
    EXPECT_EQ(clear->byteSize(), 4u * 4u * 4u);
    EXPECT_EQ(cache.totalBytes(), opaque->byteSize() + clear->byteSize());
    EXPECT_EQ(run.renderer().residentTextureBytes(), cache.totalBytes());
    const std::string report = cache.describe();
    EXPECT_NE(report.find("opaque.png: 10x6 RGB888, 180 bytes"), std::string::npos) << report;
    EXPECT_NE(report.find("2 textures, 244 bytes"), std::string::npos) << report;
}

TEST_F(TextureCacheTest, RemoveUnusedKeepsWhatSpritesAndFramesHold) {
    png("held-by-sprite.png", placeImage(4, 4));
    png("held-by-frame.png", placeImage(4, 4));
    png("unused.png", placeImage(4, 4));
    Scene* scene = Scene::create();
    run.runScene(scene);
    scene->addChild(Sprite::create("held-by-sprite.png"));
    SpriteFrameCache::getInstance().addSpriteFrame(SpriteFrame::create("held-by-frame.png", Rect(0, 0, 2, 2)),
                                                   "corner");
    Texture* unused = cache.addImage("unused.png");
    ASSERT_NE(unused, nullptr);

    // Handed out during this frame: still safe to use until the frame ends.
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.textureCount(), 3u);
    EXPECT_EQ(unused->getPixelsWide(), 4);

    run.runFrames(1);
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.textureCount(), 2u);
    EXPECT_EQ(cache.getTextureForKey("unused.png"), nullptr);
    EXPECT_NE(cache.getTextureForKey("held-by-sprite.png"), nullptr);
    EXPECT_NE(cache.getTextureForKey("held-by-frame.png"), nullptr);
    run.runFrames(1);
    EXPECT_EQ(run.renderer().textureCount(), 2u);

    // Once the sprite and the frame are gone, so are their textures. What a
    // cache lets go of lives on to the end of the frame.
    scene->removeAllChildren();
    SpriteFrame* corner = SpriteFrameCache::getInstance().getSpriteFrameByName("corner");
    SpriteFrameCache::getInstance().removeSpriteFrameByName("corner");
    EXPECT_EQ(corner->getRectInPixels(), Rect(0, 0, 2, 2));
    run.runFrames(1);
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.textureCount(), 0u);
    EXPECT_EQ(run.renderer().textureCount(), 2u);
    run.runFrames(1);
    EXPECT_EQ(run.renderer().textureCount(), 0u);
    EXPECT_EQ(run.renderer().residentTextureBytes(), 0u);
}

TEST_F(TextureCacheTest, RemovingATextureInUseLeavesTheSpriteDrawing) {
    png("bg.png", placeImage(4, 4));
    Scene* scene = Scene::create();
    run.runScene(scene);
    Sprite* sprite = Sprite::create("bg.png");
    scene->addChild(sprite);
    Texture* first = sprite->getTexture();
    cache.removeTexture(first);
    EXPECT_EQ(cache.getTextureForKey("bg.png"), nullptr);
    run.runFrames(1);
    ASSERT_EQ(run.renderer().lastFrame().size(), 1u);
    EXPECT_EQ(run.renderer().lastFrame()[0].texture, sprite->getTexture()->id());
    EXPECT_TRUE(run.renderer().hasTexture(sprite->getTexture()->id()));

    // Asked for again, the picture is a texture of its own.
    Texture* second = cache.addImage("bg.png");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, sprite->getTexture());
    cache.removeTextureForKey("bg.png");
    EXPECT_EQ(cache.textureCount(), 0u);
}

TEST_F(TextureCacheTest, InMemoryImagesLiveUnderTheirKey) {
    Texture* made = cache.addImage(placeImage(3, 2), "generated:glow");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(cache.getTextureForKey("generated:glow"), made);
    // The key is taken: the texture already there comes back, nothing is uploaded.
    EXPECT_EQ(cache.addImage(placeImage(5, 5), "generated:glow"), made);
    EXPECT_EQ(run.renderer().textureCount(), 1u);
    EXPECT_EQ(cache.addImage("generated:glow"), made);

    EXPECT_TRUE(made->updateWithImage(solidImage(3, 2, PixelFormat::RGBA8888, 9)));
    EXPECT_EQ(run.renderer().texture(made->id())->pixels[0], 9);
    EXPECT_FALSE(made->updateWithImage(placeImage(4, 2)));  // another size
    EXPECT_EQ(cache.addImage(placeImage(3, 2), ""), nullptr);
}

TEST_F(TextureCacheTest, MissingAndBrokenPicturesGiveNullAndALogLine) {
    dir.write("broken.png", "\x89PNG\r\n\x1a\nnot really");
    dir.write("empty.png", "");
    FileUtils::getInstance().purgeCachedEntries();
    EXPECT_EQ(cache.addImage("nowhere.png"), nullptr);
    EXPECT_TRUE(run.log().contains("Can't find picture file: nowhere.png"));
    EXPECT_EQ(cache.addImage("broken.png"), nullptr);
    EXPECT_EQ(cache.addImage("empty.png"), nullptr);
    EXPECT_TRUE(run.log().contains("Can't decode picture file"));
    EXPECT_EQ(cache.addImage(""), nullptr);
    EXPECT_EQ(cache.addImage("../outside.png"), nullptr);
    EXPECT_EQ(cache.textureCount(), 0u);
    EXPECT_EQ(Sprite::create("nowhere.png"), nullptr);
    EXPECT_EQ(run.renderer().textureCount(), 0u);
}

TEST(Texture, NeedsARenderDevice) {
    Director::reset();
    testsupport::TempDir dir;
    LogCapture log;
    setLogToStderr(false);
    EXPECT_EQ(Texture::createWithImage(placeImage(2, 2), "early"), nullptr);
    setLogToStderr(true);
    EXPECT_TRUE(log.contains("Can't make texture early: there is no render device"));
    Director::reset();
}

// Tests (and a game going back to its start) reset the scene runner: the
// caches let go of everything while the device still exists, and a texture
// somebody kept is cut off instead of reaching a device that is gone.
TEST(Texture, ResetEmptiesTheCachesAndCutsOffWhatSurvives) {
    RefPtr<Texture> kept;
    {
        HeadlessRunner run;
        kept = TextureCache::getInstance().addImage(placeImage(2, 2), "kept");
        TextureCache::getInstance().addImage(placeImage(2, 2), "dropped");
        SpriteFrameCache::getInstance().addSpriteFrame(SpriteFrame::createWithTexture(kept, Rect(0, 0, 1, 1)), "f");
        ASSERT_TRUE(kept);
        EXPECT_TRUE(kept->isValid());
        EXPECT_EQ(run.renderer().textureCount(), 2u);
    }
    EXPECT_FALSE(kept->isValid());
    EXPECT_EQ(kept->id(), 0u);
    HeadlessRunner run;
    EXPECT_EQ(TextureCache::getInstance().textureCount(), 0u);
    EXPECT_EQ(SpriteFrameCache::getInstance().getSpriteFrameByName("f"), nullptr);
    // A sprite of the old texture draws nothing.
    Scene* scene = Scene::create();
    run.runScene(scene);
    scene->addChild(Sprite::createWithTexture(kept));
    run.runFrames(1);
    EXPECT_TRUE(run.renderer().lastFrame().empty());
    kept = nullptr;  // no device call for the old id
    EXPECT_EQ(run.renderer().textureCount(), 0u);
}

}  // namespace
