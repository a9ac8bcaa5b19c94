#pragma once
// The level selection: the whole level catalogue as horizontally swiped
// pages of nine thumbnails (three by three), a page indicator and a back
// button to the home screen.
//
//     engine::Director::getInstance().replaceScene(LevelMapLayer::scene(engine::Color4B(0, 0, 0, 0)));
//
// A level within the player's progress ("key_complete_flag") shows a row of
// three stars, one gold star per search mode in which it was completed; a
// level beyond it is veiled, and a tap on it only shows the notice
// "tips_not_play_pre". A tap on a playable level opens the mode selection
// for it. The back key does nothing here unless a cover is open.
//
// Every page is made once and filled once while the screen is set up (the
// pager keeps all pages loaded), so progress made elsewhere shows the next
// time the screen is built. The frames of "choose-map.plist" stay in the
// sprite-frame cache when the screen goes; the mode selection drops them
// when it starts a game.

#include "engine/ColorLayer.h"
#include "engine/Scene.h"
#include "engine/Types.h"
#include "widgets/STIndicator.h"
#include "widgets/STPageController.h"
#include "widgets/STPageControllerListener.h"
#include "widgets/STTableDelegate.h"

class STPage;

class LevelMapLayer : public engine::ColorLayer, public STTableDelegate, public STPageControllerListener {
public:
    static constexpr const char* SHEET = "choose-map.plist";
    static constexpr const char* BACKGROUND = "ui03_bg.jpg";
    static constexpr int BACK_BUTTON_Z = 5;
    static constexpr int PAGER_Z = 10;
    static constexpr int INDICATOR_Z = 10;

    // A new scene holding the screen made by create(colour); the scene is
    // returned even when the screen could not be made.
    static engine::Scene* scene(const engine::Color4B& color);
    // Null (the half-built layer freed) when the set-up fails.
    static LevelMapLayer* create(const engine::Color4B& color);

    // Builds the screen; false when the colour layer, the background, the
    // back button, the pager or the indicator can't be made.
    virtual bool initColor(const engine::Color4B& color);

    // ---- STTableDelegate ----
    // An empty page of the page size; the pager fills it through refreshPage.
    STPage* getANewPageAtIndex(unsigned index) override;
    engine::Size getPageSize() override { return pageSize_; }
    // Catalogue entries / 9, rounded up.
    unsigned getCapacity() override;

    // ---- STPageControllerListener ----
    // `node` is the tapped frame sprite, `index` its level's catalogue index:
    // the notice for a level beyond the progress, else the mode selection.
    void onPageClicked(engine::Node* node, unsigned index) override;
    // Nothing.
    void onTurnPage(unsigned index) override;

    // The back button: home, without the resume variant.
    void onBackClicked(engine::Node* sender);

    STPageController* getPageController() const { return pageController_; }
    STIndicator* getIndicator() const { return indicator_; }

protected:
    LevelMapLayer() = default;

private:
    STPageController* pageController_ = nullptr;  // a child of the background
    STIndicator* indicator_ = nullptr;            // a child of the background
    engine::Size pageSize_;
};
