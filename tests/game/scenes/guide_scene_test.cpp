// The tutorial on the clock of the headless runner: five pictures two
// seconds apart, the slide to the level selection at ten seconds, the skip
// button, a missing fourth picture, and a missing first one.

#include <gtest/gtest.h>

#include <filesystem>

#include "ScreenFixture.h"
#include "engine/RefPtr.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "scenes/GuideScene.h"
#include "scenes/LevelMapLayer.h"
#include "widgets/STButtonMenu.h"
#include "widgets/STUILayer.h"

using screentest::Screens;

namespace {

namespace fs = std::filesystem;

// A resource root that is the generated one with some files left out.
std::string resourcesWithout(const testsupport::TempDir& dir, const std::vector<std::string>& missing) {
    // Builds a tree of links in dir and copies no file, so dir has to outlast the game that reads
    // from it. The source tree is left untouched.
    const fs::path source = TEST_RESOURCES_DIR;
    const fs::path root = dir.file("res");
    for (const auto& profile : fs::directory_iterator(source)) {
        if (!profile.is_directory()) {
            fs::create_symlink(profile.path(), root / profile.path().filename());
            continue;
        }
        const fs::path into = root / profile.path().filename();
        fs::create_directories(into);
        for (const auto& entry : fs::directory_iterator(profile.path())) {
            const std::string name = entry.path().filename().string();
            // The other folders are linked whole. This one becomes a real folder with a link for
            // each file, since leaving an entry out of a linked folder would mean deleting it at
            // the source.
            if (name != "tutorial") {
                fs::create_symlink(entry.path(), into / name);
                continue;
            }
            fs::create_directories(into / name);
            for (const auto& file : fs::directory_iterator(entry.path())) {
                // Entries of missing are relative to a profile's folder, such as
                // "tutorial/tutorial_4.jpg", so one entry leaves the file out of every profile.
                const std::string relative = "tutorial/" + file.path().filename().string();
                if (std::find(missing.begin(), missing.end(), relative) == missing.end())
                    fs::create_symlink(file.path(), into / name / file.path().filename());
            }
        }
    }
    return root.string();
}

struct Guide : Screens {
    explicit Guide(const gametest::GameRunnerConfig& config = {}) : Screens(config) {}

    // A strong reference: the tests still question the tutorial after the level selection has
    // replaced it as the running scene.
    engine::RefPtr<GuideScene> guide;

    // False when the tutorial could not be made; guide is then null and the other methods must not
    // be called. A second call replaces the earlier tutorial with a new one.
    bool open() {
        guide = GuideScene::create();
        if (!guide) return false;
        run.runScene(guide.get());
        run.runFrames(1);
        return true;
    }
    // The number in the file name of the picture on show, 0 when none.
    int pictureOnShow() const {
        auto* picture = dynamic_cast<engine::Sprite*>(guide->getUILayer()->getChildByTag(GuideScene::PICTURE_TAG));
        if (!picture) return 0;
        // Goes by the texture on display instead of the scene's own counter. In a key ending in
        // "tutorial_3.jpg" the 9 skips "tutorial_" and atoi stops at the dot, giving 3. The folder
        // name has no underscore after it, so it can't match.
        const std::string key = engine::TextureCache::getInstance().getKeyForTexture(picture->getTexture());
        const size_t at = key.find("tutorial_");
        return at == std::string::npos ? 0 : std::atoi(key.c_str() + at + 9);
    }
    // getChildByTag gives a single node, so an old picture left under the new one shows up only in
    // this count.
    size_t picturesOnShow() const {
        size_t n = 0;
        for (engine::Node* child : guide->getUILayer()->getChildren()) n += child->getTag() == GuideScene::PICTURE_TAG;
        return n;
    }
    // Already true while the slide is running, not just at its end.
    bool levelSelectionArrived() const { return screen<LevelMapLayer>() != nullptr; }
    engine::Node* skipItem() const {
        for (engine::Node* child : guide->getChildren())
            if (dynamic_cast<STButtonMenu*>(child)) return child->getChildren().front();
        return nullptr;
    }
};

TEST(GuideScene, PicturesEveryTwoSecondsThenTheLevelSelectionSlidesIn) {
    Guide s;
    ASSERT_TRUE(s.open());
    EXPECT_EQ(s.pictureOnShow(), 1);
    // Each round takes two seconds: after 1.9 the old picture still stands, after 0.1 more the
    // next one does. Four rounds bring the clock to eight seconds.
    for (int picture = 2; picture <= 5; ++picture) {
        s.run.runSeconds(1.9);
        EXPECT_EQ(s.pictureOnShow(), picture - 1);
        s.run.runSeconds(0.1);
        EXPECT_EQ(s.pictureOnShow(), picture);
        EXPECT_EQ(s.picturesOnShow(), 1u);
    }
    // Eight seconds in; the fifth picture stays two more.
    s.run.runSeconds(1.9);
    EXPECT_FALSE(s.levelSelectionArrived());
    s.run.runSeconds(0.1);
    EXPECT_TRUE(s.levelSelectionArrived());
    EXPECT_TRUE(engine::Director::getInstance().isInTransition());
    // Half-way, the new screen comes from the right.
    s.run.runSeconds(0.25);
    EXPECT_GT(s.scene()->getPositionX(), 0.f);
    // 0.25 + 0.3 = 0.55 seconds since the slide began, just past its half second.
    s.run.runSeconds(0.3);
    EXPECT_FALSE(engine::Director::getInstance().isInTransition());
    EXPECT_EQ(s.scene()->getPositionX(), 0.f);
    // The tutorial that ends by itself is silent; the sound belongs to the skip button.
    EXPECT_EQ(s.tapSounds(), 0u);
}

TEST(GuideScene, SkipDuringTheThirdPictureLeavesAtOnce) {
    Guide s;
    ASSERT_TRUE(s.open());
    // The third picture is up from second 4 to second 6, so second 5 is in its middle.
    s.run.runSeconds(5);
    ASSERT_EQ(s.pictureOnShow(), 3);
    engine::Node* skip = s.skipItem();
    ASSERT_NE(skip, nullptr);
    s.run.tap(Screens::centreOf(skip));
    EXPECT_EQ(s.tapSounds(), 1u);
    EXPECT_TRUE(s.levelSelectionArrived());
    // Long enough for the rest of the tutorial to have run. The picture number staying at 3 shows
    // that the skip stopped the clock and no second change of scene follows.
    s.run.runSeconds(10);
    EXPECT_EQ(s.guide->getPictureNumber(), 3);
    EXPECT_EQ(s.pictureOnShow(), 3);
    EXPECT_TRUE(s.levelSelectionArrived());
}

TEST(GuideScene, TheSkipButtonSitsInTheTopRightCorner) {
    for (bool hd : {false, true}) {
        SCOPED_TRACE(hd);
        Guide s({.profile2048 = hd});
        ASSERT_TRUE(s.open());
        engine::Node* skip = s.skipItem();
        ASSERT_NE(skip, nullptr);
        const engine::Size visible = engine::Director::getInstance().getVisibleSize();
        EXPECT_EQ(skip->getAnchorPoint(), engine::Vec2(1, 1));
        // The margin is 15 on both profiles and doesn't double on the large one. With the anchor
        // (1, 1) it is measured from the button's own top right corner.
        EXPECT_EQ(skip->getPosition(), engine::Vec2(visible.width - 15, visible.height - 15));
    }
}

TEST(GuideScene, AMissingFourthPictureEndsTheTutorialAtSixSeconds) {
    // Declared before the fixture and so destroyed after it: the files stay in place while the
    // game runs.
    testsupport::TempDir dir;
    Guide s({.resources = resourcesWithout(dir, {"tutorial/tutorial_4.jpg"})});
    ASSERT_TRUE(s.open());
    s.run.runSeconds(4);
    EXPECT_EQ(s.pictureOnShow(), 3);
    s.run.runSeconds(1.9);
    EXPECT_FALSE(s.levelSelectionArrived());
    s.run.runSeconds(0.1);
    // The fourth picture is due at this moment. As it can't be loaded, the tutorial leaves at once
    // and doesn't wait for the fifth.
    EXPECT_TRUE(s.levelSelectionArrived());
    EXPECT_TRUE(s.run.log().contains("Can not Load sprite tutorial/tutorial_4.jpg"));
    EXPECT_EQ(s.pictureOnShow(), 3);
}

TEST(GuideScene, WithoutItsFirstPictureOrSkipImageThereIsNoTutorial) {
    for (const char* missing : {"tutorial/tutorial_1.jpg", "tutorial/tutorial_skip.png"}) {
        SCOPED_TRACE(missing);
        testsupport::TempDir dir;
        Guide s({.resources = resourcesWithout(dir, {missing})});
        // Both files are needed from the start, so creation fails as a whole, whereas a later
        // picture is missed only when its turn comes.
        EXPECT_EQ(GuideScene::create(), nullptr);
    }
}

TEST(GuideScene, OnWideScreensThePictureAlsoCoversTheStripsBesideIt) {
    Guide s({.frameWidth = 1920, .frameHeight = 1080});
    ASSERT_TRUE(s.open());
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    for (int picture = 1; picture <= 2; ++picture) {
        SCOPED_TRACE(picture);
        auto* shown = static_cast<engine::Sprite*>(s.guide->getUILayer()->getChildByTag(GuideScene::PICTURE_TAG));
        auto* backdrop = dynamic_cast<engine::Sprite*>(s.guide->getChildByTag(GuideScene::BACKDROP_TAG));
        ASSERT_NE(backdrop, nullptr);
        // The backdrop has to change along with the picture; the second round checks this after
        // the first change.
        EXPECT_EQ(backdrop->getTexture(), shown->getTexture());
        const engine::Rect box = backdrop->getBoundingBox();
        EXPECT_LE(box.minX(), 0.f);
        EXPECT_GE(box.maxX(), visible.width);
        EXPECT_LE(box.minY(), 0.f);
        EXPECT_GE(box.maxY(), visible.height);
        // The scaled picture itself leaves strips at its sides.
        const engine::Vec2 left = shown->convertToWorldSpace({0, 0});
        // The picture's lower left corner, turned into screen coordinates, lies inside the left
        // edge.
        EXPECT_GT(left.x, 1.f);
        s.run.runSeconds(2);
    }
    size_t backdrops = 0;
    for (engine::Node* child : s.guide->getChildren()) backdrops += child->getTag() == GuideScene::BACKDROP_TAG;
    // By now the third picture is up, so a single backdrop means that the earlier ones were
    // replaced and not piled up.
    EXPECT_EQ(backdrops, 1u);
}

TEST(GuideScene, TheBackKeyDoesNothing) {
    Guide s;
    ASSERT_TRUE(s.open());
    s.run.pressBack();
    s.run.runFrames(1);
    EXPECT_EQ(s.scene(), s.guide.get());
    EXPECT_FALSE(engine::Director::getInstance().isInTransition());
}

TEST(GuideScene, EveryTutorialStartsFromItsFirstPicture) {
    Guide s;
    ASSERT_TRUE(s.open());
    // Ten seconds of pictures and the half-second slide, with a little to spare, so the second
    // tutorial doesn't start during a transition.
    s.run.runSeconds(10.6);
    ASSERT_TRUE(s.levelSelectionArrived());
    // A second tutorial in the same run shows all five pictures again.
    ASSERT_TRUE(s.open());
    EXPECT_EQ(s.pictureOnShow(), 1);
    s.run.runSeconds(8);
    EXPECT_EQ(s.pictureOnShow(), 5);
    EXPECT_FALSE(s.levelSelectionArrived());
}

}  // namespace
