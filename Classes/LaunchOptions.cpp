/*
 * Turns the command line into a LaunchOptions and works out the defaults that come from the
 * environment. parseLaunchOptions offers each argument to the engine's shell and then to
 * takeGameOption, and checks combinations only after the last one, so the order of the options
 * doesn't matter there. The first problem ends parsing with a reason and no options. The language
 * and resources rules take their inputs as arguments, apart from the code that reads the system,
 * so they can be run on made-up values.
 */
#include "LaunchOptions.h"

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "DirectGame.h"
#include "engine/shell/ProgramShell.h"

namespace {

// The game takes any frame a screen may have; a run is at most a day long.
constexpr engine::shell::ShellLimits kLimits{.minSide = 1, .maxSide = 16384, .maxAfterSeconds = 24.0 * 3600.0};

// Spelled out as ranges so that the answer doesn't change with the C locale, as isalpha's can.
bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Whole decimal digits only (no sign, no space), at most `max`.
bool parseWhole(const std::string& text, uint64_t max, uint64_t& out) {
    // 20 digits is the length of 18446744073709551615, the largest uint64_t; a longer text is
    // refused even if it is only padded with zeros. out is written only on success.
    if (text.empty() || text.size() > 20) return false;
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        const uint64_t digit = uint64_t(c - '0');
        // Tested before multiplying, so value can't pass max or wrap. With max 1000000 and value
        // 100000, digit 0 compares 100000 > 100000 and goes on to 1000000, while digit 1 compares
        // 100000 > 99999 and is refused. max must be at least 9, or max - digit would wrap.
        if (value > (max - digit) / 10) return false;
        value = value * 10 + digit;
    }
    out = value;
    return true;
}

// The game's own options (the shell takes --screenshot, --after, --frame and
// --help). False with the reason in line.error(); an option that is not the
// game's is unknown.
// `modeGiven` tells --mode from its default.
bool takeGameOption(engine::shell::CommandLine& line, LaunchOptions& o, bool& modeGiven) {
    // Shared by the branches below, each of which takes one option and its value. An option given
    // twice keeps its last value.
    std::string v;
    if (line.is("--resources")) {
        if (!line.value(v)) return false;
        if (v.empty()) return line.fail("--resources needs a folder");
        o.resources = v;
    } else if (line.is("--data-dir")) {
        if (!line.value(v)) return false;
        if (v.empty()) return line.fail("--data-dir needs a folder");
        o.dataDir = v;
    } else if (line.is("--lang")) {
        if (!line.value(v)) return false;
        if (!isLanguageCode(v)) return line.fail("--lang takes a language code such as fr or pt_BR, not '" + v + "'");
        o.language = v;
    } else if (line.is("--platform")) {
        if (!line.value(v)) return false;
        if (!engine::parsePlatform(v, o.platform))
            return line.fail("--platform takes android, iphone, ipad or desktop, not '" + v + "'");
    } else if (line.is("--window")) {
        if (!line.value(v)) return false;
        if (!engine::shell::parseSize(v, kLimits.minSide, kLimits.maxSide, o.windowWidth, o.windowHeight))
            return line.fail(engine::shell::sizeError("--window", v, kLimits.minSide, kLimits.maxSide));
    } else if (line.is("--fullscreen")) {
        if (!line.flag()) return false;
        o.fullscreen = true;
    } else if (line.is("--headless")) {
        if (!line.flag()) return false;
        o.headless = true;
    } else if (line.is("--level")) {
        if (!line.value(v)) return false;
        uint64_t level = 0;
        if (!parseWhole(v, 1000000, level) || level < 1)
            return line.fail("--level takes a level number from 1 (the catalogue's first), not '" + v + "'");
        // The limit of 1000000 above keeps this cast to int exact.
        o.level = int(level);
    } else if (line.is("--mode")) {
        if (!line.value(v)) return false;
        if (!DirectGame::parseMode(v, o.mode))
            return line.fail("--mode takes picture, silhouette or word, not '" + v + "'");
        modeGiven = true;
    } else if (line.is("--seed")) {
        if (!line.value(v)) return false;
        uint64_t seed = 0;
        if (!parseWhole(v, UINT64_MAX, seed))
            return line.fail("--seed takes a whole number from 0 to 18446744073709551615, not '" + v + "'");
        o.seed = seed;
    } else if (line.is("--input") || line.is("--record-input")) {
        if (!line.value(v)) return false;
        if (v.empty()) return line.fail(line.name() + " needs a file name");
        (line.is("--input") ? o.input : o.recordInput) = v;
    } else {
        return line.unknown();
    }
    return true;
}

// The options that can't work together; false with the reason.
bool checkCombinations(const LaunchOptions& o, bool modeGiven, std::string& error) {
    // A script ends the run at its last event; anything else needs --after.
    if (!o.screenshot.empty() && !o.hasAfter() && o.input.empty()) {
        error = "--screenshot needs --after SECONDS (or --input FILE)";
        return false;
    }
    // A level of 0 means that --level wasn't given, since parsing accepts only 1 and up. With the
    // next check this makes --level and --mode require each other, although the mode field has a
    // default.
    if (o.level > 0 && !modeGiven) {
        error = "--level needs --mode picture, silhouette or word";
        return false;
    }
    if (modeGiven && o.level == 0) {
        error = "--mode goes with --level N";
        return false;
    }
    // Only the first clash found is reported, so the order of the checks picks the message:
    // --record-input with both --input and --headless is told about --input.
    if (!o.recordInput.empty() && !o.input.empty()) {
        error = "--record-input records a player; it can't go with --input";
        return false;
    }
    if (!o.recordInput.empty() && (o.headless || !o.screenshot.empty())) {
        error = "--record-input records a player in a window; it can't go with --headless or --screenshot";
        return false;
    }
    if (!o.screenshot.empty() && o.headless) {
        error = "--screenshot draws offscreen with the real renderer; leave out --headless";
        return false;
    }
    if (o.fullscreen && (o.headless || !o.screenshot.empty())) {
        error = "--fullscreen needs a window; it can't go with --headless or --screenshot";
        return false;
    }
    return true;
}

}  // namespace

// The window falls back to the frame and then to 1024x768; the frame falls back to the window and
// then to the same default. Given only a 2048x1536 frame, both come out at that size; given an
// 800x600 window as well, each keeps its own.
int LaunchOptions::effectiveWindowWidth() const { return hasWindow() ? windowWidth : hasFrame() ? frameWidth : 1024; }
int LaunchOptions::effectiveWindowHeight() const { return hasWindow() ? windowHeight : hasFrame() ? frameHeight : 768; }
int LaunchOptions::effectiveFrameWidth() const { return hasFrame() ? frameWidth : effectiveWindowWidth(); }
int LaunchOptions::effectiveFrameHeight() const { return hasFrame() ? frameHeight : effectiveWindowHeight(); }

// Accepts two ASCII letters, alone or followed by a separator and printable ASCII without spaces:
// fr, pt_BR and pt_BR.UTF-8 pass, while f, fra and "fr FR" don't. The case of the letters isn't
// checked.
bool isLanguageCode(const std::string& text) {
    if (text.size() < 2 || !isAsciiLetter(text[0]) || !isAsciiLetter(text[1])) return false;
    if (text.size() == 2) return true;
    const char next = text[2];
    if (next != '_' && next != '-' && next != '.' && next != '@') return false;
    for (char c : text)
        if (static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) >= 0x7f) return false;
    return true;
}

// The first variable that is set and not empty decides alone. With LC_ALL=C and LANG=fr_FR the
// answer is en, because C leads to the default instead of passing the turn to LANG.
std::string languageFromLocale(const char* lcAll, const char* lcMessages, const char* lang) {
    const char* chosen = nullptr;
    for (const char* v : {lcAll, lcMessages, lang})
        if (v && *v) {
            chosen = v;
            break;
        }
    if (!chosen) return "en";
    std::string locale = chosen;
    // Drop the encoding and modifier: "pt_BR.UTF-8@euro" -> "pt_BR".
    locale = locale.substr(0, locale.find_first_of(".@"));
    // By now C.UTF-8 has been cut to C, and a text that starts with a dot to nothing. Both give
    // en, as does a locale that isLanguageCode turns down.
    if (locale.empty() || locale == "C" || locale == "POSIX" || !isLanguageCode(locale)) return "en";
    return locale;
}

std::string languageFromEnvironment() {
    return languageFromLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

std::string defaultResourcesFolder() {
    std::error_code error;
    // On Linux this link names the running program's own file, so the result doesn't depend on the
    // working directory or on how the program was called. If it can't be read, the relative name
    // below is used instead.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || program.empty()) return "Resources";
    return resourcesFolderFor(program.string(), [](const std::string& folder) {
        // The overload with an error code doesn't throw; a folder that can't be examined counts as
        // absent.
        std::error_code e;
        return std::filesystem::is_directory(folder, e);
    });
}

std::string resourcesFolderFor(const std::string& programPath, const std::function<bool(const std::string&)>& exists) {
    // The first parent_path drops the program's name and the second its folder. /usr/bin/zandrel
    // gives the prefix /usr, so the candidates are /usr/Resources and
    // /usr/share/zandrel/Resources.
    const std::filesystem::path prefix = std::filesystem::path(programPath).parent_path().parent_path();
    const std::string built = (prefix / "Resources").string();
    const std::string installed = (prefix / "share" / "zandrel" / "Resources").string();
    // The built folder wins when both exist and is also the answer when neither does, so the
    // returned folder isn't certain to exist.
    if (!exists(built) && exists(installed)) return installed;
    return built;
}

std::string launchUsage() {
    // This text isn't derived from the parser: a new option, limit or default has to be written
    // here as well.
    return "usage: zandrel [options]\n"
           "The hidden-object game. Without options it opens a 1024x768 window and plays\n"
           "with the resources generated into the build (build/Resources).\n"
           "\n"
           "  --resources DIR       the resources folder (holding ui-1024X768 and ui-2048X1536;\n"
           "                        default: Resources beside the folder of this program, or\n"
           "                        share/zandrel/Resources for an installed one)\n"
           "  --data-dir DIR        where the settings and records are kept (default:\n"
           "                        $XDG_DATA_HOME/zandrel or ~/.local/share/zandrel)\n"
           "  --lang CODE           the language, such as fr or pt_BR (default: from LC_ALL,\n"
           "                        LC_MESSAGES or LANG)\n"
           "  --platform KIND       android, iphone, ipad or desktop (default: desktop)\n"
           "  --frame WxH           the screen size in pixels the game lays itself out for\n"
           "                        (default: the window's)\n"
           "  --window WxH          the window size in pixels (default: the frame's, else the size\n"
           "                        the window was left at, else 1024x768); it is resizable\n"
           "  --fullscreen          play on the whole screen (F11 or Alt+Enter switch at any time)\n"
           "  --headless            run without a display and without sound\n"
           "  --screenshot FILE     draw offscreen and write the screen to FILE (PNG) after\n"
           "                        --after seconds of play (or at the end of --input), then exit\n"
           "  --after SECONDS       stop after this many seconds of play\n"
           "  --help                this text\n"
           "\n"
           "For testers and bug reports:\n"
           "  --level N             start straight in the game of level N (1 = the catalogue's\n"
           "                        first) after the loading work, whatever the stored progress\n"
           "  --mode MODE           that game's mode: picture, silhouette or word\n"
           "  --seed S              take every random choice of the run from S (0 to 2^64-1), so\n"
           "                        the same run plays the same game (default: the time)\n"
           "  --input FILE          replay the timed input in FILE (below), in a window,\n"
           "                        offscreen (--screenshot) or --headless; the run ends after\n"
           "                        its last event unless --after says otherwise\n"
           "  --record-input FILE   write what the player does in the window to FILE in the\n"
           "                        same form; it replays exactly with the same options and the\n"
           "                        seed written at its top\n"
           "\n"
           "Input files: one event a line, # starts a comment. T is seconds of play since the\n"
           "first frame, X Y are window pixels from the top-left corner, ID a touch number\n"
           "(taps and drags use 0):\n"
           "  T tap X Y                     T down ID X Y      T move ID X Y     T up ID X Y\n"
           "  T drag X1 Y1 X2 Y2 SECONDS    T wheel X Y STEPS  T key back\n"
           "  T background                  T foreground       T shot FILE.png\n"
           "A bad line stops the program before the run, naming its line (status 2).\n"
           "A shot needs pixels: --headless skips it with a notice.\n"
           "\n"
           "Exit status: 0 after a normal end; 1 when the game can't start (no resources\n"
           "folder, a table or picture of the loading screen missing, no window) or the\n"
           "screenshot can't be written; 2 for a bad command line (a --data-dir that is a\n"
           "file or can't be created included).\n";
}

std::optional<LaunchOptions> parseLaunchOptions(const std::vector<std::string>& args, std::string& error) {
    LaunchOptions o;
    bool modeGiven = false;
    engine::shell::ShellOptions shell;
    engine::shell::CommandLine line(args);
    while (line.next()) {
        // The shell goes first, so an option it takes doesn't reach takeGameOption. When the shell
        // reports Failed, the || below stops before the game's turn and the shell's message is the
        // one returned.
        const engine::shell::Taken taken = engine::shell::takeShellOption(line, kLimits, shell);
        if (taken == engine::shell::Taken::Yes) continue;
        if (taken == engine::shell::Taken::Failed || !takeGameOption(line, o, modeGiven)) {
            error = line.error();
            return std::nullopt;
        }
    }
    // Copied before the combination checks, which read o.screenshot; done later, they would see it
    // empty and let --screenshot through together with --headless.
    o.screenshot = shell.screenshot;
    o.after = shell.after;
    o.frameWidth = shell.frameWidth;
    o.frameHeight = shell.frameHeight;
    o.help = shell.help;

    // Help skips the combination checks, so --help with --level 3 isn't refused for want of a
    // mode.
    if (o.help) return o;
    if (!checkCombinations(o, modeGiven, error)) return std::nullopt;
    return o;
}
