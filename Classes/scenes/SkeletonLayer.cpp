/*
 * Shows one level's stars and the hint count, with a back button that leads to a leave dialog.
 * init looks up the level first, then loads the sprite sheet, builds the controls and registers
 * the key listener. The button and the back key both end in openLeaveDialog, and a confirmed
 * dialog replaces the scene with the loading screen. The dialog is not held in a field: its tag
 * among the children is the only record that it is open.
 */
#include "scenes/SkeletonLayer.h"

#include <string>

#include "AppGlobal.h"
#include "DisplayProfile.h"
#include "LoadingLayer.h"
#include "engine/Director.h"
#include "engine/EventListener.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "utilities/AudioHelper.h"
#include "utilities/PersistentRecords.h"
#include "widgets/BackStack.h"
#include "widgets/STAlertDialog.h"
#include "widgets/STButton.h"
#include "widgets/STUILayer.h"

namespace {
constexpr const char* kTag = "SkeletonLayer";
constexpr const char* kTapSound = "sounds/tap_button.mp3";
constexpr const char* kFont = "fonts/Lucida Bright.ttf";
}  // namespace

engine::Scene* SkeletonLayer::scene(int levelIndex) {
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    // When the layer can't be made the scene is still returned, without a child, so a non-null
    // result does not prove that the level exists.
    if (SkeletonLayer* layer = create(levelIndex)) scene->addChild(layer);
    return scene;
}

SkeletonLayer* SkeletonLayer::create(int levelIndex) {
    auto* layer = new SkeletonLayer(levelIndex);
    return engine::autoreleased(layer, layer->init());
}

bool SkeletonLayer::init() {
    if (!engine::Layer::init()) return false;

    // What the screen shows comes from the catalogue and the records.
    AppGlobal::TextDictionary* level =
        AppGlobal::stAllLevelsInformation ? AppGlobal::stAllLevelsInformation->at(size_t(levelIndex_)) : nullptr;
    // A negative index and a missing entry are both refused here, before anything is added to the
    // layer.
    if (levelIndex_ < 0 || !level) {
        engine::logLine(kTag, "No level %d in the catalogue", levelIndex_);
        return false;
    }

    // The screen's own sheet (the loading screen keeps load-home and
    // pop-window, which the dialog uses, for the whole process).
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("choose-map.plist");

    STUILayer* ui = STUILayer::create();
    if (!ui) return false;
    addChild(ui);

    STButton* back =
        STButton::createWithSpriteFrameName("ui03_back.png", "ui03_back_h.png", this, &SkeletonLayer::onBackClicked);
    if (!back) {
        engine::logLine(kTag, "Can't make the back button: ui03_back.png is not in the sprite-frame cache");
        return false;
    }
    back->setTag(BACK_BUTTON_TAG);
    back->setPosition(AppGlobal::byProfile(120.f, 60.f), AppGlobal::byProfile(1400.f, 700.f));
    ui->addChild(back);

    // Stars are stored under the level's folder id, not its index. The text is built once here:
    // two stars and five hints read "Stars 2 / 3   Hints 5".
    const std::string text = "Stars " + std::to_string(PersistentRecords::levelStars(level->valueForKey("folderid"))) +
                             " / 3   Hints " + std::to_string(PersistentRecords::getHintQuantity());
    engine::Label* label = engine::Label::create(text, kFont, AppGlobal::byProfile(55.f, 27.f));
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    label->setPosition(visible.width / 2, AppGlobal::byProfile(768.f, 384.f));
    ui->addChild(label);
    recordLabel_ = label;

    auto* keys = engine::KeyListener::create();
    // The lambda keeps a bare pointer to the layer, so the listener must not outlive it; it is
    // registered with the layer as its node.
    keys->onKeyReleased = [this](int keyCode, engine::Event*) { onKeyReleased(keyCode); };
    engine::Director::getInstance().eventDispatcher().addListener(keys, this);
    return true;
}

void SkeletonLayer::onKeyReleased(int keyCode) {
    // An open cover is asked first and stops the key; this is the screen's
    // own answer when no cover is up.
    if (keyCode != engine::KEY_BACK || BackStack::sharedBackStack()->getTopBackLayer()) return;
    openLeaveDialog();
}

void SkeletonLayer::onBackClicked(engine::Node*) {
    if (AudioHelper* audio = AudioHelper::getInstance()) audio->playSound(kTapSound);
    openLeaveDialog();
}

void SkeletonLayer::openLeaveDialog() {
    // Repeated taps or key presses must not stack dialogs.
    if (getLeaveDialog()) return;
    STAlertDialog* dialog = STAlertDialog::show(this, AppGlobal::getString("exit_content"),
                                                AppGlobal::getString("button_yes"), AppGlobal::getString("button_no"));
    if (!dialog) return;  // its log line is written
    // getLeaveDialog searches for this tag; without it the guard above would never find the open
    // dialog.
    dialog->setTag(LEAVE_DIALOG_TAG);
    // Only the left, "yes" button gets a handler from this screen.
    dialog->setLeftButtonListener(this, &SkeletonLayer::onLeaveConfirmed);
}

void SkeletonLayer::onLeaveConfirmed(engine::Node*) {
    if (AudioHelper* audio = AudioHelper::getInstance()) audio->playSound(kTapSound);
    // A real screen names the screen it goes to by that screen's factory.
    engine::Director::getInstance().replaceScene(LoadingLayer::scene());
}

// The cast also gives null when no child has the tag or the child is no dialog.
STAlertDialog* SkeletonLayer::getLeaveDialog() { return dynamic_cast<STAlertDialog*>(getChildByTag(LEAVE_DIALOG_TAG)); }
