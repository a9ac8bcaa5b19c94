#pragma once
// A screen in its smallest complete form: copy it when a new screen is made
// (rename, keep the shape, drop what the screen doesn't need).
//
//  - Two steps: the constructor stores its arguments and clears the fields;
//    init() does everything that can fail; create() returns the layer
//    autoreleased, or null after destroying the half-built one; scene() wraps
//    it in a scene node of its own (empty when the layer can't be made).
//  - Controls sit in an STUILayer (scaled by UI_SCALE); every layout number
//    is a pair chosen with AppGlobal::byProfile (2048 value, then 1024).
//  - Every button handler plays "sounds/tap_button.mp3" first.
//  - Records are read and written through PersistentRecords, never by key.
//  - The back key: with no cover up the screen opens its leave dialog (an
//    STAlertDialog cover); with one up the back stack hands the key to the
//    top cover alone, which dismisses itself.
//  - Moving on calls the next screen's own factory; no hooks.
//
//     engine::Director::getInstance().replaceScene(SkeletonLayer::scene(0));
//
// This one shows a level's stars and the player's hints above a back button;
// leaving goes back to the first screen of the game.

#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/RefPtr.h"

namespace engine {
class Scene;
}
class STAlertDialog;
class STButton;

class SkeletonLayer : public engine::Layer {
public:
    // Tags of the children a test (or a later screen) looks up.
    static constexpr int BACK_BUTTON_TAG = 1;
    static constexpr int LEAVE_DIALOG_TAG = 40;

    static engine::Scene* scene(int levelIndex);
    static SkeletonLayer* create(int levelIndex);

    int getLevelIndex() const { return m_iLevelIndex; }
    engine::Label* getRecordLabel() const { return m_pRecordLabel.get(); }
    // The open leave dialog, or null.
    STAlertDialog* getLeaveDialog();

    // Handlers (node callbacks).
    void onBackClicked(engine::Node* sender);
    void onLeaveConfirmed(engine::Node* dialog);

private:
    explicit SkeletonLayer(int levelIndex) : m_iLevelIndex(levelIndex) {}
    bool init() override;
    void onKeyReleased(int keyCode);
    void openLeaveDialog();

    int m_iLevelIndex;
    engine::RefPtr<engine::Label> m_pRecordLabel;
};
