#pragma once
// The monkey: the real game (AppDelegate's launch, loading screen first) on
// the headless backend, fed random gestures on virtual time until a number of
// events has been sent or something goes wrong.
//
// Part of the taps are aimed: before each gesture the running scene is
// walked for what a player could touch (enabled menu items, buttons and
// touchable sprites, sliders, the level selection's frames, the hidden
// objects still to find) and a tap lands inside one of them. The rest go
// anywhere, so covers, bare map and dead corners get their share.
//
// A fault is an engine assertion line in the log or a launch that fails;
// crashes, sanitizer reports and leaks end the process on their own. When
// the game leaves (the exit dialog's yes) it is launched again over the same
// data folder, as a player would start it again.
//
//     MonkeyOptions options;
//     options.events = 5000;
//     options.seed = 7;
//     MonkeyReport report = runMonkey(options);

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

struct MonkeyOptions {
    uint64_t events = 10000;
    uint64_t seed = 1;
    std::string resources;     // the resources root
    std::string dataDir;       // the writable folder (must exist)
    bool profile2048 = false;  // an iPad frame of 2048 x 1536 in place of 1024 x 768
    // A progress line on standard error every this many events (0: none).
    uint64_t progressEvery = 0;
    // Every gesture as a line on standard output (to find where two runs part).
    bool trace = false;
};

struct MonkeyReport {
    uint64_t events = 0;  // gestures sent (a tap, a drag, a key, a switch ...)
    uint64_t frames = 0;  // frames run
    uint64_t launches = 0;
    uint64_t gamesStarted = 0;
    uint64_t gamesFinished = 0;
    uint64_t gamesComplete = 0;       // finished with every object found
    std::set<unsigned> levelsPlayed;  // catalogue indices of the games started
    uint64_t aimedTaps = 0;
    uint64_t openerCalls = 0;  // pages and mails the desktop host was asked to open
    // Events sent while each screen (a layer or scene type of the running
    // scene) was up.
    std::map<std::string, uint64_t> screens;
    // Event counts by kind.
    std::map<std::string, uint64_t> kinds;
    // What went wrong: the assertion lines, the failed launch. Empty: no fault.
    std::vector<std::string> faults;
    // The last gestures before the first fault, oldest first.
    std::vector<std::string> lastEvents;
    double seconds = 0;  // wall-clock time of the run
};

MonkeyReport runMonkey(const MonkeyOptions& options);
