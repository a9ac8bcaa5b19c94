#pragma once
// The window as the player left it, kept between runs in a small file of its
// own in the data folder ("window.ini"):
//
//     # zandrel's window as it was left; written by the game
//     width=1280
//     height=800
//     fullscreen=0
//     maximised=0
//
// Sizes are drawable pixels, 1 to 16384; the flags are 0 or 1. Blank lines
// and lines starting with '#' are skipped. A file that doesn't read (an
// unknown key, a bad value, a missing size) is reported in one line with its
// line number, kept as a damaged copy and not used: the window opens as if
// there were no file.

#include <optional>
#include <string>

struct WindowSettings {
    int width = 0, height = 0;
    bool fullscreen = false;
    bool maximised = false;

    bool operator==(const WindowSettings&) const = default;
};

// The file's name inside the data folder.
inline constexpr const char* kWindowSettingsFile = "window.ini";

// Parses the file's text; nullopt with `error` ("line 3: width takes 1 to
// 16384 pixels, not 'wide'") when it doesn't read.
std::optional<WindowSettings> parseWindowSettings(const std::string& text, std::string& error);
// The file's text for these settings.
std::string formatWindowSettings(const WindowSettings& settings);

// Reads `path`: nullopt when there is no file (silently) or when it doesn't
// read (a log line and a line on standard error, and the bytes kept as a
// damaged copy beside it).
std::optional<WindowSettings> loadWindowSettings(const std::string& path);
// Writes `path` atomically; false with a log line when it can't.
bool saveWindowSettings(const std::string& path, const WindowSettings& settings);
