/*
 * Builds the settings panel and answers its controls. The create functions set up the cover and
 * createFrame fills it with one box holding the title, sliders and buttons. Slider moves go
 * straight to AudioHelper, which applies and stores them, so the panel keeps no volumes of its
 * own. Erasing runs through an alert dialog: the controls are disabled while the question is up,
 * its answers go to deleteUserData or onNoClicked, and its close callback enables them again. The
 * flag given at construction decides whether a delete button exists and which origin the share
 * event reports.
 */
#include "scenes/SettingsLayer.h"

#include <string>

#include "AnalyticsEvents.h"
#include "AppGlobal.h"
#include "DisplayProfile.h"
#include "STSystemFunction.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "scenes/HomeLayer.h"
#include "scenes/ProjectPage.h"
#include "utilities/AudioHelper.h"
#include "utilities/STUserDefault.h"
#include "widgets/STAlertDialog.h"
#include "widgets/STButton.h"
#include "widgets/STSlider.h"
#include "widgets/STUILayer.h"

using AppGlobal::byProfile;
using engine::Sprite;

namespace {

constexpr const char* kTapSound = "sounds/tap_button.mp3";

// The volume slider of one row, its value taken from the audio helper.
STSlider* makeVolumeSlider(SettingsLayer* panel, int tag, float value) {
    STSlider* slider = STSlider::create(Sprite::createWithSpriteFrameName("ui07_line.png"),
                                        Sprite::createWithSpriteFrameName("ui07_bar.png"),
                                        Sprite::createWithSpriteFrameName("ui07_button.png"), panel,
                                        &SettingsLayer::onSliderChanged);
    // The callers test this result together with the other row pieces, so a null here makes the
    // whole panel fail.
    if (!slider) return nullptr;
    // Both sliders share one callback, and the tag is how onSliderChanged tells them apart.
    slider->setTag(tag);
    // The range equals the 0 to 1 in which AudioHelper keeps its volumes, so values pass both ways
    // without conversion.
    slider->setMinimumValue(0);
    slider->setMaximumValue(1.0f);
    slider->setValue(value);
    slider->setAnchorPoint({0.f, 0.5f});
    return slider;
}

// A left-middle anchored sprite of the box's rows.
Sprite* rowSprite(const char* frame, float x, float y) {
    Sprite* sprite = Sprite::createWithSpriteFrameName(frame);
    if (!sprite) return nullptr;
    // With the anchor at the left middle, x is the left edge of the sprite, so rows line up
    // whatever the width of their pictures.
    sprite->setAnchorPoint({0.f, 0.5f});
    sprite->setPosition(x, y);
    return sprite;
}

// The invitation the share button hands to the e-mail share.
std::string invitationText() {
    // With no address set, the last line of the text is simply blank.
    return std::string("Hey!\n") + "\nI am playing this awesome hidden object game - " +
           "Zedivi Zivozad - Wendlemoor" + "!\nI think you will like this also!\n" + "Get it NOW!\n" +
           ProjectPage::address() + "\n";
}

}  // namespace

SettingsLayer* SettingsLayer::create(bool fromPause) {
    auto* layer = new SettingsLayer(fromPause);
    return engine::autoreleased(layer, layer->init());
}

SettingsLayer* SettingsLayer::createWithColor(const engine::Color4B& color, bool fromPause) {
    auto* layer = new SettingsLayer(fromPause);
    return engine::autoreleased(layer, layer->initWithColor(color));
}

bool SettingsLayer::initWithColor(const engine::Color4B& color) {
    // The cover has to be set up first; if that fails, createFrame is not run.
    return CoverLayer::initWithColor(color) && createFrame();
}

// Makes every piece before attaching one, so a missing sprite frame returns false with nothing
// added to the panel and the member pointers still null. The attached tree is panel, UI layer,
// holder, box, and then the controls, whose positions are therefore relative to the box.
bool SettingsLayer::createFrame() {
    STUILayer* ui = STUILayer::create();
    engine::Node* holder = engine::Node::create();
    Sprite* box = Sprite::createWithSpriteFrameName("ui05_box.png");
    if (!ui || !holder || !box) return false;
    engine::Director& director = engine::Director::getInstance();
    const engine::Size visible = director.getVisibleSize();
    const engine::Vec2 origin = director.getVisibleOrigin();
    // The visible area need not start at zero, so its origin is added to centre the box on what
    // the player sees.
    box->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
    const engine::Size boxSize = box->getContentSize();

    Sprite* title = Sprite::createWithSpriteFrameName("ui07_settings.png");
    if (!title) return false;
    title->setPosition(boxSize.width / 2, byProfile(1066.f, 533.f));

    // byProfile picks the first number for the large layout and the second, about half of it, for
    // the small one.
    const float labelX = byProfile(230.f, 115.f);
    const float trackX = byProfile(490.f, 245.f);
    const float musicY = byProfile(775.f, 387.f);
    const float soundY = byProfile(517.f, 258.f);
    Sprite* musicLabel = rowSprite("ui07_music.png", labelX, musicY);
    Sprite* musicTrack = rowSprite("ui07_bar_bg.png", trackX, musicY);
    Sprite* soundLabel = rowSprite("ui07_sound.png", labelX, soundY);
    Sprite* soundTrack = rowSprite("ui07_bar_bg.png", trackX, soundY);
    AudioHelper* audio = AudioHelper::getInstance();
    STSlider* music = makeVolumeSlider(this, MUSIC_SLIDER_TAG, audio->getMusicVolume());
    STSlider* sound = makeVolumeSlider(this, SOUND_SLIDER_TAG, audio->getSoundVolume());
    if (!musicLabel || !musicTrack || !soundLabel || !soundTrack || !music || !sound) return false;
    // The slider sits slightly inside its track. The offsets are the same in both layouts: with
    // the first set of numbers the track starts at 490, 775 and the music slider at 520, 776.
    music->setPosition(trackX + 30, musicY + 1);
    sound->setPosition(trackX + 30, soundY + 1);

    STButton* close =
        STButton::createWithSpriteFrameName("ui07_close.png", "ui07_close_h.png", this, &SettingsLayer::onCloseClicked);
    STButton* share = STButton::createWithSpriteFrameName("ui07_tell_a_friend.png", "ui07_tell_a_friend_h.png", this,
                                                          &SettingsLayer::onShareClicked);
    if (!close || !share) return false;
    const float margin = byProfile(35.f, 17.f);
    // Anchored at its top right corner, the button keeps the same margin to the top and right
    // edges of the box whatever its own size.
    close->setAnchorPoint({1.f, 1.f});
    close->setPosition(boxSize.width - margin, boxSize.height - margin);
    const float bottomRowY = byProfile(224.f, 112.f);
    // Stays null when opened from the pause panel; the attaching code below and setButtonsEnable
    // both test for that.
    STButton* erase = nullptr;
    if (m_bFromPause) {
        share->setAnchorPoint({0.5f, 0.5f});
        share->setPosition(boxSize.width / 2, bottomRowY);
    } else {
        share->setAnchorPoint({0.f, 0.5f});
        share->setPosition(byProfile(900.f, 450.f), bottomRowY);
        erase = STButton::createWithSpriteFrameName("ui07_delete.png", "ui07_delete_h.png", this,
                                                    &SettingsLayer::onDeleteClicked);
        if (!erase) return false;
        erase->setAnchorPoint({0.f, 0.5f});
        erase->setPosition(byProfile(170.f, 85.f), bottomRowY);
    }

    // Everything exists: attach it.
    for (engine::Node* piece : {static_cast<engine::Node*>(title), static_cast<engine::Node*>(musicLabel),
                                static_cast<engine::Node*>(musicTrack), static_cast<engine::Node*>(music),
                                static_cast<engine::Node*>(soundLabel), static_cast<engine::Node*>(soundTrack),
                                static_cast<engine::Node*>(sound), static_cast<engine::Node*>(close),
                                static_cast<engine::Node*>(share)}) {
        box->addChild(piece);
    }
    // Kept out of the list above because it may be null.
    if (erase) box->addChild(erase);
    holder->addChild(box);
    ui->addChild(holder);
    addChild(ui);
    // Plain pointers without ownership: the box holds the controls as children, so they are valid
    // only while that tree stands.
    m_pMusicSlider = music;
    m_pSoundSlider = sound;
    m_pCloseButton = close;
    m_pShareButton = share;
    m_pDeleteButton = erase;
    return true;
}

void SettingsLayer::onCloseClicked(engine::Node*) {
    AudioHelper::getInstance()->playSound(kTapSound);
    // Closing goes through the cover's back-key handler, so the button and the timer after a
    // deletion share one way out.
    onKeyBackClicked();
}

void SettingsLayer::onCloseClicked1(float) { onCloseClicked(nullptr); }

void SettingsLayer::onSliderChanged(engine::Node* node) {
    // A sender that isn't a slider gives null here and is ignored, as is a slider with some other
    // tag.
    auto* slider = dynamic_cast<STSlider*>(node);
    if (!slider) return;
    const float value = slider->getValue();
    if (slider->getTag() == MUSIC_SLIDER_TAG) {
        AudioHelper::getInstance()->changeMusicVolume(value);
    } else if (slider->getTag() == SOUND_SLIDER_TAG) {
        AudioHelper::getInstance()->changeSoundVolume(value);
    }
}

void SettingsLayer::onShareClicked(engine::Node*) {
    AudioHelper::getInstance()->playSound(kTapSound);
    const std::string subject = AppGlobal::getString("email_subject");
    STSystemFunction system;
    // The event is sent before the e-mail share is requested, so it records the tap and not
    // whether anything was mailed.
    system.sendEvent(AnalyticsEvent::SETTINGS_SHARE, m_bFromPause ? "pause_page" : "start_screen");
    system.sendEmail(subject, invitationText());
}

void SettingsLayer::onDeleteClicked(engine::Node*) {
    AudioHelper::getInstance()->playSound(kTapSound);
    STAlertDialog* dialog = STAlertDialog::show(this, AppGlobal::getString("delete_content"),
                                                AppGlobal::getString("button_yes"), AppGlobal::getString("button_no"));
    if (!dialog) return;  // no question, so nothing to answer: the panel stays usable
    dialog->setLeftButtonListener(this, &SettingsLayer::deleteUserData);
    dialog->setRightButtonListener(this, &SettingsLayer::onNoClicked);
    dialog->setCloseCallback(this, &SettingsLayer::onAlertDialogClosed);
    // Disabled only once a dialog exists, because its close callback is what enables the controls
    // again. Doing this before the null test would leave the panel locked when no dialog appears.
    setButtonsEnable(false);
}

void SettingsLayer::deleteUserData(engine::Node*) {
    // The order matters from here on: first the store, then the audio helper, then the sliders,
    // which read the helper's new values.
    namespaceST::STUserDefault::reset();
    AudioHelper* audio = AudioHelper::getInstance();
    // The helper holds its volumes in memory. Without this the old loudness would go on, and the
    // helper's destructor would write the old values back into the store.
    audio->reset();
    if (m_pMusicSlider) m_pMusicSlider->setValue(audio->getMusicVolume());
    if (m_pSoundSlider) m_pSoundSlider->setValue(audio->getSoundVolume());

    engine::Scene* running = engine::Director::getInstance().runningScene();
    if (running && running->getTag() == HomeLayer::SCENE_TAG) {
        auto* home = dynamic_cast<HomeLayer*>(getParent());
        // On the home scene the parent must be the HomeLayer. If it isn't, the method ends here:
        // the data is already erased, but no closing is scheduled and no event is sent.
        if (!home) return;
        home->resetLayoutToWithoutResume();
    }
    // Closes through the timer form, so the tap sound is played again when the panel goes.
    scheduleOnce(&SettingsLayer::onCloseClicked1, CLOSE_AFTER_DELETE_SECONDS);
    STSystemFunction().sendEvent(AnalyticsEvent::SETTINGS_DELETE_DATA, AnalyticsEvent::userChoice("yes"));
}

void SettingsLayer::onNoClicked(engine::Node*) {
    // Only reports the choice; the controls come back through the dialog's close callback.
    STSystemFunction().sendEvent(AnalyticsEvent::SETTINGS_DELETE_DATA, AnalyticsEvent::userChoice("no"));
}

void SettingsLayer::onAlertDialogClosed(engine::Node*) { setButtonsEnable(true); }

void SettingsLayer::setButtonsEnable(bool enabled) {
    // Each pointer is tested on its own, since the delete button is missing in the pause form.
    if (m_pMusicSlider) m_pMusicSlider->setEnabled(enabled);
    if (m_pSoundSlider) m_pSoundSlider->setEnabled(enabled);
    if (m_pCloseButton) m_pCloseButton->setEnabled(enabled);
    if (m_pShareButton) m_pShareButton->setEnabled(enabled);
    if (m_pDeleteButton) m_pDeleteButton->setEnabled(enabled);
}
