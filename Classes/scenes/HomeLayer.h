#pragma once
// The main menu. Two variants: the plain one (play, settings) after the
// loading screen, the level selection's back button and a finished game; the
// resume one (resume, new game, settings) when the player left a level
// unfinished and the game scene kept its snapshot. Both carry a more-apps
// and a privacy-policy button in the bottom-right corner. The back key asks
// whether to quit.
//
//     engine::Director::getInstance().replaceScene(HomeLayer::scene(false));
//
// Tags: the scene node holding the screen is SCENE_TAG (10), so that others
// can tell the home screen is running; the screen's open cover (settings
// panel or exit dialog) is COVER_TAG (40).

#include "engine/Layer.h"
#include "engine/Object.h"

namespace engine {
class Menu;
class Node;
class Scene;
}  // namespace engine

class STUILayer;

class HomeLayer : public engine::Layer {
public:
    static constexpr int SCENE_TAG = 10;
    static constexpr int COVER_TAG = 40;
    static constexpr int SCREEN_Z_ORDER = 1;
    static constexpr int PANEL_Z_ORDER = 2147483647;

    // Button tags, all handled by onButtonClicked.
    static constexpr int TAG_PLAY = 100;  // play (plain) and new game (resume)
    static constexpr int TAG_SETTINGS = 102;
    static constexpr int TAG_MORE_APPS = 103;
    static constexpr int TAG_RESUME = 104;
    static constexpr int TAG_PRIVACY_POLICY = 105;

    // A new scene node tagged 10 holding the screen at z-order 1; the node
    // comes back even when the screen can't be made (it is then empty).
    static engine::Scene* scene(bool withResume);
    // The screen (autoreleased), or null when its set-up fails.
    static HomeLayer* create(bool withResume);

    // Build the variant's logo and main buttons into the UI layer, and the
    // corner pair on the screen; false when a picture is missing.
    bool initWithoutResume();
    bool initWithResume();
    // Back to the plain variant (after the player's data was deleted): the UI
    // layer is emptied and the corner pair replaced, not doubled.
    void resetLayoutToWithoutResume();

    // The callback of every button.
    void onButtonClicked(engine::Object* sender);
    // Opens the exit dialog, unless a cover of this screen is open.
    virtual void onKeyBackClicked();
    // The exit dialog's "yes": ends the application.
    void quit(engine::Node* node);

    bool isWithResume() const { return m_bWithResume; }
    STUILayer* getUILayer() const { return m_pUILayer; }

protected:
    explicit HomeLayer(bool withResume) : m_bWithResume(withResume) {}
    bool init() override;

private:
    // The logo and the variant's main buttons into the UI layer, then the
    // corner pair.
    bool buildVariant(bool withResume);
    // The more-apps and privacy-policy buttons, each in its own menu on the
    // screen; `doubleSizeOn2048` is the plain variant's larger pair.
    bool addCornerButtons(bool doubleSizeOn2048);
    void removeCornerButtons();

    bool m_bWithResume = false;
    STUILayer* m_pUILayer = nullptr;           // a child of the screen
    engine::Menu* m_pMoreAppsMenu = nullptr;   // a child of the screen
    engine::Menu* m_pPrivacyMenu = nullptr;    // a child of the screen
};
