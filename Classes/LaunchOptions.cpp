#include "LaunchOptions.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int kMaxPixels = 16384;
constexpr double kMaxSeconds = 24.0 * 3600.0;

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool parsePixels(const std::string& text, int& out) {
    if (text.empty() || text[0] == '+' || text[0] == '-') return false;
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 1 || value > kMaxPixels) return false;
    out = value;
    return true;
}

// "1024x768" (or "1024X768").
bool parseSize(const std::string& text, int& width, int& height) {
    size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    return parsePixels(text.substr(0, x), width) && parsePixels(text.substr(x + 1), height);
}

bool parseSeconds(const std::string& text, double& out) {
    if (text.empty()) return false;
    const char* begin = text.c_str();
    char* end = nullptr;
    double value = std::strtod(begin, &end);
    if (end != begin + text.size() || !std::isfinite(value) || value < 0 || value > kMaxSeconds) return false;
    out = value;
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

std::string launchUsage() {
    return "usage: zandrel [options]\n"
           "The hidden-object game. Without options it opens a 1024x768 window and plays\n"
           "with the resources in ./resources.\n"
           "\n"
           "  --resources DIR       the resources folder (holding ui-1024X768 and ui-2048X1536;\n"
           "                        default: ./resources)\n"
           "  --data-dir DIR        where the settings and records are kept (default:\n"
           "                        $XDG_DATA_HOME/zandrel or ~/.local/share/zandrel)\n"
           "  --lang CODE           the language, such as fr or pt_BR (default: from LC_ALL,\n"
           "                        LC_MESSAGES or LANG)\n"
           "  --platform KIND       android, iphone, ipad or desktop (default: desktop)\n"
           "  --frame WxH           the screen size in pixels the game lays itself out for\n"
           "                        (default: the window's)\n"
           "  --window WxH          the window size in pixels (default: the frame's, else 1024x768)\n"
           "  --fullscreen          play on the whole screen\n"
           "  --headless            run without a display and without sound\n"
           "  --screenshot FILE     draw offscreen and write the screen to FILE (PNG) after\n"
           "                        --after seconds of play, then exit\n"
           "  --after SECONDS       stop after this many seconds of play\n"
           "  --help                this text\n";
}

std::optional<LaunchOptions> parseLaunchOptions(const std::vector<std::string>& args, std::string& error) {
    LaunchOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inlineValue;
        if (name.rfind("--", 0) == 0) {
            if (size_t eq = name.find('='); eq != std::string::npos) {
                inlineValue = name.substr(eq + 1);
                name = name.substr(0, eq);
            }
        } else {
            error = "unexpected argument '" + name + "' (see --help)";
            return std::nullopt;
        }
        auto value = [&](std::string& out) {
            if (inlineValue) {
                out = *inlineValue;
            } else if (i + 1 < args.size()) {
                out = args[++i];
            } else {
                error = "option " + name + " needs a value (see --help)";
                return false;
            }
            return true;
        };
        auto flag = [&]() {
            if (inlineValue) {
                error = "option " + name + " takes no value";
                return false;
            }
            return true;
        };

        std::string v;
        if (name == "--help" || name == "-h") {
            if (!flag()) return std::nullopt;
            o.help = true;
        } else if (name == "--resources") {
            if (!value(v)) return std::nullopt;
            if (v.empty()) {
                error = "--resources needs a folder";
                return std::nullopt;
            }
            o.resources = v;
        } else if (name == "--data-dir") {
            if (!value(v)) return std::nullopt;
            if (v.empty()) {
                error = "--data-dir needs a folder";
                return std::nullopt;
            }
            o.dataDir = v;
        } else if (name == "--lang") {
            if (!value(v)) return std::nullopt;
            if (!isLanguageCode(v)) {
                error = "--lang takes a language code such as fr or pt_BR, not '" + v + "'";
                return std::nullopt;
            }
            o.language = v;
        } else if (name == "--platform") {
            if (!value(v)) return std::nullopt;
            if (!engine::parsePlatform(v, o.platform)) {
                error = "--platform takes android, iphone, ipad or desktop, not '" + v + "'";
                return std::nullopt;
            }
        } else if (name == "--frame" || name == "--window") {
            if (!value(v)) return std::nullopt;
            int w = 0, h = 0;
            if (!parseSize(v, w, h)) {
                error = name + " takes WIDTHxHEIGHT in pixels (1 to 16384), such as 1024x768, not '" + v + "'";
                return std::nullopt;
            }
            (name == "--frame" ? o.frameWidth : o.windowWidth) = w;
            (name == "--frame" ? o.frameHeight : o.windowHeight) = h;
        } else if (name == "--fullscreen") {
            if (!flag()) return std::nullopt;
            o.fullscreen = true;
        } else if (name == "--headless") {
            if (!flag()) return std::nullopt;
            o.headless = true;
        } else if (name == "--screenshot") {
            if (!value(v)) return std::nullopt;
            if (v.empty()) {
                error = "--screenshot needs a file name";
                return std::nullopt;
            }
            o.screenshot = v;
        } else if (name == "--after") {
            if (!value(v)) return std::nullopt;
            if (!parseSeconds(v, o.after)) {
                error = "--after takes a number of seconds from 0 to 86400, not '" + v + "'";
                return std::nullopt;
            }
        } else {
            error = "unknown option '" + name + "' (see --help)";
            return std::nullopt;
        }
    }

    if (o.help) return o;
    if (!o.screenshot.empty() && !o.hasAfter()) {
        error = "--screenshot needs --after SECONDS";
        return std::nullopt;
    }
    if (!o.screenshot.empty() && o.headless) {
        error = "--screenshot draws offscreen with the real renderer; leave out --headless";
        return std::nullopt;
    }
    if (o.fullscreen && (o.headless || !o.screenshot.empty())) {
        error = "--fullscreen needs a window; it can't go with --headless or --screenshot";
        return std::nullopt;
    }
    return o;
}
