/*
 * Builds a fully transparent, scaled layer, and optionally lowers it on wide windows.
 */
#include "widgets/STUILayer.h"

#include "AppGlobal.h"
#include "engine/Director.h"

STUILayer* STUILayer::create() {
    auto* layer = new STUILayer();
    return engine::autoreleased(layer, layer->init());
}

STUILayer* STUILayer::createZ() {
    STUILayer* layer = create();
    if (!layer) return nullptr;
    const engine::Size win = engine::Director::getInstance().getWinSize();
    // The height test guards the division. 1024 x 768 gives 1.33 and stays put; 1136 x 640 gives
    // 1.775 and moves down.
    if (win.height > 0 && win.width / win.height > 1.5f) layer->setPositionY(-WIDE_SCREEN_SHIFT);
    return layer;
}

bool STUILayer::init() {
    if (!engine::ColorLayer::initWithColor({0, 0, 0, 0})) return false;
    setScale(AppGlobal::UI_SCALE);
    return true;
}
