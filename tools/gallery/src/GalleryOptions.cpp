/*
 * Turns the command line into a GalleryOptions, or into one line saying why it can't. Each option
 * is offered to takeShellOption() first, and to takeGalleryOption() only if the shell doesn't take
 * it. The shell's results are copied over after the loop, and the rules that span several options
 * are checked there too, so the options may come in any order.
 */
#include "GalleryOptions.h"

#include "engine/shell/ProgramShell.h"

namespace {

constexpr engine::shell::ShellLimits kLimits{.minSide = 64, .maxSide = 8192, .maxAfterSeconds = 3600};

// The gallery's own options; false with the reason in line.error().
bool takeGalleryOption(engine::shell::CommandLine& line, GalleryOptions& o) {
    std::string value;
    if (line.is("--resources")) {
        if (!line.value(value)) return false;
        o.resources = value;
    } else if (line.is("--profile")) {
        if (!line.value(value)) return false;
        // With other values refused here, the comparison below can take whatever isn't "2048" as
        // 1024.
        if (value != "1024" && value != "2048") return line.fail("--profile takes 1024 or 2048, not '" + value + "'");
        o.profile2048 = value == "2048";
    } else if (line.is("--lang")) {
        if (!line.value(value)) return false;
        // Only the length is checked. A code without a language folder, such as "xx", gets
        // through, and setUpProfile() uses "en" when it finds no suffix for it.
        if (value.size() != 2) return line.fail("--lang takes a two-letter code, not '" + value + "'");
        o.language = value;
    } else if (line.is("--dialog")) {
        if (!line.value(value)) return false;
        if (value == "none") o.dialogButtons = 0;
        else if (value == "one") o.dialogButtons = 1;
        else if (value == "two") o.dialogButtons = 2;
        else return line.fail("--dialog takes none, one or two, not '" + value + "'");
    } else {
        return line.unknown();
    }
    return true;
}

}  // namespace

std::optional<GalleryOptions> parseGalleryOptions(const std::vector<std::string>& args, std::string& error) {
    GalleryOptions o;
    engine::shell::ShellOptions shell;
    engine::shell::CommandLine line(args);
    while (line.next()) {
        const engine::shell::Taken taken = engine::shell::takeShellOption(line, kLimits, shell);
        if (taken == engine::shell::Taken::Yes) continue;
        // Failed means that the shell knew the option but refused it. It is tested first, so the
        // option isn't offered to takeGalleryOption() as well and the shell's reason stays in
        // line.error().
        if (taken == engine::shell::Taken::Failed || !takeGalleryOption(line, o)) {
            error = line.error();
            return std::nullopt;
        }
    }
    o.screenshot = shell.screenshot;
    o.after = shell.after;
    o.frameWidth = shell.frameWidth;
    o.frameHeight = shell.frameHeight;
    o.help = shell.help;

    // Answered before the required options are checked, so "--help" works on its own.
    if (o.help) return o;
    if (o.resources.empty()) {
        error = "--resources DIR is required (make one with zandrel-assetgen --levels 1 --out DIR)";
        return std::nullopt;
    }
    // A negative delay means that --after wasn't given. An explicit 0 is kept.
    if (!o.screenshot.empty() && o.after < 0) o.after = 1;
    if (o.screenshot.empty() && o.after >= 0) {
        error = "--after goes with --screenshot";
        return std::nullopt;
    }
    return o;
}

std::string galleryUsage() {
    return "usage: widget-gallery --resources DIR [options]\n"
           "Shows every widget of the toolkit with the generated interface art.\n"
           "\n"
           "  --resources DIR      the generated resources (zandrel-assetgen --out DIR)\n"
           "  --profile 1024|2048  the display profile (default 1024)\n"
           "  --frame WxH          the frame in pixels (default: the profile's size)\n"
           "  --lang CODE          the language folder to search first (default en)\n"
           "  --dialog none|one|two  open an alert dialog at the start\n"
           "  --screenshot FILE    draw offscreen and write FILE (PNG) after --after seconds\n"
           "  --after SECONDS      when to take the screenshot (default 1)\n"
           "  --help               this text\n"
           "\n"
           "In the window: tap the widgets; the back key (Escape) asks whether to leave.\n";
}
