/*
 * Builds the end-of-game panel in one pass and routes its buttons back to the scene. The box and
 * the picture batch come first, then one of two page builders fills them, and a step that fails
 * gives up the panel. Both pages record the best score while they are built; a completed page also
 * marks the level's mode done. Home and replay call the scene directly, while next goes through an
 * interstitial, whose event moves the game on. Scene calls can remove the panel, so two handlers
 * first take a reference to it.
 */
#include "game/map/GameFinishLayer.h"

#include "DisplayProfile.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/SpriteBatchNode.h"
#include "game/map/ScoringSystem.h"
#include "host/AnalyticsEvents.h"
#include "host/Interstitial.h"
#include "host/STSystemFunction.h"
#include "utilities/AudioHelper.h"
#include "utilities/PersistentRecords.h"
#include "widgets/STButton.h"
#include "widgets/STUILayer.h"

using namespace engine;

using AppGlobal::byProfile;

namespace {
constexpr const char* kBoxFile = "ui05_box.png";
constexpr const char* kBatchTexture = "in-game.pvr.ccz";
constexpr size_t kBatchCapacity = 29;
constexpr const char* kFont = "fonts/Lucida Bright.ttf";
// Labels and buttons join the box at this order so that they draw above the picture batch, which
// is added without one.
constexpr int kOnBox = 4;
constexpr const char* kCompleteSound = "sounds/game_complete.mp3";
constexpr const char* kOverSound = "sounds/game_over.mp3";
constexpr const char* kTapSound = "sounds/tap_button.mp3";

// A picture of the in-game sheet in the batch; null when the frame is missing.
Sprite* addFrame(SpriteBatchNode* batch, const char* frame, Vec2 anchor, Vec2 position, int z) {
    Sprite* sprite = Sprite::createWithSpriteFrameName(frame);
    if (!sprite) return nullptr;
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(position);
    batch->addChild(sprite, z);
    return sprite;
}

// A label of the panel's font; null when the font can't be loaded.
Label* addLabel(Node* parent, const std::string& text, float size, Vec2 anchor, Vec2 position) {
    Label* label = Label::create(text, kFont, size);
    if (!label || !label->hasFont()) return nullptr;
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    parent->addChild(label, kOnBox);
    return label;
}
}  // namespace

GameFinishLayer::GameFinishLayer(GameScene* scene, ScoringSystem* scoring) : scene_(scene), scoring_(scoring) {}

// The page builders use both pointers without checking them, so null is refused here. The panel
// doesn't own them: they must stay valid for as long as it can be used.
GameFinishLayer* GameFinishLayer::create(GameScene* scene, ScoringSystem* scoring, GameFinishType type) {
    if (!scene || !scoring) return nullptr;
    auto* panel = new GameFinishLayer(scene, scoring);
    return autoreleased(panel, panel->initWithType(type));
}

std::string GameFinishLayer::getHighScoreKey() const {
    return PersistentRecords::highScoreKey(scene_->getResourceId());
}

// buildCompletePage calls this once everything is in place, so a page that failed to build doesn't
// mark the level.
void GameFinishLayer::saveFinishMode() {
    PersistentRecords::setLevelModeCompleted(scene_->getResourceId(), int(scene_->getMode()));
}

bool GameFinishLayer::initWithType(GameFinishType type) {
    if (!CoverLayer::init()) return false;
    // Set before the pages are built: buildCompletePage reads it to tell the last level from the
    // others.
    type_ = type;

    STUILayer* ui = STUILayer::create();
    if (!ui) return false;
    addChild(ui);

    box_ = Sprite::create(kBoxFile);
    if (!box_) return false;
    const Director& director = Director::getInstance();
    const Vec2 origin = director.getVisibleOrigin();
    const Size visible = director.getVisibleSize();
    box_->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
    ui->addChild(box_);

    setCloseCallback(this, &GameFinishLayer::onCloseCallback);

    SpriteBatchNode* batch = SpriteBatchNode::create(kBatchTexture, kBatchCapacity);
    if (!batch) return false;
    box_->addChild(batch);

    bool built = type == GameFinishType::GameOver ? buildGameOverPage(batch) : buildCompletePage(batch);
    if (!built) return false;
    // Played last, so that a panel that fails to build makes no sound.
    AudioHelper::getInstance()->playSound(type == GameFinishType::GameOver ? kOverSound : kCompleteSound, false);
    return true;
}

// Adds the two buttons both pages share but leaves placing them to the page. Both are checked
// before either is used.
bool GameFinishLayer::makeButtons() {
    homeButton_ = STButton::createWithSpriteFrameName("ui06_menu.png", "ui06_menu_h.png", this,
                                                      &GameFinishLayer::onButtonClicked);
    replayButton_ = STButton::createWithSpriteFrameName("ui05_replay.png", "ui05_replay_h.png", this,
                                                        &GameFinishLayer::onButtonClicked);
    if (!homeButton_ || !replayButton_) return false;
    homeButton_->setTag(HOME_TAG);
    replayButton_->setTag(REPLAY_TAG);
    box_->addChild(homeButton_, kOnBox);
    box_->addChild(replayButton_, kOnBox);
    return true;
}

// Home and replay anchored at their left edges, spread evenly over the box.
void GameFinishLayer::spreadTwoButtons(float y) {
    // The free width is split into three equal gaps. A box 1000 wide with buttons 200 wide gives
    // gaps of 200: home starts at 200, replay at 2 * 200 + 200 = 600 and ends at 800. Home's width
    // stands for both, so the spread is even only when the two are equally wide.
    const float boxWidth = box_->getContentSize().width;
    const float width = homeButton_->getContentSize().width;
    const float gap = (boxWidth - 2 * width) / 3;
    homeButton_->setAnchorPoint({0, 0.5f});
    homeButton_->setPosition(gap, y);
    replayButton_->setAnchorPoint({0, 0.5f});
    replayButton_->setPosition(2 * gap + width, y);
}

// Positions are in the box's own coordinates, with the time `side` left of the middle and the
// score as far to the right. AllLevelFinish sets the title a little higher, 1090 against 1070, and
// has no next button.
bool GameFinishLayer::buildCompletePage(SpriteBatchNode* batch) {
    const bool last = type_ == GameFinishType::AllLevelFinish;
    const Size box = box_->getContentSize();
    const float cx = box.width / 2;
    const float side = byProfile(340.f, 170.f);

    if (!addFrame(batch, "ui05_game_complete.png", {0.5f, 0.5f},
                  {cx, last ? byProfile(1090.f, 545.f) : byProfile(1070.f, 535.f)}, 0))
        return false;
    Sprite* field = addFrame(batch, "ui05_text_bg.png", {0.5f, 0.5f}, {cx, byProfile(650.f, 325.f)}, 1);
    if (!field) return false;
    if (!addFrame(batch, "ui05_time.png", {0.5f, 0}, {cx - side, byProfile(800.f, 400.f)}, 4)) return false;
    if (!addFrame(batch, "ui05_score.png", {0.5f, 0}, {cx + side, byProfile(800.f, 400.f)}, 4)) return false;

    // The best icon sits in the text field, a child of a batch sprite of the
    // same texture.
    Sprite* best = Sprite::createWithSpriteFrameName("ui05_high_score.png");
    if (!best) return false;
    // In the field's coordinates, not the box's, because the icon is the field's child.
    best->setPosition(field->getContentSize().width / 2, byProfile(120.f, 60.f));
    field->addChild(best, 4);

    const float labelY = byProfile(685.f, 342.f);
    const float numbers = byProfile(90.f, 45.f);
    if (!addLabel(box_, scoring_->getLifeTimeString(), numbers, {0.5f, 0.5f}, {cx - side, labelY})) return false;
    if (!addLabel(box_, scoring_->getFinalScoreString(), numbers, {0.5f, 0.5f}, {cx + side, labelY})) return false;

    // Recorded before its label is made, because the label shows the best score that comes back,
    // which may be an earlier game's.
    bestScore_ = PersistentRecords::updateHighScore(scene_->getResourceId(), scoring_->getFinalScore());
    if (!addLabel(box_, std::to_string(bestScore_), byProfile(80.f, 40.f), {0, 0.5f},
                  {byProfile(960.f, 480.f), byProfile(485.f, 242.f)}))
        return false;

    if (!makeButtons()) return false;
    const float buttonY = byProfile(210.f, 105.f);
    if (last) {
        spreadTwoButtons(buttonY);
    } else {
        const float margin = byProfile(250.f, 125.f);
        // Home is anchored at its left edge and next at its right, so both keep the same margin
        // from the box whatever the width of their pictures.
        homeButton_->setAnchorPoint({0, 0.5f});
        homeButton_->setPosition(margin, buttonY);
        replayButton_->setPosition(cx, buttonY);
        nextButton_ = STButton::createWithSpriteFrameName("ui05_next.png", "ui05_next_h.png", this,
                                                          &GameFinishLayer::onButtonClicked);
        if (!nextButton_) return false;
        nextButton_->setTag(NEXT_TAG);
        nextButton_->setAnchorPoint({1, 0.5f});
        nextButton_->setPosition(box.width - margin, buttonY);
        box_->addChild(nextButton_, kOnBox);
    }

    saveFinishMode();
    // Nothing below can fail the build, so a page that is given up never has a listener. The
    // lambda holds a bare `this`, which is why both onExit and the destructor take the listener
    // away. The last level has no next button and doesn't listen.
    if (!last) {
        interstitialListener_ = Director::getInstance().eventDispatcher().addCustomListener(
            host::Interstitial::GAME_INTERSTITIAL, [this](CustomEvent* event) { onInterstitial(event); });
    }
    return true;
}

bool GameFinishLayer::buildGameOverPage(SpriteBatchNode* batch) {
    completedPage_ = false;
    const float cx = box_->getContentSize().width / 2;

    if (!addFrame(batch, "ui05_game_over.png", {0.5f, 0.5f}, {cx - byProfile(4.f, 2.f), byProfile(1055.f, 527.f)}, 0))
        return false;
    Sprite* field = addFrame(batch, "ui05_text_bg.png", {0.5f, 0}, {cx, byProfile(470.f, 235.f)}, 1);
    if (!field) return false;
    // Scaled about the anchor at the field's bottom edge: that edge stays put and only the top
    // comes down.
    field->setScaleY(0.7f);
    if (!addFrame(batch, "ui05_score.png", {0.5f, 0}, {cx, byProfile(720.f, 360.f)}, 4)) return false;
    if (!addLabel(box_, scoring_->getFinalScoreString(), byProfile(90.f, 45.f), {0.5f, 0.5f},
                  {cx, byProfile(590.f, 295.f)}))
        return false;

    // A time-out score can still become the level's best; it isn't shown.
    bestScore_ = PersistentRecords::updateHighScore(scene_->getResourceId(), scoring_->getFinalScore());

    if (!makeButtons()) return false;
    spreadTwoButtons(byProfile(270.f, 135.f));
    return true;
}

void GameFinishLayer::onButtonClicked(Node* node) {
    AudioHelper::getInstance()->playSound(kTapSound, false);
    if (!node) return;
    // Replay and next level remove this panel with the rest of the scene's
    // children, from inside its own button's touch.
    RefPtr<GameFinishLayer> self(this);
    switch (node->getTag()) {
        case REPLAY_TAG: {
            const bool completed = completedPage_;
            scene_->replayGame();
            host::STSystemFunction().sendEvent(
                host::AnalyticsEvent::GAME_REPLAY,
                completed ? host::AnalyticsEvent::VALUE_COMPLETED_PAGE : host::AnalyticsEvent::VALUE_FAILED_PAGE);
            break;
        }
        // The level doesn't change here: onInterstitial calls nextLevel when the interstitial's
        // event arrives.
        case NEXT_TAG: host::Interstitial::getInstance()->show(host::Interstitial::GAME_INTERSTITIAL); break;
        case HOME_TAG: scene_->returnToHome(); break;
        default: break;
    }
}

void GameFinishLayer::onCloseCallback(Node*) { scene_->returnToHome(); }

void GameFinishLayer::onInterstitial(CustomEvent*) {
    // nextLevel can remove this panel while this call is still running, so the reference keeps it
    // alive until the return.
    RefPtr<GameFinishLayer> self(this);
    scene_->nextLevel();
}

// Removal goes by event name; clearing the pointer then tells the destructor that nothing is left
// to remove.
void GameFinishLayer::onExit() {
    Director::getInstance().eventDispatcher().removeCustomListeners(host::Interstitial::GAME_INTERSTITIAL);
    interstitialListener_ = nullptr;
    CoverLayer::onExit();
}

GameFinishLayer::~GameFinishLayer() {
    // A panel that never reached the stage (built, then dropped) must not
    // leave its listener behind, pointing at it.
    if (interstitialListener_) Director::getInstance().eventDispatcher().removeListener(interstitialListener_.get());
}
