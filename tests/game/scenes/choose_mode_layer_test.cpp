// The mode selection through real taps: each mode button starts the game in
// its mode after exactly one "play_mode_select" event and one
// "Mode_Interstitial" hand-off; the back button returns to the level
// selection; the sheet's frames go only with a mode choice; no handler is
// left once the screen is gone.

#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "engine/SpriteFrameCache.h"
#include "engine/WeakRef.h"
#include "scenes/ChooseModeLayer.h"
#include "scenes/GameScene.h"
#include "scenes/LevelMapLayer.h"
#include "widgets/STButton.h"

using screentest::Screens;

namespace {

// The frames have to be in the cache before open() is called, because the layer cannot be created
// without them. Each case makes its own object, so the counts of events and sounds start at zero.
struct ChooseMode : Screens {
    explicit ChooseMode(const gametest::GameRunnerConfig& config = {}) : Screens(config) {
        // The level selection, which leads here, loaded the sheet.
        engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(LevelMapLayer::SHEET);
    }
    // The frame after runScene lets the scene start before it is searched. The pointer is borrowed
    // from the running scene and must not be used once another scene has taken over.
    ChooseModeLayer* open(unsigned level) {
        run.runScene(ChooseModeLayer::scene(level));
        run.runFrames(1);
        return screen<ChooseModeLayer>();
    }
    // One frame of the sheet stands for the whole of it.
    static bool sheetLoaded() {
        return engine::SpriteFrameCache::getInstance().getSpriteFrameByName("ui02_button.png") != nullptr;
    }
    // Counts lines, not occurrences: the comparison with npos adds 0 or 1, so a line that holds
    // the text twice still counts once.
    size_t analyticsContaining(const std::string& text) const {
        size_t n = 0;
        for (const std::string& line : analytics()) n += line.find(text) != std::string::npos;
        return n;
    }
    // Takes the first STButton among the layer's direct children. The back button has to stay
    // ahead of any other STButton added directly to the layer, or the tests would tap the wrong
    // one.
    static STButton* backButton(ChooseModeLayer* layer) {
        for (engine::Node* child : layer->getChildren())
            if (auto* b = dynamic_cast<STButton*>(child)) return b;
        return nullptr;
    }
};

TEST(ChooseModeLayer, EachModeButtonStartsTheGameInItsModeAfterOneEvent) {
    struct Case {
        int tag;
        SearchMode mode;
        const char* choice;
    };
    for (const Case& c : {Case{ChooseModeLayer::PICTURE_TAG, SearchMode::Picture, "picture"},
                          Case{ChooseModeLayer::SILHOUETTE_TAG, SearchMode::Silhouette, "silhouette"},
                          Case{ChooseModeLayer::WORD_TAG, SearchMode::Word, "word"}}) {
        SCOPED_TRACE(c.choice);
        ChooseMode s;
        ChooseModeLayer* layer = s.open(1);
        ASSERT_NE(layer, nullptr);
        s.run.tap(Screens::centreOf(layer->getModeButton(c.tag)));
        // The scene change takes effect in the next frame, so scene() is read after it.
        s.run.runFrames(1);

        // The quotes belong to the searched text, so a longer event name that merely contains
        // these words doesn't count.
        EXPECT_EQ(s.analyticsContaining("\"play_mode_select\""), 1u);
        // For the first case the searched text is "user_choice":"picture".
        EXPECT_EQ(s.analyticsContaining(std::string("\"user_choice\":\"") + c.choice + "\""), 1u);
        EXPECT_EQ(s.run.customEventCount(Interstitial::MODE_INTERSTITIAL), 1u);
        EXPECT_EQ(s.tapSounds(), 1u);
        auto* game = dynamic_cast<GameScene*>(s.scene());
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->getMode(), c.mode);
        EXPECT_EQ(game->getLevelIndex(), 1u);
        EXPECT_FALSE(ChooseMode::sheetLoaded());
    }
}

TEST(ChooseModeLayer, TheBackButtonReturnsToTheFirstPageOfTheLevelSelectionKeepingTheSheet) {
    ChooseMode s;
    // Twelve levels make index 10 a valid one. Page 0 is expected below although the screen was
    // opened for that level.
    s.useCatalogue(screentest::levels(12));
    ChooseModeLayer* layer = s.open(10);
    ASSERT_NE(layer, nullptr);
    s.run.tap(Screens::centreOf(ChooseMode::backButton(layer)));
    s.run.runFrames(1);
    auto* levels = s.screen<LevelMapLayer>();
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels->getPageController()->getFocusPageIndex(), 0u);
    EXPECT_TRUE(ChooseMode::sheetLoaded());
    EXPECT_EQ(s.tapSounds(), 1u);
    // Searched without quotes here, so that nothing resembling the event passes unnoticed.
    EXPECT_EQ(s.analyticsContaining("play_mode_select"), 0u);
    EXPECT_EQ(s.run.customEventCount(Interstitial::MODE_INTERSTITIAL), 0u);
}

TEST(ChooseModeLayer, AHandOffAfterTheScreenIsGoneReachesNoHandler) {
    ChooseMode s;
    s.useCatalogue(screentest::levels(3));
    {
        // A weak reference doesn't keep the layer alive, so its turning null proves that the layer
        // was destroyed. The raw pointer stays in the inner block, out of reach afterwards.
        engine::WeakRef<ChooseModeLayer> gone;
        {
            ChooseModeLayer* layer = s.open(0);
            ASSERT_NE(layer, nullptr);
            gone = layer;
        }
        s.run.tap(Screens::centreOf(ChooseMode::backButton(gone.get())));
        s.run.runFrames(2);
        // Has to hold before the event is sent: with the layer still alive, its handler would be
        // there by right.
        ASSERT_EQ(gone.get(), nullptr);
    }
    engine::Scene* levels = s.scene();
    ASSERT_NE(s.screen<LevelMapLayer>(), nullptr);
    // Sends by hand the event that follows a mode choice. A handler left behind would start the
    // game or drop the sheet, and the two checks below look for both.
    Interstitial::getInstance()->show(Interstitial::MODE_INTERSTITIAL);
    s.run.runFrames(1);
    EXPECT_EQ(s.scene(), levels);
    EXPECT_TRUE(ChooseMode::sheetLoaded());
}

TEST(ChooseModeLayer, LayoutOfBothProfiles) {
    struct Button {
        int tag;
        // Both values are written out because they are not exact halves: 1553 / 2 is 776.5, but
        // the small profile uses 776.
        float x2048, x1024;
    };
    for (bool hd : {false, true}) {
        SCOPED_TRACE(hd);
        ChooseMode s({.profile2048 = hd});
        ChooseModeLayer* layer = s.open(0);
        ASSERT_NE(layer, nullptr);
        for (const Button& b : {Button{ChooseModeLayer::PICTURE_TAG, 490, 245},
                                Button{ChooseModeLayer::SILHOUETTE_TAG, 1024, 512},
                                Button{ChooseModeLayer::WORD_TAG, 1553, 776}}) {
            STButton* button = layer->getModeButton(b.tag);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->getTag(), b.tag);
            EXPECT_EQ(button->getAnchorPoint(), engine::Vec2(0.5f, 0));
            // The word button, for example, stands at (1553, 260) on the large profile and at
            // (776, 130) on the small one.
            EXPECT_EQ(button->getPosition(), engine::Vec2(hd ? b.x2048 : b.x1024, hd ? 260 : 130));
            ASSERT_EQ(button->getChildrenCount(), 1u);  // its icon
            EXPECT_EQ(button->getChildren()[0]->getPosition(), engine::Vec2(0, 0));
        }
        const engine::Size visible = engine::Director::getInstance().getVisibleSize();
        STButton* back = ChooseMode::backButton(layer);
        ASSERT_NE(back, nullptr);
        // Heights count from the bottom, so the distance from the top edge is subtracted. With the
        // anchor (0, 1) this point is the button's top left corner.
        EXPECT_EQ(back->getPosition(), engine::Vec2(hd ? 90 : 45, visible.height - (hd ? 30 : 15)));
        EXPECT_EQ(back->getAnchorPoint(), engine::Vec2(0, 1));
        // Nothing has been tapped yet; Word is what the layer reports before a choice.
        EXPECT_EQ(layer->getMode(), SearchMode::Word);
    }
}

TEST(ChooseModeLayer, TheBackKeyAndTapsBesideTheButtonsDoNothing) {
    ChooseMode s;
    ChooseModeLayer* layer = s.open(0);
    ASSERT_NE(layer, nullptr);
    engine::Scene* before = s.scene();
    s.run.pressBack();
    s.run.tap({512, 700});
    // The buttons' lower edges are at y = 130 on this profile, so a tap at 40 passes below the
    // middle one.
    s.run.tap({512, 40});
    s.run.runFrames(1);
    EXPECT_EQ(s.scene(), before);
    EXPECT_EQ(s.tapSounds(), 0u);
    EXPECT_EQ(s.run.customEventCount(Interstitial::MODE_INTERSTITIAL), 0u);
}

TEST(ChooseModeLayer, WithoutTheSheetTheScreenIsNotMade) {
    ChooseMode s;
    engine::SpriteFrameCache::getInstance().removeSpriteFramesFromFile(LevelMapLayer::SHEET);
    // Taken before the two failing attempts, so that a listener registered by a half-made layer
    // would show in the count at the end.
    const size_t listeners = engine::Director::getInstance().eventDispatcher().listenerCount();
    EXPECT_EQ(ChooseModeLayer::create(0), nullptr);
    // Unlike create(), scene() gives a node even when the layer fails, and that node is empty.
    engine::Scene* scene = ChooseModeLayer::scene(0);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(engine::Director::getInstance().eventDispatcher().listenerCount(), listeners);
}

}  // namespace
