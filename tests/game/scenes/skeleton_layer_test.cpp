// The skeleton screen under the game runner, with the generated resources:
// what it shows from the records, the back button and the back key opening
// one leave dialog, the back key closing it again, and "yes" moving on.
// A new screen's test starts as a copy of this one.

#include <gtest/gtest.h>

#include "../../support/TempDir.h"
#include "../support/GameRunner.h"
#include "../support/ResourceTree.h"
#include "LoadingLayer.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "scenes/SkeletonLayer.h"
#include "utilities/PersistentRecords.h"
#include "widgets/BackStack.h"
#include "widgets/STAlertDialog.h"
#include "widgets/STButton.h"

namespace {

using gametest::GameRunner;

class SkeletonScreen : public ::testing::TestWithParam<bool> {
protected:
    // The sheets the loading screen leaves loaded for every later screen.
    static void loadingScreenSheets() {
        auto& frames = engine::SpriteFrameCache::getInstance();
        ASSERT_TRUE(frames.addSpriteFramesWithFile("load-home.plist"));
        ASSERT_TRUE(frames.addSpriteFramesWithFile("pop-window.plist"));
    }
    SkeletonLayer* start(GameRunner& run, int level = 0) {
        loadingScreenSheets();
        engine::Scene* scene = SkeletonLayer::scene(level);
        run.runScene(scene);
        run.runFrames(1);
        return scene->getChildrenCount() ? dynamic_cast<SkeletonLayer*>(scene->getChildren()[0]) : nullptr;
    }
    // The centre of a node in design points.
    static engine::Vec2 centreOf(engine::Node* node) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace({size.width / 2, size.height / 2});
    }
};

TEST_P(SkeletonScreen, ShowsTheRecordsOfItsLevel) {
    GameRunner run({.profile2048 = GetParam()});
    ASSERT_TRUE(run.cataloguesLoaded());
    PersistentRecords::setHintQuantity(7);
    const std::string folder = AppGlobal::stAllLevelsInformation->at(0)->valueForKey("folderid");
    PersistentRecords::setLevelModeCompleted(folder, 0);
    PersistentRecords::setLevelModeCompleted(folder, 2);

    SkeletonLayer* screen = start(run);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getRecordLabel()->getString(), "Stars 2 / 3   Hints 7");
    EXPECT_EQ(screen->getRecordLabel()->getFontSize(), GetParam() ? 55.f : 27.f);
}

TEST_P(SkeletonScreen, BackButtonAndBackKeyOpenOneDialogThatTheBackKeyCloses) {
    GameRunner run({.profile2048 = GetParam()});
    SkeletonLayer* screen = start(run);
    ASSERT_NE(screen, nullptr);
    auto* back = dynamic_cast<STButton*>(screen->getChildren()[0]->getChildByTag(SkeletonLayer::BACK_BUTTON_TAG));
    ASSERT_NE(back, nullptr);

    run.tap(centreOf(back));
    ASSERT_NE(screen->getLeaveDialog(), nullptr);
    ASSERT_EQ(run.audio().effectsPlayed().size(), 1u);
    EXPECT_NE(run.audio().effectsPlayed()[0].find("sounds/tap_button.mp3"), std::string::npos);
    EXPECT_EQ(BackStack::sharedBackStack()->size(), 1u);

    // The dialog is the top cover: the back key closes it and opens nothing.
    run.pressBack();
    EXPECT_EQ(screen->getLeaveDialog(), nullptr);
    EXPECT_EQ(BackStack::sharedBackStack()->size(), 0u);

    // With no cover up the screen answers the back key itself, once.
    run.pressBack();
    EXPECT_NE(screen->getLeaveDialog(), nullptr);
    run.pressBack();
    run.pressBack();
    EXPECT_NE(screen->getLeaveDialog(), nullptr);
    EXPECT_EQ(BackStack::sharedBackStack()->size(), 1u);
}

TEST_P(SkeletonScreen, YesMovesOnThroughTheNextScreensFactory) {
    GameRunner run({.profile2048 = GetParam()});
    SkeletonLayer* screen = start(run);
    ASSERT_NE(screen, nullptr);
    run.pressBack();
    STAlertDialog* dialog = screen->getLeaveDialog();
    ASSERT_NE(dialog, nullptr);
    run.runSeconds(0.4);
    run.tap(centreOf(dialog->getLeftLabel()->getParent()));
    run.runFrames(2);
    ASSERT_NE(run.runningScene(), nullptr);
    ASSERT_EQ(run.runningScene()->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<LoadingLayer*>(run.runningScene()->getChildren()[0]), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Profiles, SkeletonScreen, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "p2048" : "p1024"; });

TEST(SkeletonScreenCreation, FailsWithoutItsLevel) {
    GameRunner run;
    EXPECT_EQ(SkeletonLayer::create(99), nullptr);
    EXPECT_EQ(SkeletonLayer::create(-1), nullptr);
    EXPECT_TRUE(run.log().contains("No level 99 in the catalogue"));

    // A scene is still made, empty, as for every screen whose layer fails.
    engine::Scene* scene = SkeletonLayer::scene(99);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST(SkeletonScreenCreation, FailsWithoutItsPictures) {
    // A catalogue of one level and no sheet.
    testsupport::TempDir dir;
    testsupport::ResourceTree tree(dir.file("res"));
    tree.text("ui-1024X768/maps/Description.csv", "location,folderid,resid,background,thumbnail\nA,L01,L01,b,t\n");
    tree.text("ui-1024X768/maps/MapsConfig.csv", "Version,Capacity\n1,1\n");
    tree.text("ui-1024X768/strings/strings.csv", "id,Name\n");
    GameRunner run({.resources = tree.root()});
    ASSERT_TRUE(run.cataloguesLoaded());
    EXPECT_EQ(SkeletonLayer::create(0), nullptr);
    EXPECT_TRUE(run.log().contains("Can't make the back button"));
}

}  // namespace
