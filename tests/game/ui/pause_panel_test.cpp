// The pause panel over a real paused game: the slide-in, play and the back
// key, the replay question (back key, no, yes, a double tap), home, and the
// settings panel opened over it.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "game/map/ScoringSystem.h"
#include "game/ui/GamePauseLayer.h"
#include "scenes/SettingsLayer.h"
#include "widgets/BackStack.h"
#include "widgets/STAlertDialog.h"
#include "widgets/STButton.h"

using namespace engine;
using uitest::GameFixture;

namespace {

// A game that the tests can bring to its paused state, with helpers that look the panel up and
// read its four buttons.
struct PausedGame : GameFixture {
    explicit PausedGame(bool is2048 = false) : GameFixture(is2048) {}
    // Goes through the real pause button, so the panel opens as it does for a player. Returns null
    // when the game doesn't start or no panel appears, so callers assert on the result before
    // using it.
    GamePauseLayer* pause() {
        if (!start(SearchMode::Picture)) return nullptr;
        tapNode(bar()->getPauseButton());
        run.runSeconds(0.5);  // the slide-in
        return panel();
    }
    // Looks the panel up afresh on each call, so it gives null once the panel has left the scene.
    GamePauseLayer* panel() const { return dynamic_cast<GamePauseLayer*>(scene->getChildByTag(20)); }
    bool buttonsEnabled(GamePauseLayer* p) const {
        return p->getPlayButton()->isEnabled() && p->getReplayButton()->isEnabled() &&
               p->getHomeButton()->isEnabled() && p->getSettingsButton()->isEnabled();
    }
    // Not the negation of buttonsEnabled: with some buttons on and some off both helpers return
    // false, so a half-switched panel fails either check.
    bool buttonsDisabled(GamePauseLayer* p) const {
        return !p->getPlayButton()->isEnabled() && !p->getReplayButton()->isEnabled() &&
               !p->getHomeButton()->isEnabled() && !p->getSettingsButton()->isEnabled();
    }
};

}  // namespace

TEST(PausePanel, SlidesInFlushWithTheLeftEdge) {
    for (bool is2048 : {false, true}) {
        SCOPED_TRACE(is2048);
        PausedGame game(is2048);
        GamePauseLayer* panel = game.pause();
        ASSERT_NE(panel, nullptr);
        Sprite* bg = panel->getBackground();
        EXPECT_NEAR(bg->convertToWorldSpace({0, 0}).x, 0.f, 0.01f);
        EXPECT_NEAR(bg->convertToWorldSpace({0, 0}).y, 0.f, 0.01f);
        // The width is static and so shared by both passes; the second pass shows that it follows
        // the profile now in use.
        EXPECT_EQ(GamePauseLayer::bgWidth, bg->getContentSize().width);
        // The middle of the play button's left edge, in the background's space.
        STButton* play = panel->getPlayButton();
        EXPECT_EQ(play->getParent(), bg);
        EXPECT_EQ(play->getAnchorPoint(), Vec2(0, 0.5f));
        EXPECT_EQ(play->getPosition(), is2048 ? Vec2(150, 1300) : Vec2(75, 650));
        // The small profile halves the large one's coordinates and drops the fraction: 945 / 2 =
        // 472.5 gives 472, and 215 / 2 = 107.5 gives 107 for the settings button.
        EXPECT_EQ(panel->getReplayButton()->getPosition(), is2048 ? Vec2(150, 945) : Vec2(75, 472));
        EXPECT_EQ(panel->getHomeButton()->getPosition(), is2048 ? Vec2(150, 590) : Vec2(75, 295));
        EXPECT_EQ(panel->getSettingsButton()->getPosition(), is2048 ? Vec2(150, 215) : Vec2(75, 107));
        EXPECT_EQ(game.host().count("ads_rectangle"), 1u);
    }
}

// Play and the back key do the same: the game runs again and the panel goes.
TEST(PausePanel, PlayAndBackKeyResume) {
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "back key" : "play");
        PausedGame game;
        GamePauseLayer* panel = game.pause();
        ASSERT_NE(panel, nullptr);
        // The counter may already have moved before this point, so the test compares against the
        // value read here, not against zero.
        const int hidden = game.host().rectHidden;
        if (byKey) game.run.pressBack();
        else game.tapNode(panel->getPlayButton());
        game.run.runFrames(1);
        EXPECT_FALSE(game.scene->isPaused());
        EXPECT_EQ(game.scene->getChildByTag(20), nullptr);
        EXPECT_EQ(game.host().rectHidden, hidden + 1);  // leaving the stage hides the rectangle
        EXPECT_TRUE(uitest::lastEffectIs(game.run, "sounds/tap_button.mp3"));
        // The clock goes on.
        const std::string clock = game.bar()->getClockLabel()->getString();
        // Slightly more than one second, so that a clock counting whole seconds must have changed
        // its text.
        game.run.runSeconds(1.1);
        EXPECT_NE(game.bar()->getClockLabel()->getString(), clock);
    }
}

// The back key on the question closes only the question.
TEST(PausePanel, BackKeyOnTheReplayQuestionClosesOnlyIt) {
    PausedGame game;
    GamePauseLayer* panel = game.pause();
    ASSERT_NE(panel, nullptr);
    const int hidden = game.host().rectHidden;
    game.tapNode(panel->getReplayButton());
    auto* question = dynamic_cast<STAlertDialog*>(panel->getChildByTag(GamePauseLayer::REPLAY_QUESTION_TAG));
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->getMessageLabel()->getString(), AppGlobal::getString("restart_content"));
    EXPECT_EQ(question->getLeftLabel()->getString(), AppGlobal::getString("button_yes"));
    EXPECT_EQ(question->getRightLabel()->getString(), AppGlobal::getString("button_no"));
    EXPECT_TRUE(game.buttonsDisabled(panel));
    EXPECT_EQ(game.host().rectHidden, hidden + 1);

    // The question is on top, so it takes the first press; the panel, still there and enabled
    // again, takes the second.
    game.run.pressBack();
    EXPECT_EQ(panel->getChildByTag(GamePauseLayer::REPLAY_QUESTION_TAG), nullptr);
    EXPECT_EQ(game.panel(), panel);
    EXPECT_TRUE(game.scene->isPaused());
    EXPECT_TRUE(game.buttonsEnabled(panel));
    // Closing the question by the back key asks for no new rectangle, unlike answering No, which
    // brings the count to 2.
    EXPECT_EQ(game.host().count("ads_rectangle"), 1u);  // only the panel's entrance

    // The back key now reaches the panel itself.
    game.run.pressBack();
    EXPECT_FALSE(game.scene->isPaused());
}

TEST(PausePanel, DoubleTapOnReplayOpensOneQuestion) {
    PausedGame game;
    GamePauseLayer* panel = game.pause();
    ASSERT_NE(panel, nullptr);
    const Vec2 at = uitest::centreOf(panel->getReplayButton());
    game.run.tap(at);
    game.run.tap(at);
    size_t questions = 0;
    // Each comparison adds 0 or 1. Walking all the children matters, because a lookup by tag
    // returns a single match and would hide a second question.
    for (Node* child : panel->getChildren()) questions += child->getTag() == GamePauseLayer::REPLAY_QUESTION_TAG;
    EXPECT_EQ(questions, 1u);
    EXPECT_TRUE(game.buttonsDisabled(panel));
}

TEST(PausePanel, NoToTheQuestionKeepsThePause) {
    PausedGame game;
    GamePauseLayer* panel = game.pause();
    ASSERT_NE(panel, nullptr);
    game.tapNode(panel->getReplayButton());
    auto* question = dynamic_cast<STAlertDialog*>(panel->getChildByTag(GamePauseLayer::REPLAY_QUESTION_TAG));
    ASSERT_NE(question, nullptr);
    // The label is only the text; its parent is the node that takes the tap.
    Node* no = question->getRightLabel()->getParent();
    game.tapNode(no);
    EXPECT_EQ(panel->getChildByTag(GamePauseLayer::REPLAY_QUESTION_TAG), nullptr);
    EXPECT_TRUE(game.buttonsEnabled(panel));
    EXPECT_TRUE(game.scene->isPaused());
    // One request comes from the panel's entrance and one from its return after the No.
    EXPECT_EQ(game.host().count("ads_rectangle"), 2u);
    EXPECT_TRUE(game.run.log().contains("set Button Enable......"));
}

// Yes restarts the level with a fresh game, then reports the replay.
TEST(PausePanel, YesRestartsTheLevel) {
    PausedGame game;
    ASSERT_NE(game.start(SearchMode::Picture), nullptr);
    // The finds come before the pause, which is why this test doesn't use pause(). They shorten
    // the list and earn points, so the full list and zero score checked later can only come from a
    // fresh game.
    ASSERT_TRUE(game.find(0));
    ASSERT_TRUE(game.find(0));
    game.run.runSeconds(6);  // the hit window pays its finds
    ASSERT_GT(game.scene->getScoringSystem()->getFinalScore(), 0);
    GameUILayer* oldBar = game.bar();
    game.tapNode(oldBar->getPauseButton());
    game.run.runSeconds(0.5);
    GamePauseLayer* panel = game.panel();
    ASSERT_NE(panel, nullptr);
    game.tapNode(panel->getReplayButton());
    auto* question = dynamic_cast<STAlertDialog*>(panel->getChildByTag(GamePauseLayer::REPLAY_QUESTION_TAG));
    ASSERT_NE(question, nullptr);
    game.tapNode(question->getLeftLabel()->getParent());
    game.run.runFrames(1);

    EXPECT_EQ(game.scene->getChildByTag(20), nullptr);
    EXPECT_FALSE(game.scene->isPaused());
    // The bar is fetched again after the restart; oldBar belongs to the game that was replaced and
    // is not used from here on.
    ASSERT_NE(game.bar(), nullptr);
    EXPECT_EQ(game.names()->count(), 16u);
    EXPECT_EQ(game.scene->getScoringSystem()->getFinalScore(), 0);
    // Being the last event shows that the replay is reported after whatever the restart itself
    // sends.
    EXPECT_EQ(game.host().events.back(), (std::pair<std::string, std::string>{"game_replay", "pause_page"}));
    EXPECT_EQ(game.host().count("game_replay"), 1u);
    // Neither the panel nor the question may stay registered, or the next back key would go to a
    // layer that has left the scene.
    EXPECT_TRUE(BackStack::sharedBackStack()->getTopBackLayer() == nullptr);
}

// Settings opens the real settings panel over the pause panel; its back key
// closes only it.
TEST(PausePanel, SettingsOpenOverThePanel) {
    PausedGame game;
    GamePauseLayer* panel = game.pause();
    ASSERT_NE(panel, nullptr);
    const int hidden = game.host().rectHidden;
    game.tapNode(panel->getSettingsButton());
    auto* settings = dynamic_cast<SettingsLayer*>(panel->getChildByTag(GamePauseLayer::SETTINGS_TAG));
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->isFromPause());
    // This is the largest 32-bit int, so no other child of the panel can be ordered above the
    // settings.
    EXPECT_EQ(settings->getLocalZOrder(), 2147483647);
    EXPECT_TRUE(game.buttonsDisabled(panel));
    EXPECT_EQ(game.host().rectHidden, hidden + 1);
    game.run.runSeconds(0.5);

    game.run.pressBack();
    // Gives the settings panel time to finish closing; only then is it gone, with the buttons on
    // again and the rectangle requested a second time.
    game.run.runSeconds(0.5);
    EXPECT_EQ(panel->getChildByTag(GamePauseLayer::SETTINGS_TAG), nullptr);
    EXPECT_EQ(game.panel(), panel);
    EXPECT_TRUE(game.scene->isPaused());
    EXPECT_TRUE(game.buttonsEnabled(panel));
    EXPECT_EQ(game.host().count("ads_rectangle"), 2u);
}

TEST(PausePanel, HomeLeavesAResumableGame) {
    PausedGame game;
    GamePauseLayer* panel = game.pause();
    ASSERT_NE(panel, nullptr);
    game.tapNode(panel->getHomeButton());
    // The frames let the scene change take effect. After it the old scene is only compared by
    // address and never read through, since the test holds no reference that would keep it alive.
    game.run.runFrames(2);
    EXPECT_TRUE(GameScene::hasSnapshot());
    EXPECT_NE(Director::getInstance().runningScene(), game.scene);
    EXPECT_TRUE(uitest::lastEffectIs(game.run, "sounds/tap_button.mp3"));
}
