/*
 * Builds the ordered list of resource folders from the display profile flag and the player's
 * language. getFileSearchPath reads both at the moment of the call and passes them to
 * searchPathFor, which depends on its arguments alone, so a list made earlier doesn't follow a
 * later change.
 */
#include "utilities/STResManager.h"

#include "AppGlobal.h"
#include "engine/Application.h"

namespace namespaceST {

namespace {
STResManager* g_instance = nullptr;

// The languages the game carries besides English.
constexpr const char* kLanguages[] = {"zh", "fr", "it", "de", "es", "ru", "ko", "ja", "hu", "pt", "ar"};
}  // namespace

STResManager* STResManager::getInstance() {
    if (!g_instance) g_instance = new STResManager();
    return g_instance;
}

void STResManager::destroy() {
    delete g_instance;
    g_instance = nullptr;
}

const char* STResManager::languageSuffixFor(const std::string& code) {
    // Returns the table's own pointer, not one into code, so the result stays valid after the
    // argument is gone.
    for (const char* language : kLanguages)
        if (code == language) return language;
    return "en";
}

const char* STResManager::getCurrentLanguageSuffix() const {
    return languageSuffixFor(engine::Application::getInstance().getLanguageCode());
}

std::vector<std::string> STResManager::searchPathFor(bool is2048, const std::string& suffix) {
    const std::string first = is2048 ? kFolder2048 : kFolder1024;
    const std::string second = is2048 ? kFolder1024 : kFolder2048;
    std::vector<std::string> paths;
    auto add = [&](const std::string& folder) {
        // The language folder goes ahead of its parent, so a translated file is found before the
        // shared one of the same name.
        if (!suffix.empty()) paths.push_back(folder + "/ui-" + suffix);
        paths.push_back(folder);
    };
    add(first);
    add(second);
    return paths;
}

std::vector<std::string> STResManager::getFileSearchPath() const {
    return searchPathFor(AppGlobal::IS_2048, getCurrentLanguageSuffix());
}

}  // namespace namespaceST
