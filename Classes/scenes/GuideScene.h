#pragma once
// The tutorial: five full-screen pictures, "tutorial/tutorial_1.jpg" to
// "tutorial/tutorial_5.jpg", two seconds each, then the level selection
// slides in from the right. The skip button (top right) leaves at once; the
// back key does nothing here.
//
//     if (GuideScene* guide = GuideScene::create())
//         engine::Director::getInstance().replaceScene(guide);
//
// A picture after the first that can't be loaded ends the tutorial early
// with the log line "Can not Load sprite <file>". On screens wider than 4:3
// the picture also covers the screen behind itself, so the strips beside it
// are not black.

#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

class STUILayer;

class GuideScene : public engine::Scene {
public:
    static constexpr int PICTURE_TAG = 50;
    static constexpr int SKIP_MENU_Z = 10;
    // The picture again, covering the screen behind the UI layer.
    static constexpr int BACKDROP_TAG = 51;
    static constexpr int BACKDROP_Z = -1;
    static constexpr int PICTURES = 5;
    static constexpr float PICTURE_SECONDS = 2.0f;
    static constexpr const char* PICTURE_PATTERN = "tutorial/tutorial_%d.jpg";
    static constexpr const char* SKIP_IMAGE = "tutorial/tutorial_skip.png";

    // Null (freed) when the UI layer, the skip button or the first picture
    // can't be made.
    static GuideScene* create();
    // Drops the textures nobody uses any more (the tutorial pictures).
    ~GuideScene() override;

    // The timer: the next picture, or leave after the last one.
    void nextFrame(float seconds);
    // Leaves for the level selection; the tap sound only with a sender (the
    // skip button).
    void onSkipClicked(engine::Node* sender);

    // The number of the picture on show (1 to 5).
    int getPictureNumber() const { return pictureNumber_; }
    STUILayer* getUILayer() const { return uiLayer_; }

protected:
    GuideScene() = default;
    bool init() override;

private:
    void showBackdrop(engine::Sprite* picture);

    STUILayer* uiLayer_ = nullptr;  // a child
    int pictureNumber_ = 1;
};
