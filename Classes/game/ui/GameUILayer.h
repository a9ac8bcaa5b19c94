#pragma once
// The bar along the bottom of the game screen: the pause button on the left,
// the item list in the middle with the clock above it, and on the right the
// hint button with its badge (hints left, or a plus sign when none is left).
//
// After a hint the button recharges for the scene's recharge time (30 s): it
// is disabled and a grey overlay, hanging from the button's top edge, shrinks
// until the button is usable again. The recharge runs only while the game
// runs: the scene pauses and resumes it with the game, and a resumed game
// restarts it from the percentage it was left at.
//
// The hint count lives in the engine store ("key_hint_quantity", 5 when
// absent) and carries over from game to game.
//
// Every touch on the bar that no button takes stops at the bar: it never
// reaches the level map beneath.
//
//     auto* bar = GameUILayer::create(scene);            // a new game
//     auto* bar = GameUILayer::recovery(scene, 50.f);    // a resumed one
//     bar->updateGameTime(scoring->getLifeTimeString());
//     bar->refreshContent(index);                         // entry `index` was found

#include <string>

#include "engine/Event.h"
#include "engine/EventListener.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Node.h"
#include "engine/ProgressTimer.h"
#include "engine/RefPtr.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"

class GameScene;
class STButton;
class STLILayer;

class GameUILayer : public engine::Layer {
public:
    static constexpr int CHARGE_OVERLAY_TAG = 21;
    static constexpr int PLUS_SIGN_TAG = 22;
    static constexpr int BAR_Z_ORDER = 11;
    static constexpr int BUTTON_Z_ORDER = 14;
    static constexpr int OVERLAY_Z_ORDER = 16;
    static constexpr int BADGE_Z_ORDER = 17;
    static constexpr int LIST_Z_ORDER = 18;
    static constexpr int CLOCK_Z_ORDER = 18;
    static constexpr const char* FONT_FILE = "fonts/Lucida Bright.ttf";

    // A bar for a new game: ready (or exhausted), no recharge. Null when an
    // element can't be made.
    static GameUILayer* create(GameScene* scene);
    // A bar for a resumed game: the recharge restarts from `percentage`
    // (0..100 of the recharge still to go) and waits, paused, for the game to
    // resume. 0 leaves the button ready; a value outside 0..100 is taken as
    // the nearest end, one that is not a number as 0.
    static GameUILayer* recovery(GameScene* scene, float percentage);

    // The item list drops entry `index` (just removed from the display names
    // list); -1 only redraws it.
    void refreshContent(int index);
    // A random entry index among those on the page being shown.
    unsigned getRandomIdxInPage();
    // Shows the text in the clock label.
    void updateGameTime(const std::string& text);

    // Click operations of the two buttons.
    void onPauseClicked(engine::Node* sender);
    void onHintClicked(engine::Node* sender);

    // Start, restart (from the resumed percentage) and end the recharge.
    void hintCharging();
    void recreateHintCharging();
    void hintFull(engine::Node* overlay);

    // While charging: pause or resume the overlay's running actions.
    void pauseHintCharging();
    void resumeHintCharging();
    // While charging the overlay's percentage (100 just after a hint, falling
    // to 0); otherwise 0.
    float getHintChargingPercentage();

    // ---- read by tests ----
    bool isCharging() const { return charging_; }
    int getHintQuantity() const { return hintQuantity_; }
    STLILayer* getItemList() const { return itemList_; }
    engine::Label* getClockLabel() const { return clockLabel_; }
    engine::Label* getNumberLabel() const { return numberLabel_; }
    STButton* getHintButton() const { return hintButton_; }
    STButton* getPauseButton() const { return pauseButton_; }
    engine::Sprite* getBar() const { return bar_; }
    engine::Sprite* getBadge() const { return badge_; }
    engine::ProgressTimer* getChargeOverlay() const { return chargeOverlay_; }

    void onEnter() override;

protected:
    GameUILayer(GameScene* scene, bool charging, float percentage);
    bool init() override;

private:
    bool onBarTouchBegan(engine::Touch* touch, engine::Event* event);
    // Grey button, plus sign, empty number label.
    void showExhausted();

    GameScene* scene_ = nullptr;            // not owned
    STLILayer* itemList_ = nullptr;         // a child of the bar
    engine::Label* clockLabel_ = nullptr;   // a child of the bar
    engine::Label* numberLabel_ = nullptr;  // a child of the badge
    STButton* hintButton_ = nullptr;        // a child of the bar
    engine::Sprite* bar_ = nullptr;         // a child
    engine::Sprite* badge_ = nullptr;       // a child of the bar
    bool charging_ = false;
    engine::ProgressTimer* chargeOverlay_ = nullptr;  // a child of the bar
    float resumedChargePercentage_ = 0.f;
    int hintQuantity_ = 0;

    STButton* pauseButton_ = nullptr;  // a child of the bar
    // The recharge is held by the scene's pause. Entering the stage resumes
    // every action of the tree, so onEnter holds it again.
    bool chargePaused_ = false;
    engine::RefPtr<engine::TouchListener> touchListener_;
};
