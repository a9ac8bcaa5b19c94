#pragma once
// The transparent, window-sized layer that holds the controls of every menu
// and panel, scaled by AppGlobal::UI_SCALE (about its centre) so that a
// layout made for the design height fits the visible height.
//
//     STUILayer* ui = STUILayer::createZ();   // the loading and home screens
//     if (!ui) return false;
//     addChild(ui);
//     ui->addChild(button);

#include "engine/ColorLayer.h"

class STUILayer : public engine::ColorLayer {
public:
    // How far createZ moves the layer down on screens wider than 3:2.
    static constexpr float WIDE_SCREEN_SHIFT = 71.f;

    // A new layer (autoreleased), or null when its creation fails.
    static STUILayer* create();
    // As create(); on a window wider than 1.5 times its height (in design
    // units) the layer also sits 71 design units lower.
    static STUILayer* createZ();

    bool init() override;
};
