#pragma once
// A mouse-wheel notch as a pinch: two made-up touches on a horizontal line
// through the cursor that go down, spread apart (or come together) and lift,
// all in one frame. The window's input and the input scripts' "wheel" make
// the same gesture, so a replayed wheel zooms exactly like the real one.
//
//     std::vector<InputEvent> out;
//     engine::appendWheelPinch({512, 384}, 2, out);   // two notches up: zoom in

#include <vector>

#include "engine/Backend.h"

namespace engine {

// The touch ids of the two made-up fingers.
constexpr int kPinchTouchIdA = 100;
constexpr int kPinchTouchIdB = 101;
// Half the fingers' spread when a pinch starts, in frame pixels.
constexpr float kPinchRadius = 60.f;
// The spread's ratio per notch.
constexpr float kWheelPinchStep = 1.1f;
// Notches taken from one wheel event at most (a flung wheel stays usable).
constexpr float kMaxWheelNotches = 5.f;

// Touches kPinchTouchIdA and kPinchTouchIdB at centre -/+ radius, of `type`.
void appendPinchTouches(Vec2 centre, float radius, InputEvent::Type type, std::vector<InputEvent>& out);

// The whole gesture for `notches` (positive spreads, negative closes; clamped
// to +-kMaxWheelNotches): began at kPinchRadius, moved and ended at
// kPinchRadius * kWheelPinchStep^notches. Nothing for 0 or a non-number.
void appendWheelPinch(Vec2 centre, float notches, std::vector<InputEvent>& out);

}  // namespace engine
