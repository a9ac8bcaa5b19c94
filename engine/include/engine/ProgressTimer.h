#pragma once
// A sprite drawn in part, by a percentage: a loading bar, a recharge overlay.
//
// The timer draws its sprite (which it holds but does not take as a child)
// in its own space: the content size is the sprite's, the anchor point the
// centre by default. What shows depends on the type:
//
//   Bar     a rectangle of the picture. The midpoint is where the bar grows
//           from, in fractions of the picture ((0, 0) lower left, (1, 1)
//           upper right); the change rate says which sides move with the
//           percentage: (1, 0) only the width, (0, 1) only the height,
//           (1, 1) both. At p percent the bar is p/100 of the picture along
//           the axes that change and whole along the others, centred on the
//           midpoint and pushed back inside the picture. So midpoint (0, 1)
//           with change rate (1, 0) fills from left to right, and midpoint
//           (0, 1) with change rate (0, 1) hangs from the top edge.
//   Radial  a sector around the midpoint that starts at 12 o'clock and runs
//           clockwise through p/100 of a turn.
//
// Reverse direction: a radial timer runs counter-clockwise; a bar grows from
// the mirrored midpoint (1 - x, 1 - y). At 0 percent nothing is drawn, at 100
// the whole sprite.
//
// Drawing: the visible part as textured triangles of the sprite's texture
// and blend mode, cut to the sprite's trimmed quad (a trimmed frame has no
// pixels outside it), coloured by the timer's displayed colour and opacity
// times the sprite's own colour and opacity.
//
//     auto* bar = engine::ProgressTimer::create(engine::Sprite::createWithSpriteFrameName("ui09_bar.png"));
//     bar->setType(engine::ProgressType::Bar);
//     bar->setMidpoint({0, 1});
//     bar->setBarChangeRate({1, 0});
//     bar->setPercentage(5);
//     bar->runAction(engine::ProgressTo::create(0.5f, 50));

#include <vector>

#include "engine/DrawList.h"
#include "engine/Node.h"
#include "engine/RefPtr.h"
#include "engine/Sprite.h"

namespace engine {

enum class ProgressType { Radial, Bar };

class ProgressTimer : public Node {
public:
    // Null for a null sprite (logged).
    static ProgressTimer* create(Sprite* sprite);
    ProgressTimer();
    virtual bool initWithSprite(Sprite* sprite);

    // The content size follows the new sprite.
    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return sprite_.get(); }

    void setType(ProgressType type) { type_ = type; }
    ProgressType getType() const { return type_; }
    // Clamped to 0..100.
    void setPercentage(float percentage);
    float getPercentage() const { return percentage_; }
    // Both clamped to 0..1 on each axis.
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return midpoint_; }
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return barChangeRate_; }
    void setReverseDirection(bool reverse) { reverse_ = reverse; }
    bool isReverseDirection() const { return reverse_; }

    // The visible part as a polygon list in fractions of the picture (each
    // entry a triangle's three corners), before the cut to a trimmed quad.
    void visibleTriangles(std::vector<Vec2>& out) const;

    void draw(DrawList& list, const AffineTransform& nodeToWorld) override;

private:
    void appendClipped(const Vec2* triangle, const Rect& quad, const SpriteQuad& spriteQuad,
                       const AffineTransform& nodeToWorld, Color4B color);

    RefPtr<Sprite> sprite_;
    ProgressType type_ = ProgressType::Radial;
    float percentage_ = 0;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1, 1};
    bool reverse_ = false;

    // Scratch buffers, kept from frame to frame.
    std::vector<Vec2> fractions_;
    std::vector<Vec2> clipA_, clipB_;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine
