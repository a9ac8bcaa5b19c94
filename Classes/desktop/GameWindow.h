#pragma once
// The game's window on the desktop: opened at the size the player left it
// (or as the command line says), resizable, F11 and Alt+Enter for
// fullscreen, with the game's icon. The game lays itself out once, for the
// frame it starts with; whatever the window becomes later shows that frame
// scaled to fit and centred (engine::ScaledBackend), so resizing never
// changes the layout. On closing, the window's size and fullscreen state go
// back to the data folder (WindowSettings.h).
//
// The frame the game lays itself out for: --frame when given; else, in a
// window, the window's drawable size at the start, or the whole screen when
// it starts fullscreen; offscreen (--screenshot), the surface's size. An
// offscreen --window makes the surface that size, with the frame shown
// scaled in it, as a window would.
//
//     auto window = GameWindow::open(options, dataFolder, resourcesFolder);
//     if (!window) return 1;               // the log says why
//     engine::Backend* backend = &window->sdl();
//     ... anything that works in the window's pixels wraps `backend` here ...
//     std::unique_ptr<engine::ScaledBackend> scaled;
//     if (window->showsFrameScaled())
//         backend = (scaled = std::make_unique<engine::ScaledBackend>(*backend, window->frameWidth(),
//                                                                     window->frameHeight())).get();
//     application.launch(*backend);
//     ...
//     window->remember();                  // before the backend goes

#include <memory>
#include <optional>
#include <string>

#include "LaunchOptions.h"
#include "desktop/WindowSettings.h"
#include "engine/Backend.h"
#include "engine/sdl2/Sdl2Backend.h"

// How the window opens: the SDL options and the frame (0 x 0: the window's
// own once it is open).
struct GameWindowPlan {
    engine::Sdl2Options sdl;
    int frameWidth = 0, frameHeight = 0;
    bool remembersState = false;  // a real window: its state is kept on closing
};

// The plan for these options and what was remembered. --window and --frame
// take precedence over the remembered size, and a remembered fullscreen is
// taken only when neither is given; --fullscreen always goes fullscreen.
GameWindowPlan planGameWindow(const LaunchOptions& options, const std::optional<WindowSettings>& remembered);

// The icon picture inside a resources folder (the generator writes it).
std::string windowIconPath(const std::string& resourcesFolder);

class GameWindow {
public:
    // Null with a log line when the window (or the offscreen surface) can't be made.
    static std::unique_ptr<GameWindow> open(const LaunchOptions& options, const std::string& dataFolder,
                                            const std::string& resourcesFolder);

    // The window (or the offscreen surface), in its own pixels.
    engine::Sdl2Backend& sdl() { return *sdl_; }
    // The device screenshots are read from (the whole surface).
    engine::RenderDevice& screenshotDevice() { return sdl_->renderDevice(); }
    // The frame the game lays itself out for, and whether it must be shown
    // through an engine::ScaledBackend: always in a window (which may change
    // its size at any moment), offscreen when the surface is not the frame.
    int frameWidth() const { return frameWidth_; }
    int frameHeight() const { return frameHeight_; }
    bool showsFrameScaled() const { return scaled_; }

    // Writes the window's state to the data folder (a window only, once).
    void remember();

private:
    GameWindow() = default;
    std::unique_ptr<engine::Sdl2Backend> sdl_;
    bool scaled_ = false;
    int frameWidth_ = 0, frameHeight_ = 0;
    std::string settingsPath_;  // "" when nothing is kept
};
