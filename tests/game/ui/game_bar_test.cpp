// The game bar of a real game: layout, the hint button's three states with
// the stored count, the recharge and its pause, resume from a saved
// percentage, the pause button, and touches that stop at the bar.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "game/map/GameSaveHelper.h"
#include "game/ui/GamePauseLayer.h"
#include "utilities/PersistentRecords.h"
#include "widgets/BackStack.h"
#include "widgets/STButton.h"

using namespace engine;
using uitest::GameFixture;

namespace {

struct BarLayout {
    bool is2048;
    Vec2 pause, hint, badge;
    float clockY;
    float numberSize, clockSize;
};

class GameBarLayout : public ::testing::TestWithParam<BarLayout> {};

bool isExhausted(GameUILayer* bar) {
    return bar->getHintButton()->getNormalSpriteFrame() == uitest::frameNamed("ui04_hint_u.png") &&
           bar->getBadge()->getChildByTag(GameUILayer::PLUS_SIGN_TAG) != nullptr &&
           bar->getNumberLabel()->getString().empty();
}

}  // namespace

TEST_P(GameBarLayout, ElementsStandWhereTheBarPutsThem) {
    const BarLayout& c = GetParam();
    GameFixture game(c.is2048);
    ASSERT_NE(game.start(SearchMode::Picture), nullptr);
    GameUILayer* bar = game.bar();
    EXPECT_EQ(bar->getPosition(), Vec2(0, 0));
    EXPECT_EQ(bar->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(bar->getContentSize(), bar->getBar()->getContentSize());
    EXPECT_EQ(bar->getBar()->getLocalZOrder(), 11);
    EXPECT_EQ(bar->getPauseButton()->getPosition(), c.pause);
    EXPECT_EQ(bar->getHintButton()->getPosition(), c.hint);
    EXPECT_EQ(bar->getChargeOverlay()->getPosition(), c.hint);
    EXPECT_EQ(bar->getChargeOverlay()->getTag(), 21);
    EXPECT_FALSE(bar->getChargeOverlay()->isVisible());
    EXPECT_EQ(bar->getBadge()->getPosition(), c.badge);
    EXPECT_EQ(bar->getClockLabel()->getPosition(), Vec2(bar->getBar()->getContentSize().width / 2, c.clockY));
    EXPECT_EQ(bar->getNumberLabel()->getFontSize(), c.numberSize);
    EXPECT_EQ(bar->getClockLabel()->getFontSize(), c.clockSize);
    // The scene shows the clock at once; with nothing stored there are 5 hints.
    EXPECT_FALSE(bar->getClockLabel()->getString().empty());
    EXPECT_EQ(bar->getNumberLabel()->getString(), "5");
    EXPECT_EQ(bar->getHintQuantity(), 5);
    EXPECT_EQ(game.list()->getPosition(), Vec2(c.is2048 ? 330 : 165, 0));
    EXPECT_EQ(game.list()->getContentSize(), Size(c.is2048 ? 1390 : 695, c.is2048 ? 170 : 85));
    EXPECT_EQ(game.list()->getPager()->getPosition(), Vec2(c.is2048 ? 105 : 52.5f, 0));
    EXPECT_EQ(game.list()->getPageSize(), Size(c.is2048 ? 1180 : 590, c.is2048 ? 170 : 85));
    EXPECT_EQ(game.list()->getPreviousArrow()->getPosition(), Vec2(0, c.is2048 ? 85 : 42));
    EXPECT_EQ(game.list()->getPreviousArrow()->getAnchorPoint(), Vec2(0, 0.5f));
    EXPECT_EQ(game.list()->getNextArrow()->getPosition(), Vec2(c.is2048 ? 1390 : 695, c.is2048 ? 85 : 42));
    EXPECT_EQ(game.list()->getNextArrow()->getAnchorPoint(), Vec2(1, 0.5f));

    bar->updateGameTime("01:59");
    EXPECT_EQ(bar->getClockLabel()->getString(), "01:59");
}

INSTANTIATE_TEST_SUITE_P(Profiles, GameBarLayout,
                         ::testing::Values(BarLayout{false, {63, 43}, {964, 43}, {944, 60}, 100, 27, 25},
                                           BarLayout{true, {127, 86}, {1928, 86}, {1888, 120}, 200, 55, 50}),
                         [](const auto& info) { return info.param.is2048 ? "p2048" : "p1024"; });

// Ready -> recharging -> ready -> exhausted, with the stored count; the
// grey button answers at once and opens the pause panel.
TEST(GameBar, HintButtonThroughItsThreeStates) {
    GameFixture game;
    PersistentRecords::setHintQuantity(2);
    ASSERT_NE(game.start(SearchMode::Picture), nullptr);
    GameUILayer* bar = game.bar();
    STButton* hint = bar->getHintButton();
    EXPECT_EQ(bar->getNumberLabel()->getString(), "2");
    EXPECT_EQ(hint->getNormalSpriteFrame(), uitest::frameNamed("ui04_hint.png"));

    // A hint: recharging for 30 s, one hint left, stored at once.
    game.list()->getPager()->turnToPage(2);
    game.run.runSeconds(0.2);
    game.tapNode(hint);
    EXPECT_TRUE(uitest::lastEffectIs(game.run, "sounds/hint.mp3"));
    EXPECT_EQ(game.host().count("game_hint"), 1u);
    EXPECT_TRUE(bar->isCharging());
    EXPECT_FALSE(hint->isEnabled());
    EXPECT_TRUE(bar->getChargeOverlay()->isVisible());
    EXPECT_EQ(bar->getNumberLabel()->getString(), "1");
    EXPECT_EQ(PersistentRecords::getHintQuantity(), 1);
    game.run.runSeconds(0.2);
    EXPECT_EQ(game.list()->getPager()->getFocusPageIndex(), 0u);  // the hinted entry's page
    EXPECT_GT(bar->getHintChargingPercentage(), 95.f);

    // A tap while recharging does nothing, and stays on the bar.
    game.tapNode(hint);
    EXPECT_EQ(game.host().count("game_hint"), 1u);
    EXPECT_EQ(bar->getHintQuantity(), 1);

    game.run.runSeconds(15);
    EXPECT_NEAR(bar->getHintChargingPercentage(), 50.f, 1.f);
    game.run.runSeconds(15);
    EXPECT_FALSE(bar->isCharging());
    EXPECT_TRUE(hint->isEnabled());
    EXPECT_FALSE(bar->getChargeOverlay()->isVisible());
    EXPECT_EQ(bar->getHintChargingPercentage(), 0.f);

    // The last hint: grey with a plus sign, usable at once.
    game.tapNode(hint);
    EXPECT_EQ(game.host().count("game_hint"), 2u);
    EXPECT_EQ(PersistentRecords::getHintQuantity(), 0);
    EXPECT_TRUE(isExhausted(bar));
    EXPECT_FALSE(bar->isCharging());
    EXPECT_TRUE(hint->isEnabled());
    game.run.runSeconds(31);
    EXPECT_TRUE(hint->isEnabled());
    EXPECT_EQ(hint->getSpriteFrame(), uitest::frameNamed("ui04_hint_u.png"));

    // Exhausted: the tap pauses the game; nothing is spent.
    game.tapNode(hint);
    EXPECT_TRUE(game.scene->isPaused());
    EXPECT_NE(dynamic_cast<GamePauseLayer*>(game.scene->getChildByTag(20)), nullptr);
    EXPECT_EQ(game.host().count("game_hint_invalid"), 1u);
    EXPECT_EQ(game.host().count("game_hint"), 2u);
    EXPECT_TRUE(uitest::lastEffectIs(game.run, "sounds/tap_button.mp3"));
    EXPECT_EQ(PersistentRecords::getHintQuantity(), 0);
}

TEST(GameBar, NoHintStoredStartsExhausted) {
    GameFixture game;
    PersistentRecords::setHintQuantity(0);
    ASSERT_NE(game.start(SearchMode::Word), nullptr);
    GameUILayer* bar = game.bar();
    EXPECT_TRUE(isExhausted(bar));
    EXPECT_EQ(bar->getHintButton()->getSpriteFrame(), uitest::frameNamed("ui04_hint_u.png"));
    game.tapNode(bar->getHintButton());
    EXPECT_TRUE(game.scene->isPaused());
    EXPECT_EQ(game.host().names(), (std::vector<std::string>{"ads_rectangle", "game_hint_invalid"}));
}

// The recharge runs only while the game runs: 10 s of pause move its end by
// 10 s.
TEST(GameBar, PauseHoldsTheRecharge) {
    GameFixture game;
    ASSERT_NE(game.start(SearchMode::Picture), nullptr);
    GameUILayer* bar = game.bar();
    game.tapNode(bar->getHintButton());
    game.run.runSeconds(10);
    game.tapNode(bar->getPauseButton());
    ASSERT_TRUE(game.scene->isPaused());
    const float held = bar->getHintChargingPercentage();
    game.run.runSeconds(10);
    EXPECT_EQ(bar->getHintChargingPercentage(), held);
    game.scene->resumeGame();
    game.run.runSeconds(19.5);
    EXPECT_TRUE(bar->isCharging());
    game.run.runSeconds(1);
    EXPECT_FALSE(bar->isCharging());
    EXPECT_TRUE(bar->getHintButton()->isEnabled());
}

// Leaving while recharging and resuming carries the charge over: half a
// recharge runs 15 s once the game goes on; leaving while ready stores 0.
TEST(GameBar, ResumedGameRestartsTheRechargeWhereItWas) {
    GameFixture game;
    ASSERT_NE(game.start(SearchMode::Silhouette), nullptr);
    game.tapNode(game.bar()->getHintButton());
    game.run.runSeconds(15);
    game.scene->returnToHome();
    game.run.runFrames(2);
    ASSERT_TRUE(GameScene::hasSnapshot());

    GameScene* resumed = GameScene::recovery();
    ASSERT_NE(resumed, nullptr);
    game.scene = resumed;
    Director::getInstance().replaceScene(resumed);
    game.run.runFrames(2);
    GameUILayer* bar = resumed->getUILayer();
    ASSERT_TRUE(resumed->isPaused());
    EXPECT_TRUE(bar->isCharging());
    EXPECT_FALSE(bar->getHintButton()->isEnabled());
    EXPECT_TRUE(bar->getChargeOverlay()->isVisible());
    const float saved = bar->getHintChargingPercentage();
    EXPECT_NEAR(saved, 50.f, 1.f);
    game.run.runSeconds(5);  // paused: entering the stage did not restart it
    EXPECT_EQ(bar->getHintChargingPercentage(), saved);

    resumed->resumeGame();
    game.run.runSeconds(14.5);
    EXPECT_TRUE(bar->isCharging());
    game.run.runSeconds(1);
    EXPECT_FALSE(bar->isCharging());
    EXPECT_TRUE(bar->getHintButton()->isEnabled());

    // Ready now: leaving stores 0 and the next resume starts ready.
    resumed->returnToHome();
    game.run.runFrames(2);
    GameScene* again = GameScene::recovery();
    ASSERT_NE(again, nullptr);
    game.scene = again;
    Director::getInstance().replaceScene(again);
    game.run.runFrames(2);
    EXPECT_FALSE(again->getUILayer()->isCharging());
    EXPECT_TRUE(again->getUILayer()->getHintButton()->isEnabled());
    EXPECT_EQ(again->getUILayer()->getHintChargingPercentage(), 0.f);
}

TEST(GameBar, SavedPercentagesOutsideTheRangeAreClamped) {
    GameFixture game;
    ASSERT_NE(game.start(SearchMode::Picture), nullptr);
    struct Case {
        float saved;
        bool charging;
        float percentage;
    };
    for (const Case& c : {Case{0, false, 0}, Case{-20, false, 0}, Case{std::nanf(""), false, 0}, Case{250, true, 100},
                          Case{40, true, 40}}) {
        SCOPED_TRACE(c.saved);
        GameUILayer* bar = GameUILayer::recovery(game.scene, c.saved);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->isCharging(), c.charging);
        EXPECT_EQ(bar->getHintButton()->isEnabled(), !c.charging);
        EXPECT_FLOAT_EQ(bar->getHintChargingPercentage(), c.percentage);
    }
}

// Touches on the bar that no button takes never reach what lies beneath;
// touches above it do.
TEST(GameBar, TouchesOnTheBarStopThere) {
    GameFixture game;
    ASSERT_NE(game.start(SearchMode::Picture), nullptr);
    const float barTop = game.bar()->getContentSize().height;
    // The level map itself: a tap on the bar is no wrong tap.
    Sprite* errorTip = game.scene->getMapLayer()->getErrorTip();
    ASSERT_NE(errorTip, nullptr);
    game.run.tap({250, 10});
    EXPECT_FALSE(errorTip->isVisible());

    int beneath = 0;
    auto* under = Layer::create();
    auto* listener = TouchListener::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [&beneath](Touch*, Event*) {
        ++beneath;
        return true;
    };
    Director::getInstance().eventDispatcher().addListener(listener, under);
    game.scene->addChild(under, 3);  // above the map, below the bar
    game.run.runFrames(1);

    game.run.tap({250, 10});          // between the pause button and the list
    game.run.tap({1000, 5});          // the right-hand corner
    game.run.tap({512, barTop - 2});  // the top edge of the bar
    EXPECT_EQ(beneath, 0);
    EXPECT_FALSE(game.scene->isPaused());
    game.run.tap({512, barTop + 40});
    EXPECT_EQ(beneath, 1);
}

TEST(GameBar, PauseButtonPausesAndReports) {
    GameFixture game;
    ASSERT_NE(game.start(SearchMode::Picture), nullptr);
    game.tapNode(game.bar()->getPauseButton());
    EXPECT_TRUE(game.scene->isPaused());
    auto* panel = dynamic_cast<GamePauseLayer*>(game.scene->getChildByTag(20));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getLocalZOrder(), 2147483647);
    EXPECT_TRUE(uitest::lastEffectIs(game.run, "sounds/tap_button.mp3"));
    // The panel's own notice comes as it enters, before the pause is reported.
    EXPECT_EQ(game.host().names(), (std::vector<std::string>{"ads_rectangle", "game_pause"}));
}

// A hint tapped while the last object fades out has nothing to point at:
// it is not spent.
TEST(GameBar, HintDuringTheLastFadeOutIsNotSpent) {
    GameFixture game;
    ASSERT_NE(game.start(SearchMode::Picture), nullptr);
    while (game.names()->count() > 0) ASSERT_TRUE(game.find(0));
    game.tapNode(game.bar()->getHintButton());
    EXPECT_EQ(game.bar()->getHintQuantity(), 5);
    EXPECT_EQ(PersistentRecords::getHintQuantity(), 5);
    EXPECT_EQ(game.host().count("game_hint"), 0u);
    EXPECT_FALSE(game.bar()->isCharging());
}

// Every picture of the bar, its list and the pause panel is needed: without
// one the part is not made (null), and nothing half-built is left behind.
TEST(GameBar, MissingPicturesMakeNoBarAndNoPanel) {
    GameFixture game;
    ASSERT_NE(game.start(SearchMode::Picture), nullptr);
    auto& frames = SpriteFrameCache::getInstance();
    const std::vector<std::string> bar = {"ui04_bar.png",        "ui04_pause.png",  "ui04_hint.png",
                                          "ui04_hint_u.png",     "ui04_number.png", "ui04_previous.png",
                                          "ui04_previous_h.png", "ui04_next.png",   "ui04_next_h.png"};
    const std::vector<std::string> panel = {"ui06_pause_bg.png", "ui06_play.png", "ui06_replay.png", "ui06_menu.png",
                                            "ui06_settings.png"};
    for (const auto& name : bar) {
        SCOPED_TRACE(name);
        frames.removeSpriteFrameByName(name);
        EXPECT_EQ(GameUILayer::create(game.scene), nullptr);
        EXPECT_EQ(GameUILayer::recovery(game.scene, 50), nullptr);
        frames.removeSpriteFramesFromFile("in-game.plist");
        frames.addSpriteFramesWithFile("in-game.plist");
        EXPECT_NE(GameUILayer::create(game.scene), nullptr);
    }
    // No hint left: the plus sign is needed too.
    PersistentRecords::setHintQuantity(0);
    frames.removeSpriteFrameByName("ui04_plus.png");
    EXPECT_EQ(GameUILayer::create(game.scene), nullptr);
    frames.removeSpriteFramesFromFile("in-game.plist");
    frames.addSpriteFramesWithFile("in-game.plist");

    for (const auto& name : panel) {
        SCOPED_TRACE(name);
        const size_t covers = BackStack::sharedBackStack()->size();
        frames.removeSpriteFrameByName(name);
        EXPECT_EQ(GamePauseLayer::create(game.scene, false), nullptr);
        game.run.runFrames(1);  // the half-built panel goes with the frame
        EXPECT_EQ(BackStack::sharedBackStack()->size(), covers);
        frames.removeSpriteFramesFromFile("in-game.plist");
        frames.addSpriteFramesWithFile("in-game.plist");
    }
    EXPECT_NE(GamePauseLayer::create(game.scene, false), nullptr);
}
