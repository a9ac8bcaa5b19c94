#pragma once
// The panel over a paused game: it slides in from the left edge over a
// darkened game and offers play, replay (after a yes/no question), home
// (the game can be resumed later) and settings (the settings panel opens
// over this one).
//
// It is a cover: it blocks touches to the game and answers the back key.
// Whenever it is dismissed (back key, or the scene's resume) the play
// operation runs, so the back key resumes the game exactly like play.
//
//     auto* pause = GamePauseLayer::create(scene, false);
//     pause->setTag(20);
//     scene->addChild(pause, 2147483647);
//
// The scene pauses the game before it makes the panel; the panel never
// pauses anything itself.

#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/SpriteBatchNode.h"
#include "widgets/CoverLayer.h"

class GameScene;
class STButton;

class GamePauseLayer : public CoverLayer {
public:
    static constexpr int SETTINGS_TAG = 888;
    static constexpr int REPLAY_QUESTION_TAG = 999;
    static constexpr int TOP_Z_ORDER = 2147483647;
    static constexpr float SLIDE_SECONDS = 0.4f;

    // The background's width before scaling, written by the set-up and read
    // when the panel enters the stage.
    static float bgWidth;

    // `fromGame` changes nothing (the scene always passes false). Null when a
    // button or sprite can't be made.
    static GamePauseLayer* create(GameScene* scene, bool fromGame);

    // ---- operations in the toolkit's node-callback form ----
    void onPlayClicked(engine::Node* sender);
    void onReplayClicked(engine::Node* sender);
    void restartGame(engine::Node* sender);
    void onHomeClicked(engine::Node* sender);
    void onSettingClicked(engine::Node* sender);
    void onSettingLayerClosed(engine::Node* sender);
    void closeButtonEnable(engine::Node* sender);

    // setEnabled on the four buttons (their pictures don't change).
    void setButtonsEnable(bool enabled);

    // ---- read by tests ----
    STButton* getPlayButton() const { return playButton_; }
    STButton* getReplayButton() const { return replayButton_; }
    STButton* getHomeButton() const { return homeButton_; }
    STButton* getSettingsButton() const { return settingsButton_; }
    engine::Sprite* getBackground() const { return background_; }

    void onEnter() override;
    void onExit() override;

protected:
    GamePauseLayer(GameScene* scene, bool fromGame);
    bool init() override;

private:
    STButton* makeButton(const char* normal, const char* selected, float x, float y,
                         void (GamePauseLayer::*operation)(engine::Node*));

    GameScene* scene_ = nullptr;      // not owned
    bool stayInGame_ = true;          // false once home is tapped
    STButton* playButton_ = nullptr;  // children of the background
    STButton* replayButton_ = nullptr;
    STButton* homeButton_ = nullptr;
    STButton* settingsButton_ = nullptr;
    engine::Sprite* background_ = nullptr;    // "ui06_pause_bg.png", in the batch node
    [[maybe_unused]] bool fromGame_ = false;  // the scene always passes false
};
