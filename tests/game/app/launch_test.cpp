// The launch sequence on the headless backend: the display profile, the
// design resolution, UI_SCALE and the interface layer's shift for the
// screens of the launch table, the search paths per language, and the order
// of the background and foreground steps.

#include <gtest/gtest.h>

#include <cmath>

#include "../../support/TempDir.h"
#include "../support/GameRunner.h"
#include "AppDelegate.h"
#include "AppGlobal.h"
#include "engine/AudioEngine.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "host/Interstitial.h"
#include "utilities/STResManager.h"
#include "widgets/STUILayer.h"

namespace {

using engine::Platform;

// The engine as the launch finds it: no profile, no search paths, and no
// resources (the loading screen the launch runs stays empty).
gametest::GameRunnerConfig beforeLaunch(int width = 1024, int height = 768, Platform platform = Platform::Desktop,
                                        const std::string& language = "en") {
    // With launched set to false the runner only prepares the engine. The test calls run.launch()
    // itself, after it has made the delegate, and can set or inspect things in between.
    return {.frameWidth = width,
            .frameHeight = height,
            .language = language,
            .platform = platform,
            .resources = "",
            .launched = false};
}

// Holds nothing of its own; it gives the launch tests one suite and the lifecycle fixture a base.
class Launch : public ::testing::Test {};

// One screen and what the launch must make of it: the platform and frame size go in, the rest are
// the expected results. The last field is the y position of a layer made with
// STUILayer::createZ().
struct ProfileCase {
    const char* screen;
    Platform platform;
    int width, height;
    bool is2048;
    float visibleHeight;  // design units
    float uiScale;
    float createZY;
};

TEST_F(Launch, ProfileScaleAndShiftFollowThePlatformAndTheFrame) {
    // On the iPad and the desktop the large profile needs a longer side above 2000: 2000x1500
    // stays small, 2001x1500 and the portrait 1200x2001 do not. The Android and iPhone rows stay
    // small even at 2560 and 2436. The interface scale is the visible height over 768, or over
    // 1536 in the large profile, and at most 1: 1152 / 1536 = 0.75. The shift is not tied to a
    // scale below 1, as the 3:2 desktop has 683 / 768 and still no shift.
    const ProfileCase cases[] = {
        {"Android 2560x1600", Platform::Android, 2560, 1600, false, 640, 640.f / 768.f, -71},
        {"iPad 2048x1536", Platform::IPad, 2048, 1536, true, 1536, 1, 0},
        {"iPad 2000x1500", Platform::IPad, 2000, 1500, false, 768, 1, 0},
        {"iPad 2001x1500", Platform::IPad, 2001, 1500, true, 1536, 1, 0},
        {"iPad portrait 1536x2048", Platform::IPad, 1536, 2048, true, 2731, 1, 0},
        {"iPad 2560x1440", Platform::IPad, 2560, 1440, true, 1152, 0.75f, -71},
        {"iPhone 2436x1125", Platform::IPhone, 2436, 1125, false, 473, 473.f / 768.f, -71},
        {"desktop 16:9", Platform::Desktop, 1920, 1080, false, 576, 0.75f, -71},
        {"desktop 4:3", Platform::Desktop, 1024, 768, false, 768, 1, 0},
        {"desktop 3:2", Platform::Desktop, 1536, 1024, false, 683, 683.f / 768.f, 0},
        // The desktop follows the iPad's rule, so that large screens get the sharp pictures.
        {"desktop 2560x1600", Platform::Desktop, 2560, 1600, true, 1280, 1280.f / 1536.f, -71},
        {"desktop 2000x1500", Platform::Desktop, 2000, 1500, false, 768, 1, 0},
        {"desktop 3840x2160", Platform::Desktop, 3840, 2160, true, 1152, 0.75f, -71},
        {"desktop portrait 1200x2001", Platform::Desktop, 1200, 2001, true, 3416, 1, 0},
    };
    for (const ProfileCase& c : cases) {
        SCOPED_TRACE(c.screen);
        // Each row gets its own runner and delegate, so that the profile and scale set by one
        // launch cannot carry over into the next row.
        gametest::GameRunner run(beforeLaunch(c.width, c.height, c.platform));
        AppDelegate app;
        ASSERT_TRUE(run.launch(app));
        EXPECT_EQ(AppGlobal::IS_2048, c.is2048);
        const float designWidth = c.is2048 ? 2048 : 1024;
        EXPECT_EQ(run.director().view().getResolutionPolicy(), engine::ResolutionPolicy::FixedWidth);
        // The width is fixed and the height follows from the frame's shape, rounded up: 1200x2001
        // gives 2048 * 2001 / 1200 = 3415.04, hence 3416.
        EXPECT_EQ(run.director().getVisibleSize(), engine::Size(designWidth, c.visibleHeight));
        EXPECT_FLOAT_EQ(AppGlobal::UI_SCALE, c.uiScale);
        // The division is done in float and then widened. The double 1.0 / 60.0 differs from that
        // after some seven digits and would fail this comparison.
        EXPECT_DOUBLE_EQ(run.director().getAnimationInterval(), double(1.0f / 60.0f));

        // The layers are made after the launch because createZ() is expected to carry this row's
        // interface scale, which the launch sets. The plain layer is the counter-check: it stays
        // at y 0 on the same screen.
        STUILayer* plain = STUILayer::create();
        STUILayer* shifted = STUILayer::createZ();
        ASSERT_NE(plain, nullptr);
        ASSERT_NE(shifted, nullptr);
        EXPECT_FLOAT_EQ(plain->getPositionY(), 0);
        EXPECT_FLOAT_EQ(shifted->getPositionY(), c.createZY);
        EXPECT_FLOAT_EQ(shifted->getScale(), c.uiScale);
        EXPECT_EQ(shifted->getContentSize(), engine::Size(designWidth, c.visibleHeight));
        EXPECT_EQ(shifted->getOpacity(), 0);  // transparent

        // The loading screen is the first scene (empty here: no resources).
        EXPECT_NE(run.runningScene(), nullptr);
    }
}

// The folder of the active profile comes before the other one, and within each the language folder
// comes before the general one, so a translated picture wins and the other profile fills the gaps.
// Dutch and Polish have no folder of their own here and use ui-en; "pt_BR" is reduced to "pt". The
// iPad row is the one in the large profile, so its two halves are swapped.
TEST_F(Launch, SearchPathsPutTheLanguageFolderOfTheProfileFirst) {
    struct Case {
        const char* language;
        Platform platform;
        int width, height;
        std::vector<std::string> paths;
    };
    const Case cases[] = {
        {"nl",
         Platform::Desktop,
         1024,
         768,
         {"ui-1024X768/ui-en", "ui-1024X768", "ui-2048X1536/ui-en", "ui-2048X1536"}},
        {"pl_PL",
         Platform::Android,
         2560,
         1600,
         {"ui-1024X768/ui-en", "ui-1024X768", "ui-2048X1536/ui-en", "ui-2048X1536"}},
        {"pt_BR",
         Platform::Desktop,
         1024,
         768,
         {"ui-1024X768/ui-pt", "ui-1024X768", "ui-2048X1536/ui-pt", "ui-2048X1536"}},
        {"fr", Platform::IPad, 2048, 1536, {"ui-2048X1536/ui-fr", "ui-2048X1536", "ui-1024X768/ui-fr", "ui-1024X768"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        gametest::GameRunner run(beforeLaunch(c.width, c.height, c.platform, c.language));
        AppDelegate app;
        ASSERT_TRUE(run.launch(app));
        // Comparing the whole vectors checks the order as well, which is what decides between
        // files of the same name.
        EXPECT_EQ(engine::FileUtils::getInstance().searchPaths(), c.paths);
    }
}

// The launch must come first and the listener before show(): the event is delivered inside that
// call, not queued for the next frame, so a listener added later would miss it.
TEST_F(Launch, InterstitialHandOffsBecomeCustomEventsThatRunAtOnce) {
    gametest::GameRunner run(beforeLaunch());
    AppDelegate app;
    ASSERT_TRUE(run.launch(app));
    int heard = 0;
    run.director().eventDispatcher().addCustomListener(host::Interstitial::MODE_INTERSTITIAL,
                                                       [&](engine::CustomEvent*) { ++heard; });
    host::Interstitial::getInstance()->show(host::Interstitial::MODE_INTERSTITIAL);
    EXPECT_EQ(heard, 1);  // before show() returned
    // The literal is used here on purpose beside the constant above, so a change to the constant's
    // text fails the test.
    EXPECT_EQ(run.customEventCount("Mode_Interstitial"), 1u);
    EXPECT_EQ(host::Interstitial::getInstance()->getName(), "Mode_Interstitial");
}

TEST_F(Launch, LanguageSuffixes) {
    gametest::GameRunner run(beforeLaunch());
    // From "nl" onwards the codes have no suffix of their own and fall back on "en"; the ones
    // before it map to themselves.
    const std::pair<const char*, const char*> cases[] = {
        {"zh", "zh"}, {"fr", "fr"}, {"it", "it"}, {"de", "de"}, {"es", "es"}, {"ru", "ru"}, {"ko", "ko"},
        {"ja", "ja"}, {"hu", "hu"}, {"pt", "pt"}, {"ar", "ar"}, {"en", "en"}, {"nl", "en"}, {"no", "en"},
        {"nb", "en"}, {"pl", "en"}, {"tr", "en"}, {"uk", "en"}, {"ro", "en"}, {"bg", "en"}, {"sv", "en"},
    };
    for (auto [code, suffix] : cases) {
        // No new launch takes place between the codes, so the suffix has to follow the language of
        // the moment and not one remembered from an earlier round.
        engine::Application::getInstance().setLanguageCode(code);
        EXPECT_STREQ(namespaceST::STResManager::getInstance()->getCurrentLanguageSuffix(), suffix) << code;
    }
    // destroy() clears the instance: the next one is a fresh object.
    namespaceST::STResManager::destroy();
    EXPECT_NE(namespaceST::STResManager::getInstance(), nullptr);
}

// ---- background and foreground ----

class Lifecycle : public Launch {
protected:
    // The files hold one letter each and no real sound: the test looks at the calls the audio
    // backend records, not at what is heard.
    void SetUp() override {
        dir.write("res/sounds/in_game.mp3", "m");
        dir.write("res/sounds/tap_button.mp3", "t");
    }
    // The same settings as before a launch, but with a resource folder, since the two sounds must
    // be found by name.
    gametest::GameRunnerConfig sounds() const {
        gametest::GameRunnerConfig c = beforeLaunch();
        c.resources = dir.file("res");
        return c;
    }
    testsupport::TempDir dir;
};

// The game scene's own pause on going to the background is tested with the
// real scene (tests/game/scene); here a scene that only carries tag 11.
TEST_F(Lifecycle, BackgroundStopsDrawingPausesMusicAndStopsEffects) {
    gametest::GameRunner run(sounds());
    AppDelegate app;
    // This test does not go through run.launch(), so the delegate is registered by hand; the
    // background and foreground steps reach its code through the application.
    engine::Application::getInstance().setDelegate(&app);
    engine::Scene* game = engine::Scene::create();
    game->setTag(AppDelegate::GAME_SCENE_TAG);
    run.runScene(game);

    auto& audio = engine::AudioEngine::getInstance();
    audio.playBackgroundMusic("sounds/in_game.mp3", true);
    audio.playEffect("sounds/tap_button.mp3");
    run.runFrames(1);
    // Drops the calls made by starting the music and the effect, so that the list compared below
    // holds only what going to the background caused.
    run.audio().clearCalls();

    const uint64_t drawn = run.renderer().framesDrawn();
    run.enterBackground();
    EXPECT_FALSE(run.director().isAnimating());
    std::vector<engine::AudioCall::Kind> heard;
    for (const auto& call : run.audio().calls()) heard.push_back(call.kind);
    // The whole list is compared: the music is paused first, then the effects are stopped, and no
    // other audio call may appear.
    EXPECT_EQ(heard, (std::vector{engine::AudioCall::Kind::PauseMusic, engine::AudioCall::Kind::StopAllEffects}));
    EXPECT_TRUE(run.audio().isMusicPaused());
    // Frames still pass here while the director is not animating, so an unchanged count shows that
    // drawing stopped and not merely that no time went by.
    run.runFrames(5);
    EXPECT_EQ(run.renderer().framesDrawn(), drawn);  // nothing drawn in the background
    // Tag 11 on a scene that is no game scene: left alone.
    EXPECT_EQ(run.runningScene(), game);
    EXPECT_EQ(game->getChildrenCount(), 0u);

    // Cleared again so that the counts below belong to the return to the foreground alone.
    run.audio().clearCalls();
    run.enterForeground();
    EXPECT_TRUE(run.director().isAnimating());
    EXPECT_TRUE(run.audio().isMusicPlaying());
    EXPECT_EQ(run.audio().count(engine::AudioCall::Kind::ResumeMusic), 1u);
    EXPECT_EQ(run.audio().count(engine::AudioCall::Kind::ResumeAllEffects), 0u);  // effects stay stopped
    run.runFrames(1);
    EXPECT_GT(run.renderer().framesDrawn(), drawn);
}

}  // namespace
