// The slider with real touches: value from a drag and a tap, clamping, the
// area that takes a touch, the cut of the progress picture (plain, rotated
// and trimmed frames), and subclasses that report on release.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestNodes.h"
#include "engine/ControlSlider.h"
#include "engine/Engine.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/TextureCache.h"
#include "engine/headless/HeadlessRunner.h"
#include "sprite/SpriteTestSupport.h"

using namespace engine;
using testnodes::Journal;
using testnodes::TouchBox;

namespace {

constexpr float kFrameH = 768;

// Reports its value when the finger lifts, as the settings sliders do.
struct ReleaseReporter : ControlSlider {
    std::vector<float> released;
    static ReleaseReporter* create(Sprite* track, Sprite* progress, Sprite* thumb) {
        auto* s = new ReleaseReporter();
        return autoreleased(s, s->initWithSprites(track, progress, thumb));
    }
    void onTouchEnded(Touch* touch, Event* event) override {
        ControlSlider::onTouchEnded(touch, event);
        released.push_back(getValue());
    }
};

// A slider with a 200 x 20 track, a 200 x 16 bar and a 30 x 30 thumb,
// centred at (300, 300): its content runs from x = 200 to 400, y = 285 to 315.
struct SliderTest : ::testing::Test {
    Journal journal;
    HeadlessRunner run;
    Scene* scene = nullptr;
    Texture* texture = nullptr;  // 256 x 64, every texel names its place
    ReleaseReporter* slider = nullptr;
    std::vector<float> changes;

    void SetUp() override {
        scene = Scene::create();
        run.runScene(scene);
        scene->addChild(TouchBox::create("behind", Rect(0, 0, 1024, 768), journal), -1);
        texture = TextureCache::getInstance().addImage(spritetest::placeImage(256, 64), "place");
        ASSERT_NE(texture, nullptr);
        slider = ReleaseReporter::create(Sprite::createWithTexture(texture, Rect(0, 0, 200, 20)),
                                         Sprite::createWithTexture(texture, Rect(0, 20, 200, 16)),
                                         Sprite::createWithTexture(texture, Rect(200, 0, 30, 30)));
        ASSERT_NE(slider, nullptr);
        slider->setPosition(Vec2(300, 300));
        slider->setValueChangedCallback(
            [this](Object* sender) { changes.push_back(static_cast<ControlSlider*>(sender)->getValue()); });
        scene->addChild(slider);
        run.runFrames(1);
    }
};

}  // namespace

TEST_F(SliderTest, LayoutFollowsTheValue) {
    EXPECT_EQ(slider->getContentSize(), Size(200, 30));
    EXPECT_FLOAT_EQ(slider->getValue(), 0);
    EXPECT_EQ(slider->getBackgroundSprite()->getPosition(), Vec2(100, 15));
    slider->setValue(0.25f);
    EXPECT_EQ(slider->getThumbSprite()->getPosition(), Vec2(50, 15));
    EXPECT_EQ(slider->getProgressSprite()->getContentSize(), Size(50, 16));
    EXPECT_EQ(slider->getProgressSprite()->getTextureRect(), Rect(0, 20, 50, 16));
    slider->setValue(1);
    EXPECT_EQ(slider->getProgressSprite()->getTextureRect(), Rect(0, 20, 200, 16));
    slider->setValue(0);
    EXPECT_EQ(slider->getProgressSprite()->getContentSize(), Size(0, 16));
    run.runFrames(1);  // an empty bar draws nothing: the track and the thumb only
    EXPECT_EQ(spritetest::quadCount(run.director().drawList()), 2u);
    EXPECT_EQ(changes, (std::vector<float>{0.25f, 1, 0}));
}

TEST_F(SliderTest, DraggingTheThumbSetsTheValueAndReleaseReportsIt) {
    run.touchDown(0, {200, 300});
    EXPECT_TRUE(slider->isSelected());
    EXPECT_EQ(slider->getThumbSprite()->getColor(), (Color3B{128, 128, 128}));
    run.touchMove(0, {350, 310});
    EXPECT_FLOAT_EQ(slider->getValue(), 0.75f);
    run.touchMove(0, {600, 500});  // far past the end: clamped
    EXPECT_FLOAT_EQ(slider->getValue(), 1);
    run.touchMove(0, {-100, 300});
    EXPECT_FLOAT_EQ(slider->getValue(), 0);
    run.touchUp(0, {250, 300});
    EXPECT_FALSE(slider->isSelected());
    EXPECT_EQ(slider->getThumbSprite()->getColor(), Color3B::white());
    EXPECT_EQ(slider->released, (std::vector<float>{0.25f}));
    EXPECT_EQ(changes, (std::vector<float>{0.75f, 1, 0, 0.25f}));
    EXPECT_TRUE(journal.empty());  // the slider swallowed it all
}

TEST_F(SliderTest, ATapOnTheTrackMovesTheThumbThere) {
    slider->setMinimumValue(10);
    slider->setMaximumValue(20);
    run.tap({380, 290});
    EXPECT_FLOAT_EQ(slider->getValue(), 19);
    EXPECT_EQ(slider->released, (std::vector<float>{19}));
}

TEST_F(SliderTest, OnlyTouchesOnTheSliderAreTaken) {
    struct Case {
        Vec2 at;
        bool taken;
    };
    // Widened by half a thumb (15) on each side; not in height.
    const Case cases[] = {{{186, 300}, true},  {{184, 300}, false}, {{414, 300}, true},
                          {{416, 300}, false}, {{300, 316}, false}, {{300, 285}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at.x + c.at.y / 1000);
        journal.clear();
        slider->released.clear();
        run.tap(c.at);
        EXPECT_EQ(slider->released.size(), c.taken ? 1u : 0u);
        EXPECT_EQ(journal.empty(), c.taken);
    }
    slider->setEnabled(false);
    EXPECT_EQ(slider->getThumbSprite()->getOpacity(), 128);
    journal.clear();
    run.tap({300, 300});
    EXPECT_EQ(journal, (Journal{"behind.began", "behind.ended"}));
    slider->setEnabled(true);
    slider->setTouchEnabled(false);
    journal.clear();
    run.tap({300, 300});
    EXPECT_EQ(journal, (Journal{"behind.began", "behind.ended"}));
}

TEST_F(SliderTest, ValuesStayWithinTheLimits) {
    struct Case {
        float minimum, maximum, value, expected;
    };
    const Case cases[] = {{0, 1, 5, 1}, {0, 1, -2, 0}, {2, 3, 0.5f, 2}, {-1, 1, 0.5f, 0.5f}};
    for (const Case& c : cases) {
        slider->setMinimumValue(c.minimum);
        slider->setMaximumValue(c.maximum);
        slider->setValue(c.value);
        EXPECT_FLOAT_EQ(slider->getValue(), c.expected);
    }
    // A minimum above the maximum pushes the maximum up.
    slider->setMinimumValue(0);
    slider->setMaximumValue(1);
    slider->setMinimumValue(4);
    EXPECT_FLOAT_EQ(slider->getMaximumValue(), 5);
    EXPECT_FLOAT_EQ(slider->getValue(), 4);
}

TEST(SliderProgress, RotatedAndTrimmedFramesAreCutInThePicture) {
    HeadlessRunner run;
    Scene* scene = Scene::create();
    run.runScene(scene);
    Texture* texture = TextureCache::getInstance().addImage(spritetest::placeImage(64, 64), "place");
    ASSERT_NE(texture, nullptr);
    // A 40 x 16 bar stored turned in the texture at (10, 5), 16 wide and 40 high.
    SpriteFrame* turned = SpriteFrame::createWithTexture(texture, Rect(10, 5, 16, 40), true, {}, {40, 16});
    auto* slider = ControlSlider::create(Sprite::createWithTexture(texture, Rect(0, 50, 40, 14)),
                                         Sprite::createWithSpriteFrame(turned),
                                         Sprite::createWithTexture(texture, Rect(40, 0, 8, 8)));
    ASSERT_NE(slider, nullptr);
    slider->setPosition(Vec2(100, 100));  // content 40 x 16 from (80, 92)
    scene->addChild(slider);
    slider->setValue(0.5f);
    Sprite* bar = slider->getProgressSprite();
    EXPECT_EQ(bar->getContentSize(), Size(20, 16));
    EXPECT_EQ(bar->getTextureRect(), Rect(10, 5, 16, 20));
    run.runFrames(1);
    // The bar's left end shows the stored area's top rows, its cut end the
    // 20th row; its bottom the stored area's left column.
    const spritetest::DrawnQuad q = spritetest::quadAt(run.director().drawList(), 1);
    float u, v;
    q.texCoordAt(80, kFrameH - 100, u, v);
    EXPECT_NEAR(v * 64, 5, 1e-3);
    q.texCoordAt(100, kFrameH - 100, u, v);
    EXPECT_NEAR(v * 64, 25, 1e-3);
    q.texCoordAt(90, kFrameH - 92, u, v);
    EXPECT_NEAR(u * 64, 10, 1e-3);

    // A 50 x 16 picture trimmed to 30 x 16, whose pixels sit 15..45 from its left.
    SpriteFrame* trimmed = SpriteFrame::createWithTexture(texture, Rect(0, 30, 30, 16), false, {5, 0}, {50, 16});
    auto* other = ControlSlider::create(Sprite::createWithTexture(texture, Rect(0, 50, 50, 14)),
                                        Sprite::createWithSpriteFrame(trimmed),
                                        Sprite::createWithTexture(texture, Rect(40, 0, 8, 8)));
    ASSERT_NE(other, nullptr);
    other->setValue(0.4f);  // cut at 20: five columns of pixels
    Sprite* part = other->getProgressSprite();
    EXPECT_EQ(part->getContentSize(), Size(20, 16));
    EXPECT_EQ(part->getTextureRect(), Rect(0, 30, 5, 16));
    EXPECT_EQ(part->getQuad().nodeRect(), Rect(15, 0, 5, 16));
    other->setValue(0.2f);  // cut at 10: left of every pixel
    EXPECT_TRUE(part->getQuad().empty());
    other->setValue(1);
    EXPECT_TRUE(part->isFrameDisplayed(trimmed));
}

TEST(SliderCreation, NeedsAllThreeSprites) {
    HeadlessRunner run;
    LogCapture log;
    EXPECT_EQ(ControlSlider::create(Sprite::create(), nullptr, Sprite::create()), nullptr);
    EXPECT_TRUE(log.contains("sprites are all needed"));
    EXPECT_EQ(ControlSlider::create("no/such/track.png", "no/such/bar.png", "no/such/thumb.png"), nullptr);
}
