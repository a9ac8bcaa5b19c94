/*
 * Turns SDL's mouse, touch, key and window events into the engine's events, appended to the
 * caller's list. translate() sends each event to a handler, which scales positions to frame pixels
 * and updates the record of touches in progress: the mouse as touch 0, a ctrl+drag pinch, and
 * fingers by id. That record is what lets a move or release match its start, and lets
 * cancelTouches() end everything when the app goes to the background. setGeometry() and
 * beginBatch() are to be called before the events of a batch.
 */
#include "Sdl2InputMapper.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/WheelPinch.h"
#include "engine/sdl2/Sdl2Backend.h"

namespace engine {

using Type = InputEvent::Type;

// A scale that is zero, negative or NaN becomes 1, so a window whose size is unknown still yields
// usable positions.
void Sdl2InputMapper::setGeometry(float scaleX, float scaleY, int frameWidth, int frameHeight) {
    scaleX_ = scaleX > 0 ? scaleX : 1;
    scaleY_ = scaleY > 0 ? scaleY : 1;
    frameWidth_ = frameWidth;
    frameHeight_ = frameHeight;
}

void Sdl2InputMapper::touch(Type type, int id, Vec2 position, std::vector<InputEvent>& out) {
    InputEvent e;
    e.type = type;
    e.touchId = id;
    e.position = position;
    out.push_back(e);
}

void Sdl2InputMapper::pinchAt(Vec2 centre, float radius, Type type, std::vector<InputEvent>& out) const {
    appendPinchTouches(centre, radius, type, out);
}

// SDL events with no case here produce nothing.
void Sdl2InputMapper::translate(const SDL_Event& event, std::vector<InputEvent>& out) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN: mouseButton(event.button, true, out); break;
        case SDL_MOUSEBUTTONUP: mouseButton(event.button, false, out); break;
        case SDL_MOUSEMOTION: mouseMotion(event.motion, out); break;
        case SDL_MOUSEWHEEL: mouseWheel(event.wheel, out); break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: finger(event.tfinger, out); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: key(event.key, out); break;
        case SDL_WINDOWEVENT: window(event.window, out); break;
        case SDL_APP_WILLENTERBACKGROUND: enterBackground(out); break;
        case SDL_APP_DIDENTERFOREGROUND: enterForeground(out); break;
        case SDL_QUIT: quit(out); break;
        default: break;
    }
}

// Mouse events that SDL makes up from touches are dropped, since finger() already reports those
// touches. Only the left button counts.
void Sdl2InputMapper::mouseButton(const SDL_MouseButtonEvent& e, bool down, std::vector<InputEvent>& out) {
    if (e.which == SDL_TOUCH_MOUSEID || e.button != SDL_BUTTON_LEFT) return;
    const Vec2 p = windowToFrame(float(e.x), float(e.y));
    if (down) {
        // A second press while one is in progress is ignored, so a plain touch and a ctrl pinch
        // are not active together.
        if (mouseDown_ || ctrlPinch_) return;
        // Ctrl is looked at only on the press. Letting go of it during the drag doesn't turn the
        // pinch into a touch.
        if (SDL_GetModState() & KMOD_CTRL) {
            ctrlPinch_ = true;
            pinchCentre_ = p;
            pinchRadius_ = kPinchRadius;
            pinchAt(pinchCentre_, pinchRadius_, Type::TouchBegan, out);
        } else {
            mouseDown_ = true;
            mousePosition_ = p;
            touch(Type::TouchBegan, 0, p, out);
        }
        return;
    }
    // What the press started decides what ends here, whatever ctrl is now. After cancelTouches()
    // neither flag is set, so a late release emits nothing.
    if (ctrlPinch_) {
        ctrlPinch_ = false;
        pinchAt(pinchCentre_, pinchRadius_, Type::TouchEnded, out);
    } else if (mouseDown_) {
        mouseDown_ = false;
        touch(Type::TouchEnded, 0, p, out);
    }
}

void Sdl2InputMapper::mouseMotion(const SDL_MouseMotionEvent& e, std::vector<InputEvent>& out) {
    if (e.which == SDL_TOUCH_MOUSEID) return;
    const Vec2 p = windowToFrame(float(e.x), float(e.y));
    if (ctrlPinch_) {
        // Dragging right or up spreads the two touches, left or down closes them.
        const Vec2 d = p - pinchCentre_;
        // y grows downwards, hence the minus: 30 pixels right and 10 up gives d = (30, -10) and a
        // radius 40 above the starting one. It is measured from where the drag began, not from the
        // last event, and stops at 4 so that the touches can't meet or cross.
        pinchRadius_ = std::max(kMinPinchRadius, kPinchRadius + d.x - d.y);
        pinchAt(pinchCentre_, pinchRadius_, Type::TouchMoved, out);
    } else if (mouseDown_) {
        mousePosition_ = p;
        touch(Type::TouchMoved, 0, p, out);
    }
}

// A wheel step becomes a pinch around the pointer.
void Sdl2InputMapper::mouseWheel(const SDL_MouseWheelEvent& e, std::vector<InputEvent>& out) {
    if (e.which == SDL_TOUCH_MOUSEID || ctrlPinch_) return;  // the pinch touches are busy
    // preciseY carries the fractions of smooth wheels and touchpads; the whole count serves when
    // it is zero.
    float notches = e.preciseY;
    if (notches == 0 && e.y != 0) notches = float(e.y);
    // SDL marks reversed scrolling instead of undoing it, so the sign is turned back here.
    if (e.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
#if SDL_VERSION_ATLEAST(2, 26, 0)
    // From 2.26 the event carries the pointer's position at the time of the scroll; before that,
    // the current position has to do.
    const Vec2 centre = windowToFrame(float(e.mouseX), float(e.mouseY));
#else
    int mx = 0, my = 0;
    SDL_GetMouseState(&mx, &my);
    const Vec2 centre = windowToFrame(float(mx), float(my));
#endif
    appendWheelPinch(centre, notches, out);
}

// Gives each finger a small engine id on the way down and keeps it until the finger lifts or is
// cancelled. Positions arrive as fractions of the window: x = 0.5 on a 1280-pixel frame is 640.
void Sdl2InputMapper::finger(const SDL_TouchFingerEvent& e, std::vector<InputEvent>& out) {
    if (e.touchId == SDL_MOUSE_TOUCHID) return;  // a touch SDL made up from the mouse
    const Vec2 p{e.x * float(frameWidth_), e.y * float(frameHeight_)};
    // Finger ids are told apart only within one touch device, so the device is part of the key.
    const auto key = std::make_pair(e.touchId, e.fingerId);
    auto it = fingers_.find(key);
    if (e.type == SDL_FINGERDOWN) {
        // A second down for a finger already held is ignored, which keeps its id.
        if (it != fingers_.end()) return;
        // The lowest id no finger holds.
        const int limit = Sdl2Backend::kFirstFingerId + Sdl2Backend::kMaxFingers;
        int id = Sdl2Backend::kFirstFingerId;
        auto held = [this](int candidate) {
            return std::any_of(fingers_.begin(), fingers_.end(),
                               [candidate](const auto& f) { return f.second.first == candidate; });
        };
        while (id < limit && held(id)) ++id;
        if (id >= limit) {
            if (!fingersFullLogged_) logLine("sdl2", "Too many fingers on the screen; the extra ones are ignored");
            // Logged once in the mapper's life. An ignored finger is not in the map, so its later
            // moves and release are dropped as well.
            fingersFullLogged_ = true;
            return;
        }
        fingers_[key] = {id, p};
        touch(Type::TouchBegan, id, p, out);
        return;
    }
    if (it == fingers_.end()) return;  // went down before we were watching
    // Copied out because erase() below invalidates the iterator.
    const int id = it->second.first;
    if (e.type == SDL_FINGERMOTION) {
        it->second.second = p;
        touch(Type::TouchMoved, id, p, out);
    } else {
        fingers_.erase(it);
        touch(Type::TouchEnded, id, p, out);
    }
}

// Escape and Android's back key share one code, as do the two Enter keys, so the engine can't tell
// them apart.
int Sdl2InputMapper::keyCode(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return KEY_BACK;
        case SDLK_BACKSPACE: return KEY_BACKSPACE;
        case SDLK_TAB: return KEY_TAB;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KEY_ENTER;
        case SDLK_SPACE: return KEY_SPACE;
        case SDLK_DELETE: return KEY_DELETE;
        case SDLK_LEFT: return KEY_LEFT;
        case SDLK_RIGHT: return KEY_RIGHT;
        case SDLK_UP: return KEY_UP;
        case SDLK_DOWN: return KEY_DOWN;
        default: break;
    }
    // The function keys are consecutive in SDL, and KEY_F1 onwards must be too: F5 becomes KEY_F1
    // + 4.
    if (key >= SDLK_F1 && key <= SDLK_F12) return KEY_F1 + int(key - SDLK_F1);
    // SDL's codes for these keys are their ASCII values, lower case for letters whatever shift
    // does: the A key gives 97.
    if ((key >= SDLK_a && key <= SDLK_z) || (key >= SDLK_0 && key <= SDLK_9)) return int(key);
    return -1;
}

void Sdl2InputMapper::key(const SDL_KeyboardEvent& e, std::vector<InputEvent>& out) {
    // Held keys repeat in SDL; the engine gets one press and one release.
    if (e.repeat) return;
    const int code = keyCode(e.keysym.sym);
    if (code < 0) return;
    InputEvent event;
    event.type = e.type == SDL_KEYDOWN ? Type::KeyPressed : Type::KeyReleased;
    event.keyCode = code;
    out.push_back(event);
}

// Several of these events can come for one action, such as losing focus and then being minimised.
// enterBackground() and enterForeground() ignore a state already reached, so the engine gets one
// change.
void Sdl2InputMapper::window(const SDL_WindowEvent& e, std::vector<InputEvent>& out) {
    switch (e.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: enterBackground(out); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN: enterForeground(out); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (focusMeansBackground_) enterBackground(out);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (focusMeansBackground_) enterForeground(out);
            break;
        case SDL_WINDOWEVENT_CLOSE: quit(out); break;
        default: break;
    }
}

// Ends each touch in progress at its last known position, since no release may arrive once the app
// is away. Clearing the record makes later moves and releases of those touches count for nothing.
void Sdl2InputMapper::cancelTouches(std::vector<InputEvent>& out) {
    if (mouseDown_) touch(Type::TouchCancelled, 0, mousePosition_, out);
    if (ctrlPinch_) pinchAt(pinchCentre_, pinchRadius_, Type::TouchCancelled, out);
    for (const auto& [key, finger] : fingers_) touch(Type::TouchCancelled, finger.first, finger.second, out);
    mouseDown_ = ctrlPinch_ = false;
    fingers_.clear();
}

void Sdl2InputMapper::enterBackground(std::vector<InputEvent>& out) {
    if (inBackground_) return;
    inBackground_ = true;
    // The cancellations go out before EnterBackground, so the engine has no open touches when it
    // hears of the change.
    cancelTouches(out);
    InputEvent e;
    e.type = Type::EnterBackground;
    out.push_back(e);
}

void Sdl2InputMapper::enterForeground(std::vector<InputEvent>& out) {
    // Foreground is reported only after a background, so the events a window sends when it first
    // appears produce nothing.
    if (!inBackground_) return;
    inBackground_ = false;
    InputEvent e;
    e.type = Type::EnterForeground;
    out.push_back(e);
}

void Sdl2InputMapper::quit(std::vector<InputEvent>& out) {
    if (quitInBatch_) return;  // closing the window brings SDL's quit request too
    // Stays set until beginBatch(), so a further quit request in a later batch is reported again.
    quitInBatch_ = true;
    InputEvent e;
    e.type = Type::Quit;
    out.push_back(e);
}

}  // namespace engine
