// zandrel-audit --resources DIR --levels N: lists what is missing from a
// resources folder.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "AppGlobal.h"
#include "LaunchOptions.h"
#include "ResourceAudit.h"
#include "engine/Application.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "utilities/STResManager.h"

namespace {

const char* kUsage =
    "usage: zandrel-audit --resources DIR --levels N\n"
    "Lists every resource file and sprite-sheet frame that the game expects in DIR\n"
    "(both display profiles, levels 1 to N) and that is missing. Names are looked up\n"
    "along the search paths of the 1024x768 profile, in the language of the locale.\n"
    "\n"
    "  --resources DIR   the resources folder (holding ui-1024X768 and ui-2048X1536)\n"
    "  --levels N        the number of levels to check, 0 to 999\n"
    "  --help            this text\n";

// The reason goes to standard error and 2 comes back, so that main can refuse a command line with
// a single "return fail(...)".
int fail(const std::string& reason) {
    std::fprintf(stderr, "zandrel-audit: %s\n", reason.c_str());
    return 2;
}

bool parseLevels(const std::string& text, int& out) {
    // At most three characters keeps the number at 999 or less, so atoi below can't overflow.
    // "007" passes as 7; "-1" and "1000" are refused.
    if (text.empty() || text.size() > 3) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    out = std::atoi(text.c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string resources;
    int levels = -1;
    for (int i = 1; i < argc; ++i) {
        std::string name = argv[i];
        std::string value;
        bool hasValue = false;
        // Both spellings work: "--levels=5" is split here, "--levels 5" takes the next argument
        // further down. Only the first '=' splits, so "--resources=/a=b" keeps "/a=b" as its
        // value.
        if (name.rfind("--", 0) == 0) {
            if (size_t eq = name.find('='); eq != std::string::npos) {
                value = name.substr(eq + 1);
                name = name.substr(0, eq);
                hasValue = true;
            }
        }
        if (name == "--help" || name == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (name != "--resources" && name != "--levels")
            return fail(name.rfind("-", 0) == 0 ? "unknown option '" + name + "' (see --help)"
                                                : "unexpected argument '" + name + "' (see --help)");
        // The name has been checked by now, so an unknown option at the end is reported as unknown
        // and not as lacking a value. The next argument is consumed whatever it looks like, even
        // if it begins with "--".
        if (!hasValue) {
            if (i + 1 >= argc) return fail("option " + name + " needs a value (see --help)");
            value = argv[++i];
        }
        if (name == "--resources") {
            if (value.empty()) return fail("--resources needs a folder");
            resources = value;
        } else if (!parseLevels(value, levels)) {
            return fail("--levels takes a whole number from 0 to 999, not '" + value + "'");
        }
    }
    if (resources.empty()) return fail("--resources DIR is required (see --help)");
    // The -1 that levels started with survives only if --levels was never given; 0 is a valid
    // count.
    if (levels < 0) return fail("--levels N is required (see --help)");
    if (!engine::FileUtils::isDirectoryExist(resources)) return fail("no resources folder at '" + resources + "'");

    // The report goes to standard output; the engine's log lines (a sheet
    // that can't be parsed, say) go to standard error.
    engine::Application::getInstance().setLanguageCode(languageFromEnvironment());
    // Language and profile are set before the search paths are requested below, because the lookup
    // has to follow the 1024x768 profile in the locale's language.
    AppGlobal::IS_2048 = false;
    auto& files = engine::FileUtils::getInstance();
    files.setResourceRoot(resources);
    files.setSearchPaths(namespaceST::STResManager::getInstance()->getFileSearchPath());

    checkResource(levels);
    std::fflush(stdout);
    // Missing files don't change the exit status: it is 0 once the audit has run, and 2 when the
    // arguments or the folder are unusable.
    return 0;
}
