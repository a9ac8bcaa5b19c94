#pragma once
// The mode selection for one level: three buttons (picture, silhouette,
// word) and a back button to the level selection.
//
//     engine::Director::getInstance().replaceScene(ChooseModeLayer::scene(level));
//
// A mode button plays the tap sound, sends "play_mode_select" with its
// "user_choice", and hands over through Interstitial's "Mode_Interstitial";
// the screen's listener of that event starts GameScene::create(level, mode)
// and drops the frames of "choose-map.plist" (the level selection loads
// them again). Leaving through the back button keeps them. The screen
// removes its "Mode_Interstitial" listener when it is destroyed, so a later
// hand-off of that name reaches no dead screen. When the game can't be made
// the player stays on this screen.

#include <string>

#include "engine/Event.h"
#include "engine/EventListener.h"
#include "engine/Layer.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"
#include "scenes/GameScene.h"

class STButton;

class ChooseModeLayer : public engine::Layer {
public:
    static constexpr int PICTURE_TAG = 50;
    static constexpr int SILHOUETTE_TAG = 51;
    static constexpr int WORD_TAG = 52;
    static constexpr int UI_LAYER_Z = 5;
    static constexpr int BACK_BUTTON_Z = 5;
    static constexpr const char* BACKGROUND = "ui01_menu_bg.jpg";

    // A new scene holding the screen made by create(level); the scene is
    // returned even when the screen could not be made.
    static engine::Scene* scene(unsigned level);
    // Null (the half-built layer freed) when the set-up fails.
    static ChooseModeLayer* create(unsigned level);
    ~ChooseModeLayer() override;

    // The three mode buttons.
    void onClicked(engine::Node* sender);
    // "Mode_Interstitial": the game for the level in the chosen mode.
    void onInterstitial(engine::CustomEvent* event);
    // The back button: the level selection.
    void onBackClicked(engine::Node* sender);

    unsigned getLevel() const { return level_; }
    // The chosen search mode; Word until a button is tapped.
    SearchMode getMode() const { return mode_; }
    STButton* getModeButton(int tag) const;

protected:
    explicit ChooseModeLayer(unsigned level) : level_(level) {}
    bool init() override;

private:
    STButton* pictureButton_ = nullptr;     // children of the batch node
    STButton* silhouetteButton_ = nullptr;
    STButton* wordButton_ = nullptr;
    SearchMode mode_ = SearchMode::Word;
    unsigned level_;
    engine::RefPtr<engine::CustomEventListener> interstitialListener_;
};
