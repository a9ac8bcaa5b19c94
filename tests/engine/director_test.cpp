// The scene runner: scene changes (plain and sliding), stopping and starting
// drawing, ending; the view's fixed-width sizes; the application object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestNodes.h"
#include "engine/Engine.h"
#include "engine/headless/HeadlessRunner.h"

using namespace engine;
using testnodes::Journal;
using testnodes::JournalScene;

// Holds the order of a plain change: the request only queues the scene, and the next frame takes
// the old scene through exit start, exit and cleanup before the new one hears enter and entered.
// The two scenes are never live together.
TEST(SceneChange, PlainReplaceExitsTheOldSceneBeforeTheNewOneEnters) {
    Journal journal;  // outlives the runner, whose teardown writes to it
    HeadlessRunner run;
    run.runScene(JournalScene::create("old", journal));
    EXPECT_EQ(journal, (Journal{"old.enter", "old.entered"}));
    journal.clear();

    // Watches the old scene without holding it, so the expired check at the end proves that the
    // same frame also let go of the last reference.
    WeakRef<Scene> old(run.runningScene());
    JournalScene* next = JournalScene::create("new", journal);
    run.director().replaceScene(next);
    EXPECT_TRUE(journal.empty());  // takes effect in the next frame
    run.runFrames(1);
    EXPECT_EQ(journal, (Journal{"old.exitStart", "old.exit", "old.cleanup", "new.enter", "new.entered"}));
    EXPECT_EQ(run.runningScene(), next);
    EXPECT_TRUE(old.expired());
}

TEST(SceneChange, SlideInFromTheRightTakesHalfASecond) {
    Journal journal;  // outlives the runner, whose teardown writes to it
    HeadlessRunner run;
    JournalScene* oldScene = JournalScene::create("old", journal);
    run.runScene(oldScene);
    testnodes::TouchBox* box = testnodes::TouchBox::create("box", Rect(0, 0, 1024, 768), journal);
    JournalScene* next = JournalScene::create("new", journal);
    next->addChild(box);
    WeakRef<Scene> old(oldScene);
    journal.clear();

    run.director().replaceScene(next, SceneTransition::SlideInFromRight, 0.5f);
    run.runFrames(1);  // the slide starts on this frame
    // Only the first half of each handover runs when the slide starts. The old scene's exit and
    // the new scene's entered wait for the end of the slide, since both stay on screen until then,
    // yet the runner already names the new scene as the running one.
    EXPECT_EQ(journal, (Journal{"old.exitStart", "new.enter"}));
    EXPECT_EQ(run.runningScene(), next);
    EXPECT_TRUE(run.director().isInTransition());
    EXPECT_EQ(next->getPositionX(), 1024);
    journal.clear();

    // Both scenes move by the same amount: 15 frames are 0.25 s of the 0.5 s slide, so the new
    // scene has come from 1024 to 512 and the old one has gone from 0 to -512.
    run.runFrames(15);  // a quarter of a second in: half way
    EXPECT_NEAR(next->getPositionX(), 512, 1e-2);
    EXPECT_NEAR(oldScene->getPositionX(), -512, 1e-2);
    run.tap({500, 500});  // no touches while the scenes move
    EXPECT_TRUE(journal.empty());

    // The tap above used two frames of its own, one more than the touch down alone would suggest:
    // 1 + 15 + 2 + 13 = 31. If the tap helper took a different number of frames, this count would
    // have to change with it.
    run.runFrames(13);  // frame 31: 30 frames after the start
    EXPECT_EQ(run.frame(), 31u);
    EXPECT_EQ(journal, (Journal{"old.exit", "new.entered", "old.cleanup"}));
    EXPECT_FALSE(run.director().isInTransition());
    EXPECT_EQ(next->getPositionX(), 0);
    // The old scene is only required to be gone a frame after its cleanup, unlike in the plain
    // change, where it goes within the same frame.
    run.runFrames(1);
    EXPECT_TRUE(old.expired());
    journal.clear();
    run.tap({500, 500});
    EXPECT_EQ(journal, (Journal{"box.began", "box.ended"}));
}

TEST(SceneChange, BothScenesAreDrawnDuringTheSlide) {
    HeadlessRunner run;
    Scene* a = Scene::create();
    a->addChild(ColorLayer::create({255, 0, 0, 255}));
    run.runScene(a);
    Scene* b = Scene::create();
    b->addChild(ColorLayer::create({0, 0, 255, 255}));
    run.director().replaceScene(b, SceneTransition::SlideInFromRight);
    // One frame to start and 15 to move. That this is half way shows that the slide lasts half a
    // second when no duration is given.
    run.runFrames(16);
    const auto& verts = run.renderer().lastFrameVertices();
    // Four vertices per layer, the old scene's first. Index 0 and index 4 are therefore the lower
    // left corners of the two layers, and their x values are the scenes' own offsets.
    ASSERT_EQ(verts.size(), 8u);  // two quads, one run (same texture 0)
    EXPECT_EQ(run.renderer().lastFrame().size(), 1u);
    EXPECT_EQ(verts[0].color, (Color4B{255, 0, 0, 255}));
    EXPECT_NEAR(verts[0].x, -512, 0.01);  // the old scene half way out
    EXPECT_EQ(verts[4].color, (Color4B{0, 0, 255, 255}));
    EXPECT_NEAR(verts[4].x, 512, 0.01);
}

TEST(SceneChange, ReplaceDuringASlideFinishesItFirst) {
    Journal journal;  // outlives the runner, whose teardown writes to it
    HeadlessRunner run;
    run.runScene(JournalScene::create("a", journal));
    run.director().replaceScene(JournalScene::create("b", journal), SceneTransition::SlideInFromRight);
    run.runFrames(5);
    journal.clear();
    run.director().replaceScene(JournalScene::create("c", journal));
    run.runFrames(1);
    // The pending change first completes the slide, although only a few of its 30 frames have run:
    // a exits and is cleaned up, and b hears entered. Only then does b leave like any other scene,
    // so b gets a full set of calls even though it never came to rest.
    EXPECT_EQ(journal, (Journal{"a.exit", "b.entered", "a.cleanup", "b.exitStart", "b.exit", "b.cleanup", "c.enter",
                                "c.entered"}));
    // A slide turns input off. Cutting it short must turn input on again, or scene c would never
    // hear a touch.
    EXPECT_TRUE(run.director().eventDispatcher().isInputEnabled());
}

TEST(Loop, StoppedDrawingHoldsTimersAndDrawingButHearsInput) {
    HeadlessRunner run;
    Scene* scene = Scene::create();
    scene->addChild(ColorLayer::create({1, 2, 3, 255}));
    run.runScene(scene);
    int ticks = 0;
    scene->schedule([&](float) { ++ticks; }, "clock", 1.0f);
    run.runFrames(30);
    const uint64_t drawn = run.renderer().framesDrawn();
    run.director().stopAnimation();
    Journal journal;
    // Added after drawing has stopped, so the box must hear the tap without having been drawn
    // once.
    scene->addChild(testnodes::TouchBox::create("box", Rect(0, 0, 100, 100), journal));
    run.runFrames(300);
    run.tap({10, 10});
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(run.renderer().framesDrawn(), drawn);
    EXPECT_EQ(journal, (Journal{"box.began", "box.ended"}));
    run.director().startAnimation();
    // The one-second timer needs 60 counted frames: 30 from before the stop and 30 from here,
    // after the one with dt 0. Had the 300 stopped frames counted as well, five more seconds would
    // have passed and ticks would be well above 1.
    run.runFrames(31);  // the first frame back has dt 0
    EXPECT_EQ(ticks, 1);
    EXPECT_GT(run.renderer().framesDrawn(), drawn);
}

TEST(Loop, QuitEndsTheLoopAndCleansUpTheScene) {
    Journal journal;  // outlives the runner, whose teardown writes to it
    HeadlessRunner run;
    run.runScene(JournalScene::create("only", journal));
    journal.clear();
    // Queued before run() is called, because run() keeps control until something ends the loop.
    run.backend().pushSimple(InputEvent::Type::Quit);
    EXPECT_EQ(run.director().run(), 0);
    EXPECT_TRUE(run.director().hasEnded());
    EXPECT_EQ(run.director().runningScene(), nullptr);
    EXPECT_EQ(journal, (Journal{"only.exitStart", "only.exit", "only.cleanup"}));
    EXPECT_FALSE(run.director().mainLoopStep());
}

// Runners share process-wide objects such as the application and the frame pool, so whatever one
// test leaves there would leak into the next. The inner block destroys the first runner before the
// second is made. The timer (1 s) and the move (10 s) both outlast the three frames, so they are
// still pending at teardown.
TEST(Loop, EachRunnerStartsFromACleanEngine) {
    {
        HeadlessRunner first;
        Scene* s = Scene::create();
        first.runScene(s);
        s->schedule([](float) {}, "left behind", 1);
        s->runAction(MoveBy::create(10, {1, 1}));
        first.director().eventDispatcher().addListener(TouchListener::create(), s);
        first.director().eventDispatcher().addCustomListener("x", [](CustomEvent*) {});
        Application::getInstance().setLanguageCode("fr");
        first.runFrames(3);
    }
    HeadlessRunner second;
    EXPECT_EQ(second.director().runningScene(), nullptr);
    EXPECT_EQ(second.director().scheduler().timerCount(), 0u);
    EXPECT_EQ(second.director().eventDispatcher().listenerCount(), 0u);
    EXPECT_EQ(second.frame(), 0u);
    EXPECT_EQ(Application::getInstance().getLanguageCode(), "en");
    EXPECT_EQ(AutoreleasePool::framePool().size(), 0u);
}

TEST(ViewSizes, FixedWidthFollowsTheFramesAspectRatio) {
    struct Case {
        int frameW, frameH;
        float designW, designH;
        float visibleH;
        float scale;
    };
    // The design width is kept and the height follows from the frame: scale = frameW / designW,
    // visible height = frameH / scale, rounded up. For 1920 x 1080 on a width of 1024 the scale is
    // 1.875 and the height 1080 / 1.875 = 576.
    const Case cases[] = {
        {1024, 768, 1024, 768, 768, 1},   // 4:3
        {2048, 1536, 1024, 768, 768, 2},  // 4:3, twice the pixels
        {2048, 1536, 2048, 1536, 1536, 1},
        {1920, 1080, 1024, 768, 576, 1.875f},  // 16:9
        {1280, 720, 2048, 1536, 1152, 0.625f},
        {1536, 1024, 1024, 768, 683, 1.5f},             // 3:2: 682.67 rounds up
        {2160, 1440, 2048, 1536, 1366, 2160.f / 2048},  // 1365.33 rounds up
        {960, 640, 1024, 768, 683, 0.9375f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.frameW) + "x" + std::to_string(c.frameH) + " design " +
                     std::to_string(int(c.designW)));
        View view;
        view.setFrameSize(Size(float(c.frameW), float(c.frameH)));
        view.setDesignResolutionSize(c.designW, c.designH, ResolutionPolicy::FixedWidth);
        EXPECT_EQ(view.getVisibleSize(), Size(c.designW, c.visibleH));
        // The design size now reports the adjusted height; the size that was asked for stays
        // available separately.
        EXPECT_EQ(view.getDesignResolutionSize(), Size(c.designW, c.visibleH));
        EXPECT_EQ(view.getRequestedDesignSize(), Size(c.designW, c.designH));
        EXPECT_EQ(view.getVisibleOrigin(), Vec2(0, 0));
        EXPECT_FLOAT_EQ(view.getScaleX(), c.scale);
        // One scale serves both axes and comes from the width. Taking it from the rounded height
        // would give 1024 / 683, slightly under 1.5, in the 1536 x 1024 case.
        EXPECT_FLOAT_EQ(view.getScaleY(), c.scale);
        // Design y runs up and frame y runs down, so the design's lower right corner is the
        // frame's last row. The flip has to use the real frame height: 683 x 1.5 would give 1024.5
        // instead of 1024.
        const Vec2 corner = view.designToFrame({c.designW, 0});
        EXPECT_FLOAT_EQ(corner.x, float(c.frameW));
        EXPECT_FLOAT_EQ(corner.y, float(c.frameH));
        const Vec2 back = view.frameToDesign({float(c.frameW) / 2, float(c.frameH)});
        EXPECT_FLOAT_EQ(back.x, c.designW / 2);
        EXPECT_FLOAT_EQ(back.y, 0);
    }
}

TEST(ViewSizes, RunnerScenesAndLayersTakeTheVisibleSize) {
    // A width of 1024 on a 16:9 frame leaves a height of 576, and scenes and layers made without a
    // size must take that rather than 768.
    HeadlessRunner run({.frameWidth = 1920, .frameHeight = 1080, .dpi = 326});
    EXPECT_EQ(run.director().getWinSize(), Size(1024, 576));
    EXPECT_EQ(run.director().view().getDpi(), 326);
    EXPECT_EQ(Scene::create()->getContentSize(), Size(1024, 576));
    EXPECT_EQ(Layer::create()->getContentSize(), Size(1024, 576));
    EXPECT_TRUE(Layer::create()->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(ColorLayer::create({0, 0, 0, 0})->getContentSize(), Size(1024, 576));
}

namespace {
// Notes each call in order and passes background and foreground on to the application, which stops
// and starts the director's drawing. With launchResult false it starts no scene and reports
// failure.
struct RecordingDelegate : ApplicationDelegate {
    Journal calls;
    bool launchResult = true;
    bool applicationDidFinishLaunching() override {
        calls.push_back("launch");
        if (launchResult) Director::getInstance().runScene(Scene::create());
        return launchResult;
    }
    void applicationDidEnterBackground() override {
        calls.push_back("background");
        Application::getInstance().stopDrawing();
    }
    void applicationWillEnterForeground() override {
        calls.push_back("foreground");
        Application::getInstance().startDrawing();
    }
};
}  // namespace

TEST(ApplicationObject, DelegateHearsLaunchBackgroundAndForeground) {
    HeadlessRunner run;
    RecordingDelegate app;
    ASSERT_TRUE(run.launch(app));
    ASSERT_NE(run.runningScene(), nullptr);
    run.enterBackground();
    EXPECT_FALSE(run.director().isAnimating());
    run.enterForeground();
    EXPECT_TRUE(run.director().isAnimating());
    EXPECT_EQ(app.calls, (Journal{"launch", "background", "foreground"}));

    RecordingDelegate failing;
    failing.launchResult = false;
    EXPECT_FALSE(run.launch(failing));
    EXPECT_TRUE(run.log().contains("launch failed"));
}

TEST(ApplicationObject, LanguageAndPlatformAreInjectable) {
    HeadlessRunner run;
    Application& app = Application::getInstance();
    // The part before an underscore or hyphen is kept and put in lower case. A tag that is empty
    // or too short gives "en"; "english" gives the same.
    const std::pair<const char*, const char*> languages[] = {
        {"fr", "fr"}, {"pt_BR", "pt"}, {"zh-Hans", "zh"}, {"AR", "ar"}, {"", "en"}, {"x", "en"}, {"english", "en"},
    };
    for (auto [tag, code] : languages) {
        app.setLanguageCode(tag);
        EXPECT_EQ(app.getLanguageCode(), code) << tag;
    }
    Platform p = Platform::Desktop;
    EXPECT_TRUE(parsePlatform("iPad", p));
    EXPECT_EQ(p, Platform::IPad);
    EXPECT_TRUE(parsePlatform("android", p));
    EXPECT_EQ(p, Platform::Android);
    // A name that is not known returns false and leaves the output alone, so p still holds Android
    // from the call before and a caller's default survives a bad name.
    EXPECT_FALSE(parsePlatform("toaster", p));
    EXPECT_EQ(p, Platform::Android);
    EXPECT_STREQ(platformName(Platform::IPhone), "iphone");
}
