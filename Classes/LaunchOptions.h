#pragma once
// The game's command line:
//
//     zandrel [--resources DIR] [--data-dir DIR] [--lang CODE]
//             [--platform android|iphone|ipad|desktop] [--frame WxH]
//             [--window WxH] [--fullscreen] [--headless]
//             [--screenshot FILE --after SECONDS] [--help]
//             [--level N --mode picture|silhouette|word] [--seed S]
//             [--input FILE | --record-input FILE]
//
// Every option also takes the form --name=value. Parsing is strict: an
// unknown option, a missing or malformed value or a combination that can't
// work gives one line saying why (the program exits with status 2).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "scenes/GameScene.h"

struct LaunchOptions {
    std::string resources;  // the resources root; "" = defaultResourcesFolder()
    std::string dataDir;    // the writable folder; "" for the default
    std::string language;   // "" for the user's locale
    engine::Platform platform = engine::Platform::Desktop;
    // The frame the game lays itself out for (pixels); 0 x 0 for the window's.
    int frameWidth = 0, frameHeight = 0;
    // The window (pixels); 0 x 0 for the frame's, else 1024 x 768.
    int windowWidth = 0, windowHeight = 0;
    bool fullscreen = false;
    bool headless = false;
    std::string screenshot;  // PNG to write after `after` seconds
    double after = -1;       // seconds of play before stopping; < 0 for none
    bool help = false;
    // For testers and bug reports.
    int level = 0;  // straight into this level's game (from 1); 0: the loading screen
    SearchMode mode = SearchMode::Picture;
    std::optional<uint64_t> seed;  // every random choice from this; none: the time
    std::string input;             // an input script to replay
    std::string recordInput;       // where to record the player's input

    bool hasFrame() const { return frameWidth > 0; }
    bool hasWindow() const { return windowWidth > 0; }
    bool hasAfter() const { return after >= 0; }
    // The window's size in pixels: --window, else --frame, else 1024 x 768.
    int effectiveWindowWidth() const;
    int effectiveWindowHeight() const;
    // The frame's size in pixels: --frame, else the window's.
    int effectiveFrameWidth() const;
    int effectiveFrameHeight() const;
};

// Parses the arguments after the program name; nullopt with `error` set to
// one line (no trailing newline) when the command line is bad.
std::optional<LaunchOptions> parseLaunchOptions(const std::vector<std::string>& args, std::string& error);

// The text of --help.
std::string launchUsage();

// The folder the build generates the resources into: "Resources" beside the
// folder of the running program (build/bin/zandrel -> build/Resources); for
// an installed program, which has none, share/zandrel/Resources under its
// prefix (/usr/bin/zandrel -> /usr/share/zandrel/Resources).
std::string defaultResourcesFolder();
// The same choice for a program at `programPath`, with `exists` saying which
// folders exist.
std::string resourcesFolderFor(const std::string& programPath, const std::function<bool(const std::string&)>& exists);

// The player's language from the locale variables, first set of LC_ALL,
// LC_MESSAGES and LANG ("pt_BR.UTF-8" -> "pt_BR"); "en" when none is set or
// the locale is "C" or "POSIX". Null arguments count as unset.
std::string languageFromLocale(const char* lcAll, const char* lcMessages, const char* lang);
// The same from this process's environment.
std::string languageFromEnvironment();

// Whether `text` is a language code the command line accepts: two letters,
// then nothing or a region / encoding after '_', '-', '.' or '@' ("fr",
// "pt_BR", "zh-Hans").
bool isLanguageCode(const std::string& text);
