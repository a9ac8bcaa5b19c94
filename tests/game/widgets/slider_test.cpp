// The slider reports its value once, when the finger is lifted.
#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "engine/Engine.h"
#include "widgets/STSlider.h"

using namespace engine;
using widgettest::Journal;

namespace {
// Each test gets named frames for the three sprites and an empty list of reports. The line and bar
// frames are both 360 wide, so the value at a touch is (x - 332) / 360 once the slider stands at x
// = 512.
struct SliderTest : widgettest::WidgetFixture {
    std::vector<float> reported;
    STSlider* slider = nullptr;

    void SetUp() override {
        WidgetFixture::SetUp();
        makeFrame("ui07_line.png", 360, 18, {80, 80, 80, 255});
        makeFrame("ui07_bar.png", 360, 18, {240, 200, 60, 255});
        makeFrame("ui07_button.png", 48, 48, {255, 255, 255, 255});
    }
    // Gives back null when the slider can't be created, so a test has to assert on the result
    // before touching anything.
    STSlider* make(bool withListener) {
        auto* s = withListener ? STSlider::create(Sprite::createWithSpriteFrameName("ui07_line.png"),
                                                  Sprite::createWithSpriteFrameName("ui07_bar.png"),
                                                  Sprite::createWithSpriteFrameName("ui07_button.png"),
                                                  [this](Object* sender) {
                                                      // The sender is the slider itself, which is why the
                                                      // cast holds; the value is read at the moment of the
                                                      // call.
                                                      reported.push_back(static_cast<STSlider*>(sender)->getValue());
                                                  })
                               : STSlider::create(Sprite::createWithSpriteFrameName("ui07_line.png"),
                                                  Sprite::createWithSpriteFrameName("ui07_bar.png"),
                                                  Sprite::createWithSpriteFrameName("ui07_button.png"));
        if (!s) return nullptr;
        s->setMinimumValue(0);
        s->setMaximumValue(1.0f);
        s->setValue(0);
        s->setPosition(512, 300);  // the track runs from x = 332 to 692
        scene->addChild(s);
        return s;
    }
};
}  // namespace

TEST_F(SliderTest, ReportsOnceWhenTheFingerLifts) {
    slider = make(true);
    ASSERT_NE(slider, nullptr);
    run.touchDown(0, {332, 300});
    run.touchMove(0, {420, 300});
    // (512 - 332) / 360 = 0.5; the two units of vertical drift don't change the value.
    run.touchMove(0, {512, 302});
    EXPECT_TRUE(reported.empty());  // dragging tells nobody
    EXPECT_FLOAT_EQ(slider->getValue(), 0.5f);
    run.touchUp(0, {512, 302});
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_FLOAT_EQ(reported[0], 0.5f);

    // (602 - 332) / 360 = 0.75, reported by the tap's own lift.
    run.tap({602, 300});  // a tap on the track moves the thumb there
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_FLOAT_EQ(reported[1], 0.75f);

    run.tap({512, 500});  // off the slider: not claimed
    EXPECT_EQ(reported.size(), 2u);

    // A new listener replaces the old one.
    int other = 0;
    slider->setTarget([&other](Object*) { ++other; });
    // The right end of the track: (692 - 332) / 360 = 1, the maximum.
    run.tap({692, 300});
    EXPECT_EQ(reported.size(), 2u);
    EXPECT_EQ(other, 1);
    EXPECT_FLOAT_EQ(slider->getValue(), 1.0f);
}

TEST_F(SliderTest, WithoutListenerItStillSlides) {
    slider = make(false);
    ASSERT_NE(slider, nullptr);
    // (422 - 332) / 360 = 0.25, with no callback to run at the lift.
    run.tap({422, 300});
    EXPECT_FLOAT_EQ(slider->getValue(), 0.25f);
    EXPECT_EQ(STSlider::create(nullptr, nullptr, nullptr), nullptr);
}
