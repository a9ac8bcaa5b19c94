// Touchable sprites, push buttons, toggles and the button menu, driven with
// real touches through the headless runner.
#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "engine/Engine.h"
#include "engine/MenuItem.h"
#include "widgets/STButton.h"
#include "widgets/STButtonMenu.h"
#include "widgets/STToggleButton.h"
#include "widgets/STTouchableSprite.h"

using namespace engine;
using widgettest::Journal;
using widgettest::Recorder;

namespace {
struct ButtonTest : widgettest::WidgetFixture {
    Recorder clicks{journal, "click"};
    SpriteFrame* normal = nullptr;
    SpriteFrame* pressed = nullptr;
    SpriteFrame* disabled = nullptr;

    void SetUp() override {
        WidgetFixture::SetUp();
        normal = makeFrame("normal.png", 100, 50, {200, 0, 0, 255});
        pressed = makeFrame("pressed.png", 100, 50, {0, 200, 0, 255});
        disabled = makeFrame("disabled.png", 100, 50, {90, 90, 90, 255});
        ASSERT_TRUE(normal && pressed && disabled);
    }
    // A push button centred at `at` (box: at +- (50, 25)), tagged.
    STButton* button(int tag, Vec2 at, bool withSelected = true, bool withDisabled = false) {
        STButton* b = STButton::createWithSpriteFrame(normal, withSelected ? pressed : nullptr,
                                                      withDisabled ? disabled : nullptr, &clicks, &Recorder::onNode);
        b->setTag(tag);
        b->setPosition(at);
        scene->addChild(b);
        return b;
    }
    STToggleButton* toggle(int tag, Vec2 at) {
        STToggleButton* t = STToggleButton::create(normal, pressed, &clicks, &Recorder::onNode);
        t->setTag(tag);
        t->setPosition(at);
        scene->addChild(t);
        return t;
    }
};
}  // namespace

TEST_F(ButtonTest, CreationForms) {
    EXPECT_NE(STTouchableSprite::create(), nullptr);
    EXPECT_EQ(STTouchableSprite::createWithSpriteFrame(nullptr), nullptr);
    EXPECT_EQ(STTouchableSprite::createWithTexture(nullptr), nullptr);
    EXPECT_EQ(STTouchableSprite::create("no/such/picture.png"), nullptr);

    STTouchableSprite* s = STTouchableSprite::createWithSpriteFrameName("normal.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(100, 50));
    EXPECT_TRUE(s->isEnabled());
    s->setTouchPriority(-3);
    EXPECT_EQ(s->getTouchPriority(), -3);
    STTouchableSprite* part = STTouchableSprite::createWithTexture(normal->getTexture(), Rect(0, 0, 30, 20));
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->getContentSize(), Size(30, 20));

    EXPECT_EQ(STTouchableSprite::createWithSpriteFrameName("missing.png"), nullptr);
    EXPECT_TRUE(run.log().contains("Invalid spriteFrameName: missing.png"));
    EXPECT_TRUE(run.log().contains("createWithSpriteFrameName"));

    // Buttons: the normal frame is required; missing extra names leave the
    // frame out.
    EXPECT_EQ(STButton::createWithSpriteFrame(nullptr, pressed, &clicks, &Recorder::onNode), nullptr);
    EXPECT_EQ(STButton::createWithSpriteFrameName("missing.png", "pressed.png", &clicks, &Recorder::onNode), nullptr);
    STButton* b = STButton::createWithSpriteFrameName("normal.png", "nope.png", "", &clicks, &Recorder::onNode);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getNormalSpriteFrame(), normal);
    EXPECT_EQ(b->getSelectedSpriteFrame(), nullptr);
    EXPECT_EQ(b->getDisableSpriteFrame(), nullptr);
    STButton* full = STButton::createWithSpriteFrameName("normal.png", "pressed.png", "disabled.png", {});
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->getDisableSpriteFrame(), disabled);
    EXPECT_FALSE(full->hasClickListener());

    // The button holds a count on each of its frames.
    const unsigned before = pressed->referenceCount();
    {
        RefPtr<STButton> holder(STButton::createWithSpriteFrame(normal, pressed, {}));
        EXPECT_EQ(pressed->referenceCount(), before + 1);
        holder->setSelectedSpriteFrame(disabled);
        EXPECT_EQ(pressed->referenceCount(), before);
    }

    STToggleButton* t = STToggleButton::createWithSpriteFrameName("normal.png", "pressed.png");
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->isChecked());
    EXPECT_TRUE(t->isFrameDisplayed(normal));
    EXPECT_EQ(STToggleButton::createWithSpriteFrameName("missing.png", "pressed.png"), nullptr);
}

TEST_F(ButtonTest, ClickNeedsTheTouchToBeginAndEndOnTheButton) {
    STButton* b = button(1, {200, 200});
    struct Case {
        const char* name;
        std::vector<Vec2> path;
        bool clicked;
    };
    const Case cases[] = {
        {"tap", {{200, 200}}, true},
        {"edge of the box is inside", {{250, 225}}, true},
        {"just outside", {{250.5f, 200}}, false},
        {"slides off and ends outside", {{200, 200}, {400, 200}}, false},
        {"slides off and comes back", {{200, 200}, {400, 200}, {210, 205}}, true},
        {"begins outside and ends on it", {{400, 200}, {200, 200}}, false},
        {"long wander inside", {{160, 180}, {240, 220}, {160, 220}, {240, 180}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        run.drag(c.path, 3);
        EXPECT_EQ(journal, c.clicked ? Journal{"click:1"} : Journal{});
        EXPECT_FALSE(STButton::s_b_DelayEnable);
        EXPECT_TRUE(b->isFrameDisplayed(normal));
    }
}

TEST_F(ButtonTest, PressedPictureFollowsTheFinger) {
    STButton* b = button(1, {200, 200});
    run.touchDown(0, {200, 200});
    EXPECT_TRUE(b->isFrameDisplayed(pressed));
    EXPECT_TRUE(STButton::s_b_DelayEnable);
    run.touchMove(0, {400, 200});
    EXPECT_TRUE(b->isFrameDisplayed(normal));  // as soon as the finger leaves
    run.touchMove(0, {220, 210});
    EXPECT_TRUE(b->isFrameDisplayed(pressed));
    run.touchUp(0, {220, 210});
    EXPECT_TRUE(b->isFrameDisplayed(normal));
    EXPECT_EQ(journal, (Journal{"click:1"}));

    // A cancel (touches are cut off during a scene transition) puts the
    // picture back and frees the flag, without a click.
    journal.clear();
    run.touchDown(0, {200, 200});
    run.touchCancel(0, {200, 200});
    EXPECT_TRUE(b->isFrameDisplayed(normal));
    EXPECT_FALSE(STButton::s_b_DelayEnable);
    EXPECT_TRUE(journal.empty());

    // Without a selected frame nothing changes while pressed.
    STButton* plain = button(2, {600, 200}, false);
    run.touchDown(0, {600, 200});
    EXPECT_TRUE(plain->isFrameDisplayed(normal));
    run.touchUp(0, {600, 200});
    EXPECT_EQ(journal, (Journal{"click:2"}));
}

TEST_F(ButtonTest, SecondFingerOnAnotherButtonWaitsForTheFirst) {
    button(1, {200, 200});
    button(2, {600, 200});
    run.touchDown(0, {200, 200});
    run.touchDown(1, {600, 200});  // A is held: B does not react
    run.touchUp(1, {600, 200});
    EXPECT_TRUE(journal.empty());
    run.touchUp(0, {200, 200});
    EXPECT_EQ(journal, (Journal{"click:1"}));
    run.tap({600, 200}, 1);  // a new touch on B
    EXPECT_EQ(journal, (Journal{"click:1", "click:2"}));
}

TEST_F(ButtonTest, LeavingTheStageFreesThePressFlag) {
    STButton* a = button(1, {200, 200});
    button(2, {600, 200});
    run.touchDown(0, {200, 200});
    ASSERT_TRUE(STButton::s_b_DelayEnable);
    a->removeFromParent();
    EXPECT_FALSE(STButton::s_b_DelayEnable);
    run.touchUp(0, {200, 200});
    run.tap({600, 200});
    EXPECT_EQ(journal, (Journal{"click:2"}));
}

TEST_F(ButtonTest, EnabledFlag) {
    STButton* plain = button(1, {200, 200});
    STButton* withDisabled = button(2, {600, 200}, true, true);

    plain->setEnabled(false);
    withDisabled->setEnabled(false);
    EXPECT_TRUE(plain->isFrameDisplayed(normal));  // no disabled frame: same look
    EXPECT_TRUE(withDisabled->isFrameDisplayed(disabled));
    run.tap({200, 200});
    run.tap({600, 200});
    EXPECT_TRUE(journal.empty());  // disabled buttons claim nothing
    EXPECT_FALSE(STButton::s_b_DelayEnable);

    withDisabled->setEnabled(true);
    EXPECT_TRUE(withDisabled->isFrameDisplayed(normal));

    // Disabling while pressed does not stop the click of that touch; the
    // button then rests on its disabled picture.
    run.touchDown(0, {600, 200});
    EXPECT_TRUE(withDisabled->isFrameDisplayed(pressed));
    withDisabled->setEnabled(true);  // the current value: nothing changes
    EXPECT_TRUE(withDisabled->isFrameDisplayed(pressed));
    withDisabled->setEnabled(false);
    run.touchUp(0, {600, 200});
    EXPECT_EQ(journal, (Journal{"click:2"}));
    EXPECT_TRUE(withDisabled->isFrameDisplayed(disabled));

    // A frame replaced later shows the next time its state comes.
    plain->setEnabled(true);
    plain->setSelectedSpriteFrame(disabled);
    EXPECT_TRUE(plain->isFrameDisplayed(normal));
    run.touchDown(0, {200, 200});
    EXPECT_TRUE(plain->isFrameDisplayed(disabled));
    run.touchUp(0, {200, 200});
}

TEST_F(ButtonTest, ToggleFlipsAndHoldsThePressFlagForAnInterval) {
    STToggleButton* t = toggle(5, {200, 200});
    button(2, {600, 200});
    bool checkedInListener = false;
    t->setOnClickedListener([&](Object* sender) {
        checkedInListener = static_cast<STToggleButton*>(sender)->isChecked();
        journal.push_back("toggle");
    });

    run.tap({200, 200});
    EXPECT_TRUE(t->isChecked());
    EXPECT_TRUE(checkedInListener);  // the new state is on show before the call
    EXPECT_TRUE(t->isFrameDisplayed(pressed));
    EXPECT_TRUE(STButton::s_b_DelayEnable);

    // The tap ended one frame ago; 0.17 s is about ten frames.
    run.runFrames(7);
    run.tap({600, 200});  // still within 0.17 s of the end: nothing
    EXPECT_EQ(journal, (Journal{"toggle"}));
    run.runSeconds(0.1);
    EXPECT_FALSE(STButton::s_b_DelayEnable);
    run.tap({600, 200});
    EXPECT_EQ(journal, (Journal{"toggle", "click:2"}));

    // Off again; a toggle with no listener still flips.
    t->setOnClickedListener(NodeCallback{});
    run.tap({200, 200});
    EXPECT_FALSE(t->isChecked());
    EXPECT_TRUE(t->isFrameDisplayed(normal));
    run.runSeconds(0.2);

    // Sliding off: no flip, but the flag is still held for the interval.
    run.drag({{200, 200}, {500, 500}}, 2);
    EXPECT_FALSE(t->isChecked());
    EXPECT_TRUE(STButton::s_b_DelayEnable);
    run.runSeconds(0.2);
    EXPECT_FALSE(STButton::s_b_DelayEnable);

    // Disabled: no claim, and the picture stays.
    t->setEnabled(false);
    run.tap({200, 200});
    EXPECT_FALSE(t->isChecked());
    EXPECT_FALSE(STButton::s_b_DelayEnable);

    // setChecked by hand.
    t->setChecked(true);
    EXPECT_TRUE(t->isFrameDisplayed(pressed));
    t->setChecked(true);
    EXPECT_TRUE(t->isChecked());
}

TEST_F(ButtonTest, ASpriteOnTheStageAgainClaimsEachTouchOnce) {
    STTouchableSprite* s = STTouchableSprite::createWithSpriteFrame(normal);
    s->setPosition(200, 200);
    s->setOnClickedListener(&clicks, &Recorder::onNode);
    s->setTag(9);
    RefPtr<STTouchableSprite> hold(s);
    scene->addChild(s);

    run.tap({200, 200});
    s->removeFromParent(false);  // paused, not cleaned up
    run.tap({200, 200});
    scene->addChild(s);
    run.tap({200, 200});
    s->removeFromParent(true);  // listener removed
    scene->addChild(s);
    run.tap({200, 200});
    EXPECT_EQ(journal, (Journal{"click:9", "click:9", "click:9"}));

    // A disabled sprite claims nothing, so the touch goes on to what lies
    // behind it.
    STTouchableSprite* front = STTouchableSprite::createWithSpriteFrame(normal);
    front->setPosition(200, 200);
    front->setTag(10);
    front->setOnClickedListener(&clicks, &Recorder::onNode);
    scene->addChild(front);
    run.tap({200, 200});
    front->setEnabled(false);
    run.tap({200, 200});
    EXPECT_EQ(journal, (Journal{"click:9", "click:9", "click:9", "click:10", "click:9"}));
}

TEST_F(ButtonTest, HitTestUsesTheBoxInTheParentsSpace) {
    Node* panel = Node::create();
    panel->setPosition(100, 50);
    panel->setScale(2);
    scene->addChild(panel);
    STTouchableSprite* s = STTouchableSprite::createWithSpriteFrame(normal);
    s->setAnchorPoint({0, 0});
    s->setPosition(10, 10);
    s->setRotation(90);  // 50 wide, 100 high in the panel, below its anchor
    s->setOnClickedListener(&clicks, &Recorder::onNode);
    s->setTag(3);
    panel->addChild(s);
    // In the panel: x 10..60, y -90..10; in the world: x 120..220, y -130..70.
    run.tap({120, 70});
    run.tap({220, 0});
    run.tap({230, 0});
    EXPECT_EQ(journal, (Journal{"click:3", "click:3"}));
}

TEST_F(ButtonTest, ButtonMenuPlacesItemsInItsParentsSpace) {
    Layer* panel = Layer::create();
    panel->setPosition(100, 50);
    scene->addChild(panel);
    auto* a = MenuItemSprite::create(Sprite::createWithSpriteFrame(normal), Sprite::createWithSpriteFrame(pressed),
                                     nodeCallback(&clicks, &Recorder::onNode));
    a->setTag(20);
    a->setPosition(300, 200);
    auto* b = MenuItemSprite::create(Sprite::createWithSpriteFrame(normal), nullptr,
                                     nodeCallback(&clicks, &Recorder::onNode));
    b->setTag(21);
    b->setPosition(600, 200);
    STButtonMenu* menu = STButtonMenu::create(a, b, nullptr);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getPosition(), Vec2(0, 0));
    panel->addChild(menu);
    EXPECT_EQ(a->convertToWorldSpaceAR({0, 0}), Vec2(400, 250));

    run.tap({400, 250});
    run.tap({700, 250});
    run.tap({300, 200});  // where the item would be without the parent's offset
    EXPECT_EQ(journal, (Journal{"click:20", "click:21"}));

    menu->setEnabled(false);
    run.tap({400, 250});
    menu->resumeEnable(0);
    run.tap({400, 250});
    EXPECT_EQ(journal, (Journal{"click:20", "click:21", "click:20"}));

    // The other creation forms.
    EXPECT_EQ(STButtonMenu::create()->getChildrenCount(), 0u);
    auto* c = MenuItem::create();
    EXPECT_EQ(STButtonMenu::createWithItem(c)->getChildrenCount(), 1u);
    auto* d = MenuItem::create();
    auto* e = MenuItem::create();
    EXPECT_EQ(STButtonMenu::createWithItems(d, {e, nullptr, MenuItem::create()})->getChildrenCount(), 2u);
    EXPECT_EQ(STButtonMenu::createWithArray({MenuItem::create()})->getPosition(), Vec2(0, 0));
}
