/*
 * Builds the pause panel and sends each of its four buttons on to the scene, a yes/no question or
 * the settings panel. init() parks the background outside the visible area with the buttons
 * attached to it, and onEnter() slides the whole group in. While the question or the settings
 * panel is open, the four buttons are disabled and the RectManager rectangle is taken away; the
 * callbacks of those two bring the panel back into use. The scene pointer is checked once in
 * init(), and the click operations rely on that.
 */
#include "game/ui/GamePauseLayer.h"

#include "AppGlobal.h"
#include "DisplayProfile.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/RefPtr.h"
#include "engine/TransformActions.h"
#include "host/AnalyticsEvents.h"
#include "host/RectManager.h"
#include "host/STSystemFunction.h"
#include "scenes/GameScene.h"
#include "scenes/SettingsLayer.h"
#include "utilities/AudioHelper.h"
#include "widgets/STAlertDialog.h"
#include "widgets/STButton.h"

using namespace engine;

// Shared by every panel: the one built last sets the slide distance.
float GamePauseLayer::bgWidth = 0.f;

namespace {
void playTap() { AudioHelper::getInstance()->playSound("sounds/tap_button.mp3"); }
}  // namespace

GamePauseLayer::GamePauseLayer(GameScene* scene, bool fromGame) : scene_(scene), fromGame_(fromGame) {}

GamePauseLayer* GamePauseLayer::create(GameScene* scene, bool fromGame) {
    auto* panel = new GamePauseLayer(scene, fromGame);
    return autoreleased(panel, panel->init());
}

// Needs background_ to exist already. As children of the background the buttons slide and scale
// with it, so x and y are in its unscaled coordinates. The anchor is the middle of the left edge,
// which lines the buttons up on x whatever their widths.
STButton* GamePauseLayer::makeButton(const char* normal, const char* selected, float x, float y,
                                     void (GamePauseLayer::*operation)(Node*)) {
    STButton* button = STButton::createWithSpriteFrameName(normal, selected, this, operation);
    if (!button) return nullptr;
    button->setAnchorPoint({0.f, 0.5f});
    button->setPosition(x, y);
    background_->addChild(button);
    return button;
}

bool GamePauseLayer::init() {
    if (!scene_ || !CoverLayer::init()) return false;
    SpriteBatchNode* batch = SpriteBatchNode::create("in-game.pvr.ccz", 29);
    if (!batch) return false;
    addChild(batch);

    background_ = Sprite::createWithSpriteFrameName("ui06_pause_bg.png");
    if (!background_) return false;
    batch->addChild(background_);
    // The batch refuses a sprite of another texture (logged): without its
    // background the panel would be an empty veil.
    if (background_->getParent() != batch) return false;
    background_->setScale(AppGlobal::UI_SCALE);
    // The content size leaves out the scale set above, so onEnter() multiplies it by UI_SCALE to
    // get the distance on screen.
    bgWidth = background_->getContentSize().width;
    // Anchored at its bottom-right corner at the visible origin: it waits just
    // outside the left edge and slides in when the panel enters the stage.
    background_->setAnchorPoint({1.f, 0.f});
    background_->setPosition(Director::getInstance().getVisibleOrigin());

    // byProfile() takes the value for the 2048 profile first and the one for the 1024 profile
    // second, about half of it: 945 and 472 for the replay button.
    const float x = AppGlobal::byProfile(150.f, 75.f);
    playButton_ = makeButton("ui06_play.png", "ui06_play_h.png", x, AppGlobal::byProfile(1300.f, 650.f),
                             &GamePauseLayer::onPlayClicked);
    replayButton_ = makeButton("ui06_replay.png", "ui06_replay_h.png", x, AppGlobal::byProfile(945.f, 472.f),
                               &GamePauseLayer::onReplayClicked);
    homeButton_ = makeButton("ui06_menu.png", "ui06_menu_h.png", x, AppGlobal::byProfile(590.f, 295.f),
                             &GamePauseLayer::onHomeClicked);
    settingsButton_ = makeButton("ui06_settings.png", "ui06_settings_h.png", x, AppGlobal::byProfile(215.f, 107.f),
                                 &GamePauseLayer::onSettingClicked);
    if (!playButton_ || !replayButton_ || !homeButton_ || !settingsButton_) return false;

    // Every dismissal (back key, the scene's resume) goes on with the game.
    setCloseCallback(this, &GamePauseLayer::onPlayClicked);
    return true;
}

// The slide is relative and equals the scaled width: a background 400 wide at scale 2 would move
// 800 to the right, which brings its left edge to the visible origin. It is right only from the
// waiting position that init() set.
void GamePauseLayer::onEnter() {
    CoverLayer::onEnter();
    background_->runAction(MoveBy::create(SLIDE_SECONDS, {bgWidth * AppGlobal::UI_SCALE, 0.f}));
    host::RectManager::getInstance()->show();
    host::STSystemFunction().sendEvent(host::AnalyticsEvent::ADS_RECTANGLE, "");
}

// The rectangle may already be gone here, because opening the question or the settings removes it
// too.
void GamePauseLayer::onExit() {
    host::RectManager::getInstance()->remove();
    CoverLayer::onExit();
}

// Skips null buttons, which exist when init() gave up part way.
void GamePauseLayer::setButtonsEnable(bool enabled) {
    for (STButton* b : {playButton_, replayButton_, homeButton_, settingsButton_})
        if (b) b->setEnabled(enabled);
}

void GamePauseLayer::onPlayClicked(Node*) {
    playTap();
    // The scene resumes and dismisses this panel, which runs this operation
    // once more (the close callback); the second resume finds the game running.
    scene_->resumeGame();
}

void GamePauseLayer::onReplayClicked(Node*) {
    playTap();
    // Disabled before the question appears, so that the buttons beneath it can't start a second
    // operation.
    setButtonsEnable(false);
    STAlertDialog* question =
        STAlertDialog::show(this, AppGlobal::getString("restart_content"), AppGlobal::getString("button_yes"),
                            AppGlobal::getString("button_no"));
    if (!question) {
        // No dialog (its pictures are missing): the panel must stay usable.
        logLine("game", "GamePauseLayer: the replay question can't be shown");
        setButtonsEnable(true);
        return;
    }
    question->setTag(REPLAY_QUESTION_TAG);
    question->setCloseCallback(this, &GamePauseLayer::closeButtonEnable);
    question->setLeftButtonListener(this, &GamePauseLayer::restartGame);
    // Answering no needs the same steps as closing the settings: buttons enabled, rectangle shown,
    // event sent. Hence the shared operation.
    question->setRightButtonListener(this, &GamePauseLayer::onSettingLayerClosed);
    // Comes last, so the failure branch above returns with the rectangle still in place.
    host::RectManager::getInstance()->remove();
}

void GamePauseLayer::restartGame(Node*) {
    // The replay removes every child of the scene, this panel included.
    RefPtr<GamePauseLayer> self(this);
    // The panel may lose its last other owner in this call while its own method is still running;
    // the reference above puts off its destruction until the method returns.
    scene_->replayGame();
    host::STSystemFunction().sendEvent(host::AnalyticsEvent::GAME_REPLAY, "pause_page");
}

void GamePauseLayer::onHomeClicked(Node*) {
    playTap();
    stayInGame_ = false;
    scene_->returnToHome();
}

void GamePauseLayer::onSettingClicked(Node*) {
    playTap();
    // The colour has zero alpha, so the settings add no second darkening to the one this panel
    // already has.
    SettingsLayer* settings = SettingsLayer::createWithColor({0, 0, 0, 0}, true);
    if (!settings) {
        logLine("game", "GamePauseLayer: the settings panel can't be made");
        return;
    }
    settings->setCloseCallback(this, &GamePauseLayer::onSettingLayerClosed);
    addChild(settings, TOP_Z_ORDER, SETTINGS_TAG);
    // Done only once the settings panel is on stage: the early return above leaves the buttons
    // usable.
    setButtonsEnable(false);
    host::RectManager::getInstance()->remove();
}

// Runs when the settings close and also when the replay question is answered with no.
void GamePauseLayer::onSettingLayerClosed(Node*) {
    setButtonsEnable(true);
    logLine("game", "set Button Enable......");
    host::RectManager::getInstance()->show();
    host::STSystemFunction().sendEvent(host::AnalyticsEvent::ADS_RECTANGLE, "");
}

void GamePauseLayer::closeButtonEnable(Node*) { setButtonsEnable(true); }
