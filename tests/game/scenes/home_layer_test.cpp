// The home screen through real taps and keys: both variants and their layout
// per profile, the first play, the resume button without a game to resume,
// the corner buttons and the pages they open, the exit dialog and the back
// key, and the plain layout rebuilt after a deletion.

#include <gtest/gtest.h>

#include "AppDelegate.h"
#include "HomeFixture.h"
#include "engine/Director.h"
#include "engine/KeyValueStore.h"
#include "engine/SpriteFrameCache.h"
#include "engine/headless/HeadlessRunner.h"
#include "scenes/GuideScene.h"
#include "scenes/LevelMapLayer.h"
#include "scenes/ProjectPage.h"
#include "utilities/PersistentRecords.h"
#include "widgets/BackStack.h"
#include "widgets/STAlertDialog.h"
#include "widgets/STUILayer.h"

namespace {

using hometest::Home;

// Asks the director on each call, because the size depends on the runner of the current case. Call
// it after that case's Home has been made.
engine::Size visible() { return engine::Director::getInstance().getVisibleSize(); }

TEST(HomeLayer, TheSceneNodeIsTaggedAndHoldsTheScreen) {
    Home h;
    HomeLayer* home = h.show(false);
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(h.scene()->getTag(), HomeLayer::SCENE_TAG);
    EXPECT_EQ(home->getLocalZOrder(), HomeLayer::SCREEN_Z_ORDER);
    // The flag given to show() decides the variant, and isWithResume() reports it back.
    EXPECT_FALSE(home->isWithResume());
    ASSERT_NE(home->getUILayer(), nullptr);
    EXPECT_EQ(home->getUILayer()->getLocalZOrder(), 10);
    // Something was drawn in the last frame, so the screen is really on display and not merely
    // built.
    EXPECT_GE(h.run.renderer().lastFrame().size(), 1u);
}

TEST(HomeLayer, EachVariantShowsItsButtonsAtItsHeights) {
    struct Case {
        bool is2048;
        bool withResume;
        std::vector<std::pair<int, float>> buttons;  // tag, y in the UI layer
        std::vector<int> absent;
    };
    // Heights are listed for each profile because they don't simply double: play is at 363 and
    // 727, resume at 362 and 725, while the play button under resume is at 249 and 498.
    const Case cases[] = {
        {false, false, {{HomeLayer::TAG_PLAY, 363}, {HomeLayer::TAG_SETTINGS, 105}}, {HomeLayer::TAG_RESUME}},
        {true, false, {{HomeLayer::TAG_PLAY, 727}, {HomeLayer::TAG_SETTINGS, 210}}, {HomeLayer::TAG_RESUME}},
        {false, true, {{HomeLayer::TAG_RESUME, 362}, {HomeLayer::TAG_PLAY, 249}, {HomeLayer::TAG_SETTINGS, 66}}, {}},
        {true, true, {{HomeLayer::TAG_RESUME, 725}, {HomeLayer::TAG_PLAY, 498}, {HomeLayer::TAG_SETTINGS, 132}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.is2048 ? "2048" : "1024") + (c.withResume ? " resume" : " plain"));
        Home h({.profile2048 = c.is2048});
        HomeLayer* home = h.show(c.withResume);
        ASSERT_NE(home, nullptr);
        // Read after show(), when the window of this case's profile exists.
        const float middle = visible().width / 2;
        for (auto [tag, y] : c.buttons) {
            engine::MenuItem* button = h.item(tag);
            ASSERT_NE(button, nullptr) << tag;
            EXPECT_EQ(button->getPosition(), engine::Vec2(middle, y)) << tag;
            EXPECT_EQ(button->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
            // The main buttons live in the UI layer's menu.
            EXPECT_EQ(button->getParent()->getParent(), home->getUILayer()) << tag;
        }
        // A button of the other variant must not exist at all, not even hidden.
        for (int tag : c.absent) EXPECT_TRUE(h.items(tag).empty()) << tag;
        // The logo hangs from its top centre.
        bool logo = false;
        // The logo is looked up without a tag, by its anchor and place: 750 high on the small
        // profile, 1500 on the large one.
        for (engine::Node* child : home->getUILayer()->getChildren()) {
            if (child->getAnchorPoint() == engine::Vec2(0.5f, 1.f) &&
                child->getPosition() == engine::Vec2(middle, c.is2048 ? 1500.f : 750.f))
                logo = true;
        }
        EXPECT_TRUE(logo);
        // The pressed picture shows while the finger is down.
        auto* play = dynamic_cast<engine::MenuItemSprite*>(h.item(HomeLayer::TAG_PLAY));
        ASSERT_NE(play, nullptr);
        // The touch is cancelled and not lifted, because lifting it on the button would start a
        // play.
        h.run.touchDown(0, h.centreOf(play));
        EXPECT_TRUE(play->isSelected());
        h.run.touchCancel(0, h.centreOf(play));
    }
}

TEST(HomeLayer, TheCornerPairSitsBottomRightAndThePolicyButtonsDistanceDependsOnTheVariant) {
    struct Case {
        bool is2048;
        bool withResume;
        bool doubled;  // scale 2 instead of the interface scale
        float distance;
    };
    // The plain variant on the large profile is the odd one out, with doubled buttons 200 apart.
    // The other three share the interface scale and a distance of 100.
    const Case cases[] = {
        {true, false, true, 200}, {true, true, false, 100}, {false, false, false, 100}, {false, true, false, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.is2048 ? "2048" : "1024") + (c.withResume ? " resume" : " plain"));
        Home h({.profile2048 = c.is2048});
        HomeLayer* home = h.show(c.withResume);
        ASSERT_NE(home, nullptr);
        engine::MenuItem* more = h.item(HomeLayer::TAG_MORE_APPS);
        engine::MenuItem* policy = h.item(HomeLayer::TAG_PRIVACY_POLICY);
        ASSERT_NE(more, nullptr);
        ASSERT_NE(policy, nullptr);
        const float margin = c.is2048 ? 35.f : 17.f;
        EXPECT_EQ(more->getPosition(), engine::Vec2(visible().width - margin, margin));
        // Counted from the right edge: 35 + 200 = 235 for the plain variant on the large profile,
        // 17 + 100 = 117 on the small one.
        EXPECT_EQ(policy->getPosition(), engine::Vec2(visible().width - margin - c.distance, margin));
        // With this anchor the position is the button's bottom right corner, so the margin holds
        // at any scale.
        EXPECT_EQ(more->getAnchorPoint(), engine::Vec2(1, 0));
        EXPECT_EQ(policy->getAnchorPoint(), engine::Vec2(1, 0));
        EXPECT_FLOAT_EQ(more->getScale(), c.doubled ? 2.f : AppGlobal::UI_SCALE);
        EXPECT_FLOAT_EQ(policy->getScale(), more->getScale());
        // The size before scaling, hence the same on both profiles; at scale 2 this button covers
        // 186 by 160.
        EXPECT_EQ(more->getContentSize(), engine::Size(93, 80));
        EXPECT_EQ(policy->getContentSize(), engine::Size(80, 96));
        // Each in a menu of its own on the screen itself, not in the UI layer.
        EXPECT_EQ(more->getParent()->getParent(), home);
        EXPECT_EQ(policy->getParent()->getParent(), home);
        EXPECT_NE(more->getParent(), policy->getParent());
    }
}

TEST(HomeLayer, TheFirstPlayOpensTheTutorialAndLaterPlaysTheLevelSelection) {
    Home h;
    h.show(false);
    // Without this start value the tap would lead straight to the level selection and the test
    // would say nothing about the tutorial.
    ASSERT_TRUE(PersistentRecords::isFirstPlayGame());
    h.tapButton(HomeLayer::TAG_PLAY);
    h.run.runFrames(1);
    EXPECT_NE(dynamic_cast<GuideScene*>(h.scene()), nullptr);
    EXPECT_FALSE(PersistentRecords::isFirstPlayGame());
    // The default passed is true, so false can come only from a value that was really stored, not
    // from a missing key.
    EXPECT_FALSE(engine::KeyValueStore::getInstance().getBoolForKey("key_first_play_game", true));
    EXPECT_EQ(h.tapSounds(), 1u);

    // The flag lives in the engine's store: a later start still knows it.
    engine::KeyValueStore::destroyInstance();
    // Both variants share the play tag and take the same path once the flag is cleared.
    for (bool withResume : {false, true}) {
        SCOPED_TRACE(withResume ? "new game" : "play");
        h.show(withResume);
        h.tapButton(HomeLayer::TAG_PLAY);
        h.run.runFrames(1);
        EXPECT_NE(h.screen<LevelMapLayer>(), nullptr);
        EXPECT_NE(h.scene()->getTag(), HomeLayer::SCENE_TAG);
    }
}

TEST(HomeLayer, ATutorialThatCantBeMadeLeavesHomeAndTheFlagAsTheyWere) {
    Home h;
    HomeLayer* home = h.show(false);
    engine::Scene* before = h.scene();
    // The tutorial's skip picture is gone.
    h.run.log().clear();
    // Done after the home screen is up, so the screen keeps its loaded pictures while files looked
    // up from now on are not found.
    engine::FileUtils::getInstance().setSearchPaths({"nowhere"});
    h.tapButton(HomeLayer::TAG_PLAY);
    h.run.runFrames(1);
    EXPECT_EQ(h.scene(), before);
    EXPECT_EQ(h.home(), home);
    // The flag may be cleared only once the tutorial exists. Cleared earlier, it would send the
    // next tap to the level selection, and the player would never get the tutorial.
    EXPECT_TRUE(PersistentRecords::isFirstPlayGame());
}

TEST(HomeLayer, ResumeWithoutAGameToRebuildOnlyPlaysTheTapSound) {
    Home h;
    HomeLayer* home = h.show(true);
    engine::Scene* before = h.scene();
    h.tapButton(HomeLayer::TAG_RESUME);
    h.run.runFrames(2);
    // The same scene object, not an equal new one: a failed resume must not rebuild the home
    // screen.
    EXPECT_EQ(h.scene(), before);
    EXPECT_EQ(h.home(), home);
    EXPECT_EQ(h.tapSounds(), 1u);
    // Resume sends no event when there is nothing to resume.
    EXPECT_TRUE(h.analytics().empty());
    EXPECT_EQ(home->getChildByTag(HomeLayer::COVER_TAG), nullptr);
}

TEST(HomeLayer, SettingsOpenAsTheScreensCoverAtTheTop) {
    Home h;
    HomeLayer* home = h.show(false);
    h.tapButton(HomeLayer::TAG_SETTINGS);
    SettingsLayer* panel = h.panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getParent(), home);
    EXPECT_EQ(panel->getLocalZOrder(), HomeLayer::PANEL_Z_ORDER);
    // Opened from home, the panel is not marked as coming from a pause, and it offers the delete
    // button.
    EXPECT_FALSE(panel->isFromPause());
    EXPECT_NE(panel->getDeleteButton(), nullptr);
    EXPECT_EQ(h.tapSounds(), 1u);
    // The panel swallows taps: the play button under it does nothing.
    h.run.tap({visible().width / 2, 363});
    h.run.runFrames(1);
    // Had the tap gone through to the play button, the tutorial would now be running and home()
    // would no longer give this layer.
    EXPECT_EQ(h.home(), home);
}

TEST(HomeLayer, MoreAppsSendsItsEventAndOpensTheProjectPageWhenThereIsOne) {
    Home h;
    h.show(false);
    ProjectPage::setAddress("");
    h.tapButton(HomeLayer::TAG_MORE_APPS);
    // The event doesn't depend on a page: it is sent on this tap although no program is started.
    EXPECT_EQ(h.eventCount("more_games"), 1u);
    EXPECT_TRUE(h.opened.empty());
    EXPECT_TRUE(h.run.log().contains("More apps: no project page is configured"));

    ProjectPage::setAddress("https://example.org/zandrel");
    h.tapButton(HomeLayer::TAG_MORE_APPS);
    // Events add up over both taps, but just one command was started, because the first tap had no
    // page to open.
    EXPECT_EQ(h.eventCount("more_games"), 2u);
    ASSERT_EQ(h.opened.size(), 1u);
    // Each entry of opened is a full argument list, the program first and the address after it.
    EXPECT_EQ(h.opened[0], (std::vector<std::string>{"xdg-open", "https://example.org/zandrel"}));
    EXPECT_NE(h.analytics()[1].find(R"("value":"")"), std::string::npos);
    EXPECT_EQ(h.tapSounds(), 2u);
}

TEST(HomeLayer, ThePrivacyButtonOpensTheShippedPageInThePlayersLanguage) {
    for (const char* language : {"en", "ar", "ja"}) {
        for (bool is2048 : {false, true}) {
            SCOPED_TRACE(std::string(language) + (is2048 ? " 2048" : " 1024"));
            Home h({.profile2048 = is2048, .language = language});
            h.show(false);
            h.tapButton(HomeLayer::TAG_PRIVACY_POLICY);
            ASSERT_EQ(h.opened.size(), 1u);
            ASSERT_EQ(h.opened[0].size(), 2u);
            const std::string& address = h.opened[0][1];
            // rfind with start 0 can match nowhere but at the front, so this tests for a prefix.
            EXPECT_EQ(address.rfind("file:///", 0), 0u) << address;
            // The folder is the same for both profiles: for "ar" the address ends in
            // "/ui-1024X768/ui-ar/privacy-policy.html" even on the large one.
            const std::string tail = std::string("/ui-1024X768/ui-") + language + "/privacy-policy.html";
            // Only the end is compared, because the front depends on where the resources lie on
            // the machine.
            EXPECT_EQ(address.substr(address.size() - tail.size()), tail) << address;
            // In contrast to the more-apps button, this one reports nothing.
            EXPECT_TRUE(h.analytics().empty());
        }
    }
}

TEST(HomeLayer, TheBackKeyOpensTheExitDialogOnceAndNoClosesIt) {
    Home h;
    HomeLayer* home = h.show(false);
    h.run.pressBack();
    // No frame is run first: the dialog is attached while the key is being handled. Closing it,
    // further down, takes a frame to show.
    auto* dialog = dynamic_cast<STAlertDialog*>(home->getChildByTag(HomeLayer::COVER_TAG));
    ASSERT_NE(dialog, nullptr);
    // The text comes from the same string table as the dialog's, so a reworded translation doesn't
    // break the check.
    EXPECT_EQ(dialog->getMessageLabel()->getString(), AppGlobal::getString("exit_content"));
    EXPECT_EQ(dialog->getLeftLabel()->getString(), "Yes");
    EXPECT_EQ(dialog->getRightLabel()->getString(), "No");
    // The one entry is the dialog's. The home screen itself takes no place on the stack, which is
    // why the size falls to 0 below.
    EXPECT_EQ(BackStack::sharedBackStack()->size(), 1u);

    // The back key again closes the dialog and opens no second one.
    h.run.pressBack();
    h.run.runFrames(1);
    EXPECT_EQ(home->getChildByTag(HomeLayer::COVER_TAG), nullptr);
    EXPECT_EQ(BackStack::sharedBackStack()->size(), 0u);

    // "No" only closes it.
    h.run.pressBack();
    dialog = dynamic_cast<STAlertDialog*>(home->getChildByTag(HomeLayer::COVER_TAG));
    ASSERT_NE(dialog, nullptr);
    // The label sits inside its button, so the parent's centre is what a player would tap.
    h.run.tap(h.centreOf(dialog->getRightLabel()->getParent()));
    h.run.runFrames(1);
    EXPECT_EQ(home->getChildByTag(HomeLayer::COVER_TAG), nullptr);
    // Either answer closes the dialog, so the check that the game goes on is what tells "No" from
    // "Yes".
    EXPECT_FALSE(h.run.director().hasEnded());
    EXPECT_EQ(h.home(), home);
}

TEST(HomeLayer, TheBackKeyWithTheSettingsOpenClosesThemAndAsksNothing) {
    Home h;
    HomeLayer* home = h.show(false);
    h.tapButton(HomeLayer::TAG_SETTINGS);
    ASSERT_NE(h.panel(), nullptr);
    h.run.pressBack();
    h.run.runFrames(1);
    EXPECT_EQ(home->getChildByTag(HomeLayer::COVER_TAG), nullptr);
    // Looks through all the children as well, since a dialog added under another tag would escape
    // the check by tag.
    for (engine::Node* child : home->getChildren()) EXPECT_EQ(dynamic_cast<STAlertDialog*>(child), nullptr);
    // And on the bare screen again it asks.
    h.run.pressBack();
    EXPECT_NE(dynamic_cast<STAlertDialog*>(home->getChildByTag(HomeLayer::COVER_TAG)), nullptr);
}

TEST(HomeLayer, YesEndsTheApplicationsMainLoop) {
    Home h;
    HomeLayer* home = h.show(false);
    // Progress recorded before the exit, read again at the end to show that quitting doesn't lose
    // it.
    PersistentRecords::setCompleteFlag(3);
    h.run.pressBack();
    auto* dialog = dynamic_cast<STAlertDialog*>(home->getChildByTag(HomeLayer::COVER_TAG));
    ASSERT_NE(dialog, nullptr);
    h.run.tap(h.centreOf(dialog->getLeftLabel()->getParent()));
    // True right after the tap, with no further frame needed.
    EXPECT_TRUE(h.run.director().hasEnded());
    // False tells the caller to leave its loop, so the application can end by the normal way out.
    EXPECT_FALSE(h.run.director().mainLoopStep());
    EXPECT_EQ(PersistentRecords::getCompleteFlag(), 3);
}

TEST(HomeLayer, ResettingToThePlainLayoutReplacesTheCornerPairInsteadOfStackingIt) {
    for (bool is2048 : {false, true}) {
        SCOPED_TRACE(is2048 ? "2048" : "1024");
        Home h({.profile2048 = is2048});
        // Starts from the variant with resume, so there is a button to remove and a corner pair to
        // replace.
        HomeLayer* home = h.show(true);
        home->resetLayoutToWithoutResume();
        h.run.runFrames(1);
        EXPECT_FALSE(home->isWithResume());
        // items() gives all buttons with the tag, so a leftover twin would make a count 2 where a
        // lookup of one button would hide it.
        EXPECT_TRUE(h.items(HomeLayer::TAG_RESUME).empty());
        EXPECT_EQ(h.items(HomeLayer::TAG_PLAY).size(), 1u);
        EXPECT_EQ(h.items(HomeLayer::TAG_SETTINGS).size(), 1u);
        ASSERT_EQ(h.items(HomeLayer::TAG_MORE_APPS).size(), 1u);
        ASSERT_EQ(h.items(HomeLayer::TAG_PRIVACY_POLICY).size(), 1u);
        // The plain variant's pair: twice as large and 200 apart on the 2048 profile.
        engine::MenuItem* more = h.item(HomeLayer::TAG_MORE_APPS);
        engine::MenuItem* policy = h.item(HomeLayer::TAG_PRIVACY_POLICY);
        EXPECT_FLOAT_EQ(more->getScale(), is2048 ? 2.f : AppGlobal::UI_SCALE);
        // Both buttons are anchored at their right edge, so the difference of the two positions is
        // the distance itself.
        EXPECT_FLOAT_EQ(more->getPositionX() - policy->getPositionX(), is2048 ? 200.f : 100.f);
        // background, UI layer, the two corner menus
        EXPECT_EQ(home->getChildrenCount(), 4u);
        // One tap, one event.
        h.tapButton(HomeLayer::TAG_MORE_APPS);
        EXPECT_EQ(h.eventCount("more_games"), 1u);
    }
}

TEST(HomeLayer, AMissingPictureLeavesTheSceneNodeEmpty) {
    // Two frames that both variants need, one of them a pressed picture, and one that belongs to
    // the resume button alone.
    for (const char* frame : {"ui01_logo.png", "ui01_btn_resume.png", "ui01_btn_settings_h.png"}) {
        SCOPED_TRACE(frame);
        Home h;
        // Removed before a layer is made, since the frames are fetched when the layer is created.
        engine::SpriteFrameCache::getInstance().removeSpriteFrameByName(frame);
        const bool resumeOnly = std::string(frame) == "ui01_btn_resume.png";
        EXPECT_EQ(HomeLayer::create(true), nullptr);
        // For the resume picture the right side is false, so the plain variant has to be made; for
        // the other two it is true and creation has to fail.
        EXPECT_EQ(HomeLayer::create(false) == nullptr, !resumeOnly);
        // The caller still gets a tagged scene node to run, just with nothing in it.
        engine::Scene* scene = HomeLayer::scene(true);
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->getTag(), HomeLayer::SCENE_TAG);
        EXPECT_EQ(scene->getChildrenCount(), 0u);
    }
}

TEST(HomeLayer, TheLoadingScreenHandsOverToThePlainVariant) {
    // The runner starts without launching the game, so that the application's own start-up,
    // loading screen included, takes place below.
    gametest::GameRunner run({.launched = false});
    AppDelegate app;
    ASSERT_TRUE(run.launch(app));
    // The loading screen lasts 2.1 seconds; the rest leaves room for the change of scene.
    run.runSeconds(2.2);
    ASSERT_NE(run.runningScene(), nullptr);
    EXPECT_EQ(run.runningScene()->getTag(), HomeLayer::SCENE_TAG);
    // Checked before the first child is taken, which would be out of range in an empty scene.
    ASSERT_EQ(run.runningScene()->getChildrenCount(), 1u);
    auto* home = dynamic_cast<HomeLayer*>(run.runningScene()->getChildren()[0]);
    ASSERT_NE(home, nullptr);
    EXPECT_FALSE(home->isWithResume());
}

TEST(HomeLayer, TheLevelSelectionsBackButtonComesBackToThePlainVariant) {
    Home h;
    // Otherwise play would open the tutorial and there would be no level selection to come back
    // from.
    PersistentRecords::setFirstPlayGame(false);
    // Begins with the resume variant on purpose: the plain one at the end then shows that the
    // screen was made anew and not restored.
    h.show(true);
    h.tapButton(HomeLayer::TAG_PLAY);  // new game
    h.run.runFrames(1);
    LevelMapLayer* levels = h.screen<LevelMapLayer>();
    ASSERT_NE(levels, nullptr);
    // Given as fractions of the screen; at 1024 by 768 this is about (31, 737), with heights
    // counted from the bottom.
    h.run.tap({visible().width * 0.03f, visible().height * 0.96f});  // the back button, top left
    h.run.runFrames(1);
    ASSERT_NE(h.home(), nullptr);
    EXPECT_FALSE(h.home()->isWithResume());
    EXPECT_EQ(h.items(HomeLayer::TAG_RESUME).size(), 0u);
}

}  // namespace
