// The alert dialog: both forms, its layout in both profiles, the order of
// its callbacks for button presses and the back key, touch blocking, and a
// set-up that fails for want of its pictures.
#include <gtest/gtest.h>

#include "AppGlobal.h"
#include "WidgetFixture.h"
#include "engine/Engine.h"
#include "engine/MenuItem.h"
#include "widgets/BackStack.h"
#include "widgets/STAlertDialog.h"

using namespace engine;
using widgettest::Journal;
using widgettest::Listening;
using widgettest::Recorder;

namespace {

// The dialog's pictures at the size of a profile (1 or 2 times).
void makeDialogFrames(float k) {
    // Positions throughout these tests rest on these sizes: a 600 x 340 popup and 200 x 70 buttons
    // at factor 1, doubled at factor 2. A changed size here shifts the tap points and the expected
    // gaps.
    widgettest::WidgetFixture::makeFrame("ui10_popup.png", int(600 * k), int(340 * k), {40, 60, 120, 255});
    widgettest::WidgetFixture::makeFrame("ui10_popup_button.png", int(200 * k), int(70 * k), {200, 140, 40, 255});
    widgettest::WidgetFixture::makeFrame("ui10_popup_button_h.png", int(200 * k), int(70 * k), {240, 200, 80, 255});
}

// Recorders and screen write to one journal, so a single comparison checks which callbacks ran, in
// what order, and that nothing else did. The popup is centred on the 1024 x 768 screen, which puts
// its corner at (512 - 300, 384 - 170) = (212, 214).
struct DialogTest : widgettest::WidgetFixture {
    Recorder left{journal, "left"}, right{journal, "right"}, closed{journal, "closed"};
    Listening* screen = nullptr;
    // Where the popup's lower-left corner is on the screen (1024 x 768, scale 1).
    static constexpr Vec2 kPopup{212, 214};

    DialogTest() : WidgetFixture(widgettest::withProfile(false, 1024, 768)) {}

    // The pictures must be registered before a test calls show(), which returns null without them.
    // The screen is added before any dialog, so it lies beneath and would log touches or back keys
    // that get through.
    void SetUp() override {
        WidgetFixture::SetUp();
        makeDialogFrames(1);
        screen = Listening::create("screen", journal);
        scene->addChild(screen);
    }
    // The tag is set after show(), replacing the default cover tag, so journal entries made by
    // this dialog end in 999. Null is passed on for the caller to assert.
    STAlertDialog* twoButtons() {
        STAlertDialog* d = STAlertDialog::show(scene, "Leave the game?", "Yes", "No");
        if (!d) return nullptr;
        d->setLeftButtonListener(&left, &Recorder::onNode);
        d->setRightButtonListener(&right, &Recorder::onNode);
        d->setCloseCallback(&closed, &Recorder::onNode);
        d->setTag(999);
        return d;
    }
    // Button centres for the two-button form (gap 200 / 3).
    static Vec2 leftButton() { return kPopup + Vec2(200.f / 3 + 100, 32 + 35); }
    // The right button starts after two gaps and one button, 133.3 + 200 = 333.3, so its centre is
    // at 433.3 in the popup. Its bottom is at 32 and half its height is 35. On the screen that
    // makes about (645.3, 281).
    static Vec2 rightButton() { return kPopup + Vec2(400.f / 3 + 300, 32 + 35); }
};

}  // namespace

TEST_F(DialogTest, ButtonsCloseFirstThenCallTheirListener) {
    struct Case {
        const char* name;
        Vec2 tap;
        Journal expected;
    };
    const Case cases[] = {
        {"left", leftButton(), {"closed:999", "left:999"}},
        {"right", rightButton(), {"closed:999", "right:999"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        STAlertDialog* dialog = twoButtons();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getParent(), scene);
        // The largest 32-bit int keeps the dialog above siblings with a lower order.
        EXPECT_EQ(dialog->getLocalZOrder(), 2147483647);
        // A weak reference holds no count, so it can show whether the dialog really dies after its
        // dismissal.
        WeakRef<STAlertDialog> weak(dialog);
        Recorder& listener = std::string(c.name) == "left" ? left : right;
        listener.senders.clear();
        run.runFrames(1);
        run.tap(c.tap);
        EXPECT_EQ(journal, c.expected);
        ASSERT_EQ(listener.senders.size(), 1u);
        EXPECT_EQ(listener.senders[0], dialog);  // the dialog itself, not the button
        EXPECT_EQ(scene->getChildByTag(999), nullptr);
        EXPECT_EQ(BackStack::sharedBackStack()->size(), 0u);
        // The dialog has left the scene by now, but counts released at a frame's end may still
        // hold it, so one more frame passes before the check.
        run.runFrames(1);
        EXPECT_TRUE(weak.expired());
    }
}

TEST_F(DialogTest, TheListenerSeesTheDialogAliveButOffTheStage) {
    STAlertDialog* dialog = twoButtons();
    ASSERT_NE(dialog, nullptr);
    // Both start at the opposite of what is expected, so a listener that never runs fails the
    // test.
    bool alive = false, onStage = true;
    dialog->setRightButtonListener([&](Object* sender) {
        auto* d = dynamic_cast<STAlertDialog*>(sender);
        alive = d != nullptr && d->getMessageLabel() != nullptr;
        onStage = d && d->getParent() != nullptr;
    });
    run.tap(rightButton());
    EXPECT_TRUE(alive);
    EXPECT_FALSE(onStage);
    // The lambda took the place of the right recorder, hence no "right:999" entry.
    EXPECT_EQ(journal, (Journal{"closed:999"}));
}

// A press of the back key must run the close callback without either button's listener, as if no
// choice had been made.
TEST_F(DialogTest, BackKeyOnlyCloses) {
    ASSERT_NE(twoButtons(), nullptr);
    run.pressBack();
    EXPECT_EQ(journal, (Journal{"closed:999"}));
    EXPECT_EQ(scene->getChildByTag(999), nullptr);
    run.pressBack();  // nothing open any more: the screen has it
    EXPECT_EQ(journal, (Journal{"closed:999", "screen.back"}));
}

TEST_F(DialogTest, OneButtonFormUsesTheLeftListener) {
    STAlertDialog* dialog = STAlertDialog::show(scene, "No more levels yet.", "OK");
    ASSERT_NE(dialog, nullptr);
    dialog->setLeftButtonListener(&left, &Recorder::onNode);
    // Set although this form has no right button: a "right" entry in the journal would show that
    // the wrong listener was picked.
    dialog->setRightButtonListener(&right, &Recorder::onNode);
    EXPECT_EQ(dialog->getRightLabel(), nullptr);
    ASSERT_NE(dialog->getLeftLabel(), nullptr);
    EXPECT_EQ(dialog->getLeftLabel()->getString(), "OK");
    auto* button = dynamic_cast<MenuItem*>(dialog->getLeftLabel()->getParent());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getTag(), 20);
    EXPECT_EQ(button->getAnchorPoint(), Vec2(0.5f, 0));
    EXPECT_EQ(button->getPosition(), Vec2(300, 32));  // centred at the popup's bottom

    run.tap(kPopup + Vec2(300, 67));
    // No tag was set, so the sender carries the default cover tag, and no close callback was
    // given, so the listener's entry stands alone.
    EXPECT_EQ(journal, (Journal{"left:-827414119"}));
}

TEST_F(DialogTest, AButtonWithoutListenerOnlyDismisses) {
    STAlertDialog* dialog = STAlertDialog::show(scene, "?", "Yes", "No");
    ASSERT_NE(dialog, nullptr);
    dialog->setCloseCallback(&closed, &Recorder::onNode);
    run.tap(leftButton());
    EXPECT_EQ(journal, (Journal{"closed:-827414119"}));
    EXPECT_EQ(BackStack::sharedBackStack()->size(), 0u);
}

TEST_F(DialogTest, TapsBesideTheButtonsReachNothingBeneath) {
    ASSERT_NE(twoButtons(), nullptr);
    // The popup covers x 212 to 812 and y 214 to 554. The first and last points lie outside it,
    // the second is its centre, above the buttons, and the third is in the gap between them and
    // below their bottom edge at 32.
    for (Vec2 p : {Vec2(10, 10), Vec2(512, 384), kPopup + Vec2(300, 20), Vec2(1000, 700)}) run.tap(p);
    run.drag({{100, 100}, {900, 600}});
    EXPECT_TRUE(journal.empty());
    EXPECT_NE(scene->getChildByTag(999), nullptr);
}

TEST_F(DialogTest, AFailedSetUpAddsNothingAndLeavesTheBackKeyToThePanelBeneath) {
    CoverLayer* panel = CoverLayer::create();
    panel->setCloseCallback(&closed, &Recorder::onNode);
    panel->setTag(20);
    scene->addChild(panel, 100);
    // Losing just the highlighted button picture is enough to make the set-up fail.
    SpriteFrameCache::getInstance().removeSpriteFrameByName("ui10_popup_button_h.png");

    const size_t children = scene->getChildrenCount();
    EXPECT_EQ(STAlertDialog::show(scene, "?", "Yes", "No"), nullptr);
    EXPECT_EQ(scene->getChildrenCount(), children);
    // The panel answers the key only while it is the top of the back stack. An entry left behind
    // by the failed dialog would make it swallow the key without closing.
    run.pressBack();
    EXPECT_EQ(journal, (Journal{"closed:20"}));

    SpriteFrameCache::getInstance().removeSpriteFrameByName("ui10_popup.png");
    EXPECT_EQ(STAlertDialog::show(scene, "?", "OK"), nullptr);
}

TEST_F(DialogTest, DismissalThroughTheTimerForm) {
    STAlertDialog* dialog = twoButtons();
    ASSERT_NE(dialog, nullptr);
    // The timer calls the dismissal directly, so the close callback runs but no button listener
    // does.
    dialog->scheduleOnce(&STAlertDialog::myRemoveFromParent, 0.5f);
    run.runSeconds(0.5);
    EXPECT_EQ(journal, (Journal{"closed:999"}));
}

// Uses no fixture, since that one is tied to a single profile; each row builds its own runner,
// scene and pictures.
TEST(DialogLayout, PerProfile) {
    struct Profile {
        bool hd;
        int frame;
        float fontSize;
        Size box;
        float messageY, buttonY, nudge;
    };
    // The second row is half the first, with odd values rounded down: 225 becomes 112 and 65
    // becomes 32.
    const Profile profiles[] = {
        {true, 2048, 70, {1170, 225}, 330, 65, 2},
        {false, 1024, 35, {585, 112}, 165, 32, 1},
    };
    for (const Profile& p : profiles) {
        SCOPED_TRACE(p.frame);
        const float k = p.hd ? 2 : 1;
        gametest::GameRunner run(widgettest::withProfile(p.hd, p.frame, p.frame * 3 / 4));
        Scene* scene = Scene::create();
        run.runScene(scene);
        makeDialogFrames(k);

        STAlertDialog* dialog = STAlertDialog::show(scene, "Delete all progress?", "Yes", "No");
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getTag(), CoverLayer::COVER_TAG);
        // Read before any frame runs, while the veil is still at the start of its fade; the end
        // value is checked after 0.4 s below.
        EXPECT_EQ(dialog->getOpacity(), 80);
        Sprite* popup = dialog->getPopup();
        EXPECT_EQ(popup->getPosition(), Vec2(p.frame / 2.f, p.frame * 3 / 8.f));  // the visible centre
        EXPECT_EQ(popup->getContentSize(), Size(600 * k, 340 * k));

        Label* message = dialog->getMessageLabel();
        EXPECT_EQ(message->getParent(), popup);
        EXPECT_EQ(message->getString(), "Delete all progress?");
        EXPECT_EQ(message->getFontFile(), "fonts/Lucida Bright.ttf");
        EXPECT_EQ(message->getFontSize(), p.fontSize);
        EXPECT_EQ(message->getDimensions(), p.box);
        EXPECT_EQ(message->getHorizontalAlignment(), TextHAlign::Center);
        EXPECT_EQ(message->getVerticalAlignment(), TextVAlign::Center);
        EXPECT_EQ(message->getPosition(), Vec2(300 * k, p.messageY));
        EXPECT_EQ(message->getAnchorPoint(), Vec2(0.5f, 0.5f));
        EXPECT_EQ(message->getTextColor(), (Color4B{255, 255, 255, 255}));

        // The space left over is split evenly into three, before, between and after the buttons:
        // (600 - 400) / 3 = 66.7, or 133.3 at double size. Thirds are not exact in floating point,
        // so the x positions are compared with a tolerance.
        const float gap = (600 * k - 2 * 200 * k) / 3;
        Label* labels[] = {dialog->getLeftLabel(), dialog->getRightLabel()};
        const char* texts[] = {"Yes", "No"};
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(texts[i]);
            auto* button = dynamic_cast<MenuItem*>(labels[i]->getParent());
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->getTag(), 20 + i);
            EXPECT_EQ(button->getAnchorPoint(), Vec2(0, 0));
            EXPECT_FLOAT_EQ(button->getPositionX(), i == 0 ? gap : 2 * gap + 200 * k);
            EXPECT_EQ(button->getPositionY(), p.buttonY);
            EXPECT_EQ(labels[i]->getString(), texts[i]);
            EXPECT_EQ(labels[i]->getFontSize(), p.fontSize);
            EXPECT_EQ(labels[i]->getDimensions(), Size(200 * k, 70 * k));
            // The label is as large as its button and sits at the button's centre plus the nudge:
            // (101, 36) in the small profile, (202, 72) in the large one.
            EXPECT_EQ(labels[i]->getPosition(), Vec2(100 * k + p.nudge, 35 * k + p.nudge));
            // The menu sits at the popup's origin, so these are popup coordinates.
            EXPECT_EQ(button->getParent()->getPosition(), Vec2(0, 0));
            EXPECT_EQ(button->getParent()->getParent(), popup);
        }
        run.runSeconds(0.4);
        EXPECT_EQ(dialog->getOpacity(), 180);
    }
}

TEST(DialogLayout, ScaledUiLayerStillHitsItsButtons) {
    Journal journal;
    // 16:9: visible 1024 x 576, UI_SCALE 0.75.
    gametest::GameRunner run(widgettest::withProfile(false, 1024, 576));
    // The scale matches the visible height against 768: 576 / 768 = 0.75.
    ASSERT_FLOAT_EQ(AppGlobal::UI_SCALE, 0.75f);
    Scene* scene = Scene::create();
    run.runScene(scene);
    makeDialogFrames(1);
    Recorder left(journal, "left");
    STAlertDialog* dialog = STAlertDialog::show(scene, "?", "Yes", "No");
    ASSERT_NE(dialog, nullptr);
    dialog->setLeftButtonListener(&left, &Recorder::onNode);
    // The left button's centre is (-133.3, -103) from the popup's centre,
    // which sits at the visible centre (512, 288); the layer scales by 0.75.
    run.tap({412 + 80, 288 - 77.25f});  // inside the unscaled button only
    EXPECT_TRUE(journal.empty());
    // Scaled, the button reaches 100 x 0.75 = 75 to either side of its centre at x = 412, so 70
    // hits where 80 missed. Together the two taps show that hit testing follows the layer's scale.
    run.tap({412 + 70, 288 - 77.25f});
    EXPECT_EQ(journal, (Journal{"left:-827414119"}));
    run.runFrames(1);
}
