/*
 * Turns a mouse wheel step into a complete two-finger pinch: both touches begin, move apart or
 * together, and end, level with the centre.
 */
#include "engine/WheelPinch.h"

#include <algorithm>
#include <cmath>

namespace engine {

void appendPinchTouches(Vec2 centre, float radius, InputEvent::Type type, std::vector<InputEvent>& out) {
    for (const auto& [id, dx] : {std::pair{kPinchTouchIdA, -radius}, std::pair{kPinchTouchIdB, radius}}) {
        InputEvent e;
        e.type = type;
        e.touchId = id;
        e.position = {centre.x + dx, centre.y};
        out.push_back(e);
    }
}

void appendWheelPinch(Vec2 centre, float notches, std::vector<InputEvent>& out) {
    // Written so that NaN is refused along with zero.
    if (!(std::fabs(notches) > 0) || !std::isfinite(notches)) return;
    notches = std::clamp(notches, -kMaxWheelNotches, kMaxWheelNotches);
    // The power makes notches multiply: two scale by the step squared, and minus two undo that.
    const float spread = kPinchRadius * std::pow(kWheelPinchStep, notches);
    appendPinchTouches(centre, kPinchRadius, InputEvent::Type::TouchBegan, out);
    appendPinchTouches(centre, spread, InputEvent::Type::TouchMoved, out);
    appendPinchTouches(centre, spread, InputEvent::Type::TouchEnded, out);
}

}  // namespace engine
