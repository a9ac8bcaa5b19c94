#pragma once
// The gallery screen: every widget of the toolkit on one screen, built from
// the generated interface art the way the game's screens build theirs.
//
// Layout numbers are those of the 1024 profile, doubled in the 2048 profile,
// measured from the middle of the window's height, inside a UI layer that
// scales itself by UI_SCALE (so the screen fits wide frames as well).

#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "widgets/STButtonMenu.h"
#include "widgets/STIndicator.h"
#include "widgets/STPageController.h"
#include "widgets/STPageControllerListener.h"
#include "widgets/STTableDelegate.h"
#include "widgets/STUILayer.h"

class GalleryLayer : public engine::Layer, public STTableDelegate, public STPageControllerListener {
public:
    static constexpr unsigned PAGES = 4;
    static constexpr int PREVIOUS_TAG = 20;
    static constexpr int NEXT_TAG = 19;

    // dialogButtons: 0 (none), 1 or 2: an alert dialog open from the start.
    static engine::Scene* scene(int dialogButtons);
    static GalleryLayer* create(int dialogButtons);

    bool init() override;
    void onExit() override;

    // ---- the pager's source and listener ----
    STPage* getANewPageAtIndex(unsigned index) override;
    engine::Size getPageSize() override;
    unsigned getCapacity() override { return PAGES; }
    void onPageClicked(engine::Node* node, unsigned index) override;
    void onTurnPage(unsigned index) override;

    // ---- handlers ----
    void onButtonClicked(engine::Node* sender);
    void onToggleClicked(engine::Node* sender);
    void onSliderChanged(engine::Node* sender);
    void onArrowClicked(engine::Node* sender);
    void onBackClicked(engine::Node* sender);
    void onLeaveConfirmed(engine::Node* sender);
    void onDialogClosed(engine::Node* sender);
    void showDialog(int buttons);

private:
    explicit GalleryLayer(int dialogButtons) : dialogButtons_(dialogButtons) {}

    // A point of the 1024 x 768 layout in the UI layer.
    engine::Vec2 at(float x, float y) const;
    float k() const { return k_; }
    engine::Label* caption(const std::string& text, float x, float y, float size = 17);
    void say(const std::string& text);
    void playTap();
    bool addButtons();
    bool addToggles();
    bool addPager();
    bool addSliders();

    int dialogButtons_;
    float k_ = 1;
    STUILayer* ui_ = nullptr;
    engine::Label* status_ = nullptr;
    STPageController* pager_ = nullptr;
    STIndicator* indicator_ = nullptr;
    engine::Node* previous_ = nullptr;
    engine::Node* next_ = nullptr;
};
