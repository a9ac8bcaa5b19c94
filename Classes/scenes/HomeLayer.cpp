/*
 * Builds the main menu in one of two variants and turns button taps and the back key into screen
 * changes, panels and dialogs. init puts up the background and the UI layer, then buildVariant
 * adds the logo and main buttons to the UI layer and the corner pair to the screen itself. The
 * buttons share onButtonClicked, which tells them apart by tag. resetLayoutToWithoutResume runs
 * the same build again on a live screen, so the build has to cope with a corner pair that is
 * already there.
 */
#include "scenes/HomeLayer.h"

#include <span>
#include <vector>

#include "AnalyticsEvents.h"
#include "AppGlobal.h"
#include "DisplayProfile.h"
#include "RectManager.h"
#include "STSystemFunction.h"
#include "engine/Backend.h"
#include "engine/Director.h"
#include "engine/EventListener.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "scenes/GameScene.h"
#include "scenes/GuideScene.h"
#include "scenes/LevelMapLayer.h"
#include "scenes/ProjectPage.h"
#include "scenes/SettingsLayer.h"
#include "utilities/AudioHelper.h"
#include "utilities/PersistentRecords.h"
#include "widgets/STAlertDialog.h"
#include "widgets/STButtonMenu.h"
#include "widgets/STUILayer.h"

using AppGlobal::byProfile;

namespace {

constexpr const char* kTapSound = "sounds/tap_button.mp3";

// The two corner pictures come as single images, not from a sheet; both
// profiles read the 1024 image.
struct CornerPicture {
    // The name the frame is registered under and by which makeItem finds it again.
    const char* frame;
    const char* image;
    // The part of the image that is used, measured from its (0, 0) corner.
    float width, height;
};
constexpr CornerPicture kPrivacyPicture{"privacy-policy.png", "ui-1024X768/privacy-policy.png", 80, 96};
constexpr CornerPicture kMoreAppsPicture{"more-apps.png", "ui-1024X768/more-apps.png", 93, 80};

// Puts a single image into the sprite-frame cache under a name, so that makeItem can build the
// corner buttons the same way as the main ones.
void registerCornerFrame(const CornerPicture& picture) {
    engine::Texture* texture = engine::TextureCache::getInstance().addImage(picture.image);
    if (!texture) return;  // the button that needs it then can't be made
    engine::SpriteFrame* frame =
        engine::SpriteFrame::createWithTexture(texture, engine::Rect(0, 0, picture.width, picture.height));
    if (frame) engine::SpriteFrameCache::getInstance().addSpriteFrame(frame, picture.frame);
}

// A menu item showing `normal`, and `pressed` while the finger is on it.
engine::MenuItem* makeItem(const char* normal, const char* pressed, int tag, engine::NodeCallback callback) {
    engine::Sprite* up = engine::Sprite::createWithSpriteFrameName(normal);
    engine::Sprite* down = engine::Sprite::createWithSpriteFrameName(pressed);
    // One missing picture means no item at all; the callers take null as a failed build.
    if (!up || !down) return nullptr;
    engine::MenuItemSprite* item = engine::MenuItemSprite::create(up, down, std::move(callback));
    if (!item) return nullptr;
    // The main buttons are placed by their centre; addCornerButtons sets another anchor
    // afterwards.
    item->setAnchorPoint({0.5f, 0.5f});
    item->setTag(tag);
    return item;
}

// One row of a variant's button table. The two heights are alternatives for the two display
// profiles: byProfile picks one as the y of the button's centre, while x is the middle of the
// visible area.
struct MainButton {
    const char* normal;
    const char* pressed;
    int tag;
    float y2048, y1024;
};

constexpr MainButton kPlainButtons[] = {
    {"ui01_btn_play.png", "ui01_btn_play_h.png", HomeLayer::TAG_PLAY, 727, 363},
    {"ui01_btn_settings.png", "ui01_btn_settings_h.png", HomeLayer::TAG_SETTINGS, 210, 105},
};
// New game carries TAG_PLAY, so it takes the same path as play, including the tutorial on a first
// game.
constexpr MainButton kResumeButtons[] = {
    {"ui01_btn_resume.png", "ui01_btn_resume_h.png", HomeLayer::TAG_RESUME, 725, 362},
    {"ui01_btn_new_game.png", "ui01_btn_new_game_h.png", HomeLayer::TAG_PLAY, 498, 249},
    {"ui01_btn_settings.png", "ui01_btn_settings_h.png", HomeLayer::TAG_SETTINGS, 132, 66},
};

float visibleMiddle() {
    engine::Director& director = engine::Director::getInstance();
    return director.getVisibleOrigin().x + director.getVisibleSize().width / 2;
}

}  // namespace

engine::Scene* HomeLayer::scene(bool withResume) {
    engine::Scene* node = engine::Scene::create();
    if (!node) return nullptr;
    node->setTag(SCENE_TAG);
    if (HomeLayer* layer = create(withResume)) node->addChild(layer, SCREEN_Z_ORDER);
    return node;
}

HomeLayer* HomeLayer::create(bool withResume) {
    auto* layer = new HomeLayer(withResume);
    return engine::autoreleased(layer, layer->init());
}

bool HomeLayer::init() {
    if (!engine::Layer::init()) return false;

    // The corner frames must be in the cache before the variant is built, because addCornerButtons
    // looks them up by name.
    registerCornerFrame(kPrivacyPicture);
    registerCornerFrame(kMoreAppsPicture);

    engine::Director& director = engine::Director::getInstance();
    const engine::Size visible = director.getVisibleSize();
    const engine::Vec2 origin = director.getVisibleOrigin();
    engine::Sprite* background = engine::Sprite::create("ui01_menu_bg.jpg");
    if (!background) return false;
    background->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
    addChild(background, 0);

    m_pUILayer = STUILayer::createZ();
    if (!m_pUILayer) return false;
    addChild(m_pUILayer, 10);

    // This has to follow the creation of m_pUILayer: both builders return false without it.
    if (!(m_bWithResume ? initWithResume() : initWithoutResume())) return false;

    // Open covers are drawn above the screen and stop the key before it gets
    // here, so this only answers the back key on the bare screen.
    auto* keys = engine::KeyListener::create();
    keys->onKeyReleased = [this](int keyCode, engine::Event*) {
        if (keyCode == engine::KEY_BACK) onKeyBackClicked();
    };
    director.eventDispatcher().addListener(keys, this);
    return true;
}

// Attaches the logo and the menu only after every step that can fail, addCornerButtons included. A
// false result therefore leaves the UI layer as it was, with no half-built variant in it.
bool HomeLayer::buildVariant(bool withResume) {
    const bool plainMenu = !withResume;
    // A view of one of the two tables, which differ in length (two or three buttons). Nothing is
    // copied, and the tables outlive the view.
    const std::span<const MainButton> buttons =
        withResume ? std::span<const MainButton>(kResumeButtons) : std::span<const MainButton>(kPlainButtons);
    engine::Sprite* logo = engine::Sprite::createWithSpriteFrameName("ui01_logo.png");
    if (!logo) return false;
    const float middle = visibleMiddle();
    logo->setAnchorPoint({0.5f, 1.f});
    logo->setPosition(middle, byProfile(1500.f, 750.f));

    std::vector<engine::MenuItem*> items;
    for (const auto& b : buttons) {
        engine::MenuItem* item =
            makeItem(b.normal, b.pressed, b.tag, engine::nodeCallback(this, &HomeLayer::onButtonClicked));
        if (!item) return false;
        item->setPosition(middle, byProfile(b.y2048, b.y1024));
        items.push_back(item);
    }
    // An STButtonMenu is a Menu too, so one pointer serves both; only the resume variant puts its
    // main buttons in an STButtonMenu.
    engine::Menu* menu = plainMenu ? engine::Menu::createWithArray(items) : STButtonMenu::createWithArray(items);
    if (!menu) return false;
    // With the menu at (0, 0), the item positions set above count directly as positions in the UI
    // layer.
    menu->setPosition(0, 0);

    // The plain variant shows the corner pair twice as large on the 2048
    // profile; the resume variant keeps the interface scale on both.
    if (!addCornerButtons(plainMenu && AppGlobal::IS_2048)) return false;
    m_pUILayer->addChild(logo);
    m_pUILayer->addChild(menu);
    return true;
}

bool HomeLayer::initWithoutResume() {
    if (!m_pUILayer) return false;
    return buildVariant(false);
}

bool HomeLayer::initWithResume() {
    if (!m_pUILayer) return false;
    return buildVariant(true);
}

// Makes both buttons and both menus first and only then swaps them for the old pair, so a missing
// picture leaves the old pair in place. On the first build there is no old pair, and the removal
// does nothing.
bool HomeLayer::addCornerButtons(bool doubleSizeOn2048) {
    auto callback = engine::nodeCallback(this, &HomeLayer::onButtonClicked);
    engine::MenuItem* more = makeItem(kMoreAppsPicture.frame, kMoreAppsPicture.frame, TAG_MORE_APPS, callback);
    engine::MenuItem* policy = makeItem(kPrivacyPicture.frame, kPrivacyPicture.frame, TAG_PRIVACY_POLICY, callback);
    if (!more || !policy) return false;

    engine::Director& director = engine::Director::getInstance();
    const engine::Size visible = director.getVisibleSize();
    const engine::Vec2 origin = director.getVisibleOrigin();
    const float margin = byProfile(35.f, 17.f);
    // Scale and gap belong together: at scale 2 the 93-wide more-apps picture takes 186 of the 200
    // between the two right edges, which leaves 14 between the buttons.
    const float scale = doubleSizeOn2048 ? 2.f : AppGlobal::UI_SCALE;
    const float gap = doubleSizeOn2048 ? 200.f : 100.f;
    more->setScale(scale);
    // From here on the position means the bottom-right corner, not the centre: with a visible area
    // from x 0 to 2048 and a margin of 35, the right edge lies at 2013.
    more->setAnchorPoint({1.f, 0.f});
    more->setPosition(origin.x + visible.width - margin, origin.y + margin);
    policy->setScale(scale);
    policy->setAnchorPoint({1.f, 0.f});
    // Measured from the more-apps button, which must be placed first. In the example above, 2013 -
    // 200 puts this button's right edge at 1813.
    policy->setPosition(more->getPositionX() - gap, more->getPositionY());

    STButtonMenu* moreMenu = STButtonMenu::createWithItem(more);
    STButtonMenu* policyMenu = STButtonMenu::createWithItem(policy);
    if (!moreMenu || !policyMenu) return false;
    removeCornerButtons();
    addChild(moreMenu);
    addChild(policyMenu);
    m_pMoreAppsMenu = moreMenu;
    m_pPrivacyMenu = policyMenu;
    return true;
}

// The pointers are cleared together with the removal, which may free the menus; a second call then
// finds nothing to do.
void HomeLayer::removeCornerButtons() {
    if (m_pMoreAppsMenu) m_pMoreAppsMenu->removeFromParent(true);
    if (m_pPrivacyMenu) m_pPrivacyMenu->removeFromParent(true);
    m_pMoreAppsMenu = nullptr;
    m_pPrivacyMenu = nullptr;
}

void HomeLayer::resetLayoutToWithoutResume() {
    if (!m_pUILayer) return;
    // Takes away the logo and the main menu only; the corner pair hangs on the screen itself and
    // is swapped during the rebuild. If the rebuild fails, the UI layer stays empty and the old
    // corner pair remains.
    m_pUILayer->removeAllChildren(true);
    m_bWithResume = false;
    // The plain variant replaces the corner pair too (a second pair stacked
    // on the first would answer every tap twice).
    if (!initWithoutResume()) engine::logLine("HomeLayer", "Can't rebuild the home screen: a picture is missing");
}

void HomeLayer::onButtonClicked(engine::Object* sender) {
    // The tag is read from a Node, so a null sender or an object of another kind is ignored,
    // without even the tap sound.
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    AudioHelper::getInstance()->playSound(kTapSound);
    engine::Director& director = engine::Director::getInstance();
    switch (node->getTag()) {
        case TAG_PLAY:
            // If the tutorial can't be made, the player stays on this screen and the next tap
            // tries it again.
            if (PersistentRecords::isFirstPlayGame()) {
                // The flag only changes once the tutorial is really shown.
                if (GuideScene* guide = GuideScene::create()) {
                    PersistentRecords::setFirstPlayGame(false);
                    director.replaceScene(guide);
                }
            } else if (engine::Scene* levels = LevelMapLayer::scene({0, 0, 0, 0})) {
                director.replaceScene(levels);
            }
            break;
        case TAG_SETTINGS:
            // The cover tag keeps onKeyBackClicked from opening the exit dialog over the panel.
            // The z-order is the largest 32-bit int, so the panel is drawn above the screen's
            // other parts.
            if (SettingsLayer* panel = SettingsLayer::create(false)) addChild(panel, PANEL_Z_ORDER, COVER_TAG);
            break;
        case TAG_MORE_APPS:
            // The event goes out on each tap, before it is known whether there is a page to open.
            STSystemFunction().sendEvent(AnalyticsEvent::MORE_GAMES, "");
            if (ProjectPage::address().empty()) {
                engine::logLine("HomeLayer", "More apps: no project page is configured");
            } else {
                STSystemFunction().openURL(ProjectPage::address());
            }
            break;
        case TAG_RESUME:
            // When recovery gives no game, the menu simply stays.
            if (GameScene* game = GameScene::recovery()) director.replaceScene(game);
            break;
        case TAG_PRIVACY_POLICY:
            RectManager::getInstance()->showPolicy();
            break;
        default:
            break;
    }
}

void HomeLayer::onKeyBackClicked() {
    // Finds the settings panel as well as an earlier exit dialog, which gets the same tag below,
    // so repeated presses don't stack dialogs.
    if (getChildByTag(COVER_TAG)) return;
    STAlertDialog* dialog = STAlertDialog::show(this, AppGlobal::getString("exit_content"),
                                                AppGlobal::getString("button_yes"), AppGlobal::getString("button_no"));
    if (!dialog) return;
    // Only the "yes" side is given a listener here; "no" needs no action from this screen.
    dialog->setLeftButtonListener(this, &HomeLayer::quit);
    dialog->setTag(COVER_TAG);
}

void HomeLayer::quit(engine::Node*) {
    // The main loop stops after this frame; the program then writes the
    // stores, closes the window and exits with status 0.
    engine::Director::getInstance().end();
}
