#pragma once
// The modal panel that ends a game: the outcome, the time left, the score and
// the level's best, and the ways on (home, replay, and after a completed
// level that is not the catalogue's last, the next level). It records the
// level's best score on every page and, on success, the completion of the
// level in the game's mode. A cover: it swallows every touch to the game
// beneath, and the back key goes home.
//
//     auto* panel = GameFinishLayer::create(scene, scoring, GameFinishType::GameComplete);
//     if (panel) { panel->setTag(20); scene->addChild(panel, 2147483647); }
//
// The scene holds the scoring object; the panel only points at both.

#include <string>

#include "engine/EventListener.h"
#include "engine/RefPtr.h"
#include "scenes/GameScene.h"
#include "widgets/CoverLayer.h"

namespace engine {
class CustomEvent;
class CustomEventListener;
class Sprite;
class SpriteBatchNode;
}  // namespace engine
class STButton;

class GameFinishLayer : public CoverLayer {
public:
    static constexpr int HOME_TAG = 50;
    static constexpr int REPLAY_TAG = 51;
    static constexpr int NEXT_TAG = 52;

    // The panel of `type` for the game of `scene`; null (nothing kept) when
    // a picture, frame or font is missing.
    static GameFinishLayer* create(GameScene* scene, ScoringSystem* scoring, GameFinishType type);

    // "NormalHighScore" + the scene's resource id.
    std::string getHighScoreKey() const;
    // Marks the level completed in the scene's mode.
    void saveFinishMode();

    void onButtonClicked(engine::Node* node);
    // The back key: home.
    void onCloseCallback(engine::Node* node);
    // "Game_Interstitial" after the next button: the next level.
    void onInterstitial(engine::CustomEvent* event);

    void onExit() override;

    GameFinishType getType() const { return type_; }
    bool isCompletedPage() const { return completedPage_; }
    // The best score the page shows (GameOver pages show none, but the value
    // is what updateHighScore gave).
    int getBestScore() const { return bestScore_; }
    engine::Sprite* getBox() const { return box_; }

    ~GameFinishLayer() override;

protected:
    GameFinishLayer(GameScene* scene, ScoringSystem* scoring);
    bool initWithType(GameFinishType type);

private:
    // The pages: GameComplete and AllLevelFinish share one, GameOver has its
    // own. Pictures go into `batch`, labels and buttons onto the box.
    bool buildCompletePage(engine::SpriteBatchNode* batch);
    bool buildGameOverPage(engine::SpriteBatchNode* batch);
    bool makeButtons();
    void spreadTwoButtons(float y);

    GameScene* scene_ = nullptr;
    ScoringSystem* scoring_ = nullptr;
    engine::Sprite* box_ = nullptr;
    STButton* homeButton_ = nullptr;
    STButton* replayButton_ = nullptr;
    STButton* nextButton_ = nullptr;
    bool completedPage_ = true;
    GameFinishType type_ = GameFinishType::GameOver;
    int bestScore_ = 0;
    // The "Game_Interstitial" listener of a GameComplete panel, until it
    // leaves the stage.
    engine::RefPtr<engine::CustomEventListener> interstitialListener_;
};
