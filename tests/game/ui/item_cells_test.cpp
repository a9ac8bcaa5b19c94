// The item list's two cells: the word label (Word mode) and the framed
// picture (Picture and Silhouette modes), on the generated in-game art.
#include <gtest/gtest.h>

#include "../support/GameRunner.h"
#include "UiFixture.h"
#include "engine/Engine.h"
#include "game/ui/STGameUILabelTTF.h"
#include "game/ui/STGameUIPicture.h"
#include "widgets/STButton.h"

using namespace engine;

namespace {
// The parameter picks the art profile: true runs the test on the 2048 one, false on the 1024 one.
struct ItemCellProfiles : ::testing::TestWithParam<bool> {};

// Needs a live GameRunner. The atlas goes in first because the cells and the button find their
// frames by name in the shared cache. The one frame lets the new scene start before a test adds
// nodes to it.
Scene* startScene(gametest::GameRunner& run) {
    SpriteFrameCache::getInstance().addSpriteFramesWithFile("in-game.plist");
    Scene* scene = Scene::create();
    run.runScene(scene);
    run.runFrames(1);
    return scene;
}
}  // namespace

TEST_P(ItemCellProfiles, LabelTypeSizeFollowsTheProfile) {
    const bool is2048 = GetParam();
    gametest::GameRunner run({.profile2048 = is2048});
    // A zero size means no fixed box, so the width comes from the text alone: 0 when empty, more
    // once it has a word. No frame runs in between, so the new width must be readable at once.
    STGameUILabelTTF* label = STGameUILabelTTF::create("", Size(0, 0));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getFontSize(), is2048 ? 45.f : 22.f);
    EXPECT_EQ(label->getFontFile(), "fonts/Lucida Bright.ttf");
    // Empty text is a valid label that shows nothing until it gets a word.
    EXPECT_EQ(label->getString(), "");
    EXPECT_EQ(label->getContentSize().width, 0.f);
    label->setString("Teapot");
    EXPECT_GT(label->getContentSize().width, 0.f);
    STGameUILabelTTF* boxed = STGameUILabelTTF::create("Teapot", Size(200, 0));
    ASSERT_NE(boxed, nullptr);
    EXPECT_EQ(boxed->getContentSize().width, 200.f);
}

INSTANTIATE_TEST_SUITE_P(Profiles, ItemCellProfiles, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "p2048" : "p1024"; });

TEST(ItemCells, LabelWithoutItsFontIsRefused) {
    testsupport::TempDir empty;
    // Nothing creates "res" inside the fresh temporary directory, so the font file can't be found,
    // and the factory has to return null instead of a label.
    gametest::GameRunner run({.resources = empty.file("res"), .loadCatalogues = false});
    EXPECT_EQ(STGameUILabelTTF::create("Teapot", Size(0, 0)), nullptr);
}

TEST(ItemCells, LabelLeavesOnceAndThenIgnoresMoves) {
    gametest::GameRunner run;
    Scene* scene = startScene(run);
    STGameUILabelTTF* label = STGameUILabelTTF::create("Teapot", Size(0, 0));
    ASSERT_NE(label, nullptr);
    scene->addChild(label);
    label->setPosition(100, 100);
    label->setDestinationPoint({40, 100});
    EXPECT_EQ(label->getDestinationPoint(), Vec2(40, 100));

    // A slide waits 0.5 s, then reaches its destination in another 0.5 s.
    label->setOpacity(0);
    label->moveTowardsLeft();
    label->moveTowardsLeft();  // replaces the first one
    EXPECT_EQ(label->getNumberOfRunningActions(), 1u);
    run.runSeconds(0.5);
    EXPECT_EQ(label->getPosition(), Vec2(100, 100));
    // The total is now 1.05 s, a little past the 1 s slide, so frame rounding can't leave it
    // short. Opacity started at 0, so 255 shows that the slide also fades the label in.
    run.runSeconds(0.55);
    EXPECT_EQ(label->getPosition(), Vec2(40, 100));
    EXPECT_EQ(label->getOpacity(), 255);

    // Leaving the scene drops the parent's reference; this one keeps the label alive for the
    // checks made after it is detached.
    RefPtr<STGameUILabelTTF> keep(label);
    label->removeWithAnimation();
    label->removeWithAnimation();
    EXPECT_TRUE(label->isLeaving());
    EXPECT_EQ(label->getNumberOfRunningActions(), 1u);
    ASSERT_NE(label->getActionByTag(STGameUILabelTTF::REMOVE_ACTION_TAG), nullptr);
    // Once the label is leaving, neither a slide nor a direct removal may cut in: it stays in the
    // scene with no move action until the running animation takes it out.
    label->moveTowardsLeft();
    label->removedirectly();
    EXPECT_EQ(label->getParent(), scene);
    EXPECT_EQ(label->getActionByTag(STGameUILabelTTF::MOVE_ACTION_TAG), nullptr);
    // At 0.25 s the label is caught part-way, growing and fading; by 0.55 s it has detached itself
    // with its scale at 1.5.
    run.runSeconds(0.25);
    EXPECT_GT(label->getScale(), 1.f);
    EXPECT_LT(label->getOpacity(), 255);
    run.runSeconds(0.3);
    EXPECT_EQ(label->getParent(), nullptr);
    EXPECT_FLOAT_EQ(label->getScale(), 1.5f);
}

TEST(ItemCells, LabelRemovedDirectly) {
    gametest::GameRunner run;
    Scene* scene = startScene(run);
    STGameUILabelTTF* label = STGameUILabelTTF::create("Teapot", Size(0, 0));
    ASSERT_NE(label, nullptr);
    RefPtr<STGameUILabelTTF> keep(label);
    scene->addChild(label);
    // No frame runs after this call, so both the detaching and the zero opacity must be immediate.
    label->removedirectly();
    EXPECT_EQ(label->getParent(), nullptr);
    EXPECT_EQ(label->getOpacity(), 0);
}

TEST(ItemCells, PictureCellShowsFramesAndClaimsNoTouch) {
    gametest::GameRunner run;
    uitest::HostScope hostScope;
    Scene* scene = startScene(run);
    int beneath = 0, onCell = 0;
    struct Target : Object {
        int* count;
        explicit Target(int* c) : count(c) {}
        void hit(Node*) { ++*count; }
    } under(&beneath), cellTarget(&onCell);

    // A button beneath the cell hears the taps that land on the cell.
    STButton* button = STButton::createWithSpriteFrameName("ui04_pause.png", &under, &Target::hit);
    ASSERT_NE(button, nullptr);
    button->setPosition(300, 300);
    scene->addChild(button, 0);

    STGameUIPicture* cell = STGameUIPicture::create(STGameUIPicture::FRAME, STGameUIPicture::HIGHLIGHT_FRAME);
    ASSERT_NE(cell, nullptr);
    // The cell has to turn the listener down and stay disabled, otherwise it would take the taps
    // meant for whatever lies under it.
    cell->setOnClickedListener(&cellTarget, &Target::hit);
    EXPECT_FALSE(cell->hasClickListener());
    EXPECT_FALSE(cell->isEnabled());
    cell->setPosition(300, 300);
    scene->addChild(cell, 1);
    SpriteFrameCache& frames = SpriteFrameCache::getInstance();
    // Comparing pointers is enough, because the cache hands out the same shared frame object for a
    // name each time.
    EXPECT_EQ(cell->getSpriteFrame(), frames.getSpriteFrameByName("ui04_frame.png"));
    cell->setChecked(true);
    EXPECT_EQ(cell->getSpriteFrame(), frames.getSpriteFrameByName("ui04_frame_h.png"));
    cell->setChecked(false);
    EXPECT_EQ(cell->getSpriteFrame(), frames.getSpriteFrameByName("ui04_frame.png"));

    // Cell and button share this point and the cell is on top (order 1 over 0), so only a cell
    // that claims no touch lets the count beneath reach 1.
    run.tap({300, 300});
    EXPECT_EQ(onCell, 0);
    EXPECT_EQ(beneath, 1);

    EXPECT_EQ(STGameUIPicture::create("no_such_frame.png", STGameUIPicture::HIGHLIGHT_FRAME), nullptr);
}

TEST(ItemCells, PictureKeepsItsPlaceWhenItsFrameChanges) {
    gametest::GameRunner run;
    Scene* scene = startScene(run);
    SpriteFrameCache& frames = SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames.addSpriteFramesWithFile("maps/L01/L01_picture.plist"));
    // The level's first two objects (ids "L01_01", "L01_02").
    SpriteFrame* first = frames.getSpriteFrameByName("L01_01_p.png");
    SpriteFrame* second = frames.getSpriteFrameByName("L01_02_p.png");
    ASSERT_TRUE(first && second);

    STGameUIPicture* cell = STGameUIPicture::create(STGameUIPicture::FRAME, STGameUIPicture::HIGHLIGHT_FRAME);
    ASSERT_NE(cell, nullptr);
    scene->addChild(cell);
    EXPECT_EQ(cell->getPicture(), nullptr);
    cell->refreshPicture(first);
    Sprite* picture = cell->getPicture();
    ASSERT_NE(picture, nullptr);
    const Size& box = cell->getContentSize();
    EXPECT_EQ(picture->getPosition(), Vec2(box.width / 2, box.height / 2));
    EXPECT_FLOAT_EQ(picture->getScale(), 1.f);
    picture->setPosition(10, 10);  // the cell never moves it again
    // The first refresh made the sprite and centred it. This one must only swap the frame on that
    // same sprite, so the position (10, 10) set by hand survives.
    cell->refreshPicture(second);
    EXPECT_EQ(cell->getPicture(), picture);
    EXPECT_EQ(picture->getSpriteFrame(), second);
    EXPECT_EQ(picture->getPosition(), Vec2(10, 10));

    STGameUIPicture* empty = STGameUIPicture::create(STGameUIPicture::FRAME, STGameUIPicture::HIGHLIGHT_FRAME);
    ASSERT_NE(empty, nullptr);
    empty->refreshPicture(nullptr);
    EXPECT_EQ(empty->getPicture(), nullptr);
    EXPECT_EQ(empty->getChildrenCount(), 0u);
    // The match is on the exact text, including the double space and the number inside it, so
    // rewording the log message breaks this check.
    EXPECT_TRUE(
        run.log().contains("STGameUIPicture refreshPicture, picture is NULL  (Classes/game/ui/STGameUIPicture, "
                           "function refreshPicture, line 49)"));
}
