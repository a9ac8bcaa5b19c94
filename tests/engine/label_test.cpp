// Labels: measuring (one line, a box with wrapping and alignment, right to
// left), font lookup along the search paths, lazy re-rendering counted in
// the headless device's uploads, tinting, and a missing font.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "../support/TempDir.h"
#include "engine/Engine.h"
#include "engine/FileUtils.h"
#include "engine/FontCache.h"
#include "engine/Label.h"
#include "engine/TextLayout.h"
#include "engine/headless/HeadlessRunner.h"
#include "text/TextTestSupport.h"

using namespace engine;

namespace {

const char* kFont = "fonts/Lucida Bright.ttf";

// A resource tree with the game's font name: the serif face in the common
// folder, the Arabic face in the Arabic language folder. The process-wide
// file utilities point at it while the test runs.
class LabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils& files = FileUtils::getInstance();
        savedRoot = files.resourceRoot();
        savedPaths = files.searchPaths();
        copy(texttest::kSerif, "res/fonts/Lucida Bright.ttf");
        copy(texttest::kArabic, "res/ar/fonts/Lucida Bright.ttf");
        files.setResourceRoot(dir.file("res"));
        files.setSearchPaths({""});
    }
    void TearDown() override {
        FileUtils& files = FileUtils::getInstance();
        files.setResourceRoot(savedRoot);
        files.setSearchPaths(savedPaths);
    }
    void copy(const std::string& from, const std::string& to) {
        std::filesystem::create_directories(std::filesystem::path(dir.file(to)).parent_path());
        std::filesystem::copy_file(from, dir.file(to));
    }
    // The same measure, straight from the text engine.
    Size measured(const std::string& fontPath, int size, const std::string& text, const TextStyle& style = {}) {
        auto font = FontCache::instance().font(fontPath, size);
        EXPECT_TRUE(font);
        return measureText(font, text, style);
    }

    HeadlessRunner run;
    testsupport::TempDir dir;
    std::string savedRoot;
    std::vector<std::string> savedPaths;
};

TEST_F(LabelTest, SingleLineMeasuresAsTheTextEngineDoes) {
    Label* label = Label::create("Find the hidden key!", kFont, 45);
    ASSERT_TRUE(label);
    EXPECT_TRUE(label->hasFont());
    EXPECT_EQ(label->getFontPath(), dir.file("res/fonts/Lucida Bright.ttf"));
    const Size size = label->getContentSize();
    EXPECT_EQ(size, measured(texttest::kSerif, 45, "Find the hidden key!"));
    EXPECT_GT(size.width, 300);
    EXPECT_FLOAT_EQ(size.height, label->getLayout().lineHeight);
    EXPECT_EQ(label->getLayout().lines.size(), 1u);
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));

    // Changing the size measures again at once.
    label->setFontSize(22);
    EXPECT_EQ(label->getContentSize(), measured(texttest::kSerif, 22, "Find the hidden key!"));
    // An empty label with no box is valid and empty.
    Label* empty = Label::create("", kFont, 22);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->getContentSize(), Size(0, 0));
}

TEST_F(LabelTest, BoxWrapsAndAligns) {
    const std::string text = "The clock runs out in two minutes, so find every object on the list quickly.";
    struct Case {
        TextHAlign h;
        TextVAlign v;
    };
    for (Case c : {Case{TextHAlign::Left, TextVAlign::Top}, Case{TextHAlign::Center, TextVAlign::Center},
                   Case{TextHAlign::Right, TextVAlign::Bottom}}) {
        SCOPED_TRACE(int(c.h));
        Label* label = Label::create(text, kFont, 35, {585, 225}, c.h, c.v);
        ASSERT_TRUE(label);
        EXPECT_EQ(label->getContentSize(), Size(585, 225));  // the box, whatever the text
        const TextLayout& layout = label->getLayout();
        ASSERT_GE(layout.lines.size(), 2u);
        const float block = float(layout.lines.size()) * layout.lineHeight;
        const float expectedTop = c.v == TextVAlign::Top      ? 0
                                  : c.v == TextVAlign::Center ? (225 - block) / 2
                                                              : 225 - block;
        EXPECT_NEAR(layout.lines.front().top, expectedTop, 1.0f);
        for (const TextLine& line : layout.lines) {
            EXPECT_LE(line.width, 585);
            const float expectedX = c.h == TextHAlign::Left     ? 0
                                    : c.h == TextHAlign::Center ? (585 - line.width) / 2
                                                                : 585 - line.width;
            EXPECT_NEAR(line.x, expectedX, 1.0f);
        }
    }

    // Width only: the box wraps, the height follows the lines.
    Label* label = Label::create(text, kFont, 35, {300, 0}, TextHAlign::Center);
    EXPECT_FLOAT_EQ(label->getContentSize().width, 300);
    EXPECT_FLOAT_EQ(label->getContentSize().height,
                    float(label->getLayout().lines.size()) * label->getLayout().lineHeight);
    EXPECT_EQ(label->getContentSize(), measured(texttest::kSerif, 35, text, {{300, 0}, TextHAlign::Center}));
    // A new box re-measures.
    label->setDimensions({0, 0});
    EXPECT_EQ(label->getLayout().lines.size(), 1u);
}

TEST_F(LabelTest, ArabicFromTheLanguageFolderRunsRightToLeft) {
    FileUtils::getInstance().setSearchPaths({"ar", ""});
    const std::string text = "ابحث عن المفتاح المخفي";
    Label* label = Label::create(text, kFont, 40);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getFontPath(), dir.file("res/ar/fonts/Lucida Bright.ttf"));
    EXPECT_EQ(label->getContentSize(), measured(texttest::kArabic, 40, text));
    ASSERT_EQ(label->getLayout().lines.size(), 1u);
    EXPECT_TRUE(label->getLayout().lines[0].rightToLeft);
    EXPECT_GT(label->getContentSize().width, 100);

    // In a box, right alignment puts the line against the right edge.
    label->setDimensions({600, 100});
    label->setHorizontalAlignment(TextHAlign::Right);
    const TextLine& line = label->getLayout().lines.at(0);
    EXPECT_NEAR(line.x + line.width, 600, 1.0f);

    // The lookup happens when the font is set: after the search paths
    // change, setFontFile finds the common font.
    FileUtils::getInstance().setSearchPaths({""});
    EXPECT_TRUE(label->setFontFile(kFont));
    EXPECT_EQ(label->getFontPath(), dir.file("res/fonts/Lucida Bright.ttf"));
}

TEST_F(LabelTest, RendersOnlyWhenSomethingChanged) {
    Scene* scene = Scene::create();
    run.runScene(scene);
    Label* label = Label::create("Score: 5000", kFont, 45);
    label->setPosition(512, 384);
    scene->addChild(label);
    HeadlessRenderDevice& device = run.renderer();
    const uint64_t before = device.textureUploads();

    run.runFrames(1);
    EXPECT_EQ(device.textureUploads(), before + 1);
    EXPECT_EQ(label->renderCount(), 1u);
    run.runFrames(5);
    EXPECT_EQ(device.textureUploads(), before + 1);

    // Nothing that changes the picture: colour, opacity, position, the same text again.
    label->setTextColor({255, 252, 172, 255});
    label->setOpacity(128);
    label->setPosition(100, 100);
    label->setString("Score: 5000");
    label->setFontSize(45);
    run.runFrames(2);
    EXPECT_EQ(device.textureUploads(), before + 1);
    EXPECT_EQ(label->renderCount(), 1u);

    // Several changes before a frame render once, lazily.
    label->setString("Score: 6000");
    label->setHorizontalAlignment(TextHAlign::Center);
    label->setDimensions({400, 0});
    EXPECT_EQ(label->renderCount(), 1u);
    run.runFrames(3);
    EXPECT_EQ(label->renderCount(), 2u);
    EXPECT_EQ(device.textureUploads(), before + 2);

    // The quad: one run, the label's texture, the box-wide picture.
    const auto& calls = device.lastFrame();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].vertexCount, 4);
    const Image* picture = device.texture(calls[0].texture);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 400);
    EXPECT_EQ(picture->height, int(std::ceil(label->getContentSize().height)));

    // A hidden label is not rendered again until it shows.
    label->setVisible(false);
    label->setString("Score: 7000");
    run.runFrames(2);
    EXPECT_EQ(label->renderCount(), 2u);
    EXPECT_TRUE(device.lastFrame().empty());
    label->setVisible(true);
    run.runFrames(1);
    EXPECT_EQ(label->renderCount(), 3u);
}

TEST_F(LabelTest, TintIsTextColourTimesDisplayedColourAndOpacity) {
    Scene* scene = Scene::create();
    run.runScene(scene);
    Node* panel = Node::create();
    panel->setCascadeOpacityEnabled(true);
    panel->setCascadeColorEnabled(true);
    panel->setOpacity(128);
    panel->setColor({255, 0, 255});
    scene->addChild(panel);
    Label* label = Label::create("Hint", kFont, 30);
    label->setTextColor({200, 100, 50, 255});
    panel->addChild(label);
    run.runFrames(1);
    const auto& vertices = run.renderer().lastFrameVertices();
    ASSERT_EQ(vertices.size(), 4u);
    EXPECT_EQ(vertices[0].color, (Color4B{200, 0, 50, 128}));

    // Placement: anchored at its centre, the quad spans the content rectangle.
    label->setPosition(300, 200);
    run.runFrames(1);
    const Size size = label->getContentSize();
    float minX = 1e9f, maxX = -1e9f;
    for (const Vertex& v : run.renderer().lastFrameVertices()) {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
    }
    EXPECT_NEAR(minX, 300 - size.width / 2, 0.01f);
    EXPECT_NEAR(maxX - minX, std::ceil(size.width), 0.01f);
}

struct DerivedLabel : Label {
    static DerivedLabel* create(const std::string& text, const std::string& font) {
        auto* label = new DerivedLabel();
        return autoreleased(label, label->initWithFont(text, font, 22, {}, TextHAlign::Left, TextVAlign::Top));
    }
};

TEST_F(LabelTest, MissingFontMeasuresEmptyAndDrawsNothing) {
    Scene* scene = Scene::create();
    run.runScene(scene);
    run.log().clear();
    Label* label = Label::create("Hello", "fonts/Missing.ttf", 45, {300, 100});
    ASSERT_TRUE(label);
    EXPECT_TRUE(run.log().contains("Can't find font file: fonts/Missing.ttf"));
    EXPECT_FALSE(label->hasFont());
    EXPECT_EQ(label->getContentSize(), Size(0, 0));
    scene->addChild(label);
    label->setString("Still nothing");
    run.runFrames(2);
    EXPECT_TRUE(run.renderer().lastFrame().empty());
    EXPECT_EQ(label->renderCount(), 0u);
    EXPECT_EQ(label->getTexture(), nullptr);

    // A font that is there brings the text back.
    EXPECT_TRUE(label->setFontFile(kFont));
    EXPECT_EQ(label->getContentSize(), Size(300, 100));
    run.runFrames(1);
    EXPECT_EQ(run.renderer().lastFrame().size(), 1u);

    // A file that is not a font, and an unusable size, are refused the same way.
    dir.write("res/fonts/broken.ttf", "not a font");
    FileUtils::getInstance().purgeCachedEntries();
    EXPECT_FALSE(label->setFontFile("fonts/broken.ttf"));
    EXPECT_EQ(label->getContentSize(), Size(0, 0));
    EXPECT_TRUE(label->setFontFile(kFont));
    label->setFontSize(0);
    EXPECT_FALSE(label->hasFont());
    EXPECT_EQ(label->getContentSize(), Size(0, 0));

    // A class deriving from the label can refuse to exist without its font.
    EXPECT_EQ(DerivedLabel::create("x", "fonts/Missing.ttf"), nullptr);
    EXPECT_NE(DerivedLabel::create("x", kFont), nullptr);
}

}  // namespace

// Sharp text: where a design unit covers more than one screen pixel, the
// picture is rasterised that much finer; the layout stays the design's.
TEST(LabelRasterScale, StepsOfAQuarterRoundedUpAtLeastOneAndWithinTheFontSizes) {
    struct Case {
        float screenPixelsPerUnit, fontSize, expected;
    };
    const Case cases[] = {
        {1, 27, 1},   {0.5f, 27, 1},      {1.01f, 27, 1.25f},   {1.875f, 27, 2},
        {2, 27, 2},   {3.75f, 27, 3.75f}, {1.40625f, 27, 1.5f}, {100, 27, 37.75f},  // 1024 / 27 = 37.9
        {2, 1000, 1}, {NAN, 27, 1},       {INFINITY, 27, 1},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Label::rasterScaleFor(c.screenPixelsPerUnit, c.fontSize), c.expected)
            << c.screenPixelsPerUnit << " at " << c.fontSize;
}

TEST_F(LabelTest, ALargerFrameRasterisesFinerWithTheSameLayoutAndPlace) {
    struct Shot {
        Size content;
        int pictureW = 0, pictureH = 0;
        float quadW = 0, quadH = 0;  // frame pixels
        float rasterScale = 0;
        long inked = 0;  // picture pixels with any ink
        unsigned renders = 0;
    };
    auto shoot = [&](int frameW, int frameH) {
        HeadlessRunner runner({.frameWidth = frameW, .frameHeight = frameH});
        Scene* scene = Scene::create();
        runner.runScene(scene);
        Label* label = Label::create("Level complete, well done", kFont, 27, {300, 0}, TextHAlign::Center);
        label->setPosition(512, 384);
        scene->addChild(label);
        runner.runFrames(3);
        Shot shot;
        shot.content = label->getContentSize();
        shot.rasterScale = label->rasterScale();
        shot.renders = label->renderCount();
        const auto& calls = runner.renderer().lastFrame();
        EXPECT_EQ(calls.size(), 1u);
        if (calls.empty()) return shot;
        const Image* picture = runner.renderer().texture(calls[0].texture);
        EXPECT_TRUE(picture);
        if (!picture) return shot;
        shot.pictureW = picture->width;
        shot.pictureH = picture->height;
        for (size_t i = 3; i < picture->pixels.size(); i += 4) shot.inked += picture->pixels[i] != 0;
        const auto vertices = runner.director().drawList().vertices();
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        for (const Vertex& v : vertices) {
            minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
            minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
        }
        shot.quadW = maxX - minX;
        shot.quadH = maxY - minY;
        return shot;
    };
    const Shot one = shoot(1024, 768), two = shoot(2048, 1536), wide = shoot(1920, 1080);
    EXPECT_FLOAT_EQ(one.rasterScale, 1);
    EXPECT_FLOAT_EQ(two.rasterScale, 2);
    EXPECT_FLOAT_EQ(wide.rasterScale, 2);  // 1.875 screen pixels per unit, rounded up
    // The layout is the design's, whatever the screen.
    EXPECT_EQ(two.content, one.content);
    EXPECT_EQ(wide.content, one.content);
    // Twice the pixels in each direction, drawn over twice the frame pixels.
    EXPECT_EQ(two.pictureW, 2 * one.pictureW);
    EXPECT_EQ(two.pictureH, 2 * one.pictureH);
    EXPECT_NEAR(two.quadW, 2 * one.quadW, 0.01);
    EXPECT_NEAR(two.quadH, 2 * one.quadH, 0.01);
    EXPECT_NEAR(wide.quadW, 1.875 * one.quadW, 0.01);
    // The glyphs are the font's at twice the size, not the small ones blown up:
    // about four times the inked pixels.
    EXPECT_GT(two.inked, 3 * one.inked);
    EXPECT_LT(two.inked, 5 * one.inked);
    // Steady frames render once.
    EXPECT_EQ(two.renders, 1u);
}
