// Covers and the back stack driven by real touches and back keys: the veil's
// fade, touch blocking, back-key routing through stacked covers, covers that
// are not the top, and stale entries.
#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "engine/Engine.h"
#include "widgets/BackStack.h"
#include "widgets/CoverLayer.h"

using namespace engine;
using widgettest::Journal;
using widgettest::Listening;
using widgettest::Recorder;

namespace {
struct CoverTest : widgettest::WidgetFixture {
    Listening* screen = nullptr;
    void SetUp() override {
        WidgetFixture::SetUp();
        screen = Listening::create("screen", journal);
        scene->addChild(screen);
    }
    CoverLayer* openCover(int tag, int z = 2147483647) {
        CoverLayer* cover = CoverLayer::create();
        cover->setTag(tag);
        scene->addChild(cover, z);
        return cover;
    }
};
}  // namespace

TEST(BackStackTest, PushPopAndTop) {
    gametest::GameRunner run(widgettest::bareEngine());
    BackStack* stack = BackStack::sharedBackStack();
    EXPECT_EQ(stack->popBackLayer(), nullptr);
    EXPECT_EQ(stack->getTopBackLayer(), nullptr);

    RefPtr<CoverLayer> a(CoverLayer::createWithColor({0, 0, 0, 0}));  // pushes itself
    RefPtr<CoverLayer> b(CoverLayer::createWithColor({0, 0, 0, 0}));
    EXPECT_EQ(stack->size(), 2u);
    EXPECT_EQ(stack->getTopBackLayer(), b.get());

    stack->pushBackLayer(b);  // already the top: unchanged
    EXPECT_EQ(stack->size(), 2u);
    stack->pushBackLayer(a);  // deeper in the list: added again
    EXPECT_EQ(stack->size(), 3u);
    EXPECT_EQ(stack->getTopBackLayer(), a.get());

    // A plain node may be pushed, but it is no cover.
    RefPtr<Node> plain(Node::create());
    stack->pushBackLayer(plain);
    EXPECT_EQ(stack->getTopBackLayer(), nullptr);
    EXPECT_EQ(stack->popBackLayer(), plain.get());

    EXPECT_EQ(stack->popBackLayer(), a.get());
    EXPECT_EQ(stack->popBackLayer(), b.get());
    EXPECT_EQ(stack->popBackLayer(), a.get());
    EXPECT_EQ(stack->popBackLayer(), nullptr);

    // The stack holds no count: a cover it lists dies when its owner lets go,
    // and its entry goes with it.
    stack->pushBackLayer(a);
    a = nullptr;
    run.runFrames(1);  // the factory's autoreleased count goes at the frame's end
    EXPECT_EQ(stack->size(), 0u);
    EXPECT_EQ(stack->getTopBackLayer(), nullptr);

    stack->pushBackLayer(b);
    BackStack::destroy();  // a fresh, empty instance afterwards
    EXPECT_EQ(BackStack::sharedBackStack()->size(), 0u);
    EXPECT_EQ(BackStack::sharedBackStack()->getTopBackLayer(), nullptr);
}

TEST_F(CoverTest, DefaultSetUpIsATaggedVeilFadingFrom80To180) {
    CoverLayer* cover = CoverLayer::create();
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->getTag(), -827414119);
    EXPECT_EQ(cover->getTag(), CoverLayer::COVER_TAG);
    EXPECT_EQ(cover->getColor(), Color3B::black());
    EXPECT_EQ(cover->getOpacity(), 80);
    EXPECT_EQ(cover->getContentSize(), Size(1024, 768));
    EXPECT_EQ(BackStack::sharedBackStack()->getTopBackLayer(), cover);
    scene->addChild(cover, 2147483647);

    run.runSeconds(0.2);
    EXPECT_GT(cover->getOpacity(), 80);
    EXPECT_LT(cover->getOpacity(), 180);
    run.runSeconds(0.2);
    EXPECT_EQ(cover->getOpacity(), 180);

    // With a colour of its own there is no fade.
    CoverLayer* plain = CoverLayer::createWithColor({10, 20, 30, 40});
    scene->addChild(plain);
    run.runSeconds(0.5);
    EXPECT_EQ(plain->getOpacity(), 40);
    EXPECT_EQ(plain->getColor(), (Color3B{10, 20, 30}));
}

TEST_F(CoverTest, TouchesStopAtTheCoverButReachItsChildren) {
    CoverLayer* cover = openCover(20);
    Listening* button = Listening::create("button", journal);
    button->setContentSize({100, 100});
    cover->addChild(button);

    run.tap({500, 400});
    EXPECT_EQ(journal, (Journal{"button.touch"}));

    // Without children the cover still swallows, and says so in the log.
    cover->removeChild(button);
    journal.clear();
    run.tap({500, 400});
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(run.log().contains("CoverLayer::onTouchBegan"));

    // Gone: the screen hears touches again.
    cover->onKeyBackClicked();
    run.tap({500, 400});
    EXPECT_EQ(journal, (Journal{"screen.touch"}));
}

TEST_F(CoverTest, BackKeyClosesTheTopCoverFirstAndNeverReachesTheScreen) {
    Recorder closed(journal, "closed");
    CoverLayer* pause = openCover(20);
    pause->setCloseCallback(&closed, &Recorder::onNode);
    CoverLayer* settings = openCover(30);
    settings->setCloseCallback(&closed, &Recorder::onNode);

    run.pressBack();
    EXPECT_EQ(journal, (Journal{"closed:30"}));
    EXPECT_EQ(scene->getChildByTag(30), nullptr);
    EXPECT_NE(scene->getChildByTag(20), nullptr);

    run.pressBack();
    EXPECT_EQ(journal, (Journal{"closed:30", "closed:20"}));
    EXPECT_EQ(scene->getChildByTag(20), nullptr);
    EXPECT_EQ(BackStack::sharedBackStack()->size(), 0u);

    // No cover left: the screen's own listener has the key.
    run.pressBack();
    EXPECT_EQ(journal, (Journal{"closed:30", "closed:20", "screen.back"}));
}

TEST_F(CoverTest, ACoverThatIsNotTheTopConsumesTheKeyAndDoesNothing) {
    Recorder closed(journal, "closed");
    // The newer cover is drawn beneath the older one: the older one hears
    // the key first, is not the top, and stops it there.
    CoverLayer* older = openCover(20, 100);
    older->setCloseCallback(&closed, &Recorder::onNode);
    CoverLayer* newer = openCover(30, 50);
    newer->setCloseCallback(&closed, &Recorder::onNode);

    run.pressBack();
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(older->getParent(), scene);
    EXPECT_EQ(newer->getParent(), scene);

    // Its own close button calls the same dismissal: still not the top.
    older->onKeyBackClicked();
    EXPECT_TRUE(journal.empty());
    newer->onKeyBackClicked();
    older->onKeyBackClicked();
    EXPECT_EQ(journal, (Journal{"closed:30", "closed:20"}));
}

TEST_F(CoverTest, StaleEntries) {
    Recorder closed(journal, "closed");
    CoverLayer* panel = openCover(20);
    panel->setCloseCallback(&closed, &Recorder::onNode);

    // A cover that leaves the stage without being dismissed but stays alive
    // is a stale top: the panel beneath no longer reacts to the key ...
    RefPtr<CoverLayer> stale(openCover(30));
    stale->removeFromParent();
    run.pressBack();
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(panel->getParent(), scene);

    // ... until a newer cover is pushed above it (and dismissed: the stale
    // entry is the top again).
    CoverLayer* dialog = openCover(40);
    dialog->setCloseCallback(&closed, &Recorder::onNode);
    run.pressBack();
    EXPECT_EQ(journal, (Journal{"closed:40"}));
    run.pressBack();
    EXPECT_EQ(journal, (Journal{"closed:40"}));

    // Once the stale cover is destroyed its entry can't block anything: the
    // panel answers the key again.
    stale = nullptr;
    run.pressBack();
    EXPECT_EQ(journal, (Journal{"closed:40", "closed:20"}));
    run.pressBack();
    EXPECT_EQ(journal, (Journal{"closed:40", "closed:20", "screen.back"}));
}

TEST_F(CoverTest, DismissalRemovesWithCleanupAndCloseCallbackCanBeCleared) {
    Recorder closed(journal, "closed");
    WeakRef<CoverLayer> cover(openCover(20));
    cover->setCloseCallback(&closed, &Recorder::onNode);
    cover->setCloseCallback(static_cast<Recorder*>(nullptr), &Recorder::onNode);  // no target: disabled
    cover->runAction(RepeatForever::create(FadeTo::create(1, 10)));
    run.pressBack();
    run.runFrames(1);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(cover.expired());  // removed with cleanup: no action keeps it
}
