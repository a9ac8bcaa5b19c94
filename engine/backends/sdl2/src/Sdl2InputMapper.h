#pragma once
// Turns SDL events into the engine's input events (see Sdl2Backend::pollInput
// for the rules).

#include <SDL.h>

#include <map>
#include <utility>
#include <vector>

#include "engine/Backend.h"
#include "engine/WheelPinch.h"

namespace engine {

class Sdl2InputMapper {
public:
    // Window coordinates times `scale` are frame pixels; finger coordinates
    // (0..1 across the window) are scaled by the frame size.
    void setGeometry(float scaleX, float scaleY, int frameWidth, int frameHeight);
    // Call before each batch of events: one Quit per batch at most.
    void beginBatch() { quitInBatch_ = false; }
    // Whether the window losing the keyboard focus goes to the background
    // (true, the desktop's way) or only its hiding and minimising do.
    void setFocusMeansBackground(bool on) { focusMeansBackground_ = on; }
    void translate(const SDL_Event& event, std::vector<InputEvent>& out);

    // The engine's key code for an SDL key, or -1 when the key isn't reported.
    static int keyCode(SDL_Keycode key);

    static constexpr float kPinchRadius = engine::kPinchRadius;  // half the spread when a pinch starts, pixels
    static constexpr float kMinPinchRadius = 4.f;

private:
    void mouseButton(const SDL_MouseButtonEvent& e, bool down, std::vector<InputEvent>& out);
    void mouseMotion(const SDL_MouseMotionEvent& e, std::vector<InputEvent>& out);
    void mouseWheel(const SDL_MouseWheelEvent& e, std::vector<InputEvent>& out);
    void finger(const SDL_TouchFingerEvent& e, std::vector<InputEvent>& out);
    void key(const SDL_KeyboardEvent& e, std::vector<InputEvent>& out);
    void window(const SDL_WindowEvent& e, std::vector<InputEvent>& out);
    void enterBackground(std::vector<InputEvent>& out);
    void enterForeground(std::vector<InputEvent>& out);
    void quit(std::vector<InputEvent>& out);
    void cancelTouches(std::vector<InputEvent>& out);

    Vec2 windowToFrame(float x, float y) const { return {x * scaleX_, y * scaleY_}; }
    void pinchAt(Vec2 centre, float radius, InputEvent::Type type, std::vector<InputEvent>& out) const;
    static void touch(InputEvent::Type type, int id, Vec2 position, std::vector<InputEvent>& out);

    float scaleX_ = 1, scaleY_ = 1;
    int frameWidth_ = 0, frameHeight_ = 0;

    bool mouseDown_ = false;  // touch 0 in progress
    Vec2 mousePosition_;
    bool ctrlPinch_ = false;  // a ctrl+drag pinch in progress
    Vec2 pinchCentre_;        // where the ctrl+drag began
    float pinchRadius_ = kPinchRadius;

    std::map<std::pair<SDL_TouchID, SDL_FingerID>, std::pair<int, Vec2>> fingers_;  // -> engine id, position
    bool fingersFullLogged_ = false;

    bool focusMeansBackground_ = true;
    bool inBackground_ = false;
    bool quitInBatch_ = false;
};

}  // namespace engine
