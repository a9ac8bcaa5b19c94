#pragma once
// The platform under the engine: where input, time, drawing and sound come
// from. The headless backend (tests) and the SDL2 backend (window) implement it.

#include <cstdint>
#include <vector>

#include "engine/AudioDevice.h"
#include "engine/RenderDevice.h"
#include "engine/Types.h"

namespace engine {

// The engine's key code for the back key (Escape on the desktop, the Android back key).
constexpr int KEY_BACK = 6;

// The other keys a desktop backend reports. Keys with an ASCII meaning report
// that code: backspace 8, tab 9, enter 13, space 32, delete 127, digits
// '0'..'9' and letters as lower case 'a'..'z'. Arrows and function keys have
// codes of their own; any other key is not reported. Modifiers are not keys.
constexpr int KEY_BACKSPACE = 8;
constexpr int KEY_TAB = 9;
constexpr int KEY_ENTER = 13;
constexpr int KEY_SPACE = 32;
constexpr int KEY_DELETE = 127;
constexpr int KEY_LEFT = 256;
constexpr int KEY_RIGHT = 257;
constexpr int KEY_UP = 258;
constexpr int KEY_DOWN = 259;
constexpr int KEY_F1 = 260;  // F1..F12 are KEY_F1 + 0..11

struct InputEvent {
    enum class Type : uint8_t {
        TouchBegan,
        TouchMoved,
        TouchEnded,
        TouchCancelled,
        KeyPressed,
        KeyReleased,
        EnterBackground,
        EnterForeground,
        Quit,
    };
    Type type = Type::TouchBegan;
    int touchId = 0;  // finger id, for touch events
    Vec2 position;    // frame pixels, top-left origin, y down
    int keyCode = 0;  // engine key code, for key events
};

class Backend {
public:
    virtual ~Backend() = default;

    virtual RenderDevice& renderDevice() = 0;
    virtual AudioDevice& audioDevice() = 0;

    // Appends the input that arrived since the last call.
    virtual void pollInput(std::vector<InputEvent>& out) = 0;

    // Seconds since the backend started; the headless clock only moves by whole frames.
    virtual double now() const = 0;
    // Waits until the next frame is due (the headless backend advances its clock instead).
    virtual void waitForNextFrame(double frameInterval) = 0;

    // Dots per inch of the screen.
    virtual float dpi() const = 0;

    // Screen pixels per frame pixel: 1 where the frame is drawn as it is, the
    // scale of the moment where it is shown scaled (ScaledBackend), so that
    // text can be rasterised for the pixels it really covers.
    virtual float pixelScale() const { return 1.f; }
};

}  // namespace engine
