#include "engine/sdl2/Sdl2Backend.h"

#include <SDL.h>

#include <cmath>

#include "Sdl2InputMapper.h"
#include "engine/Log.h"
#include "engine/sdl2/Sdl2AudioDevice.h"
#include "engine/sdl2/Sdl2RenderDevice.h"

namespace engine {

namespace {
constexpr int kMaxFrameSide = 16384;
}

std::unique_ptr<Sdl2Backend> Sdl2Backend::create(const Sdl2Options& options) {
    std::unique_ptr<Sdl2Backend> backend(new Sdl2Backend(options));
    if (!backend->open()) return nullptr;
    return backend;
}

Sdl2Backend::Sdl2Backend(const Sdl2Options& options) : options_(options) {}

Sdl2Backend::~Sdl2Backend() {
    input_.reset();
    audio_.reset();
    render_.reset();  // its textures go before their renderer
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
    if (initialisedSubsystems_) SDL_QuitSubSystem(initialisedSubsystems_);
}

bool Sdl2Backend::open() {
    if (options_.width <= 0 || options_.height <= 0 || options_.width > kMaxFrameSide ||
        options_.height > kMaxFrameSide) {
        logLine("sdl2", "Can't open a %dx%d frame: each side must be 1 to %d pixels", options_.width,
                options_.height, kMaxFrameSide);
        return false;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");        // no touches made up from the mouse
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");  // the back key arrives as a key

    const uint32_t subsystems = options_.offscreen ? SDL_INIT_EVENTS : (SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (SDL_InitSubSystem(subsystems) != 0) {
        logLine("sdl2", "Can't start SDL: %s", SDL_GetError());
        return false;
    }
    initialisedSubsystems_ = subsystems;

    if (options_.offscreen) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, options_.width, options_.height, 32, SDL_PIXELFORMAT_RGBA32);
        if (!surface_) {
            logLine("sdl2", "Can't make a %dx%d offscreen frame: %s", options_.width, options_.height,
                    SDL_GetError());
            return false;
        }
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        if (!renderer_) {
            logLine("sdl2", "Can't make the offscreen renderer: %s", SDL_GetError());
            return false;
        }
    } else {
        uint32_t flags = SDL_WINDOW_SHOWN;
        if (options_.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
        if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options_.width, options_.height, flags);
        if (!window_) {
            logLine("sdl2", "Can't open a window: %s", SDL_GetError());
            return false;
        }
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
        SDL_GetWindowSize(window_, &pointsW, &pointsH);
        SDL_GetRendererOutputSize(renderer_, &pixelsW, &pixelsH);
        if (!options_.fullscreen && pointsW > 0 && pointsH > 0 && pixelsW > pointsW) {
            SDL_SetWindowSize(window_, int(std::lround(double(options_.width) * pointsW / pixelsW)),
                              int(std::lround(double(options_.height) * pointsH / pixelsH)));
        }
        float ddpi = 0;
        const int display = SDL_GetWindowDisplayIndex(window_);
        if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && std::isfinite(ddpi) &&
            ddpi >= 50 && ddpi <= 1000)
            dpi_ = ddpi;
    }

    render_ = std::make_unique<Sdl2RenderDevice>(renderer_, surface_);
    audio_ = std::make_unique<Sdl2AudioDevice>(options_.audio);
    input_ = std::make_unique<Sdl2InputMapper>();

    counterFrequency_ = SDL_GetPerformanceFrequency();
    if (counterFrequency_ == 0) counterFrequency_ = 1;
    counterStart_ = nextFrameDue_ = SDL_GetPerformanceCounter();

    logLine("sdl2", "%s %dx%d pixels, %s renderer, %.0f dpi, sound %s", options_.offscreen ? "Offscreen frame" : "Window",
            render_->frameWidth(), render_->frameHeight(), render_->rendererName().c_str(), double(dpi_),
            audio_->isOpen() ? "on" : "off");
    return true;
}

RenderDevice& Sdl2Backend::renderDevice() { return *render_; }
AudioDevice& Sdl2Backend::audioDevice() { return *audio_; }

void Sdl2Backend::pollInput(std::vector<InputEvent>& out) {
    const int frameW = render_->frameWidth(), frameH = render_->frameHeight();
    float scaleX = 1, scaleY = 1;
    if (window_) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        if (w > 0 && h > 0) {
            scaleX = float(frameW) / float(w);
            scaleY = float(frameH) / float(h);
        }
    }
    input_->setGeometry(scaleX, scaleY, frameW, frameH);
    input_->beginBatch();
    SDL_Event event;
    while (SDL_PollEvent(&event)) input_->translate(event, out);
}

double Sdl2Backend::now() const {
    if (options_.offscreen) return virtualTime_;
    return double(SDL_GetPerformanceCounter() - counterStart_) / double(counterFrequency_);
}

void Sdl2Backend::waitForNextFrame(double frameInterval) {
    if (!(frameInterval > 0) || !std::isfinite(frameInterval)) return;
    if (options_.offscreen) {
        virtualTime_ += frameInterval;
        return;
    }
    const uint64_t step = uint64_t(std::llround(frameInterval * double(counterFrequency_)));
    nextFrameDue_ += step;
    uint64_t now = SDL_GetPerformanceCounter();
    if (now >= nextFrameDue_) {
        if (now - nextFrameDue_ > step) nextFrameDue_ = now;  // a stall: start the schedule afresh
        return;
    }
    // Sleep most of the way, then wait out the last millisecond or two finely.
    while (now < nextFrameDue_) {
        const uint64_t remainingMs = (nextFrameDue_ - now) * 1000 / counterFrequency_;
        SDL_Delay(remainingMs >= 2 ? uint32_t(remainingMs - 1) : 0);
        now = SDL_GetPerformanceCounter();
    }
}

float Sdl2Backend::dpi() const { return dpi_; }

}  // namespace engine
