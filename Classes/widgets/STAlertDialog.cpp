/*
 * Builds a message dialog on top of CoverLayer and turns button presses into listener calls. The
 * constructor fetches the sprite frames, show() runs initWithTexts(), and that nests a UI layer,
 * the popup, its label and a button menu. Both buttons report to onButtonClicked(), which tells
 * them apart by tag, dismisses the dialog through the cover's back-key path and then calls the
 * matching listener.
 */
#include "widgets/STAlertDialog.h"

#include "DisplayProfile.h"
#include "engine/Director.h"
#include "engine/MenuItem.h"
#include "engine/SpriteFrameCache.h"
#include "widgets/STButtonMenu.h"
#include "widgets/STUILayer.h"

using namespace engine;

using AppGlobal::byProfile;

STAlertDialog::STAlertDialog() {
    SpriteFrameCache& frames = SpriteFrameCache::getInstance();
    // A frame that is not found is not reported here; initWithTexts() checks for null and fails.
    popupFrame_ = frames.getSpriteFrameByName(POPUP_FRAME);
    buttonFrame_ = frames.getSpriteFrameByName(BUTTON_FRAME);
    pressedButtonFrame_ = frames.getSpriteFrameByName(BUTTON_PRESSED_FRAME);
}

STAlertDialog::~STAlertDialog() = default;

STAlertDialog* STAlertDialog::show(Node* parent, std::string message, std::string buttonText) {
    return show(parent, std::move(message), std::move(buttonText), "");
}

STAlertDialog* STAlertDialog::show(Node* parent, std::string message, std::string leftText, std::string rightText) {
    auto* dialog = new STAlertDialog();
    if (!dialog->initWithTexts(std::move(message), std::move(leftText), std::move(rightText))) {
        // CoverLayer::init() may already have pushed the dialog onto the back stack. Releasing it
        // lets that weak entry expire, so BackStack drops it at its next use.
        dialog->release();
        return nullptr;
    }
    dialog->autorelease();
    if (parent) parent->addChild(dialog, DIALOG_Z_ORDER);
    return dialog;
}

// CoverLayer::init() reaches this override through its virtual initWithColor() call, so it must
// forward to the base for the push and the listeners to happen.
bool STAlertDialog::initWithColor(const Color4B& color) { return CoverLayer::initWithColor(color); }

// Builds one button from the shared frames and stores its text label through the reference, so the
// caller's member points at it. Null means some part could not be made.
MenuItem* STAlertDialog::makeButton(const std::string& text, int tag, Label*& label) {
    Sprite* normal = Sprite::createWithSpriteFrame(buttonFrame_.get());
    Sprite* pressed = Sprite::createWithSpriteFrame(pressedButtonFrame_.get());
    if (!normal || !pressed) return nullptr;
    MenuItemSprite* button =
        MenuItemSprite::create(normal, pressed, nodeCallback(this, &STAlertDialog::onButtonClicked));
    if (!button) return nullptr;
    button->setTag(tag);
    const Size size = button->getContentSize();
    // The text box has the button's own size, so centring the text in the box centres it on the
    // button, apart from the small nudge below.
    label = Label::create(text, FONT_FILE, byProfile(70, 35), size, TextHAlign::Center, TextVAlign::Center);
    if (!label) return nullptr;
    const float nudge = byProfile(2, 1);
    label->setPosition(size.width / 2 + nudge, size.height / 2 + nudge);
    label->setTextColor({255, 255, 255, 255});
    button->addChild(label);
    return button;
}

bool STAlertDialog::initWithTexts(std::string message, std::string leftText, std::string rightText) {
    // Must come first: it sets up the layer that the children below are added to.
    if (!CoverLayer::init()) return false;

    STUILayer* ui = STUILayer::create();
    if (!ui) return false;
    addChild(ui);

    if (!popupFrame_) return false;
    popup_ = Sprite::createWithSpriteFrame(popupFrame_.get());
    if (!popup_) return false;
    const Director& director = Director::getInstance();
    const Vec2 origin = director.getVisibleOrigin();
    const Size visible = director.getVisibleSize();
    popup_->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
    ui->addChild(popup_);
    const Size popupSize = popup_->getContentSize();

    messageLabel_ =
        Label::create(message, FONT_FILE, byProfile(70, 35), Size(byProfile(1170, 585), byProfile(225, 112)),
                      TextHAlign::Center, TextVAlign::Center);
    if (!messageLabel_) return false;
    messageLabel_->setPosition(popupSize.width / 2, byProfile(330, 165));
    messageLabel_->setTextColor({255, 255, 255, 255});
    popup_->addChild(messageLabel_);

    if (!buttonFrame_ || !pressedButtonFrame_) return false;
    const float buttonY = byProfile(65, 32);
    std::vector<MenuItem*> buttons;
    // An empty right text selects the single, centred button; rightLabel_ then stays null.
    if (rightText.empty()) {
        MenuItem* only = makeButton(leftText, LEFT_BUTTON_TAG, leftLabel_);
        if (!only) return false;
        only->setAnchorPoint({0.5f, 0});
        only->setPosition(popupSize.width / 2, buttonY);
        buttons.push_back(only);
    } else {
        MenuItem* left = makeButton(leftText, LEFT_BUTTON_TAG, leftLabel_);
        MenuItem* right = makeButton(rightText, RIGHT_BUTTON_TAG, rightLabel_);
        if (!left || !right) return false;
        const float width = left->getContentSize().width;
        // The width left over is split into three equal gaps: left edge, middle and right edge.
        // With a popup 1300 wide and buttons 500 wide, the gap is 100, so the buttons start at 100
        // and 700 and the right one ends at 1200. The left button's width stands for both, as they
        // use the same frames.
        const float gap = (popupSize.width - 2 * width) / 3;
        left->setAnchorPoint({0, 0});
        left->setPosition(gap, buttonY);
        right->setAnchorPoint({0, 0});
        right->setPosition(2 * gap + width, buttonY);
        buttons.push_back(left);
        buttons.push_back(right);
    }
    STButtonMenu* menu = STButtonMenu::createWithArray(buttons);
    if (!menu) return false;
    popup_->addChild(menu);
    return true;
}

void STAlertDialog::onButtonClicked(Node* sender) {
    const int tag = sender ? sender->getTag() : Node::INVALID_TAG;
    // The listener is copied before the dismissal, because the close callback runs during it and
    // may change the stored ones. A sender with neither tag leaves it empty, and the dialog is
    // just dismissed.
    NodeCallback listener;
    if (tag == LEFT_BUTTON_TAG) listener = leftListener_;
    if (tag == RIGHT_BUTTON_TAG) listener = rightListener_;
    RefPtr<STAlertDialog> self(this);  // valid until the listener has returned
    onKeyBackClicked();
    if (listener) listener(this);
}

void STAlertDialog::myRemoveFromParent(float) { onKeyBackClicked(); }
