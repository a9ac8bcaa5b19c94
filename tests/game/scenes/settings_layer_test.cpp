// The settings panel through real taps, drags and keys: both layouts, the
// volumes applied when the finger lifts, the share with its event and e-mail,
// the delete question answered yes, no or with the back key, and the panel
// opened from a paused game.

#include <gtest/gtest.h>

#include "HomeFixture.h"
#include "desktop/MailtoAddress.h"
#include "engine/Director.h"
#include "engine/KeyValueStore.h"
#include "engine/SpriteFrameCache.h"
#include "game/ui/GamePauseLayer.h"
#include "game/ui/GameUILayer.h"
#include "scenes/GameScene.h"
#include "scenes/LevelMapLayer.h"
#include "scenes/ProjectPage.h"
#include "utilities/AudioHelper.h"
#include "utilities/PersistentRecords.h"
#include "utilities/STUserDefault.h"
#include "widgets/BackStack.h"
#include "widgets/STAlertDialog.h"
#include "widgets/STButton.h"
#include "widgets/STSlider.h"

namespace {

using hometest::Home;

// The home screen with its settings panel open and faded in.
SettingsLayer* openFromHome(Home& h, bool withResume = false) {
    // Goes through the real settings button, so the panel is opened by the home screen itself. The
    // wait lets the veil finish fading. The result is null if no panel came up.
    h.show(withResume);
    h.tapButton(HomeLayer::TAG_SETTINGS);
    h.run.runSeconds(0.4);
    return h.panel();
}

engine::Vec2 thumbOf(const STSlider* slider) { return Home::centreOf(slider->getThumbSprite()); }

// The left end of a slider's track, in design space.
engine::Vec2 leftEndOf(const STSlider* slider) {
    // The track begins at x = 0 of the slider's own space, at half its height. The tests aim a
    // little to the left of this point to be sure of the minimum.
    const engine::Size size = slider->getContentSize();
    return slider->convertToWorldSpace({0, size.height / 2});
}

STAlertDialog* questionOn(SettingsLayer* panel) { return Home::dialogOn(panel); }
// "Yes" is the dialog's left button and "no" its right one. The labels sit inside the buttons, so
// the parent is what gets tapped; both labels must exist.
engine::Vec2 yesOf(STAlertDialog* d) { return Home::centreOf(d->getLeftLabel()->getParent()); }
engine::Vec2 noOf(STAlertDialog* d) { return Home::centreOf(d->getRightLabel()->getParent()); }

bool controlsEnabled(const SettingsLayer* panel) {
    // True only if all controls answer; a missing delete button, as in the pause variant, doesn't
    // count against it. A false result therefore means that at least one is off, not that all are.
    return panel->getMusicSlider()->isEnabled() && panel->getSoundSlider()->isEnabled() &&
           panel->getCloseButton()->isEnabled() && panel->getShareButton()->isEnabled() &&
           (!panel->getDeleteButton() || panel->getDeleteButton()->isEnabled());
}

TEST(SettingsLayer, LayoutFromHomeAndFromThePausePanelOnBothProfiles) {
    for (bool is2048 : {false, true}) {
        for (bool fromPause : {false, true}) {
            SCOPED_TRACE(std::string(is2048 ? "2048" : "1024") + (fromPause ? " pause" : " home"));
            Home h({.profile2048 = is2048});
            h.show(false);
            // The pause variant is made with a transparent colour and the flag set. Both variants
            // are hung on the home screen here, so no game has to be started for the layout.
            SettingsLayer* panel =
                fromPause ? SettingsLayer::createWithColor({0, 0, 0, 0}, true) : SettingsLayer::create(false);
            ASSERT_NE(panel, nullptr);
            h.home()->addChild(panel, HomeLayer::PANEL_Z_ORDER, HomeLayer::COVER_TAG);
            h.run.runFrames(1);
            // Most coordinates of the larger profile are twice those of the smaller one; those
            // that aren't are written out below.
            const float k = is2048 ? 2.f : 1.f;
            STSlider* music = panel->getMusicSlider();
            STSlider* sound = panel->getSoundSlider();
            ASSERT_NE(music, nullptr);
            ASSERT_NE(sound, nullptr);
            engine::Node* box = music->getParent();
            const engine::Size boxSize = box->getContentSize();
            // The box sits in the middle of the screen.
            const engine::Size visible = engine::Director::getInstance().getVisibleSize();
            EXPECT_EQ(box->getPosition(), engine::Vec2(visible.width / 2, visible.height / 2));
            EXPECT_EQ(music->getTag(), SettingsLayer::MUSIC_SLIDER_TAG);
            EXPECT_EQ(sound->getTag(), SettingsLayer::SOUND_SLIDER_TAG);
            // The x values don't follow the factor, as twice 275 would be 550 and not 520. The
            // heights do: 388 becomes 776 and 259 becomes 518.
            EXPECT_EQ(music->getPosition(), engine::Vec2(k == 2 ? 520.f : 275.f, k == 2 ? 776.f : 388.f));
            EXPECT_EQ(sound->getPosition(), engine::Vec2(k == 2 ? 520.f : 275.f, k == 2 ? 518.f : 259.f));
            EXPECT_FLOAT_EQ(music->getMinimumValue(), 0);
            EXPECT_FLOAT_EQ(music->getMaximumValue(), 1);
            // Nothing was stored before, so this is the default volume.
            EXPECT_FLOAT_EQ(music->getValue(), 0.8f);
            // Anchored at its left end, so the position above is where the track begins.
            EXPECT_EQ(music->getAnchorPoint(), engine::Vec2(0, 0.5f));
            // The margin of the close button isn't an exact double either: 17 against 35.
            const float m = is2048 ? 35.f : 17.f;
            EXPECT_EQ(panel->getCloseButton()->getPosition(), engine::Vec2(boxSize.width - m, boxSize.height - m));
            EXPECT_EQ(panel->getCloseButton()->getAnchorPoint(), engine::Vec2(1, 1));
            STButton* share = panel->getShareButton();
            if (fromPause) {
                EXPECT_EQ(panel->getDeleteButton(), nullptr);
                // With no delete button beside it, the share button moves to the middle of the
                // row.
                EXPECT_EQ(share->getPosition(), engine::Vec2(boxSize.width / 2, 112 * k));
                EXPECT_EQ(share->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
                EXPECT_FLOAT_EQ(panel->getOpacity(), 0);  // no veil of its own
            } else {
                ASSERT_NE(panel->getDeleteButton(), nullptr);
                EXPECT_EQ(panel->getDeleteButton()->getPosition(), engine::Vec2(85 * k, 112 * k));
                EXPECT_EQ(panel->getDeleteButton()->getAnchorPoint(), engine::Vec2(0, 0.5f));
                // Both buttons are anchored at the left, so 85 and 450 are their left edges, or
                // 170 and 900 on the larger profile.
                EXPECT_EQ(share->getPosition(), engine::Vec2(450 * k, 112 * k));
                EXPECT_EQ(share->getAnchorPoint(), engine::Vec2(0, 0.5f));
                // Delete at the left, share at the right of the bottom row.
                EXPECT_LT(Home::centreOf(panel->getDeleteButton()).x, Home::centreOf(share).x);
            }
        }
    }
}

TEST(SettingsLayer, TheVeilFadesInWhenOpenedFromHome) {
    Home h;
    h.show(false);
    h.tapButton(HomeLayer::TAG_SETTINGS);
    SettingsLayer* panel = h.panel();
    ASSERT_NE(panel, nullptr);
    // The veil starts partly dark, near 80, and not from nothing. The tolerance allows for the
    // little time that passes during the tap.
    EXPECT_NEAR(panel->getOpacity(), 80, 5);
    h.run.runSeconds(0.4);
    // By now the fade is over and the veil holds its final value.
    EXPECT_NEAR(panel->getOpacity(), 180, 1);
}

TEST(SettingsLayer, AVolumeIsAppliedOnlyWhenTheFingerLifts) {
    // The key is the name under which the volume is stored; each slider has to write its own.
    struct Case {
        bool music;
        const char* key;
    };
    for (const Case& c : {Case{true, "key_music_volume"}, Case{false, "key_sound_volume"}}) {
        SCOPED_TRACE(c.key);
        Home h;
        SettingsLayer* panel = openFromHome(h);
        ASSERT_NE(panel, nullptr);
        STSlider* slider = c.music ? panel->getMusicSlider() : panel->getSoundSlider();
        // Two readings are compared: the volume the helper holds here and the one that reached the
        // audio device below. They must change together.
        auto volume = [&] {
            return c.music ? AudioHelper::getInstance()->getMusicVolume() : AudioHelper::getInstance()->getSoundVolume();
        };
        auto device = [&] { return c.music ? h.run.audio().musicVolume() : h.run.audio().effectsVolume(); };
        const engine::Vec2 start = thumbOf(slider);
        h.run.touchDown(0, start);
        h.run.touchMove(0, {start.x - 60, start.y});
        // The finger goes 40 past the end of the track, where the value stops at the minimum, so
        // the result is exactly 0.
        h.run.touchMove(0, leftEndOf(slider) - engine::Vec2(40, 0));
        // The slider itself follows the finger at once; only the volume waits for the release.
        EXPECT_FLOAT_EQ(slider->getValue(), 0);
        EXPECT_FLOAT_EQ(volume(), 0.8f);  // still the old volume while held
        EXPECT_FLOAT_EQ(device(), 0.8f);
        h.run.touchUp(0, leftEndOf(slider) - engine::Vec2(40, 0));
        EXPECT_FLOAT_EQ(volume(), 0);
        EXPECT_FLOAT_EQ(device(), 0);
        // The fallback of -1 tells a stored 0 from a key that was never written.
        EXPECT_FLOAT_EQ(namespaceST::STUserDefault::getInstance()->getFloatForKey(c.key, -1), 0);
        // The other volume is untouched.
        EXPECT_FLOAT_EQ(c.music ? AudioHelper::getInstance()->getSoundVolume()
                                : AudioHelper::getInstance()->getMusicVolume(),
                        0.8f);
    }
}

TEST(SettingsLayer, CloseWithTheButtonOrTheBackKey) {
    for (bool backKey : {false, true}) {
        SCOPED_TRACE(backKey ? "back key" : "close button");
        Home h;
        SettingsLayer* panel = openFromHome(h);
        ASSERT_NE(panel, nullptr);
        // Counted from here, because opening the panel has already made a tap sound.
        const size_t sounds = h.tapSounds();
        if (backKey)
            h.run.pressBack();
        else
            h.run.tap(Home::centreOf(panel->getCloseButton()));
        h.run.runFrames(1);
        EXPECT_EQ(h.panel(), nullptr);
        // The panel must take itself off the back stack when it closes, or the next back key would
        // go to a panel that is gone.
        EXPECT_EQ(BackStack::sharedBackStack()->size(), 0u);
        // The close button gives the tap sound; the back key closes silently.
        EXPECT_EQ(h.tapSounds(), sounds + (backKey ? 0 : 1));
        // The home screen answers again.
        h.tapButton(HomeLayer::TAG_SETTINGS);
        // Opening it a second time shows that the home screen was released again.
        EXPECT_NE(h.panel(), nullptr);
    }
}

TEST(SettingsLayer, ShareFromHomeSendsOneEventAndOpensTheMailWithTheLocalisedSubject) {
    for (const char* language : {"en", "ja"}) {
        SCOPED_TRACE(language);
        Home h({.language = language});
        // The address set here must turn up as the last line of the mail.
        ProjectPage::setAddress("https://example.org/zandrel");
        SettingsLayer* panel = openFromHome(h);
        ASSERT_NE(panel, nullptr);
        h.run.tap(Home::centreOf(panel->getShareButton()));
        EXPECT_EQ(h.eventCount("settings_share"), 1u);
        // Nothing else has been reported yet, so entry 0 below is the share event.
        ASSERT_EQ(h.analytics().size(), 1u);
        EXPECT_NE(h.analytics()[0].find(R"("value":"start_screen")"), std::string::npos);
        const std::string subject = AppGlobal::getString("email_subject");
        // An empty subject would match itself in the comparison further down and hide a missing
        // text.
        ASSERT_FALSE(subject.empty());
        const std::string body =
            "Hey!\n\nI am playing this awesome hidden object game - Zedivi Zivozad - Wendlemoor!\n"
            "I think you will like this also!\nGet it NOW!\nhttps://example.org/zandrel\n";
        ASSERT_EQ(h.opened.size(), 1u);
        // The whole argument list is compared. The subject changes with the language, while the
        // body is the same English text for both.
        EXPECT_EQ(h.opened[0], (std::vector<std::string>{"xdg-open", host::mailtoAddress(subject, body)}));
        // Sharing doesn't end the visit to the settings.
        EXPECT_NE(h.panel(), nullptr);  // the panel stays open
    }
}

TEST(SettingsLayer, DeletingConfirmedResetsTheStoresTheSlidersAndTheHomeScreenThenCloses) {
    Home h;
    // Each store gets a value that differs from its default, so every reset below can be seen.
    PersistentRecords::setFirstPlayGame(false);
    PersistentRecords::setCompleteFlag(2);
    PersistentRecords::setLevelModeCompleted("L01", 2);
    PersistentRecords::updateHighScore("L01", 1200);
    AudioHelper::getInstance()->changeMusicVolume(0.3f);
    AudioHelper::getInstance()->changeSoundVolume(0.1f);
    // Opened over the variant with the resume button, so that the change to the plain variant can
    // be noticed.
    SettingsLayer* panel = openFromHome(h, true);
    ASSERT_NE(panel, nullptr);
    EXPECT_FLOAT_EQ(panel->getMusicSlider()->getValue(), 0.3f);
    ASSERT_FALSE(h.items(HomeLayer::TAG_RESUME).empty());

    h.run.tap(Home::centreOf(panel->getDeleteButton()));
    STAlertDialog* question = questionOn(panel);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->getMessageLabel()->getString(), AppGlobal::getString("delete_content"));
    // The question must switch the panel's controls off; otherwise a tap beside the dialog could
    // still reach them.
    EXPECT_FALSE(controlsEnabled(panel));
    // The panel's own controls don't answer while the question is open.
    h.run.tap(Home::centreOf(panel->getShareButton()));
    EXPECT_EQ(h.eventCount("settings_share"), 0u);

    h.run.tap(yesOf(question));
    // The sliders have to move together with the volumes, or the panel would show 0.3 while 0.8 is
    // playing.
    EXPECT_FLOAT_EQ(panel->getMusicSlider()->getValue(), 0.8f);
    EXPECT_FLOAT_EQ(panel->getSoundSlider()->getValue(), 0.8f);
    EXPECT_FLOAT_EQ(AudioHelper::getInstance()->getMusicVolume(), 0.8f);
    // The default has to reach the device too, not just the stored setting.
    EXPECT_FLOAT_EQ(h.run.audio().musicVolume(), 0.8f);
    EXPECT_FLOAT_EQ(h.run.audio().effectsVolume(), 0.8f);
    EXPECT_EQ(PersistentRecords::getCompleteFlag(), 0);
    EXPECT_EQ(PersistentRecords::levelStars("L01"), 0);
    EXPECT_FALSE(PersistentRecords::isLevelModeCompleted("L01", 2));
    // Offering a score of 0 reads the best score back: 0 shows that the 1200 is gone.
    EXPECT_EQ(PersistentRecords::updateHighScore("L01", 0), 0);
    EXPECT_FALSE(PersistentRecords::isFirstPlayGame());  // the engine's store is kept
    // The home screen is now the plain variant, with one corner pair.
    EXPECT_FALSE(h.home()->isWithResume());
    EXPECT_TRUE(h.items(HomeLayer::TAG_RESUME).empty());
    // The corner buttons must be replaced and not doubled when the home screen is rebuilt.
    EXPECT_EQ(h.items(HomeLayer::TAG_MORE_APPS).size(), 1u);
    EXPECT_EQ(h.eventCount("settings_delete_data"), 1u);
    EXPECT_NE(h.analytics().back().find(R"("parameters":{"user_choice":"yes"})"), std::string::npos);

    // The panel closes a moment later, as with its close button.
    ASSERT_NE(h.panel(), nullptr);
    // Counted after the "yes" tap, so the extra sound below belongs to the closing alone.
    const size_t sounds = h.tapSounds();
    h.run.runSeconds(0.1);
    EXPECT_EQ(h.panel(), nullptr);
    EXPECT_EQ(h.tapSounds(), sounds + 1);
    // Both the question and the panel must have left the back stack.
    EXPECT_EQ(BackStack::sharedBackStack()->size(), 0u);

    // Next visit: the level selection, not the tutorial.
    h.tapButton(HomeLayer::TAG_PLAY);
    h.run.runFrames(1);
    EXPECT_NE(h.screen<LevelMapLayer>(), nullptr);
}

TEST(SettingsLayer, DecliningOrTheBackKeyLeavesEverythingAsItWas) {
    for (bool backKey : {false, true}) {
        SCOPED_TRACE(backKey ? "back key" : "no");
        Home h;
        PersistentRecords::setCompleteFlag(2);
        // A volume away from the default shows that declining doesn't reset it.
        AudioHelper::getInstance()->changeMusicVolume(0.3f);
        SettingsLayer* panel = openFromHome(h, true);
        ASSERT_NE(panel, nullptr);
        h.run.tap(Home::centreOf(panel->getDeleteButton()));
        STAlertDialog* question = questionOn(panel);
        ASSERT_NE(question, nullptr);
        if (backKey)
            h.run.pressBack();
        else
            h.run.tap(noOf(question));
        h.run.runSeconds(0.2);
        EXPECT_EQ(questionOn(panel), nullptr);
        // It must be the very same panel, not one that was closed and made again.
        ASSERT_EQ(h.panel(), panel);
        // The controls that were off during the question have to come back on both ways.
        EXPECT_TRUE(controlsEnabled(panel));
        EXPECT_EQ(PersistentRecords::getCompleteFlag(), 2);
        EXPECT_FLOAT_EQ(AudioHelper::getInstance()->getMusicVolume(), 0.3f);
        EXPECT_FLOAT_EQ(panel->getMusicSlider()->getValue(), 0.3f);
        EXPECT_TRUE(h.home()->isWithResume());
        // "No" is an answer and is reported; the back key only dismisses the question and reports
        // nothing.
        EXPECT_EQ(h.eventCount("settings_delete_data"), backKey ? 0u : 1u);
        if (!backKey) EXPECT_NE(h.analytics().back().find(R"({"user_choice":"no"})"), std::string::npos);
        // The back stack's top is the panel again: the back key closes it.
        h.run.pressBack();
        h.run.runFrames(1);
        // Had the question stayed on the back stack, this key press would have gone to it and the
        // panel would still be open.
        EXPECT_EQ(h.panel(), nullptr);
    }
}

TEST(SettingsLayer, AMissingPictureMakesNoPanel) {
    struct Case {
        const char* frame;
        bool homePanel, pausePanel;  // made or not
    };
    // The delete picture is needed only by the variant opened from home, since the pause variant
    // has no such button. Each of the other three is needed by both.
    const Case cases[] = {
        {"ui05_box.png", false, false},
        {"ui07_button.png", false, false},
        {"ui07_close.png", false, false},
        {"ui07_delete.png", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        Home h;
        h.show(false);
        // Taken away only after the home screen is up, so that just the panel is affected.
        engine::SpriteFrameCache::getInstance().removeSpriteFrameByName(c.frame);
        // The panels are made directly here and put in no scene; only whether one was made
        // matters.
        EXPECT_EQ(SettingsLayer::create(false) != nullptr, c.homePanel);
        EXPECT_EQ(SettingsLayer::createWithColor({0, 0, 0, 0}, true) != nullptr, c.pausePanel);
        h.run.runFrames(1);
        // A failed panel leaves nothing on the back stack; the home screen opens nothing.
        h.tapButton(HomeLayer::TAG_SETTINGS);
        EXPECT_EQ(h.panel(), nullptr);
        h.run.runFrames(1);
        // An entry left by a half-made panel would swallow the back key, which the next step tries
        // out.
        EXPECT_EQ(BackStack::sharedBackStack()->size(), 0u);
        h.run.pressBack();  // the back key still reaches the home screen
        // The home screen puts its own question under the same tag as the panel, so the type is
        // checked to tell them apart.
        EXPECT_NE(dynamic_cast<STAlertDialog*>(h.home()->getChildByTag(HomeLayer::COVER_TAG)), nullptr);
    }
}

// ---- from a game ----

struct GameOnHome : Home {
    // Null if the game can't be made. The frame after runScene lets the scene take over before its
    // buttons are tapped.
    GameScene* start() {
        GameScene* game = GameScene::create(0, SearchMode::Picture);
        if (!game) return nullptr;
        run.runScene(game);
        run.runFrames(1);
        return game;
    }
    // Expects a running game whose pause button can be reached. The result is null if no pause
    // panel came up.
    GamePauseLayer* pause(GameScene* game) {
        run.tap(centreOf(game->getUILayer()->getPauseButton()));
        run.runSeconds(0.5);  // the panel slides in
        return dynamic_cast<GamePauseLayer*>(game->getChildByTag(GameScene::PANEL_TAG));
    }
};

TEST(SettingsLayer, FromThePausePanelTheShareSaysPausePageAndThereIsNoDelete) {
    GameOnHome h;
    GameScene* game = h.start();
    ASSERT_NE(game, nullptr);
    GamePauseLayer* pause = h.pause(game);
    ASSERT_NE(pause, nullptr);
    h.run.tap(Home::centreOf(pause->getSettingsButton()));
    h.run.runSeconds(0.1);
    // From a game the panel is a child of the pause panel, so it is looked for there and not on
    // the home screen.
    auto* panel = dynamic_cast<SettingsLayer*>(pause->getChildByTag(GamePauseLayer::SETTINGS_TAG));
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isFromPause());
    EXPECT_EQ(panel->getDeleteButton(), nullptr);
    h.run.tap(Home::centreOf(panel->getShareButton()));
    EXPECT_EQ(h.eventCount("settings_share"), 1u);
    // All reported lines are searched, since this one need not be the last; name and value have to
    // stand in the same line.
    bool pausePage = false;
    for (const std::string& line : h.analytics())
        pausePage |= line.find(R"("name":"settings_share","value":"pause_page")") != std::string::npos;
    EXPECT_TRUE(pausePage);
    EXPECT_EQ(h.opened.size(), 1u);
    // The sliders work here too.
    STSlider* music = panel->getMusicSlider();
    // The finger goes down and up without a move in between, so the release position alone must
    // set the value to 0.
    h.run.touchDown(0, thumbOf(music));
    h.run.touchUp(0, leftEndOf(music) - engine::Vec2(40, 0));
    EXPECT_FLOAT_EQ(AudioHelper::getInstance()->getMusicVolume(), 0);
}

TEST(HomeLayer, LeavingAGameShowsResumeWhichBringsTheGameBack) {
    GameOnHome h;
    GameScene* game = h.start();
    ASSERT_NE(game, nullptr);
    GamePauseLayer* pause = h.pause(game);
    ASSERT_NE(pause, nullptr);
    h.run.tap(Home::centreOf(pause->getHomeButton()));
    h.run.runFrames(2);
    ASSERT_NE(h.home(), nullptr);
    // The home screen opened from a paused game must be the variant with the resume button.
    EXPECT_TRUE(h.home()->isWithResume());
    EXPECT_EQ(h.items(HomeLayer::TAG_RESUME).size(), 1u);
    // Leaving the game keeps a snapshot of it, and that is what the resume button depends on.
    ASSERT_TRUE(GameScene::hasSnapshot());

    h.tapButton(HomeLayer::TAG_RESUME);
    h.run.runFrames(1);
    auto* resumed = dynamic_cast<GameScene*>(h.scene());
    ASSERT_NE(resumed, nullptr);
    EXPECT_EQ(resumed->getTag(), GameScene::TAG);
    // The snapshot is used up by resuming, so the same state can't be brought back twice.
    EXPECT_FALSE(GameScene::hasSnapshot());
}

}  // namespace
