#pragma once
// The settings panel: a cover with the music and sound sliders (applied when
// the finger lifts), a share button that hands an invitation to the host's
// e-mail share, and a close button. Opened from the home screen it also has
// a delete button (erase the player's progress, after a question); opened
// from the pause panel it has none and the share button sits in the middle.
//
//     // home screen: the veil fades in
//     if (auto* panel = SettingsLayer::create(false))
//         addChild(panel, HomeLayer::PANEL_Z_ORDER, HomeLayer::COVER_TAG);
//     // pause panel: a transparent cover over the pause panel's own veil
//     if (auto* panel = SettingsLayer::createWithColor({0, 0, 0, 0}, true)) {
//         panel->setCloseCallback(this, &GamePauseLayer::onSettingsClosed);
//         addChild(panel, 2147483647, 888);
//     }

#include "engine/Object.h"
#include "engine/Types.h"
#include "widgets/CoverLayer.h"

namespace engine {
class Node;
}  // namespace engine

class STButton;
class STSlider;

class SettingsLayer : public CoverLayer {
public:
    static constexpr int MUSIC_SLIDER_TAG = 50;
    static constexpr int SOUND_SLIDER_TAG = 51;
    // The delay between a confirmed deletion and the panel closing.
    static constexpr float CLOSE_AFTER_DELETE_SECONDS = 0.05f;

    // The default cover (veil fading from 80 to 180); null when a piece is
    // missing.
    static SettingsLayer* create(bool fromPause);
    // The given colour, no fade.
    static SettingsLayer* createWithColor(const engine::Color4B& color, bool fromPause);

    // The cover's set-up, then createFrame().
    bool initWithColor(const engine::Color4B& color) override;
    // The box with its title, sliders and buttons.
    bool createFrame();

    void onCloseClicked(engine::Node* node);
    // The timer form of onCloseClicked (the time is ignored).
    void onCloseClicked1(float seconds);
    void onSliderChanged(engine::Node* node);
    void onShareClicked(engine::Node* node);
    void onDeleteClicked(engine::Node* node);
    // The delete question's answers and its close callback.
    void deleteUserData(engine::Node* node);
    void onNoClicked(engine::Node* node);
    void onAlertDialogClosed(engine::Node* node);

    // Both sliders and the close, share and delete buttons together.
    void setButtonsEnable(bool enabled);

    bool isFromPause() const { return m_bFromPause; }
    STSlider* getMusicSlider() const { return m_pMusicSlider; }
    STSlider* getSoundSlider() const { return m_pSoundSlider; }
    STButton* getCloseButton() const { return m_pCloseButton; }
    STButton* getShareButton() const { return m_pShareButton; }
    STButton* getDeleteButton() const { return m_pDeleteButton; }  // null from the pause panel

protected:
    explicit SettingsLayer(bool fromPause) : m_bFromPause(fromPause) {}

private:
    bool m_bFromPause = false;
    STSlider* m_pMusicSlider = nullptr;   // children of the panel's box
    STSlider* m_pSoundSlider = nullptr;
    STButton* m_pCloseButton = nullptr;
    STButton* m_pShareButton = nullptr;
    STButton* m_pDeleteButton = nullptr;
};
