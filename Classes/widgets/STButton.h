#pragma once
// A push button: a touchable sprite with a normal picture, a picture while
// pressed (optional) and a picture while disabled (optional).
//
// Push and toggle buttons share one press flag, STButton::s_b_DelayEnable:
// a button that claims a touch sets it, and while it is set no push or toggle
// button accepts a new touch. A push button clears it when its touch ends or
// is cancelled, a toggle CLICK_INTERVAL seconds later, and any of them when
// it leaves the stage. So a second finger can't press a second button, and a
// quick tap after a toggle does nothing.
//
//     auto* back = STButton::createWithSpriteFrameName("ui03_back.png", "ui03_back_h.png",
//                                                      this, &LevelMapLayer::onBackClicked);
//     if (!back) return false;
//
// An empty selected or disabled name (or a name that is not in the sprite-
// frame cache) leaves that picture out: the button then never shows it.

#include <string>

#include "engine/RefPtr.h"
#include "engine/SpriteFrame.h"
#include "widgets/STTouchableSprite.h"

class STButton : public STTouchableSprite {
public:
    // Seconds after the end of a toggle's touch before the press flag is
    // free again.
    static constexpr float CLICK_INTERVAL = 0.17f;
    // The press flag shared by every push and toggle button.
    static bool s_b_DelayEnable;

    // ---- from frames (a null normal frame fails) ----
    static STButton* createWithSpriteFrame(engine::SpriteFrame* normal, engine::SpriteFrame* selected,
                                           engine::SpriteFrame* disabled, engine::NodeCallback callback);
    static STButton* createWithSpriteFrame(engine::SpriteFrame* normal, engine::SpriteFrame* selected,
                                           engine::NodeCallback callback);
    static STButton* createWithSpriteFrame(engine::SpriteFrame* normal, engine::NodeCallback callback);
    template <class T, class A>
    static STButton* createWithSpriteFrame(engine::SpriteFrame* normal, engine::SpriteFrame* selected,
                                           engine::SpriteFrame* disabled, T* target, void (T::*operation)(A*)) {
        return createWithSpriteFrame(normal, selected, disabled, engine::nodeCallback(target, operation));
    }
    template <class T, class A>
    static STButton* createWithSpriteFrame(engine::SpriteFrame* normal, engine::SpriteFrame* selected, T* target,
                                           void (T::*operation)(A*)) {
        return createWithSpriteFrame(normal, selected, nullptr, engine::nodeCallback(target, operation));
    }
    template <class T, class A>
    static STButton* createWithSpriteFrame(engine::SpriteFrame* normal, T* target, void (T::*operation)(A*)) {
        return createWithSpriteFrame(normal, nullptr, nullptr, engine::nodeCallback(target, operation));
    }

    // ---- from frame names in the sprite-frame cache ----
    static STButton* createWithSpriteFrameName(const std::string& normal, const std::string& selected,
                                               const std::string& disabled, engine::NodeCallback callback);
    static STButton* createWithSpriteFrameName(const std::string& normal, const std::string& selected,
                                               engine::NodeCallback callback);
    static STButton* createWithSpriteFrameName(const std::string& normal, engine::NodeCallback callback);
    template <class T, class A>
    static STButton* createWithSpriteFrameName(const std::string& normal, const std::string& selected,
                                               const std::string& disabled, T* target, void (T::*operation)(A*)) {
        return createWithSpriteFrameName(normal, selected, disabled, engine::nodeCallback(target, operation));
    }
    template <class T, class A>
    static STButton* createWithSpriteFrameName(const std::string& normal, const std::string& selected, T* target,
                                               void (T::*operation)(A*)) {
        return createWithSpriteFrameName(normal, selected, "", engine::nodeCallback(target, operation));
    }
    template <class T, class A>
    static STButton* createWithSpriteFrameName(const std::string& normal, T* target, void (T::*operation)(A*)) {
        return createWithSpriteFrameName(normal, "", "", engine::nodeCallback(target, operation));
    }

    // The set-up step for classes that derive from STButton: shows the
    // normal frame (false when it is null) and keeps the three frames and
    // the click listener.
    bool initWithSpriteFrames(engine::SpriteFrame* normal, engine::SpriteFrame* selected, engine::SpriteFrame* disabled,
                              engine::NodeCallback callback);

    // Replace a stored frame (null allowed). The picture on show does not
    // change; the new frame appears the next time the button enters that
    // state.
    void setNormalSpriteFrame(engine::SpriteFrame* frame) { normal_ = frame; }
    void setSelectedSpriteFrame(engine::SpriteFrame* frame) { selected_ = frame; }
    void setDisableSpriteFrame(engine::SpriteFrame* frame) { disabled_ = frame; }
    engine::SpriteFrame* getNormalSpriteFrame() const { return normal_.get(); }
    engine::SpriteFrame* getSelectedSpriteFrame() const { return selected_.get(); }
    engine::SpriteFrame* getDisableSpriteFrame() const { return disabled_.get(); }

    // Nothing happens for the current value. Otherwise the flag is stored
    // and, when the button has a disabled frame, it shows the normal frame
    // on enabling and the disabled frame on disabling.
    void setEnabled(bool enabled) override;

    // Clears the press flag (a one-shot timer callback; the time is ignored).
    void resumeEnable(float elapsed);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;
    void onExit() override;

protected:
    STButton() = default;
    // Shows the frame when it is set and not already on show.
    void showFrame(engine::SpriteFrame* frame);
    // The picture of a button that is not pressed: the disabled frame while
    // disabled (when there is one), else the normal frame.
    engine::SpriteFrame* restingFrame() const;

    engine::RefPtr<engine::SpriteFrame> normal_;
    engine::RefPtr<engine::SpriteFrame> selected_;
    engine::RefPtr<engine::SpriteFrame> disabled_;
};
