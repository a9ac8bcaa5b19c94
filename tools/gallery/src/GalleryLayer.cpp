/*
 * Builds one screen of sample widgets and tells in a status line what the user did with them.
 * scene() wraps the layer that create() makes; init() lays the backdrop and a UI layer, then adds
 * the widget groups in turn and gives up at the first group that fails. The widgets call back into
 * the handlers, which write through say(). The layer also serves the pager as its source of pages
 * and as its listener, so the arrows follow the pages through onTurnPage(). Positions go through
 * at(), which needs k_ to be set first.
 */
#include "GalleryLayer.h"

#include <cstdio>
#include <string>

#include "AppGlobal.h"
#include "DisplayProfile.h"
#include "GalleryPage.h"
#include "engine/AudioEngine.h"
#include "engine/Backend.h"
#include "engine/Director.h"
#include "engine/EventListener.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"
#include "widgets/STAlertDialog.h"
#include "widgets/STButton.h"
#include "widgets/STSlider.h"
#include "widgets/STToggleButton.h"
#include "widgets/STTouchableSprite.h"

using namespace engine;

namespace {
const char* const kFont = "fonts/Lucida Bright.ttf";
const char* const kTap = "sounds/tap_button.mp3";

// Tags of the push buttons, for the status line.
enum ButtonTag { PLAY = 1, RESUME, HINT, HINT_DISABLED, LOGO, ROUND_PLAY, ROUND_REPLAY, ROUND_SETTINGS, ROUND_MENU };

// Turns the tag of a clicked button into words for the status line. onButtonClicked() passes 0
// when there is no sender, which ends in the default.
const char* buttonName(int tag) {
    switch (tag) {
        case PLAY: return "play button";
        case RESUME: return "resume button";
        case HINT: return "hint button";
        case HINT_DISABLED: return "disabled hint button";
        case LOGO: return "touchable logo";
        case ROUND_PLAY: return "round play button";
        case ROUND_REPLAY: return "round replay button";
        case ROUND_SETTINGS: return "round settings button";
        case ROUND_MENU: return "round menu button";
        default: return "button";
    }
}
}  // namespace

Scene* GalleryLayer::scene(int dialogButtons) {
    Scene* scene = Scene::create();
    GalleryLayer* layer = create(dialogButtons);
    // The null travels up to main(), which then ends with an error instead of running an empty
    // scene.
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

GalleryLayer* GalleryLayer::create(int dialogButtons) {
    auto* layer = new GalleryLayer(dialogButtons);
    return autoreleased(layer, layer->init());
}

Vec2 GalleryLayer::at(float x, float y) const {
    const Size win = Director::getInstance().getWinSize();
    // x is measured from the left edge, y from the middle of the window. With k_ = 1 and a height
    // of 768, y = 738 stays 384 + 354 = 738; with k_ = 2 and a height of 1536 it becomes 768 + 708
    // = 1476. A taller window keeps the layout centred.
    return {x * k_, win.height / 2 + (y - 384) * k_};
}

Label* GalleryLayer::caption(const std::string& text, float x, float y, float size) {
    Label* label = Label::create(text, kFont, size * k_);
    label->setPosition(at(x, y));
    label->setTextColor({255, 244, 210, 255});
    // Goes into ui_, so init() must have created that layer before the first caption. Order 5
    // stays under the pager, its dots and its arrows, which use 10.
    ui_->addChild(label, 5);
    return label;
}

void GalleryLayer::say(const std::string& text) {
    // status_ is null until init() has made the status line; a message before that is dropped.
    if (status_) status_->setString(text);
}

void GalleryLayer::playTap() { AudioEngine::getInstance().playEffect(kTap); }

bool GalleryLayer::init() {
    if (!Layer::init()) return false;
    // Has to come before any caption or widget, since at() and caption() multiply by it.
    k_ = AppGlobal::byProfile(2.f, 1.f);
    const Size win = Director::getInstance().getWinSize();

    // The home screen's backdrop, covering the window.
    if (Sprite* bg = Sprite::create("ui01_menu_bg.jpg")) {
        const Size s = bg->getContentSize();
        // The larger ratio makes the picture reach the edges in both directions and crops the
        // rest. A 1024x768 picture in a 1366x768 window gets 1366 / 1024 = 1.334, so it is about
        // 1024 high and loses some 128 units at the top and at the bottom.
        const float cover = std::max(win.width / s.width, win.height / s.height);
        bg->setScale(cover);
        bg->setPosition(win.width / 2, win.height / 2);
        addChild(bg, -1);
    }
    auto* veil = ColorLayer::create({10, 16, 34, 110});
    // Added after the backdrop with the same order, so it darkens the picture but stays behind the
    // widgets. Backdrop and veil are optional: init() goes on without them, unlike without ui_.
    if (veil) addChild(veil, -1);

    ui_ = STUILayer::create();
    if (!ui_) return false;
    addChild(ui_);

    caption("Widget gallery", 512, 738, 34);
    // Kept before the widgets are added, so that a callback during their setup already finds a
    // status line to write to.
    status_ = caption("Tap, drag and slide the widgets", 512, 28, 22);

    if (!addButtons() || !addToggles() || !addPager() || !addSliders()) return false;

    // The screen's own back key: the question whether to leave (covers on
    // top of it answer the key first).
    auto* keys = KeyListener::create();
    // The lambda holds a bare pointer to this layer, which is why the listener is registered with
    // the layer as its node.
    keys->onKeyReleased = [this](int code, Event*) {
        if (code == KEY_BACK) showDialog(2);
    };
    Director::getInstance().eventDispatcher().addListener(keys, this);

    // Comes last, when the widgets are in place; 0 opens nothing.
    if (dialogButtons_ > 0) showDialog(dialogButtons_);
    return true;
}

bool GalleryLayer::addButtons() {
    STButton* back =
        STButton::createWithSpriteFrameName("ui03_back.png", "ui03_back_h.png", this, &GalleryLayer::onBackClicked);
    if (!back) return false;
    // Anchored at its top left corner, the button hangs from (14, 758), 10 units below the top of
    // the 768 layout.
    back->setAnchorPoint({0, 1});
    back->setPosition(at(14, 758));
    ui_->addChild(back, 5);

    caption("STButton", 190, 694);
    STButton* play = STButton::createWithSpriteFrameName("ui01_btn_play.png", "ui01_btn_play_h.png", this,
                                                         &GalleryLayer::onButtonClicked);
    STButton* resume = STButton::createWithSpriteFrameName("ui01_btn_resume.png", "ui01_btn_resume_h.png", this,
                                                           &GalleryLayer::onButtonClicked);
    if (!play || !resume) return false;
    play->setTag(PLAY);
    play->setPosition(at(190, 636));
    resume->setTag(RESUME);
    resume->setPosition(at(190, 538));
    resume->setSpriteFrame(resume->getSelectedSpriteFrame());  // shown as while a finger holds it
    ui_->addChild(play);
    ui_->addChild(resume);

    caption("enabled, disabled", 190, 374);
    STButton* hint = STButton::createWithSpriteFrameName("ui04_hint.png", "", "ui04_hint_u.png", this,
                                                         &GalleryLayer::onButtonClicked);
    // Made from the same pictures as the hint button before it, so setEnabled(false) is all that
    // sets the two apart.
    STButton* off = STButton::createWithSpriteFrameName("ui04_hint.png", "", "ui04_hint_u.png", this,
                                                        &GalleryLayer::onButtonClicked);
    if (!hint || !off) return false;
    hint->setTag(HINT);
    hint->setPosition(at(130, 436));
    off->setTag(HINT_DISABLED);
    off->setPosition(at(250, 436));
    off->setEnabled(false);
    ui_->addChild(hint);
    ui_->addChild(off);

    caption("STTouchableSprite", 190, 214);
    STTouchableSprite* logo = STTouchableSprite::createWithSpriteFrameName("ui01_logo.png");
    if (!logo) return false;
    logo->setTag(LOGO);
    logo->setScale(0.5f);
    logo->setPosition(at(190, 292));
    logo->setOnClickedListener(this, &GalleryLayer::onButtonClicked);
    ui_->addChild(logo);

    // The pause panel's round buttons along the bottom.
    const char* round[][2] = {{"ui06_play.png", "ui06_play_h.png"},
                              {"ui06_replay.png", "ui06_replay_h.png"},
                              {"ui06_settings.png", "ui06_settings_h.png"},
                              {"ui06_menu.png", "ui06_menu_h.png"}};
    for (int i = 0; i < 4; ++i) {
        STButton* b =
            STButton::createWithSpriteFrameName(round[i][0], round[i][1], this, &GalleryLayer::onButtonClicked);
        if (!b) return false;
        // The rows of round must stay in the order of the ROUND_ tags. ROUND_PLAY is 6, so i = 2
        // gives 8, ROUND_SETTINGS, which belongs to the settings pictures.
        b->setTag(ROUND_PLAY + i);
        b->setScale(0.7f);
        b->setPosition(at(70 + 90 * float(i), 110));
        ui_->addChild(b);
    }
    return true;
}

bool GalleryLayer::addToggles() {
    caption("STToggleButton", 690, 706);
    for (int i = 0; i < 3; ++i) {
        STToggleButton* t = STToggleButton::createWithSpriteFrameName("ui04_frame.png", "ui04_frame_h.png", this,
                                                                      &GalleryLayer::onToggleClicked);
        if (!t) return false;
        // Frames get the tags 100 to 102 and the stars 200 to 202. onToggleClicked() tells the
        // kind from the hundreds and the number from the rest, so a new group of toggles needs its
        // own hundred.
        t->setTag(100 + i);
        t->setPosition(at(450 + 125 * float(i), 650));
        t->setChecked(i == 1);
        ui_->addChild(t);
    }
    for (int i = 0; i < 3; ++i) {
        STToggleButton* star = STToggleButton::createWithSpriteFrameName("ui03_star_u.png", "ui03_star.png", this,
                                                                         &GalleryLayer::onToggleClicked);
        if (!star) return false;
        star->setTag(200 + i);
        star->setPosition(at(830 + 50 * float(i), 650));
        star->setChecked(i < 2);
        ui_->addChild(star);
    }
    return true;
}

// Used for the pager as well as for each page, so the two can't drift apart.
Size GalleryLayer::getPageSize() { return Size(560 * k_, 200 * k_); }

STPage* GalleryLayer::getANewPageAtIndex(unsigned index) { return GalleryPage::create(getPageSize(), k_, index); }

bool GalleryLayer::addPager() {
    caption("STPageController, STIndicator, STButtonMenu", 680, 592);
    pager_ = STPageController::create(this, getPageSize());
    if (!pager_) return false;
    // The numbers treat this as the pager's lower left corner: it spans x from 400 to 960 with its
    // middle at 680, where the dots are centred. The arrows stand 26 units outside, at 374 and
    // 986, and halfway up, at 370 + 100 = 470.
    pager_->setPosition(at(400, 370));
    // Set before reloadData(), so that the listener is known when the pages are first loaded.
    pager_->setPageControllerListener(this);
    pager_->setDirection(ScrollView::Direction::Horizontal);
    pager_->reloadData();
    ui_->addChild(pager_, 10);

    indicator_ = STIndicator::create(PAGES, "dot_2.png", "dot_1.png");
    if (!indicator_) return false;
    pager_->setIndicator(indicator_);
    const Vec2 dots = at(680, 338);
    // Half the width is taken off because the position is that of the left end of the dots, not of
    // their middle.
    indicator_->setPosition(dots.x - indicator_->getContentSize().width / 2, dots.y);
    ui_->addChild(indicator_, 10);

    auto arrow = [this](const char* normal, const char* pressed, int tag) -> MenuItem* {
        Sprite* a = Sprite::createWithSpriteFrameName(normal);
        Sprite* b = Sprite::createWithSpriteFrameName(pressed);
        if (!a || !b) return nullptr;
        MenuItem* item = MenuItemSprite::create(a, b, nodeCallback(this, &GalleryLayer::onArrowClicked));
        if (item) item->setTag(tag);
        return item;
    };
    MenuItem* previous = arrow("ui04_previous.png", "ui04_previous_h.png", PREVIOUS_TAG);
    MenuItem* next = arrow("ui04_next.png", "ui04_next_h.png", NEXT_TAG);
    if (!previous || !next) return false;
    previous->setPosition(at(374, 470));
    next->setPosition(at(986, 470));
    previous->setVisible(false);  // on the first page
    STButtonMenu* menu = STButtonMenu::create(previous, next, nullptr);
    if (!menu) return false;
    ui_->addChild(menu, 10);
    // Stored only once the menu holds both arrows. Until then onTurnPage() finds null and leaves
    // their visibility alone.
    previous_ = previous;
    next_ = next;
    return true;
}

bool GalleryLayer::addSliders() {
    caption("STSlider", 690, 296);
    const char* icons[] = {"ui07_music.png", "ui07_sound.png"};
    const float values[] = {0.8f, 0.35f};
    for (int i = 0; i < 2; ++i) {
        const float y = 252 - 72 * float(i);
        Sprite* icon = Sprite::createWithSpriteFrameName(icons[i]);
        Sprite* track = Sprite::createWithSpriteFrameName("ui07_bar_bg.png");
        if (!icon || !track) return false;
        icon->setScale(0.7f);
        icon->setPosition(at(440, y));
        track->setPosition(at(720, y));
        ui_->addChild(icon);
        ui_->addChild(track);
        STSlider* slider = STSlider::create(
            Sprite::createWithSpriteFrameName("ui07_line.png"), Sprite::createWithSpriteFrameName("ui07_bar.png"),
            Sprite::createWithSpriteFrameName("ui07_button.png"), this, &GalleryLayer::onSliderChanged);
        if (!slider) return false;
        // 50 is music and 51 is sound; onSliderChanged() tells them apart by this tag.
        slider->setTag(50 + i);
        // The range is set before the value, so that 0.8 and 0.35 are taken on the scale from 0 to
        // 1 that onSliderChanged() turns into percent.
        slider->setMinimumValue(0);
        slider->setMaximumValue(1.0f);
        slider->setValue(values[i]);
        slider->setPosition(at(720, y));
        ui_->addChild(slider, 1);
    }
    return true;
}

void GalleryLayer::onExit() {
    // The pager calls back into this layer; it leaves with it.
    Layer::onExit();
}

// ---- handlers ----

void GalleryLayer::onButtonClicked(Node* sender) {
    playTap();
    say(std::string("Clicked the ") + buttonName(sender ? sender->getTag() : 0));
}

void GalleryLayer::onToggleClicked(Node* sender) {
    playTap();
    // The cast also gives null for a null sender, so one test covers both cases.
    auto* toggle = dynamic_cast<STToggleButton*>(sender);
    if (!toggle) return;
    // For example, tag 201 is "Star 2": 201 is at least 200, and 201 % 100 + 1 = 2.
    say(std::string(toggle->getTag() >= 200 ? "Star " : "Frame ") + std::to_string(toggle->getTag() % 100 + 1) +
        (toggle->isChecked() ? " on" : " off"));
}

void GalleryLayer::onSliderChanged(Node* sender) {
    auto* slider = dynamic_cast<STSlider*>(sender);
    if (!slider) return;
    char text[64];
    std::snprintf(text, sizeof text, "%s volume %.0f %%", slider->getTag() == 50 ? "Music" : "Sound",
                  double(slider->getValue()) * 100);
    say(text);
}

void GalleryLayer::onArrowClicked(Node* sender) {
    playTap();
    if (!sender || !pager_) return;
    // Only asks the pager to turn. The arrows and the status line change in onTurnPage().
    if (sender->getTag() == PREVIOUS_TAG) pager_->turnPage(STPageController::TURN_PREVIOUS);
    if (sender->getTag() == NEXT_TAG) pager_->turnPage(STPageController::TURN_NEXT);
}

void GalleryLayer::onPageClicked(Node*, unsigned index) {
    playTap();
    say("Level " + std::to_string(index + 1) + " chosen");
}

void GalleryLayer::onTurnPage(unsigned index) {
    if (previous_) previous_->setVisible(index > 0);
    // index counts from 0, so with four pages the next arrow disappears at index 3, because 3 + 1
    // < 4 is false.
    if (next_) next_->setVisible(index + 1 < PAGES);
    say("Page " + std::to_string(index + 1) + " of " + std::to_string(PAGES));
}

void GalleryLayer::onBackClicked(Node*) {
    playTap();
    showDialog(2);
}

void GalleryLayer::showDialog(int buttons) {
    // Only 1 gives the plain message; any other number asks whether to leave. init() passes 1 or
    // 2, the back key and the back button pass 2.
    STAlertDialog* dialog = buttons == 1
                                ? STAlertDialog::show(this, "This is the one-button alert dialog of the toolkit.", "OK")
                                : STAlertDialog::show(this, "Leave the widget gallery?", "Yes", "No");
    if (!dialog) {
        say("The alert dialog's pictures are missing");
        return;
    }
    // The left button is "Yes". "No" gets no listener of its own here, and the one-button dialog
    // never leads to onLeaveConfirmed().
    if (buttons != 1) dialog->setLeftButtonListener(this, &GalleryLayer::onLeaveConfirmed);
    dialog->setCloseCallback(this, &GalleryLayer::onDialogClosed);
}

void GalleryLayer::onLeaveConfirmed(Node*) {
    playTap();
    // Ends the director's loop, after which main() does the cleaning up.
    Director::getInstance().end();
}

void GalleryLayer::onDialogClosed(Node*) { say("Dialog closed"); }
