/*
 * Lays out the screen on which the player picks a search mode for one level, and starts the game
 * with it. init() builds the sprites and buttons and then subscribes to the interstitial's event.
 * A tap on a mode button stores the mode and calls the interstitial, whose event comes back to
 * onInterstitial(), which makes the GameScene and swaps it in. The level is fixed at construction,
 * so mode_ is what has to be set before the event arrives. The back button swaps in the level
 * selection without going through the event.
 */
#include "scenes/ChooseModeLayer.h"

#include "AnalyticsEvents.h"
#include "AppGlobal.h"
#include "DisplayProfile.h"
#include "Interstitial.h"
#include "STSystemFunction.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/SpriteBatchNode.h"
#include "engine/SpriteFrameCache.h"
#include "scenes/GameScene.h"
#include "scenes/LevelMapLayer.h"
#include "utilities/AudioHelper.h"
#include "widgets/STButton.h"
#include "widgets/STUILayer.h"


using namespace engine;

namespace {
constexpr const char* kTag = "ChooseModeLayer";
constexpr const char* kBatchTexture = "choose-map.pvr.ccz";
constexpr size_t kBatchCapacity = 29;

// The tag ties a tapped button back to its mode in onClicked(). The two x values are the pair
// handed to AppGlobal::byProfile(); the second is half the first with any fraction dropped, as 490
// and 245, or 1553 and 776.
struct ModeButton {
    int tag;
    SearchMode mode;
    float x2048, x1024;
    const char* icon;
};
// Bottom-centre anchored, on one row.
constexpr ModeButton kModeButtons[] = {
    {ChooseModeLayer::PICTURE_TAG, SearchMode::Picture, 490, 245, "ui02_picture.png"},
    {ChooseModeLayer::SILHOUETTE_TAG, SearchMode::Silhouette, 1024, 512, "ui02_silhouette.png"},
    {ChooseModeLayer::WORD_TAG, SearchMode::Word, 1553, 776, "ui02_word.png"},
};
constexpr float kButtonY2048 = 260, kButtonY1024 = 130;
}  // namespace

Scene* ChooseModeLayer::scene(unsigned level) {
    Scene* scene = Scene::create();
    if (!scene) return nullptr;
    if (ChooseModeLayer* layer = create(level)) scene->addChild(layer);
    return scene;
}

ChooseModeLayer* ChooseModeLayer::create(unsigned level) {
    auto* layer = new ChooseModeLayer(level);
    return autoreleased(layer, layer->init());
}

ChooseModeLayer::~ChooseModeLayer() {
    // The hand-off's listener goes with the screen: a later dispatch of that
    // name must reach no dead screen.
    if (Director* director = Director::instanceIfAny(); director && interstitialListener_)
        director->eventDispatcher().removeListener(interstitialListener_.get());
}

// Each failed step returns false, which makes create() return null. The listener is registered
// last, so a layer that fails half-way has none to remove.
bool ChooseModeLayer::init() {
    if (!Layer::init()) return false;
    Director& director = Director::getInstance();
    const Size visible = director.getVisibleSize();
    const Vec2 origin = director.getVisibleOrigin();

    Sprite* background = Sprite::create(BACKGROUND);
    if (!background) return false;
    background->setPosition(visible.width / 2, visible.height / 2);
    addChild(background, 0);

    STUILayer* ui = STUILayer::createZ();
    if (!ui) return false;
    addChild(ui, UI_LAYER_Z);

    SpriteBatchNode* batch = SpriteBatchNode::create(kBatchTexture, kBatchCapacity);
    if (!batch) return false;
    ui->addChild(batch);

    // The batch node owns the buttons; the three members set at the end of the loop body are plain
    // pointers, valid only while the batch keeps its children.
    for (const ModeButton& m : kModeButtons) {
        STButton* button = STButton::createWithSpriteFrameName("ui02_button.png", "ui02_button_h.png", this,
                                                               &ChooseModeLayer::onClicked);
        if (!button) return false;
        button->setTag(m.tag);
        button->setAnchorPoint({0.5f, 0});
        button->setPosition(AppGlobal::byProfile(m.x2048, m.x1024), AppGlobal::byProfile(kButtonY2048, kButtonY1024));
        batch->addChild(button);
        Sprite* icon = Sprite::createWithSpriteFrameName(m.icon);
        if (!icon) return false;
        // Anchor and position are both zero, so the icon's lower left corner lies on the button's;
        // it is not centred.
        icon->setAnchorPoint({0, 0});
        icon->setPosition(0, 0);
        button->addChild(icon);
        (m.mode == SearchMode::Picture      ? pictureButton_
         : m.mode == SearchMode::Silhouette ? silhouetteButton_
                                            : wordButton_) = button;
    }

    Sprite* title = Sprite::createWithSpriteFrameName("ui02_choose_mode.png");
    if (!title) return false;
    // Anchored at its top middle, so 1405 or 702 is the height of the title's upper edge.
    title->setAnchorPoint({0.5f, 1});
    title->setPosition(origin.x + visible.width / 2, AppGlobal::byProfile(1405.f, 702.f));
    batch->addChild(title);

    STButton* back = STButton::createWithSpriteFrameName("ui03_back.png", "ui03_back_h.png", this,
                                                         &ChooseModeLayer::onBackClicked);
    if (!back) return false;
    addChild(back, BACK_BUTTON_Z);
    back->setScale(AppGlobal::UI_SCALE);
    back->setAnchorPoint({0, 1});
    back->setPosition(origin.x + AppGlobal::byProfile(90.f, 45.f),
                      origin.y + visible.height - AppGlobal::byProfile(30.f, 15.f));

    // The callback holds a bare pointer to this layer, which is why the destructor has to remove
    // the listener.
    interstitialListener_ = director.eventDispatcher().addCustomListener(
        Interstitial::MODE_INTERSTITIAL, [this](CustomEvent* event) { onInterstitial(event); });
    return true;
}

STButton* ChooseModeLayer::getModeButton(int tag) const {
    switch (tag) {
        case PICTURE_TAG: return pictureButton_;
        case SILHOUETTE_TAG: return silhouetteButton_;
        case WORD_TAG: return wordButton_;
        default: return nullptr;
    }
}

// Looks up the table row with the sender's tag. A null sender counts as tag 0, which matches none
// of 50, 51 and 52, so the loop runs out and the mode falls back to Word without a hand-off.
void ChooseModeLayer::onClicked(Node* sender) {
    AudioHelper::getInstance()->playSound("sounds/tap_button.mp3");
    const int tag = sender ? sender->getTag() : 0;
    for (const ModeButton& m : kModeButtons) {
        if (m.tag != tag) continue;
        // Indexed by the SearchMode value, so the order must follow the enum: Picture 0,
        // Silhouette 1, Word 2.
        static const char* const kLogNames[] = {"Picture", "Silhouette", "Word"};
        logLine(kTag, "%s", kLogNames[int(m.mode)]);
        // Must be stored before show(), since onInterstitial() reads it during that call.
        mode_ = m.mode;
        STSystemFunction().sendEvent(AnalyticsEvent::PLAY_MODE_SELECT,
                                     AnalyticsEvent::userChoice(AnalyticsEvent::modeName(int(m.mode))));
        // The hand-off runs onInterstitial before show() returns.
        Interstitial::getInstance()->show(Interstitial::MODE_INTERSTITIAL);
        return;
    }
    mode_ = SearchMode::Word;
}

void ChooseModeLayer::onInterstitial(CustomEvent*) {
    // create() discards any saved resume game before it builds, so the snapshot is gone even when
    // this returns null.
    Scene* game = GameScene::create(level_, mode_);
    if (!game) {
        // The player stays here and may choose again.
        logLine(kTag, "The game of level %u can't be made", level_);
        return;
    }
    Director::getInstance().replaceScene(game);
    // Reached only once a game exists. A failed attempt returns above and leaves the sheet loaded,
    // as this screen is still up.
    SpriteFrameCache::getInstance().removeSpriteFramesFromFile(LevelMapLayer::SHEET);
}

void ChooseModeLayer::onBackClicked(Node*) {
    AudioHelper::getInstance()->playSound("sounds/tap_button.mp3");
    Director::getInstance().replaceScene(LevelMapLayer::scene({0, 0, 0, 0}));
}
