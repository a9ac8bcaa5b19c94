// The sprite-frame cache: sheets in, frames by name, sheets out again; and
// sprites of real sheets written by packers, drawn and compared with the
// pictures the sheets were packed from.
#include <gtest/gtest.h>

#include <filesystem>

#include "SpriteTestSupport.h"
#include "engine/Engine.h"
#include "engine/FileUtils.h"
#include "engine/ImageDecoder.h"
#include "engine/Plist.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/SpriteSheet.h"
#include "engine/TextureCache.h"
#include "engine/headless/HeadlessRunner.h"

using namespace engine;
using spritetest::corpus;
using spritetest::DrawnQuad;
using spritetest::placeImage;
using spritetest::quadAt;

namespace {

constexpr float kFrameH = 768;

// A sheet the way our resource generator writes them (format 2), with a
// rotated frame, a trimmed one and a plain one, over a 64 x 32 texture.
std::string generatedSheet(const std::string& texture, const std::string& prefix) {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>)" +
           prefix + R"(plain.png</key><dict>
      <key>frame</key><string>{{0,0},{16,16}}</string><key>offset</key><string>{0,0}</string>
      <key>rotated</key><false/><key>sourceColorRect</key><string>{{0,0},{16,16}}</string>
      <key>sourceSize</key><string>{16,16}</string></dict>
    <key>)" +
           prefix + R"(trimmed.png</key><dict>
      <key>frame</key><string>{{16,0},{10,6}}</string><key>offset</key><string>{-2,3}</string>
      <key>rotated</key><false/><key>sourceColorRect</key><string>{{3,2},{10,6}}</string>
      <key>sourceSize</key><string>{20,16}</string></dict>
    <key>)" +
           prefix + R"(turned.png</key><dict>
      <key>frame</key><string>{{32,0},{12,8}}</string><key>offset</key><string>{0,0}</string>
      <key>rotated</key><true/><key>sourceColorRect</key><string>{{0,0},{12,8}}</string>
      <key>sourceSize</key><string>{12,8}</string></dict>
  </dict>
  <key>metadata</key><dict>
    <key>format</key><integer>2</integer>
    <key>size</key><string>{64,32}</string>
    <key>textureFileName</key><string>)" +
           texture + R"(</string>
  </dict>
</dict></plist>
)";
}

struct SpriteFrameCacheTest : ::testing::Test {
    HeadlessRunner run;
    testsupport::TempDir dir;
    std::string oldRoot = FileUtils::getInstance().resourceRoot();
    std::vector<std::string> oldPaths = FileUtils::getInstance().searchPaths();
    SpriteFrameCache& frames = SpriteFrameCache::getInstance();
    Scene* scene = nullptr;

    void SetUp() override {
        FileUtils::getInstance().setResourceRoot(dir.path());
        FileUtils::getInstance().setSearchPaths({});
        scene = Scene::create();
        run.runScene(scene);
    }
    void TearDown() override {
        FileUtils::getInstance().setResourceRoot(oldRoot);
        FileUtils::getInstance().setSearchPaths(oldPaths);
    }
    void write(const std::string& name, const std::string& text) {
        dir.write(name, text);
        FileUtils::getInstance().purgeCachedEntries();
    }
    void png(const std::string& name, int w, int h, uint8_t tag = 7) {
        std::filesystem::create_directories(std::filesystem::path(dir.file(name)).parent_path());
        ASSERT_TRUE(savePng(placeImage(w, h, tag), dir.file(name)));
        FileUtils::getInstance().purgeCachedEntries();
    }
    DrawnQuad draw(Sprite* sprite) {
        scene->removeAllChildren();
        scene->addChild(sprite);
        run.runFrames(1);
        return quadAt(run.director().drawList(), 0);
    }
};

TEST_F(SpriteFrameCacheTest, GeneratedSheetLoadsWithItsTexture) {
    png("maps/a/sheet.png", 64, 32);
    write("maps/a/sheet.plist", generatedSheet("sheet.png", ""));
    ASSERT_TRUE(frames.addSpriteFramesWithFile("maps/a/sheet.plist"));
    EXPECT_TRUE(frames.isSpriteFramesWithFileLoaded("maps/a/sheet.plist"));
    EXPECT_EQ(frames.frameCount(), 3u);

    SpriteFrame* trimmed = frames.getSpriteFrameByName("trimmed.png");
    ASSERT_NE(trimmed, nullptr);
    EXPECT_EQ(trimmed->getTexture(), TextureCache::getInstance().getTextureForKey("maps/a/sheet.png"));
    EXPECT_EQ(trimmed->getRectInPixels(), Rect(16, 0, 10, 6));
    EXPECT_EQ(trimmed->getOffsetInPixels(), Vec2(-2, 3));
    EXPECT_EQ(trimmed->getOriginalSizeInPixels(), Size(20, 16));
    SpriteFrame* turned = frames.getSpriteFrameByName("turned.png");
    ASSERT_NE(turned, nullptr);
    EXPECT_TRUE(turned->isRotated());
    EXPECT_EQ(turned->getRectInPixels(), Rect(32, 0, 8, 12));  // stored area: the picture's size swapped

    // The trimmed frame sits where its source rectangle says (3, 2 from the
    // top-left of the 20 x 16 picture).
    Sprite* s = Sprite::createWithSpriteFrameName("trimmed.png");
    ASSERT_NE(s, nullptr);
    s->setAnchorPoint({0, 0});
    s->setPosition(200, 100);
    DrawnQuad q = draw(s);
    EXPECT_FLOAT_EQ(q.minX(), 203);
    EXPECT_FLOAT_EQ(q.maxX(), 213);
    EXPECT_FLOAT_EQ(q.minY(), kFrameH - (100 + 16 - 2));
    EXPECT_FLOAT_EQ(q.maxY(), kFrameH - (100 + 16 - 2 - 6));

    // Loading it again adds nothing and uploads nothing.
    const size_t textures = run.renderer().textureCount();
    EXPECT_TRUE(frames.addSpriteFramesWithFile("maps/a/sheet.plist"));
    EXPECT_EQ(run.renderer().textureCount(), textures);
}

TEST_F(SpriteFrameCacheTest, TextureByNameOfTheSheetOrGivenByTheCaller) {
    // No texture named in the metadata: the sheet's own name with ".png".
    png("ui/own.png", 64, 32);
    std::string sheet = generatedSheet("x", "own_");
    sheet.replace(sheet.find("<key>textureFileName</key><string>x</string>"),
                  std::string("<key>textureFileName</key><string>x</string>").size(), "");
    write("ui/own.plist", sheet);
    ASSERT_TRUE(frames.addSpriteFramesWithFile("ui/own.plist"));
    EXPECT_EQ(frames.getSpriteFrameByName("own_plain.png")->getTexture()->getName(), dir.file("ui/own.png"));

    // The caller's texture wins over the one the sheet names (the game picks
    // ".pvr.ccz" or ".png" itself).
    png("maps/b/b_word.png", 64, 32);
    write("maps/b/b_word.plist", generatedSheet("b_word.pvr.ccz", "b_"));
    ASSERT_TRUE(frames.addSpriteFramesWithFile("maps/b/b_word.plist", "maps/b/b_word.png"));
    EXPECT_EQ(frames.getSpriteFrameByName("b_plain.png")->getTexture()->getName(), dir.file("maps/b/b_word.png"));

    Texture* made = TextureCache::getInstance().addImage(placeImage(64, 32), "made");
    write("made.plist", generatedSheet("none.png", "m_"));
    ASSERT_TRUE(frames.addSpriteFramesWithFile("made.plist", made));
    EXPECT_EQ(frames.getSpriteFrameByName("m_turned.png")->getTexture(), made);
}

TEST_F(SpriteFrameCacheTest, SheetsThatCanNotLoadAddNothing) {
    write("noTexture.plist", generatedSheet("absent.png", "n_"));
    EXPECT_FALSE(frames.addSpriteFramesWithFile("noTexture.plist"));
    EXPECT_TRUE(run.log().contains("can't find its texture")) << ::testing::PrintToString(run.log().lines());
    // A texture name from a file must not lead out of the sheet's folder.
    png("secret.png", 64, 32);
    write("ui/escape.plist", generatedSheet("../secret.png", "e_"));
    EXPECT_FALSE(frames.addSpriteFramesWithFile("ui/escape.plist"));
    EXPECT_TRUE(run.log().contains("refusing texture name \"../secret.png\""));
    write("notASheet.plist", "<plist version=\"1.0\"><dict><key>a</key><string>b</string></dict></plist>");
    EXPECT_FALSE(frames.addSpriteFramesWithFile("notASheet.plist"));
    write("garbage.plist", "\x01\x02 not a property list");
    EXPECT_FALSE(frames.addSpriteFramesWithFile("garbage.plist"));
    EXPECT_FALSE(frames.addSpriteFramesWithFile("missing.plist"));
    EXPECT_TRUE(run.log().contains("Can't find sprite sheet: missing.plist"));
    EXPECT_EQ(frames.frameCount(), 0u);
    EXPECT_FALSE(frames.isSpriteFramesWithFileLoaded("noTexture.plist"));

    // A frame the texture can't hold is skipped; the others load.
    png("small.png", 20, 20);
    write("small.plist", generatedSheet("small.png", "s_"));
    EXPECT_TRUE(frames.addSpriteFramesWithFile("small.plist"));
    EXPECT_NE(frames.getSpriteFrameByName("s_plain.png"), nullptr);
    EXPECT_EQ(frames.getSpriteFrameByName("s_turned.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, RemovingASheetRemovesOnlyWhatItStillOwns) {
    png("a.png", 64, 32, 1);
    png("b.png", 64, 32, 2);
    write("a.plist", generatedSheet("a.png", "a_"));
    write("b.plist", generatedSheet("b.png", "b_"));
    // c.plist has the same frame names as a.plist: the later sheet takes them over.
    png("c.png", 64, 32, 3);
    write("c.plist", generatedSheet("c.png", "a_"));
    ASSERT_TRUE(frames.addSpriteFramesWithFile("a.plist"));
    ASSERT_TRUE(frames.addSpriteFramesWithFile("b.plist"));
    frames.addSpriteFrame(SpriteFrame::create("a.png", Rect(0, 0, 4, 4)), "by-hand.png");
    EXPECT_EQ(frames.frameCount(), 7u);

    frames.removeSpriteFramesFromFile("a.plist");
    EXPECT_EQ(frames.getSpriteFrameByName("a_plain.png"), nullptr);
    EXPECT_NE(frames.getSpriteFrameByName("b_plain.png"), nullptr);
    EXPECT_NE(frames.getSpriteFrameByName("by-hand.png"), nullptr);
    EXPECT_EQ(frames.frameCount(), 4u);
    EXPECT_FALSE(frames.isSpriteFramesWithFileLoaded("a.plist"));

    ASSERT_TRUE(frames.addSpriteFramesWithFile("a.plist"));
    ASSERT_TRUE(frames.addSpriteFramesWithFile("c.plist"));
    const Texture* cTexture = TextureCache::getInstance().getTextureForKey("c.png");
    frames.removeSpriteFramesFromFile("a.plist");  // its names now show c's frames
    ASSERT_NE(frames.getSpriteFrameByName("a_plain.png"), nullptr);
    EXPECT_EQ(frames.getSpriteFrameByName("a_plain.png")->getTexture(), cTexture);
    frames.removeSpriteFramesFromFile("c.plist");
    EXPECT_EQ(frames.getSpriteFrameByName("a_trimmed.png"), nullptr);

    // Frames removed another way: loading the sheet again brings them back.
    frames.removeSpriteFrameByName("b_turned.png");
    EXPECT_FALSE(frames.isSpriteFramesWithFileLoaded("b.plist"));
    ASSERT_TRUE(frames.addSpriteFramesWithFile("b.plist"));
    EXPECT_NE(frames.getSpriteFrameByName("b_turned.png"), nullptr);

    // A sprite keeps its frame's texture after the sheet is gone.
    Sprite* s = Sprite::createWithSpriteFrameName("b_plain.png");
    scene->addChild(s);
    frames.removeSpriteFramesFromFile("b.plist");
    TextureCache::getInstance().removeUnusedTextures();
    run.runFrames(1);
    ASSERT_EQ(run.renderer().lastFrame().size(), 1u);
    EXPECT_TRUE(run.renderer().hasTexture(s->getTexture()->id()));
}

TEST_F(SpriteFrameCacheTest, AliasesAndUnusedFrames) {
    png("alias.png", 64, 32);
    write("alias.plist", R"(<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>hero.png</key><dict>
      <key>aliases</key><array><string>hero_idle.png</string><string>hero_0.png</string></array>
      <key>spriteOffset</key><string>{0,0}</string><key>spriteSize</key><string>{8,8}</string>
      <key>spriteSourceSize</key><string>{8,8}</string><key>textureRect</key><string>{{1,1},{8,8}}</string>
      <key>textureRotated</key><false/></dict>
  </dict>
  <key>metadata</key><dict><key>format</key><integer>3</integer>
    <key>textureFileName</key><string>alias.png</string></dict>
</dict></plist>)");
    ASSERT_TRUE(frames.addSpriteFramesWithFile("alias.plist"));
    SpriteFrame* hero = frames.getSpriteFrameByName("hero.png");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(frames.getSpriteFrameByName("hero_idle.png"), hero);
    EXPECT_EQ(frames.getSpriteFrameByName("hero_0.png"), hero);
    EXPECT_TRUE(frames.addAlias("hero_hit.png", "hero.png"));
    EXPECT_FALSE(frames.addAlias("x.png", "nobody.png"));
    EXPECT_EQ(frames.getSpriteFrameByName("hero_hit.png"), hero);

    frames.removeSpriteFramesFromFile("alias.plist");  // aliases go with the sheet; the hand-made one stays
    EXPECT_EQ(frames.getSpriteFrameByName("hero_0.png"), nullptr);
    EXPECT_EQ(frames.getSpriteFrameByName("hero_hit.png"), hero);

    frames.addSpriteFrame(SpriteFrame::create("alias.png", Rect(0, 0, 2, 2)), "unused.png");
    Sprite* s = Sprite::createWithSpriteFrame(hero);
    scene->addChild(s);
    run.runFrames(1);
    frames.removeUnusedSpriteFrames();  // the sprite's frame stays
    EXPECT_EQ(frames.getSpriteFrameByName("hero_hit.png"), hero);
    EXPECT_EQ(frames.getSpriteFrameByName("unused.png"), nullptr);

    frames.removeSpriteFramesFromTexture(hero->getTexture());
    EXPECT_EQ(frames.frameCount(), 0u);
}

// ---- real sheets ----

struct CorpusSheet {
    const char* sheet;  // under spritesheet-plist/plistdumper
};

// Every pixel of each original picture, as the sprite of its frame shows it:
// where the frame's quad covers the pixel, the texel sampled at the pixel's
// centre must be the original's pixel; elsewhere the original is transparent.
class PackedFromOriginals : public SpriteFrameCacheTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(PackedFromOriginals, EveryFrameShowsItsOriginalPicture) {
    const std::string folder = corpus("spritesheet-plist/plistdumper/");
    const std::string sheet = folder + GetParam();
    ASSERT_TRUE(frames.addSpriteFramesWithFile(sheet));
    auto info = loadSpriteSheetFile(sheet);
    ASSERT_TRUE(info);
    auto texture = loadImageFile(folder + info->textureName);
    ASSERT_TRUE(texture);
    const Image atlas = toRGBA8888(*texture);

    int checked = 0, rotated = 0;
    for (const char* name : {"file1.png", "file2.png", "file3.png"}) {
        SCOPED_TRACE(name);
        auto original = loadImageFile(folder + name);
        ASSERT_TRUE(original);
        const Image want = toRGBA8888(*original);
        SpriteFrame* frame = frames.getSpriteFrameByName(name);
        ASSERT_NE(frame, nullptr);
        rotated += frame->isRotated();
        Sprite* s = Sprite::createWithSpriteFrame(frame);
        ASSERT_EQ(s->getContentSize(), Size(float(want.width), float(want.height)));
        s->setAnchorPoint({0, 0});
        s->setPosition(100, 100);
        const DrawnQuad q = draw(s);
        int mismatches = 0;
        for (int y = 0; y < want.height && mismatches < 5; ++y)
            for (int x = 0; x < want.width && mismatches < 5; ++x) {
                const float fx = 100 + x + 0.5f;
                const float fy = kFrameH - (100 + want.height) + y + 0.5f;  // picture rows run down
                const spritetest::Rgba expected = spritetest::pixel(want, x, y);
                spritetest::Rgba shown;
                if (fx > q.minX() && fx < q.maxX() && fy > q.minY() && fy < q.maxY()) {
                    float u, v;
                    q.texCoordAt(fx, fy, u, v);
                    shown = spritetest::pixel(atlas, int(u * float(atlas.width)), int(v * float(atlas.height)));
                }
                if (expected.a == 0 && shown.a == 0) continue;
                if (!(shown == expected)) {
                    ++mismatches;
                    ADD_FAILURE() << "pixel " << x << "," << y << ": shown " << int(shown.r) << "," << int(shown.g)
                                  << "," << int(shown.b) << "," << int(shown.a) << " expected " << int(expected.r)
                                  << "," << int(expected.g) << "," << int(expected.b) << "," << int(expected.a);
                }
                ++checked;
            }
    }
    EXPECT_GT(checked, 1000);
    if (std::string(GetParam()) >= "v2") {
        EXPECT_EQ(rotated, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, PackedFromOriginals,
                         ::testing::Values("v0.plist", "v1.plist", "v2.plist", "v3.plist"));

// A sheet with many rotated, heavily trimmed frames: each sprite's quad lies
// exactly where the sheet's own source rectangle puts the trimmed pixels,
// its texture coordinates span exactly the frame's stored area, and a
// rotated frame's picture top-left comes from the area's top-right texel.
TEST_F(SpriteFrameCacheTest, RotatedAndTrimmedFramesOfARealSheet) {
    const std::string sheet = corpus("spritesheet-plist/untp/v2.plist");
    ASSERT_TRUE(frames.addSpriteFramesWithFile(sheet));
    auto root = loadPlistFile(sheet);
    ASSERT_TRUE(root);
    const Texture* texture = nullptr;
    int rotated = 0, count = 0;
    for (const auto& [name, entry] : root->at("frames").asDictionary()) {
        SCOPED_TRACE(name);
        ++count;
        const auto colorRect = parseRectString(entry.at("sourceColorRect").asString());
        const auto source = parseSizeString(entry.at("sourceSize").asString());
        const auto stored = parseRectString(entry.at("frame").asString());
        ASSERT_TRUE(colorRect && source && stored);
        const bool turned = entry.at("rotated").asBool();
        rotated += turned;
        SpriteFrame* frame = frames.getSpriteFrameByName(name);
        ASSERT_NE(frame, nullptr);
        texture = frame->getTexture();
        Sprite* s = Sprite::createWithSpriteFrame(frame);
        EXPECT_EQ(s->getContentSize(), *source);
        s->setAnchorPoint({0, 0});
        s->setPosition(300, 200);
        const DrawnQuad q = draw(s);
        // Placement: sourceColorRect is the trimmed pixels' rectangle in the
        // original picture, y down from its top.
        EXPECT_FLOAT_EQ(q.minX(), 300 + colorRect->minX());
        EXPECT_FLOAT_EQ(q.maxX(), 300 + colorRect->maxX());
        EXPECT_FLOAT_EQ(q.minY(), kFrameH - 200 - source->height + colorRect->minY());
        EXPECT_FLOAT_EQ(q.maxY(), kFrameH - 200 - source->height + colorRect->maxY());
        // Texture coordinates: the stored area (the "frame" size is the
        // picture's, swapped in the texture when rotated).
        const float W = float(texture->getPixelsWide()), H = float(texture->getPixelsHigh());
        const float areaW = turned ? stored->size.height : stored->size.width;
        const float areaH = turned ? stored->size.width : stored->size.height;
        float u, v;
        q.texCoordAt(q.minX() + 0.5f, q.minY() + 0.5f, u, v);  // the picture's top-left pixel
        if (turned) {
            EXPECT_FLOAT_EQ(u * W, stored->minX() + areaW - 0.5f);
            EXPECT_FLOAT_EQ(v * H, stored->minY() + 0.5f);
        } else {
            EXPECT_FLOAT_EQ(u * W, stored->minX() + 0.5f);
            EXPECT_FLOAT_EQ(v * H, stored->minY() + 0.5f);
        }
        q.texCoordAt(q.maxX() - 0.5f, q.maxY() - 0.5f, u, v);  // the picture's bottom-right pixel
        if (turned) {
            EXPECT_FLOAT_EQ(u * W, stored->minX() + 0.5f);
            EXPECT_FLOAT_EQ(v * H, stored->minY() + areaH - 0.5f);
        } else {
            EXPECT_FLOAT_EQ(u * W, stored->minX() + areaW - 0.5f);
            EXPECT_FLOAT_EQ(v * H, stored->minY() + areaH - 0.5f);
        }
    }
    EXPECT_EQ(count, 20);
    EXPECT_EQ(rotated, 12);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 512);
}

// A sheet of another packer (its texture not shipped: ours stands in), which
// writes a rotated frame's stored area as it lies in the texture: every frame
// loads inside the 512 x 512 texture and sits where its colour rectangle says.
TEST_F(SpriteFrameCacheTest, SheetWhoseRotatedFramesGiveTheirStoredArea) {
    Texture* stand_in = TextureCache::getInstance().addImage(placeImage(512, 512), "lostgarden");
    const std::string sheet = corpus("spritesheet-plist/glview/lostgarden.plist");
    ASSERT_TRUE(frames.addSpriteFramesWithFile(sheet, stand_in));
    auto root = loadPlistFile(sheet);
    ASSERT_TRUE(root);
    int count = 0, rotated = 0;
    for (const auto& [name, entry] : root->at("frames").asDictionary()) {
        SCOPED_TRACE(name);
        ++count;
        const auto colorRect = parseRectString(entry.at("spriteColorRect").asString());
        const auto source = parseSizeString(entry.at("spriteSourceSize").asString());
        ASSERT_TRUE(colorRect && source);
        SpriteFrame* frame = frames.getSpriteFrameByName(name);
        ASSERT_NE(frame, nullptr);
        rotated += frame->isRotated();
        Sprite* s = Sprite::createWithSpriteFrame(frame);
        EXPECT_EQ(s->getContentSize(), *source);
        s->setAnchorPoint({0, 0});
        s->setPosition(300, 200);
        const DrawnQuad q = draw(s);
        EXPECT_FLOAT_EQ(q.minX(), 300 + colorRect->minX());
        EXPECT_FLOAT_EQ(q.maxX(), 300 + colorRect->maxX());
        EXPECT_FLOAT_EQ(q.minY(), kFrameH - 200 - source->height + colorRect->minY());
        EXPECT_FLOAT_EQ(q.maxY(), kFrameH - 200 - source->height + colorRect->maxY());
    }
    EXPECT_EQ(count, 17);
    EXPECT_EQ(rotated, 3);
}

}  // namespace
