#pragma once
// A two-state button: the normal frame shows "off", the selected frame "on".
// A completed tap flips the state (the new picture is on show before the
// click listener runs); CLICK_INTERVAL seconds after the touch ends or is
// cancelled the shared press flag is freed, so another button tapped in
// that time does nothing.
//
//     auto* music = STToggleButton::createWithSpriteFrameName("ui07_music.png", "ui07_music_on.png",
//                                                             this, &SettingsLayer::onMusicToggled);
//     music->setChecked(true);

#include <string>

#include "widgets/STButton.h"

class STToggleButton : public STButton {
public:
    // Off, showing the normal frame. Null when the normal frame is missing.
    static STToggleButton* create(engine::SpriteFrame* normal, engine::SpriteFrame* selected,
                                  engine::NodeCallback callback = {});
    static STToggleButton* createWithSpriteFrameName(const std::string& normal, const std::string& selected,
                                                     engine::NodeCallback callback = {});
    template <class T, class A>
    static STToggleButton* create(engine::SpriteFrame* normal, engine::SpriteFrame* selected, T* target,
                                  void (T::*operation)(A*)) {
        return create(normal, selected, engine::nodeCallback(target, operation));
    }
    template <class T, class A>
    static STToggleButton* createWithSpriteFrameName(const std::string& normal, const std::string& selected, T* target,
                                                     void (T::*operation)(A*)) {
        return createWithSpriteFrameName(normal, selected, engine::nodeCallback(target, operation));
    }

    // Nothing for the current state; otherwise stores it and shows the
    // selected frame when on, the normal frame when off.
    void setChecked(bool checked);
    bool isChecked() const { return checked_; }

    // Stores the flag; the picture does not change.
    void setEnabled(bool enabled) override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

protected:
    STToggleButton() = default;
    void scheduleResume();

    bool checked_ = false;
};
