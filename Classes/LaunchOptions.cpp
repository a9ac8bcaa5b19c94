#include "LaunchOptions.h"

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "engine/shell/ProgramShell.h"

namespace {

// The game takes any frame a screen may have; a run is at most a day long.
constexpr engine::shell::ShellLimits kLimits{.minSide = 1, .maxSide = 16384, .maxAfterSeconds = 24.0 * 3600.0};

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The game's own options (the shell takes --screenshot, --after, --frame and
// --help). False with the reason in line.error(); an option that is not the
// game's is unknown.
bool takeGameOption(engine::shell::CommandLine& line, LaunchOptions& o) {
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
    } else {
        return line.unknown();
    }
    return true;
}

// The options that can't work together; false with the reason.
bool checkCombinations(const LaunchOptions& o, std::string& error) {
    if (!o.screenshot.empty() && !o.hasAfter()) {
        error = "--screenshot needs --after SECONDS";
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

int LaunchOptions::effectiveWindowWidth() const { return hasWindow() ? windowWidth : hasFrame() ? frameWidth : 1024; }
int LaunchOptions::effectiveWindowHeight() const {
    return hasWindow() ? windowHeight : hasFrame() ? frameHeight : 768;
}
int LaunchOptions::effectiveFrameWidth() const { return hasFrame() ? frameWidth : effectiveWindowWidth(); }
int LaunchOptions::effectiveFrameHeight() const { return hasFrame() ? frameHeight : effectiveWindowHeight(); }

bool isLanguageCode(const std::string& text) {
    if (text.size() < 2 || !isAsciiLetter(text[0]) || !isAsciiLetter(text[1])) return false;
    if (text.size() == 2) return true;
    const char next = text[2];
    if (next != '_' && next != '-' && next != '.' && next != '@') return false;
    for (char c : text)
        if (static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) >= 0x7f) return false;
    return true;
}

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
    if (locale.empty() || locale == "C" || locale == "POSIX" || !isLanguageCode(locale)) return "en";
    return locale;
}

std::string languageFromEnvironment() {
    return languageFromLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

std::string defaultResourcesFolder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || program.empty()) return "Resources";
    return resourcesFolderFor(program.string(), [](const std::string& folder) {
        std::error_code e;
        return std::filesystem::is_directory(folder, e);
    });
}

std::string resourcesFolderFor(const std::string& programPath, const std::function<bool(const std::string&)>& exists) {
    const std::filesystem::path prefix = std::filesystem::path(programPath).parent_path().parent_path();
    const std::string built = (prefix / "Resources").string();
    const std::string installed = (prefix / "share" / "zandrel" / "Resources").string();
    if (!exists(built) && exists(installed)) return installed;
    return built;
}

std::string launchUsage() {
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
           "                        --after seconds of play, then exit\n"
           "  --after SECONDS       stop after this many seconds of play\n"
           "  --help                this text\n";
}

std::optional<LaunchOptions> parseLaunchOptions(const std::vector<std::string>& args, std::string& error) {
    LaunchOptions o;
    engine::shell::ShellOptions shell;
    engine::shell::CommandLine line(args);
    while (line.next()) {
        const engine::shell::Taken taken = engine::shell::takeShellOption(line, kLimits, shell);
        if (taken == engine::shell::Taken::Yes) continue;
        if (taken == engine::shell::Taken::Failed || !takeGameOption(line, o)) {
            error = line.error();
            return std::nullopt;
        }
    }
    o.screenshot = shell.screenshot;
    o.after = shell.after;
    o.frameWidth = shell.frameWidth;
    o.frameHeight = shell.frameHeight;
    o.help = shell.help;

    if (o.help) return o;
    if (!checkCombinations(o, error)) return std::nullopt;
    return o;
}
