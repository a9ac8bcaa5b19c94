#include "GalleryOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace {

bool parseSize(const std::string& text, int& w, int& h) {
    const size_t x = text.find('x');
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
    char* end = nullptr;
    errno = 0;
    const long a = std::strtol(text.c_str(), &end, 10);
    if (end != text.c_str() + x || errno) return false;
    const long b = std::strtol(text.c_str() + x + 1, &end, 10);
    if (*end != '\0' || errno) return false;
    if (a < 64 || b < 64 || a > 8192 || b > 8192) return false;
    w = int(a);
    h = int(b);
    return true;
}

}  // namespace

std::optional<GalleryOptions> parseGalleryOptions(const std::vector<std::string>& args, std::string& error) {
    GalleryOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i], value;
        bool hasValue = false;
        if (const size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            hasValue = true;
        }
        auto takeValue = [&]() -> bool {
            if (hasValue) return true;
            if (i + 1 >= args.size()) {
                error = name + " needs a value";
                return false;
            }
            value = args[++i];
            return true;
        };
        if (name == "--help" || name == "-h") {
            o.help = true;
        } else if (name == "--resources") {
            if (!takeValue()) return std::nullopt;
            o.resources = value;
        } else if (name == "--profile") {
            if (!takeValue()) return std::nullopt;
            if (value != "1024" && value != "2048") {
                error = "--profile takes 1024 or 2048, not '" + value + "'";
                return std::nullopt;
            }
            o.profile2048 = value == "2048";
        } else if (name == "--frame") {
            if (!takeValue()) return std::nullopt;
            if (!parseSize(value, o.frameWidth, o.frameHeight)) {
                error = "--frame takes WIDTHxHEIGHT in pixels (64 to 8192), not '" + value + "'";
                return std::nullopt;
            }
        } else if (name == "--lang") {
            if (!takeValue()) return std::nullopt;
            if (value.size() != 2) {
                error = "--lang takes a two-letter code, not '" + value + "'";
                return std::nullopt;
            }
            o.language = value;
        } else if (name == "--dialog") {
            if (!takeValue()) return std::nullopt;
            if (value == "none") o.dialogButtons = 0;
            else if (value == "one") o.dialogButtons = 1;
            else if (value == "two") o.dialogButtons = 2;
            else {
                error = "--dialog takes none, one or two, not '" + value + "'";
                return std::nullopt;
            }
        } else if (name == "--screenshot") {
            if (!takeValue()) return std::nullopt;
            o.screenshot = value;
        } else if (name == "--after") {
            if (!takeValue()) return std::nullopt;
            char* end = nullptr;
            const double s = std::strtod(value.c_str(), &end);
            if (value.empty() || *end != '\0' || !std::isfinite(s) || s < 0 || s > 3600) {
                error = "--after takes a number of seconds from 0 to 3600, not '" + value + "'";
                return std::nullopt;
            }
            o.after = s;
        } else {
            error = "unknown option '" + args[i] + "' (see --help)";
            return std::nullopt;
        }
    }
    if (o.help) return o;
    if (o.resources.empty()) {
        error = "--resources DIR is required (make one with zandrel-assetgen --levels 1 --out DIR)";
        return std::nullopt;
    }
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
