#pragma once
// A layer that fills its content rectangle with one colour (untextured,
// TextureId 0, normal blending). The colour's alpha is the node's opacity,
// so fading actions fade the fill. A fully transparent fill draws nothing.

#include "engine/Layer.h"

namespace engine {

class ColorLayer : public Layer {
public:
    // Window-sized.
    static ColorLayer* create(const Color4B& color);
    static ColorLayer* create(const Color4B& color, float width, float height);

    // Window-sized. Subclasses may override it (their own set-up calls the
    // base first).
    virtual bool initWithColor(const Color4B& color);
    bool initWithColorAndSize(const Color4B& color, float width, float height);
    bool init() override;  // transparent black, window-sized

    void draw(DrawList& list, const AffineTransform& nodeToWorld) override;
};

}  // namespace engine
