/*
 * Opens the game's window, or an offscreen surface for a screenshot, in two stages. planGameWindow
 * settles sizes and flags from the options and the remembered settings without touching SDL;
 * GameWindow::open then creates the backend from that plan and fills in a frame size that only the
 * opened window can tell. settingsPath_ links opening to closing: it is set only for a real
 * window, and remember clears it after its one use.
 */
#include "desktop/GameWindow.h"

#include <filesystem>

#include "engine/ImageDecoder.h"
#include "engine/Log.h"

// With --frame 2048x1536 alone and 1280 x 720 remembered, the remembered size is ignored and the
// window is asked for at 2048 x 1536.
GameWindowPlan planGameWindow(const LaunchOptions& options, const std::optional<WindowSettings>& remembered) {
    GameWindowPlan plan;
    engine::Sdl2Options& sdl = plan.sdl;
    sdl.title = "zandrel";
    // The screenshot path alone decides this, and an offscreen run has no audio.
    sdl.offscreen = !options.screenshot.empty();
    sdl.audio = !sdl.offscreen;
    plan.frameWidth = options.hasFrame() ? options.frameWidth : 0;
    plan.frameHeight = options.hasFrame() ? options.frameHeight : 0;
    // The remembered window stands in for a size nobody asked for.
    const bool useRemembered = !sdl.offscreen && remembered && !options.hasWindow() && !options.hasFrame();
    if (useRemembered) {
        sdl.width = remembered->width;
        sdl.height = remembered->height;
        sdl.fullscreen = remembered->fullscreen;
        sdl.maximised = remembered->maximised;
    } else {
        sdl.width = options.effectiveWindowWidth();
        sdl.height = options.effectiveWindowHeight();
    }
    // Only ever switches fullscreen on, so a remembered fullscreen survives when the option is
    // absent.
    if (options.fullscreen) sdl.fullscreen = true;
    if (sdl.offscreen) {
        // The surface is the window, or else the frame itself.
        if (!plan.frameWidth) {
            // With --screenshot and --window 800x600 but no --frame, the frame becomes 800 x 600
            // too, so an offscreen plan leaves here with its frame settled.
            plan.frameWidth = sdl.width;
            plan.frameHeight = sdl.height;
        }
    } else {
        sdl.resizable = true;
        sdl.fitToScreen = true;
        sdl.fullscreenKeys = true;
        // Set only for a window, so that a screenshot run can't overwrite the size the player
        // left.
        plan.remembersState = true;
    }
    return plan;
}

std::string windowIconPath(const std::string& resourcesFolder) {
    return (std::filesystem::path(resourcesFolder) / "icons" / "hicolor" / "64x64" / "apps" / "zandrel.png").string();
}

std::unique_ptr<GameWindow> GameWindow::open(const LaunchOptions& options, const std::string& dataFolder,
                                             const std::string& resourcesFolder) {
    // An empty data folder gives an empty path, which turns off both the reading here and the
    // writing in remember.
    const std::string settingsPath =
        dataFolder.empty() ? std::string() : (std::filesystem::path(dataFolder) / kWindowSettingsFile).string();
    std::optional<WindowSettings> remembered;
    if (!settingsPath.empty() && options.screenshot.empty()) remembered = loadWindowSettings(settingsPath);
    GameWindowPlan plan = planGameWindow(options, remembered);
    if (!plan.sdl.offscreen) {
        const std::string iconPath = windowIconPath(resourcesFolder);
        // A missing icon is only logged; the window opens without one.
        if (auto icon = engine::loadImageFile(iconPath)) plan.sdl.icon = engine::toRGBA8888(*icon);
        else engine::logLine("window", "No window icon at %s", iconPath.c_str());
    }

    // The constructor is private, so std::make_unique couldn't call it.
    std::unique_ptr<GameWindow> window(new GameWindow());
    window->sdl_ = engine::Sdl2Backend::create(plan.sdl);
    if (!window->sdl_) return nullptr;
    engine::Sdl2Backend& sdl = *window->sdl_;
    int frameW = plan.frameWidth, frameH = plan.frameHeight;
    if (!frameW) {
        // A window lays the game out for what it shows at the start.
        if (plan.sdl.fullscreen) {
            // The plan is tested rather than the options, so a remembered fullscreen counts as
            // much as --fullscreen.
            frameW = sdl.screenWidth();
            frameH = sdl.screenHeight();
        } else {
            // Read from the opened device, as the plan's size is only what was asked for.
            frameW = sdl.renderDevice().frameWidth();
            frameH = sdl.renderDevice().frameHeight();
        }
    }
    window->frameWidth_ = frameW;
    window->frameHeight_ = frameH;
    // A window always goes through the scaled frame, as it may change its size
    // at any moment; offscreen only when the surface is not the frame.
    window->scaled_ =
        !plan.sdl.offscreen || frameW != sdl.renderDevice().frameWidth() || frameH != sdl.renderDevice().frameHeight();
    if (plan.remembersState) window->settingsPath_ = settingsPath;
    engine::logLine("window", "The game's frame is %dx%d pixels", frameW, frameH);
    return window;
}

void GameWindow::remember() {
    if (settingsPath_.empty() || !sdl_) return;
    const engine::Sdl2WindowState state = sdl_->windowState();
    WindowSettings settings;
    settings.width = state.width;
    settings.height = state.height;
    settings.fullscreen = state.fullscreen;
    settings.maximised = state.maximised;
    // A state without a positive size is not written, which leaves the earlier settings as they
    // were.
    if (settings.width > 0 && settings.height > 0) saveWindowSettings(settingsPath_, settings);
    // Cleared even when nothing was written, so a second call returns at the first check.
    settingsPath_.clear();
}
