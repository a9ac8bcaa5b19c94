#pragma once
// A ready-made cover with a message and one or two buttons, centred on the
// screen in the popup picture "ui10_popup.png" (buttons "ui10_popup_button.png"
// and "ui10_popup_button_h.png", text in "fonts/Lucida Bright.ttf").
//
//     STAlertDialog* ask = STAlertDialog::show(this, AppGlobal::getString("exit_game"),
//                                              AppGlobal::getString("button_yes"),
//                                              AppGlobal::getString("button_no"));
//     if (ask) {
//         ask->setLeftButtonListener(this, &HomeLayer::onExitConfirmed);
//         ask->setRightButtonListener(this, &HomeLayer::onExitRefused);
//         ask->setTag(40);
//     }
//
// A button press dismisses the dialog (back stack popped, close callback,
// removal from the parent) and then calls that button's listener with the
// dialog, which is still alive during the call but no longer on the stage.
// The back key dismisses it and calls no button listener.
//
// Layout, in the popup's own coordinates (2048 profile / 1024 profile): the
// message in 70 / 35 point type, wrapped and centred in a 1170 x 225 /
// 585 x 112 box centred at (popup width / 2, 330 / 165); one button
// bottom-centred at (popup width / 2, 65 / 32), or two buttons bottom-left
// anchored at 65 / 32 with three equal gaps across the popup. The left (or
// only) button has the tag 20, the right one 21.

#include <string>

#include "engine/Label.h"
#include "engine/MenuItem.h"
#include "engine/NodeCallback.h"
#include "engine/RefPtr.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "widgets/CoverLayer.h"

class STAlertDialog : public CoverLayer {
public:
    static constexpr int LEFT_BUTTON_TAG = 20;
    static constexpr int RIGHT_BUTTON_TAG = 21;
    static constexpr int DIALOG_Z_ORDER = 2147483647;
    static constexpr const char* POPUP_FRAME = "ui10_popup.png";
    static constexpr const char* BUTTON_FRAME = "ui10_popup_button.png";
    static constexpr const char* BUTTON_PRESSED_FRAME = "ui10_popup_button_h.png";
    static constexpr const char* FONT_FILE = "fonts/Lucida Bright.ttf";

    // One button. The dialog is added to `parent` at z-order 2147483647 and
    // returned (not owned by the caller); null when its set-up fails, with
    // nothing added.
    static STAlertDialog* show(engine::Node* parent, std::string message, std::string buttonText);
    // Two buttons.
    static STAlertDialog* show(engine::Node* parent, std::string message, std::string leftText, std::string rightText);

    ~STAlertDialog() override;

    bool initWithColor(const engine::Color4B& color) override;
    // The whole set-up; an empty right text makes the one-button form.
    virtual bool initWithTexts(std::string message, std::string leftText, std::string rightText);

    template <class T, class A>
    void setLeftButtonListener(T* target, void (T::*callback)(A*)) {
        setLeftButtonListener(engine::nodeCallback(target, callback));
    }
    template <class T, class A>
    void setRightButtonListener(T* target, void (T::*callback)(A*)) {
        setRightButtonListener(engine::nodeCallback(target, callback));
    }
    void setLeftButtonListener(engine::NodeCallback listener) { leftListener_ = std::move(listener); }
    void setRightButtonListener(engine::NodeCallback listener) { rightListener_ = std::move(listener); }

    // The activation callback of both buttons.
    void onButtonClicked(engine::Node* sender);
    // Dismisses the dialog like the back key (a timer callback form; the
    // time is ignored).
    void myRemoveFromParent(float elapsed);

    engine::Sprite* getPopup() const { return popup_; }
    engine::Label* getMessageLabel() const { return messageLabel_; }
    engine::Label* getLeftLabel() const { return leftLabel_; }
    engine::Label* getRightLabel() const { return rightLabel_; }

protected:
    STAlertDialog();

private:
    engine::MenuItem* makeButton(const std::string& text, int tag, engine::Label*& label);

    engine::RefPtr<engine::SpriteFrame> popupFrame_;
    engine::RefPtr<engine::SpriteFrame> buttonFrame_;
    engine::RefPtr<engine::SpriteFrame> pressedButtonFrame_;
    engine::Sprite* popup_ = nullptr;        // a child of the UI layer
    engine::Label* messageLabel_ = nullptr;  // a child of the popup
    engine::Label* leftLabel_ = nullptr;     // a child of the left button
    engine::Label* rightLabel_ = nullptr;    // a child of the right button
    engine::NodeCallback leftListener_;
    engine::NodeCallback rightListener_;
};
