// Menus and menu items with real touches: activation on release over the
// item, moving off and back, disabled items and menus, one touch at a time,
// the menu's origin, the pictures of a sprite item, and callbacks that tear
// the menu down.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestNodes.h"
#include "engine/Engine.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/MenuItemImage.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/headless/HeadlessRunner.h"
#include "sprite/SpriteTestSupport.h"

using namespace engine;
using testnodes::Journal;
using testnodes::TouchBox;

namespace {

// A node with a size and no picture. That is enough for a menu item, which takes its content size
// from its normal image.
Node* box(float w, float h) {
    Node* n = Node::create();
    n->setContentSize(Size(w, h));
    return n;
}

// The layer that owns the item callback, so the tests also cover binding a member function to an
// item.
struct Screen : Layer {
    Journal* journal = nullptr;
    static Screen* create(Journal& journal) {
        auto* s = new Screen();
        s->journal = &journal;
        // autoreleased takes init's result as well, so a layer whose init fails comes back as
        // null.
        return autoreleased(s, s->init());
    }
    // Writes the sender's tag, which tells the items apart in the journal; a null sender shows as
    // -1.
    void onClicked(Node* sender) { journal->push_back("clicked " + std::to_string(sender ? sender->getTag() : -1)); }
};

// Two 100 x 50 items centred at (200, 200) (tag 1) and (200, 400) (tag 2)
// in a menu at (0, 0) on a screen, with a touch box behind everything.
struct MenuTest : ::testing::Test {
    // Declared before the runner so that it is destroyed after it: members go in reverse order,
    // and the screen and the touch box write here.
    Journal journal;
    HeadlessRunner run;
    Scene* scene = nullptr;
    Screen* screen = nullptr;
    Menu* menu = nullptr;
    MenuItemSprite* first = nullptr;
    MenuItemSprite* second = nullptr;

    // Each state gets its own box, because a node can have one parent only and the item shows and
    // hides the three separately. The callback is bound to the screen, so the screen must exist
    // before this is called.
    MenuItemSprite* makeItem(int tag, Vec2 at) {
        auto* item =
            MenuItemSprite::create(box(100, 50), box(100, 50), box(100, 50), nodeCallback(screen, &Screen::onClicked));
        item->setTag(tag);
        item->setPosition(at);
        return item;
    }

    void SetUp() override {
        scene = Scene::create();
        run.runScene(scene);
        // At z -1 the box lies behind the screen and hears only the touches the menu does not
        // claim. A \"behind\" entry in the journal therefore means that the menu let the touch
        // through.
        scene->addChild(TouchBox::create("behind", Rect(0, 0, 1024, 768), journal), -1);
        screen = Screen::create(journal);
        scene->addChild(screen);
        first = makeItem(1, {200, 200});
        second = makeItem(2, {200, 400});
        // The null in the middle must be skipped without ending the list; the taps on the second
        // item would fail otherwise.
        menu = Menu::create({first, nullptr, second});
        ASSERT_NE(menu, nullptr);
        screen->addChild(menu);
        run.runFrames(1);
    }
};

}  // namespace

TEST_F(MenuTest, ReleasingOverTheItemActivatesIt) {
    EXPECT_EQ(menu->getPosition(), Vec2(0, 0));
    // The menu sits at the origin and is as large as the window, so item positions are screen
    // positions as long as no parent is moved or scaled.
    EXPECT_EQ(menu->getContentSize(), run.director().getWinSize());
    // Item 1 reaches from 150 to 250 across and from 175 to 225 upwards, so both taps fall just
    // inside it. The journal has no entry from the box behind, since the menu claims these
    // touches.
    run.tap({160, 180});
    run.tap({249, 224});  // edges count
    EXPECT_EQ(journal, (Journal{"clicked 1", "clicked 1"}));
}

TEST_F(MenuTest, MovingOffUnselectsAndReleasingOutsideDoesNothing) {
    run.touchDown(0, {200, 200});
    EXPECT_TRUE(first->isSelected());
    EXPECT_TRUE(first->getSelectedImage()->isVisible());
    EXPECT_FALSE(first->getNormalImage()->isVisible());
    // Between the items: item 1 ends at 225 and item 2 begins at 375.
    run.touchMove(0, {200, 300});
    EXPECT_FALSE(first->isSelected());
    EXPECT_TRUE(first->getNormalImage()->isVisible());
    run.touchMove(0, {200, 400});  // over the other item: it is not taken over
    EXPECT_FALSE(second->isSelected());
    run.touchUp(0, {200, 400});
    // The box behind hears nothing either: the menu claimed the touch when it began and keeps it
    // wherever it goes.
    EXPECT_TRUE(journal.empty());
    // Off and back on before lifting: a click.
    run.drag({{200, 200}, {500, 500}, {210, 205}}, 2);
    EXPECT_EQ(journal, (Journal{"clicked 1"}));
    EXPECT_FALSE(first->isSelected());
    // Beginning outside and ending on an item: nothing for the menu.
    journal.clear();
    // The menu decides when a touch begins. This one begins on no item, so the box gets it whole,
    // with two moves, even though it is lifted over item 1.
    run.drag({{600, 600}, {200, 200}}, 2);
    EXPECT_EQ(journal, (Journal{"behind.began", "behind.moved", "behind.moved", "behind.ended"}));
}

TEST_F(MenuTest, DisabledItemsAndMenusLetTouchesThrough) {
    first->setEnabled(false);
    EXPECT_TRUE(first->getDisabledImage()->isVisible());
    EXPECT_FALSE(first->getNormalImage()->isVisible());
    // A disabled item is no target, so the menu does not claim the touch.
    run.tap({200, 200});
    EXPECT_EQ(journal, (Journal{"behind.began", "behind.ended"}));
    first->setEnabled(true);
    EXPECT_TRUE(first->getNormalImage()->isVisible());
    journal.clear();
    menu->setEnabled(false);
    run.tap({200, 200});
    menu->setEnabled(true);
    // The menu is enabled again first, so that the second tap depends on the hidden item alone.
    second->setVisible(false);
    run.tap({200, 400});
    EXPECT_EQ(journal, (Journal{"behind.began", "behind.ended", "behind.began", "behind.ended"}));
    journal.clear();
    // Now the item itself is visible and only the layer above it is hidden, which must be enough
    // to keep it from being hit.
    screen->setVisible(false);
    second->setVisible(true);
    run.tap({200, 400});
    EXPECT_EQ(journal, (Journal{"behind.began", "behind.ended"}));
}

TEST_F(MenuTest, ASecondFingerIsIgnoredWhileOneTouchIsTracked) {
    run.touchDown(0, {200, 200});
    // This finger lands on item 2, but the menu is busy with finger 0 and leaves it to the box,
    // which marks the entries of touch 1 with #1.
    run.touchDown(1, {200, 400});
    EXPECT_TRUE(menu->isTrackingTouch());
    EXPECT_EQ(menu->getTrackedItem(), first);
    EXPECT_FALSE(second->isSelected());
    run.touchUp(1, {200, 400});
    run.touchUp(0, {200, 200});
    EXPECT_EQ(journal, (Journal{"behind.began#1", "behind.ended#1", "clicked 1"}));
    // Free again afterwards.
    journal.clear();
    // Finger 1 this time: the menu is tied to no particular touch id.
    run.tap({200, 400}, 1);
    EXPECT_EQ(journal, (Journal{"clicked 2"}));
}

TEST_F(MenuTest, ItemsAreHitInTheirOwnSpaceThroughScaledParents) {
    screen->setScale(0.5f);  // a layer scaled about its centre (512, 384)
    // Item 1's centre (200, 200) is drawn at 512 + (200 - 512) / 2 = 356, 384 + (200 - 384) / 2 = 292.
    EXPECT_EQ(first->convertToWorldSpace(Vec2(50, 25)), Vec2(356, 292));
    // At half size the item is drawn 50 x 25, reaching 25 and 12.5 from its centre, so an offset
    // of (24, 12) still hits.
    run.tap({356 + 24, 292 + 12});
    run.tap({356 + 30, 292});  // inside the unscaled box, outside the drawn one
    EXPECT_EQ(journal, (Journal{"clicked 1", "behind.began", "behind.ended"}));
    journal.clear();
    first->setScale(2.0f);
    // The item's 2 and the layer's 0.5 cancel out: it is drawn 100 wide again, and 49 from the
    // centre is inside.
    run.tap({356 + 49, 292});
    EXPECT_EQ(journal, (Journal{"clicked 1"}));
}

TEST_F(MenuTest, ACallbackMayRemoveTheMenu) {
    first->setCallback([this](Object* sender) {
        // The sender is compared before the removal, which may destroy the item along with its
        // menu.
        journal.push_back(sender == first ? "first" : "other");
        menu->removeFromParent();
    });
    run.tap({200, 200});
    EXPECT_EQ(journal, (Journal{"first"}));
    // The menu and its items may be gone by now, so the test asks only the screen.
    EXPECT_EQ(screen->getChildrenCount(), 0u);
    run.tap({200, 200});
    EXPECT_EQ(journal, (Journal{"first", "behind.began", "behind.ended"}));
}

TEST_F(MenuTest, AMenuThatLeavesTheStageDropsItsTouch) {
    run.touchDown(0, {200, 200});
    // The parent's reference goes with the removal; this one keeps the menu alive to be added
    // again.
    RefPtr<Menu> keep(menu);
    menu->removeFromParent(false);
    EXPECT_FALSE(menu->isTrackingTouch());
    EXPECT_FALSE(first->isSelected());
    // The release comes while the menu is off the stage and must not click. The single entry at
    // the end belongs to the later tap.
    run.touchUp(0, {200, 200});
    screen->addChild(menu);
    run.tap({200, 200});
    EXPECT_EQ(journal, (Journal{"clicked 1"}));
}

TEST(MenuItemSprite, NeedsANormalImageAndFallsBackToIt) {
    HeadlessRunner run;
    LogCapture log;
    EXPECT_EQ(MenuItemSprite::create(nullptr, box(10, 10)), nullptr);
    EXPECT_TRUE(log.contains("no normal image"));
    // Without selected or disabled pictures the normal one stays on show.
    Node* normal = box(80, 40);
    auto* item = MenuItemSprite::create(normal, nullptr);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getContentSize(), Size(80, 40));
    EXPECT_EQ(item->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // With no selected picture to show, the normal one must not be hidden, or the item would
    // vanish while pressed.
    item->selected();
    EXPECT_TRUE(normal->isVisible());
    item->setEnabled(false);
    EXPECT_TRUE(normal->isVisible());
    int calls = 0;
    item->setCallback([&calls](Object*) { ++calls; });
    item->activate();  // disabled: nothing
    item->setEnabled(true);
    item->activate();
    EXPECT_EQ(calls, 1);
}

TEST(MenuLayout, AlignsItemsThroughItsOrigin) {
    HeadlessRunner run;
    auto* a = MenuItemSprite::create(box(100, 40), nullptr);
    auto* b = MenuItemSprite::create(box(60, 20), nullptr);
    auto* menu = Menu::create({a, b});
    // The heights 40 and 20 with a gap of 10 make 70, centred on the menu's origin, so the column
    // starts at 35. Item a ends at -5, the gap at -15, and b's centre lies 10 lower, at -25.
    menu->alignItemsVertically(10);
    EXPECT_EQ(a->getPosition(), Vec2(0, 15));  // total height 70: 35 - 20
    EXPECT_EQ(b->getPosition(), Vec2(0, -25));
    // The widths 100 and 60 with the gap make 170, so the row starts at -85. Item a's centre is at
    // -85 + 50 = -35 and its end at 15; b starts at 25 and has its centre at 55.
    menu->alignItemsHorizontally(10);
    EXPECT_EQ(a->getPosition(), Vec2(-35, 0));  // total width 170
    EXPECT_EQ(b->getPosition(), Vec2(55, 0));
}

TEST(MenuItemImage, MadeFromFilesOrFrameNames) {
    HeadlessRunner run;
    LogCapture log;
    testsupport::TempDir dir;
    const std::string normal = dir.file("normal.png"), pressed = dir.file("pressed.png");
    ASSERT_TRUE(savePng(spritetest::placeImage(40, 20), normal));
    ASSERT_TRUE(savePng(spritetest::placeImage(40, 20, 9), pressed));

    auto* item = MenuItemImage::create(normal, pressed);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getContentSize(), Size(40, 20));
    ASSERT_NE(item->getSelectedImage(), nullptr);
    EXPECT_EQ(item->getDisabledImage(), nullptr);

    // A missing selected picture is left out; a missing normal one fails.
    auto* partial = MenuItemImage::create(normal, dir.file("absent.png"));
    ASSERT_NE(partial, nullptr);
    EXPECT_EQ(partial->getSelectedImage(), nullptr);
    EXPECT_TRUE(log.contains("absent.png"));
    EXPECT_EQ(MenuItemImage::create(dir.file("absent.png"), pressed), nullptr);
    // An empty path for the normal picture fails just like a missing file.
    EXPECT_EQ(MenuItemImage::create("", pressed), nullptr);

    Texture* texture = TextureCache::getInstance().addImage(spritetest::placeImage(64, 64), "sheet");
    ASSERT_NE(texture, nullptr);
    SpriteFrameCache::getInstance().addSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(0, 0, 30, 10)),
                                                   "btn.png");
    SpriteFrameCache::getInstance().addSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(0, 10, 30, 10)),
                                                   "btn_h.png");
    // The empty third name means no disabled picture.
    auto* framed = MenuItemImage::createWithFrameNames("btn.png", "btn_h.png", "");
    ASSERT_NE(framed, nullptr);
    EXPECT_EQ(framed->getContentSize(), Size(30, 10));
    EXPECT_NE(framed->getSelectedImage(), nullptr);
    EXPECT_EQ(framed->getDisabledImage(), nullptr);
    EXPECT_EQ(MenuItemImage::createWithFrameNames("nope.png", "", ""), nullptr);
}
