#pragma once
// The desktop backend: a window (or an offscreen surface) drawn with SDL's
// renderer, mouse, touch and keyboard input, a real clock and SDL2_mixer audio.
//
//   engine::Sdl2Options options;
//   options.title = "zandrel";
//   options.width = 1024; options.height = 768;
//   auto backend = engine::Sdl2Backend::create(options);   // null with a log line on failure
//   if (!backend) return 1;
//   std::vector<engine::InputEvent> input;
//   for (;;) {
//       input.clear();
//       backend->pollInput(input);
//       ... run one frame, draw through backend->renderDevice() ...
//       backend->waitForNextFrame(1.0 / 60);
//   }
//
// Offscreen mode opens no display at all: it draws into a surface of the chosen
// frame size with SDL's software renderer, and its clock is virtual (each
// waitForNextFrame moves it by exactly the interval and returns at once), so a
// screenshot taken "after 3 seconds" is ready in a fraction of that time.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Backend.h"
#include "engine/Image.h"
#include "engine/WheelPinch.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
union SDL_Event;

namespace engine {

class Sdl2RenderDevice;
class Sdl2AudioDevice;
class Sdl2InputMapper;

struct Sdl2Options {
    std::string title = "zandrel";
    int width = 1024;  // frame size in pixels (the window's drawable size)
    int height = 768;
    bool fullscreen = false;  // the desktop's resolution; the frame takes the screen's size
    bool highDpi = true;      // ask for a full-resolution drawable on high-density screens
    bool offscreen = false;   // no display: software renderer into a surface, virtual clock
    bool audio = true;        // open the sound device (false: every audio call is a no-op)
    // Window mode only:
    bool resizable = false;       // the player may resize and maximise the window
    bool maximised = false;       // open maximised
    bool fitToScreen = false;     // a window larger than the screen's usable area shrinks to fit it,
                                  // keeping its shape
    bool fullscreenKeys = false;  // F11 and Alt+Enter toggle fullscreen (and are not reported)
    Image icon;                   // the window's icon (RGBA8888); none when empty
    // A window inside a host that draws it at its own pace (a web page's
    // canvas):
    bool sizeInPoints = false;         // width and height are points; the drawable follows the screen's density
    bool pacedByHost = false;          // the host calls each frame when it is due: waitForNextFrame never waits
    bool focusMeansBackground = true;  // losing the keyboard focus is EnterBackground (a page: only hiding it is)
    float dpi = 0;                     // dots per inch of the drawable's pixels; 0: what SDL says of the screen
};

// The window as the player left it: the last size it had while neither
// fullscreen nor maximised (drawable pixels), and whether it is fullscreen
// or maximised now.
struct Sdl2WindowState {
    int width = 0, height = 0;
    bool fullscreen = false;
    bool maximised = false;
};

class Sdl2Backend final : public Backend {
public:
    // Opens the window (or the offscreen surface) and the audio device. Returns
    // null with a log line when SDL or the window can't be set up; a missing
    // sound device is not a failure (audio goes silent).
    static std::unique_ptr<Sdl2Backend> create(const Sdl2Options& options);
    ~Sdl2Backend() override;

    Sdl2Backend(const Sdl2Backend&) = delete;
    Sdl2Backend& operator=(const Sdl2Backend&) = delete;

    RenderDevice& renderDevice() override;
    AudioDevice& audioDevice() override;
    Sdl2RenderDevice& sdlRenderDevice() { return *render_; }
    Sdl2AudioDevice& sdlAudioDevice() { return *audio_; }

    // Translates the SDL events that arrived since the last call. Coordinates
    // are frame pixels with the origin at the top left.
    //  - The left mouse button is touch 0 (down, moves while held, up). SDL's
    //    mouse events made up from touches are ignored.
    //  - Touch-screen fingers are touches with ids from kFirstFingerId on.
    //  - The mouse wheel, and a drag with ctrl held, are a pinch of two made-up
    //    touches (kPinchTouchIdA and kPinchTouchIdB) around the cursor: a wheel
    //    notch is one whole began/moved/ended gesture that spreads the touches
    //    by kWheelPinchStep (or brings them together).
    //  - Escape and the Android back key are KEY_BACK; see Backend.h for the
    //    other keys. Auto-repeat of a held key is not reported.
    //  - Minimising the window, the window losing the keyboard focus (or
    //    the system sending the app to the background) is EnterBackground,
    //    and cancels the touches in progress; restoring it or giving it the
    //    focus again is EnterForeground. Each comes once per change.
    //  - With fullscreenKeys, F11 and Alt+Enter switch fullscreen on and off
    //    and are not reported as keys.
    //  - Closing the window, or SDL's quit request, is Quit.
    void pollInput(std::vector<InputEvent>& out) override;

    double now() const override;
    // Window: sleeps until the next frame is due (paced by its host: returns
    // at once); the due times are whole
    // intervals apart, so the frame rate does not drift. After a stall longer
    // than one interval the schedule restarts from the present instead of
    // rushing frames to catch up. Offscreen: moves the virtual clock.
    void waitForNextFrame(double frameInterval) override;

    float dpi() const override;

    // Window mode: switches between the desktop-sized fullscreen and the
    // window; false with a log line when SDL refuses.
    bool setFullscreen(bool fullscreen);
    bool isFullscreen() const;
    Sdl2WindowState windowState() const;
    // The size in pixels of the screen the window is on (offscreen: the
    // surface's): what a fullscreen frame covers.
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }

    bool offscreen() const { return options_.offscreen; }
    const Sdl2Options& options() const { return options_; }

    static constexpr float kDefaultDpi = 160.f;
    static constexpr int kFirstFingerId = 1;  // the mouse is touch 0
    static constexpr int kMaxFingers = 98;    // fingers get ids 1..98
    // The made-up pinch touches and the spread ratio per wheel notch (WheelPinch.h).
    static constexpr int kPinchTouchIdA = engine::kPinchTouchIdA;
    static constexpr int kPinchTouchIdB = engine::kPinchTouchIdB;
    static constexpr float kWheelPinchStep = engine::kWheelPinchStep;

private:
    explicit Sdl2Backend(const Sdl2Options& options);
    bool open();
    bool openWindow();
    // Keeps the windowed size up to date and handles the fullscreen keys;
    // true when the event is the backend's own and goes no further.
    bool takeWindowEvent(const SDL_Event& event);
    // Records a new size of the window (in points, as SDL reports it) while
    // it is neither fullscreen, maximised nor minimised.
    void noteWindowedSize(int pointsW, int pointsH);

    Sdl2Options options_;
    uint32_t initialisedSubsystems_ = 0;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // offscreen target
    std::unique_ptr<Sdl2RenderDevice> render_;
    std::unique_ptr<Sdl2AudioDevice> audio_;
    std::unique_ptr<Sdl2InputMapper> input_;
    float dpi_ = kDefaultDpi;
    int screenWidth_ = 0, screenHeight_ = 0;
    int windowedWidth_ = 0, windowedHeight_ = 0;  // see Sdl2WindowState
    bool leavingFullscreen_ = false;

    uint64_t counterStart_ = 0;
    uint64_t counterFrequency_ = 1;
    uint64_t nextFrameDue_ = 0;  // performance-counter ticks
    double virtualTime_ = 0;     // offscreen clock, seconds
};

}  // namespace engine
