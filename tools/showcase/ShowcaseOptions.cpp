/*
 * Turns the program's arguments into a ShowcaseOptions and holds the help text. parseOptions
 * offers each argument to the shared shell parser first and handles --window and --fullscreen
 * itself, gathering the frame size, screenshot name and time in a ShellOptions. Only after the
 * last argument does it copy those over and check which options go together, so their order on the
 * command line doesn't matter.
 */
#include "ShowcaseOptions.h"

#include <vector>

#include "engine/shell/ProgramShell.h"

namespace showcase {

namespace {

constexpr engine::shell::ShellLimits kLimits{
    .minSide = kMinFrameSide, .maxSide = kMaxFrameSide, .maxAfterSeconds = kMaxAfterSeconds};

}  // namespace

std::string usage() {
    // The defaults named here, 1024x768 and 3 seconds, repeat the initial values in
    // ShowcaseOptions and have to change with them.
    return "Usage: engine-showcase [options]\n"
           "Shows what the engine draws: a scroll and zoom view over a large picture with a batch of\n"
           "sprites from a sheet and spinning coins, labels in five scripts, a particle burst, bar and\n"
           "radial progress timers, a menu, a slider and a table view.\n"
           "\n"
           "Options:\n"
           "  --window WxH         frame size in pixels (default 1024x768; --frame WxH is the same)\n"
           "  --fullscreen         fill the screen\n"
           "  --screenshot FILE    draw offscreen (no display needed) and write the frame as a PNG\n"
           "  --after SECONDS      simulated time before the screenshot (default 3)\n"
           "  --help               show this text\n"
           "\n"
           "In the window: drag or pinch the picture (the mouse wheel zooms), tap the menu, the slider\n"
           "and the rows of the table; Escape quits.\n";
}

bool parseOptions(int argc, const char* const* argv, ShowcaseOptions& options, std::string& error) {
    engine::shell::ShellOptions shell;
    // Skips the program name; with an argc of 0 both ends are argv itself, so the list is empty.
    engine::shell::CommandLine line(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0)));
    auto failed = [&] {
        error = line.error();
        return false;
    };
    while (line.next()) {
        const engine::shell::Taken taken = engine::shell::takeShellOption(line, kLimits, shell);
        if (taken == engine::shell::Taken::Yes) continue;
        if (taken == engine::shell::Taken::Failed) return failed();
        std::string text;
        if (line.is("--fullscreen")) {
            if (!line.flag()) return failed();
            options.fullscreen = true;
        } else if (line.is("--window")) {
            // The window is the frame: --window and --frame are one option.
            if (!line.value(text)) return failed();
            // The size lands in the same shell fields that are copied to the options after the
            // loop.
            if (!engine::shell::parseSize(text, kMinFrameSide, kMaxFrameSide, shell.frameWidth, shell.frameHeight)) {
                error = engine::shell::sizeError("--window", text, kMinFrameSide, kMaxFrameSide);
                return false;
            }
        } else {
            line.unknown();
            return failed();
        }
    }
    // Help wins over the checks below, so --help with a stray --after still succeeds; a malformed
    // argument before it has already failed in the loop.
    options.help = shell.help;
    if (options.help) return true;
    if (shell.hasFrame()) {
        options.width = shell.frameWidth;
        options.height = shell.frameHeight;
    }
    options.screenshot = shell.screenshot;
    // The screenshot name is copied before this test, because --after is refused when that name is
    // empty.
    if (shell.hasAfter()) {
        if (options.screenshot.empty()) {
            error = "--after only goes with --screenshot";
            return false;
        }
        options.after = shell.after;
    }
    if (options.fullscreen && !options.screenshot.empty()) {
        error = "--fullscreen and --screenshot don't go together (a screenshot is drawn offscreen)";
        return false;
    }
    return true;
}

}  // namespace showcase
