/*
 * Runs the engine on SDL2, either in a window or, offscreen, on a memory surface with a virtual
 * clock. create() builds and opens a backend: SDL starts first, then the window or surface with
 * its renderer, then the render, audio and input objects, and the destructor takes them down in
 * reverse. pollInput() drains SDL's event queue, acting on window sizes and fullscreen keys itself
 * and passing the rest to the input mapper. waitForNextFrame() paces frames on the same clock that
 * now() reads. Size events keep the windowed size up to date, so windowState() can report it while
 * the window is fullscreen or maximised.
 */
#include "engine/sdl2/Sdl2Backend.h"

#include <SDL.h>

#include <cmath>

#include "Sdl2InputMapper.h"
#include "engine/Log.h"
#include "engine/sdl2/Sdl2AudioDevice.h"
#include "engine/sdl2/Sdl2RenderDevice.h"
#include "engine/sdl2/WindowGeometry.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {
// Largest width or height, in pixels, that open() accepts; it applies to windows and offscreen
// frames alike.
constexpr int kMaxFrameSide = 16384;
}

// Construction only stores the options; open() does the work that can fail. On failure the
// unique_ptr destroys the half-open backend, and the destructor releases whatever had been made by
// then, so open() can return false at any step without cleaning up.
std::unique_ptr<Sdl2Backend> Sdl2Backend::create(const Sdl2Options& options) {
    std::unique_ptr<Sdl2Backend> backend(new Sdl2Backend(options));
    if (!backend->open()) return nullptr;
    return backend;
}

Sdl2Backend::Sdl2Backend(const Sdl2Options& options) : options_(options) {}

// Also runs after an open() that stopped halfway, so each SDL handle is tested before it is
// released. The order matters: the devices go before the renderer, and the renderer before the
// surface or window it draws to.
Sdl2Backend::~Sdl2Backend() {
    input_.reset();
    audio_.reset();
    render_.reset();  // its textures go before their renderer
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
    // Set only once SDL has started, so a failed start is not undone. Quitting just these
    // subsystems, which SDL counts by use, leaves others' use of SDL alone.
    if (initialisedSubsystems_) SDL_QuitSubSystem(initialisedSubsystems_);
}

// Acquires everything in order of dependency and logs the reason for a failure. After it returns
// true the three devices exist, which renderDevice(), audioDevice() and pollInput() rely on.
bool Sdl2Backend::open() {
    if (options_.width <= 0 || options_.height <= 0 || options_.width > kMaxFrameSide ||
        options_.height > kMaxFrameSide) {
        logLine("sdl2", "Can't open a %dx%d frame: each side must be 1 to %d pixels", options_.width, options_.height,
                kMaxFrameSide);
        return false;
    }
    // Hints are set before SDL starts and before a texture or window exists, because SDL reads
    // some of them only at those moments.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");        // no touches made up from the mouse
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");  // the back key arrives as a key

    // An offscreen run leaves video out, so it needs no display; events are still started because
    // pollInput() reads the queue in both modes.
    const uint32_t subsystems = options_.offscreen ? SDL_INIT_EVENTS : (SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (SDL_InitSubSystem(subsystems) != 0) {
        logLine("sdl2", "Can't start SDL: %s", SDL_GetError());
        return false;
    }
    initialisedSubsystems_ = subsystems;

    if (options_.offscreen) {
        // RGBA32 means bytes in the order r, g, b, a on any machine. The software renderer draws
        // straight into this surface and does not own it, which is why the destructor frees the
        // two separately.
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, options_.width, options_.height, 32, SDL_PIXELFORMAT_RGBA32);
        if (!surface_) {
            logLine("sdl2", "Can't make a %dx%d offscreen frame: %s", options_.width, options_.height, SDL_GetError());
            return false;
        }
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        if (!renderer_) {
            logLine("sdl2", "Can't make the offscreen renderer: %s", SDL_GetError());
            return false;
        }
        // With no display, the frame itself counts as the screen.
        screenWidth_ = options_.width;
        screenHeight_ = options_.height;
    } else if (!openWindow()) {
        return false;
    }

    // surface_ is null for a window. The render device takes that as its sign to present frames
    // instead of leaving them in the surface.
    render_ = std::make_unique<Sdl2RenderDevice>(renderer_, surface_);
    audio_ = std::make_unique<Sdl2AudioDevice>(options_.audio);
    input_ = std::make_unique<Sdl2InputMapper>();
    input_->setFocusMeansBackground(options_.focusMeansBackground);

    counterFrequency_ = SDL_GetPerformanceFrequency();
    // The frequency is a divisor in now() and waitForNextFrame(), so it must not be zero.
    if (counterFrequency_ == 0) counterFrequency_ = 1;
    // Time zero and the first frame's due time are the same instant; waitForNextFrame() moves the
    // due time on from here.
    counterStart_ = nextFrameDue_ = SDL_GetPerformanceCounter();

    logLine("sdl2", "%s %dx%d pixels, %s renderer, %.0f dpi, sound %s",
            options_.offscreen ? "Offscreen frame" : "Window", render_->frameWidth(), render_->frameHeight(),
            render_->rendererName().c_str(), double(dpi_), audio_->isOpen() ? "on" : "off");
    return true;
}

// Creates the window and its renderer, then settles the sizes, icon and dpi. Only a missing window
// or renderer makes it fail; a display query, fullscreen switch or icon that doesn't work leaves
// the window open without it.
bool Sdl2Backend::openWindow() {
    // Where the window opens: the first display; its usable area bounds the
    // window, its desktop mode is what fullscreen covers.
    SDL_Rect usable{0, 0, 0, 0};
    // A failed query leaves a zero width, which the test on usable.w below reads as unknown, so
    // the requested size stands.
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 0, 0};
    SDL_DisplayMode desktop{};
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
        screenWidth_ = desktop.w;
        screenHeight_ = desktop.h;
    }
    WindowSize size{options_.width, options_.height};
    // The dummy and offscreen drivers report a made-up display: there is no
    // screen to fit, and a window there keeps the size it was asked for.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool realScreen = driver && std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0;
    if (options_.fitToScreen && realScreen) {
        // Room for the title bar and borders the window manager adds.
        constexpr int kDecorationMargin = 64;
        // A usable area of 1920x1040 gives bounds of 1904x976: 16 off the width and 64 off the
        // height. The lower limit of 1 keeps the bounds positive on a tiny or unknown display.
        const WindowSize fitted =
            fitInside(size, {std::max(1, usable.w - kDecorationMargin / 4), std::max(1, usable.h - kDecorationMargin)});
        if (usable.w > 0 && !(fitted == size)) {
            logLine("sdl2", "A %dx%d window does not fit the screen's %dx%d; opening it at %dx%d", size.width,
                    size.height, usable.w, usable.h, fitted.width, fitted.height);
            size = fitted;
        }
    }

    uint32_t flags = SDL_WINDOW_SHOWN;
    if (options_.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    if (options_.resizable) flags |= SDL_WINDOW_RESIZABLE;
    // Fullscreen wins when both are asked for, so the window that fullscreen later returns to is
    // not a maximised one.
    if (options_.maximised && !options_.fullscreen) flags |= SDL_WINDOW_MAXIMIZED;
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                               size.height, flags);
    if (!window_) {
        logLine("sdl2", "Can't open a window: %s", SDL_GetError());
        return false;
    }
    // The accelerated renderer is a preference: a machine without one falls back to software
    // below. No vsync is asked for, so the pace comes from waitForNextFrame().
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_) {
        logLine("sdl2", "No accelerated renderer (%s); drawing in software", SDL_GetError());
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) {
        logLine("sdl2", "Can't make a renderer for the window: %s", SDL_GetError());
        return false;
    }
    // The size asked for is in pixels; on a high-density screen the window
    // is measured in points, so shrink it until its drawable has that size.
    int pointsW = 0, pointsH = 0, pixelsW = 0, pixelsH = 0;
    // Points and pixels can be compared only now that the window and its renderer both exist.
    SDL_GetWindowSize(window_, &pointsW, &pointsH);
    SDL_GetRendererOutputSize(renderer_, &pixelsW, &pixelsH);
    // For 1600x1200 pixels at density 2, the window first opens at 1600x1200 points with a
    // 3200x2400 drawable. It is then set to 1600 * 1600 / 3200 = 800 by 600 points, whose drawable
    // is the size asked for. With sizeInPoints the request already is in points and stays as it
    // is.
    if (!options_.sizeInPoints && pointsW > 0 && pointsH > 0 && pixelsW > pointsW) {
        SDL_SetWindowSize(window_, int(std::lround(double(size.width) * pointsW / pixelsW)),
                          int(std::lround(double(size.height) * pointsH / pixelsH)));
        // The desktop size is turned into pixels at the same density, 1440x900 points becoming
        // 2880x1800, because noteWindowedSize() compares it with pixel sizes.
        screenWidth_ = int(std::lround(double(screenWidth_) * pixelsW / pointsW));
        screenHeight_ = int(std::lround(double(screenHeight_) * pixelsH / pointsH));
    }
    windowedWidth_ = size.width;
    windowedHeight_ = size.height;
    // The desktop mode could not be read, so the window's own size stands in for the screen's.
    if (screenWidth_ <= 0 || screenHeight_ <= 0) {
        screenWidth_ = size.width;
        screenHeight_ = size.height;
    }
    // Fullscreen is switched on once the window exists, so that leaving it
    // gives back the window at the size it was opened with.
    if (options_.fullscreen) setFullscreen(true);

    // The pixel buffer must hold four bytes for each pixel, since SDL reads it through a bare
    // pointer with no length. An icon of another format or with too few bytes is passed over.
    if (!options_.icon.empty() && options_.icon.format == PixelFormat::RGBA8888 &&
        options_.icon.pixels.size() >= size_t(options_.icon.width) * size_t(options_.icon.height) * 4) {
        // This surface borrows the option's pixels without copying them. The const_cast is there
        // for SDL's signature; the surface serves only as a source.
        SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(options_.icon.pixels.data()),
                                                               options_.icon.width, options_.icon.height, 32,
                                                               options_.icon.width * 4, SDL_PIXELFORMAT_RGBA32);
        if (icon) {
            SDL_SetWindowIcon(window_, icon);
            // SDL keeps its own copy of the icon, so the surface can go at once.
            SDL_FreeSurface(icon);
        } else {
            logLine("sdl2", "Can't make the window's icon: %s", SDL_GetError());
        }
    }

    // A value from the options between 50 and 2000 overrides the display's own; anything else,
    // zero included, leads to asking SDL.
    if (options_.dpi >= 50 && options_.dpi <= 2000) {
        dpi_ = options_.dpi;
        return true;
    }
    float ddpi = 0;
    const int display = SDL_GetWindowDisplayIndex(window_);
    // Displays can report nonsense, so a reading outside 50 to 1000 is dropped and dpi_ keeps the
    // value it had.
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && std::isfinite(ddpi) && ddpi >= 50 &&
        ddpi <= 1000)
        dpi_ = ddpi;
    return true;
}

// Returns true when the window already is in the wanted state, and false when there is no window
// or SDL refuses. Desktop fullscreen covers the screen at its current mode, with no mode switch.
bool Sdl2Backend::setFullscreen(bool fullscreen) {
    if (!window_) return false;
    if (isFullscreen() == fullscreen) return true;
    // Set before the switch, because the size events it causes are read later by
    // noteWindowedSize(), which needs to know which way the window went.
    leavingFullscreen_ = !fullscreen;
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        logLine("sdl2", "Can't %s fullscreen: %s", fullscreen ? "switch to" : "leave", SDL_GetError());
        return false;
    }
    return true;
}

bool Sdl2Backend::isFullscreen() const {
    // SDL's desktop-fullscreen mask contains the plain fullscreen bit too, so either kind counts.
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

// Records the size, in pixels, of a window in its ordinary state. Sizes reported while it is
// fullscreen, maximised or minimised are ignored, so the last ordinary size survives them.
void Sdl2Backend::noteWindowedSize(int pointsW, int pointsH) {
    if (!window_ || pointsW <= 0 || pointsH <= 0) return;
    if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED))
        return;
    // Points to drawable pixels (the same on most screens).
    int windowW = 0, windowH = 0, pixelsW = 0, pixelsH = 0;
    SDL_GetWindowSize(window_, &windowW, &windowH);
    SDL_GetRendererOutputSize(renderer_, &pixelsW, &pixelsH);
    // At 800 points and 1600 pixels the density is 2, so a reported width of 640 points is kept as
    // 1280 pixels. An unknown size counts as density 1.
    const double density = windowW > 0 && pixelsW > 0 ? double(pixelsW) / windowW : 1.0;
    const int w = int(std::lround(pointsW * density)), h = int(std::lround(pointsH * density));
    // Leaving fullscreen, the screen-sized change may still arrive after the
    // flag is gone: it is not the window's own size.
    if (leavingFullscreen_ && w == screenWidth_ && h == screenHeight_) return;
    // A size other than the screen's has arrived, so the change back is over; from now on even a
    // window as large as the screen is recorded.
    leavingFullscreen_ = false;
    windowedWidth_ = w;
    windowedHeight_ = h;
}

// The size is the recorded windowed one even while the window fills the screen, whereas the two
// flags describe the present. Without a window the flags keep their defaults.
Sdl2WindowState Sdl2Backend::windowState() const {
    Sdl2WindowState state;
    state.width = windowedWidth_;
    state.height = windowedHeight_;
    if (window_) {
        const uint32_t flags = SDL_GetWindowFlags(window_);
        state.fullscreen = (flags & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        state.maximised = (flags & SDL_WINDOW_MAXIMIZED) != 0;
    }
    return state;
}

// Returns true when the event is used up and must not reach the input mapper. A size change is
// noted but still returns false, so the mapper sees it as well.
bool Sdl2Backend::takeWindowEvent(const SDL_Event& event) {
    if (!window_) return false;
    // The size before maximising or going fullscreen is what the window is kept at.
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        noteWindowedSize(event.window.data1, event.window.data2);
        return false;
    }
    if (!options_.fullscreenKeys || (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP)) return false;
    const SDL_Keycode key = event.key.keysym.sym;
    const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
    const bool toggle = key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER));
    if (!toggle) return false;
    // Holding the key sends repeats, which would flip the window back and forth, so only the first
    // press toggles. Repeats and the release are still swallowed, so F11 reaches the game as
    // neither a press nor a release.
    if (event.type == SDL_KEYDOWN && !event.key.repeat) setFullscreen(!isFullscreen());
    return true;
}

// Both devices are made in open(), and create() hands out only backends that opened, so there is
// something to dereference.
RenderDevice& Sdl2Backend::renderDevice() { return *render_; }
AudioDevice& Sdl2Backend::audioDevice() { return *audio_; }

// Appends the events waiting in SDL's queue to `out`, without clearing what it holds. The geometry
// is measured once, before the first event, so the whole batch is scaled alike.
void Sdl2Backend::pollInput(std::vector<InputEvent>& out) {
    const int frameW = render_->frameWidth(), frameH = render_->frameHeight();
    float scaleX = 1, scaleY = 1;
    if (window_) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        if (w > 0 && h > 0) {
            // Mouse positions come in window points: an 800-point window with a 1600-pixel frame
            // gives a scale of 2. Offscreen, the scale stays 1.
            scaleX = float(frameW) / float(w);
            scaleY = float(frameH) / float(h);
        }
    }
    input_->setGeometry(scaleX, scaleY, frameW, frameH);
    // Must come before the first translate(), or a Quit reported in an earlier batch would
    // suppress this one's.
    input_->beginBatch();
    SDL_Event event;
    while (SDL_PollEvent(&event))
        if (!takeWindowEvent(event)) input_->translate(event, out);
}

// Seconds since open(). Offscreen, time moves only through waitForNextFrame(), so a run doesn't
// depend on the machine's speed.
double Sdl2Backend::now() const {
    if (options_.offscreen) return virtualTime_;
    return double(SDL_GetPerformanceCounter() - counterStart_) / double(counterFrequency_);
}

void Sdl2Backend::waitForNextFrame(double frameInterval) {
    // Written as a negated comparison so that NaN is turned away too; infinity would have no tick
    // count.
    if (!(frameInterval > 0) || !std::isfinite(frameInterval)) return;
    if (options_.offscreen) {
        virtualTime_ += frameInterval;
        return;
    }
    // The host sets the pace, so there is nothing to wait for here.
    if (options_.pacedByHost) return;
    // With a 10 MHz counter, 1/60 s is 166667 ticks. Due times add up from the previous due time,
    // not from the present, so small oversleeps don't accumulate.
    const uint64_t step = uint64_t(std::llround(frameInterval * double(counterFrequency_)));
    nextFrameDue_ += step;
    uint64_t now = SDL_GetPerformanceCounter();
    if (now >= nextFrameDue_) {
        // A frame late by up to one step keeps the schedule, and the next wait is shorter to make
        // up for it. Later than that, catching up would mean a burst of frames with no wait.
        if (now - nextFrameDue_ > step) nextFrameDue_ = now;  // a stall: start the schedule afresh
        return;
    }
    // Sleep most of the way, then wait out the last millisecond or two finely.
    while (now < nextFrameDue_) {
        const uint64_t remainingMs = (nextFrameDue_ - now) * 1000 / counterFrequency_;
        // With 16 ms left it sleeps 15, since SDL_Delay() may oversleep. Below 2 ms it passes 0,
        // which just yields, and the loop checks the counter again.
        SDL_Delay(remainingMs >= 2 ? uint32_t(remainingMs - 1) : 0);
        now = SDL_GetPerformanceCounter();
    }
}

float Sdl2Backend::dpi() const { return dpi_; }

}  // namespace engine
