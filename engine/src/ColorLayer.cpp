/*
 * Draws a rectangle of one colour, as large as the layer's content size. Each way to set it up
 * ends in initWithColorAndSize(), which splits the colour into a colour and an opacity. draw()
 * joins their displayed values again for a single quad.
 */
#include "engine/ColorLayer.h"

#include "engine/Director.h"
#include "engine/DrawList.h"

namespace engine {

ColorLayer* ColorLayer::create(const Color4B& color) {
    auto* l = new ColorLayer();
    return autoreleased(l, l->initWithColor(color));
}

ColorLayer* ColorLayer::create(const Color4B& color, float width, float height) {
    auto* l = new ColorLayer();
    return autoreleased(l, l->initWithColorAndSize(color, width, height));
}

// Alpha 0 makes this layer invisible until its opacity is raised.
bool ColorLayer::init() { return initWithColor({0, 0, 0, 0}); }

bool ColorLayer::initWithColor(const Color4B& color) {
    const Size win = Director::getInstance().getWinSize();
    return initWithColorAndSize(color, win.width, win.height);
}

bool ColorLayer::initWithColorAndSize(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    setContentSize({width, height});
    return true;
}

void ColorLayer::draw(DrawList& list, const AffineTransform& nodeToWorld) {
    const uint8_t alpha = getDisplayedOpacity();
    // Nothing would show, so the quad is spared.
    if (alpha == 0) return;
    const Color3B c = getDisplayedColor();
    const Size& size = getContentSize();
    list.addQuad(0, BlendMode::Normal, nodeToWorld, Rect(0, 0, size.width, size.height), TexRect{},
                 Color4B{c.r, c.g, c.b, alpha});
}

}  // namespace engine
