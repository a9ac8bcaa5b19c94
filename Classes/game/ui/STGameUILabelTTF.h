#pragma once
// A word of the item list (Word mode): an object's display name in the
// game's font, 45 points on the 2048 profile and 22 on the 1024 one.
//
// The item list only makes and rewrites these labels; the animations below
// (grow and fade out, slide to a destination) are kept for a list that moves
// its words about, and stop once the label is leaving.

#include <string>

#include "engine/Label.h"
#include "engine/Types.h"

class GameScene;

class STGameUILabelTTF : public engine::Label {
public:
    static constexpr int REMOVE_ACTION_TAG = 11;
    static constexpr int MOVE_ACTION_TAG = 12;
    static constexpr float ANIMATION_SECONDS = 0.5f;
    static constexpr const char* FONT_FILE = "fonts/Lucida Bright.ttf";

    // `dimensions` zero: the box follows the text. Null when the font can't
    // be used.
    static STGameUILabelTTF* create(const std::string& text, const engine::Size& dimensions);

    void setDestinationPoint(const engine::Vec2& point) { destination_ = point; }
    const engine::Vec2& getDestinationPoint() const { return destination_; }
    void setGameScene(GameScene* scene) { scene_ = scene; }
    GameScene* getGameScene() const { return scene_; }
    bool isLeaving() const { return leaving_; }

    // Grows to 1.5 while fading out (0.5 s), then leaves its parent. Once.
    void removeWithAnimation();
    // After 0.5 s slides to the destination point while fading in (0.5 s);
    // replaces an earlier slide.
    void moveTowardsLeft();
    // Transparent and out of its parent at once.
    void removedirectly();

protected:
    STGameUILabelTTF() = default;

private:
    bool leaving_ = false;
    [[maybe_unused]] bool unused_ = true;  // kept by the record layout; nothing reads it
    engine::Vec2 destination_{0, 0};
    GameScene* scene_ = nullptr;  // not owned
};
