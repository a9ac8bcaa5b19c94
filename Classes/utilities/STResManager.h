#pragma once
// Where the game's resources are looked up: the profile folder of the
// display profile and the language folder inside it.
//
//     engine::FileUtils::getInstance().setSearchPaths(
//         namespaceST::STResManager::getInstance()->getFileSearchPath());
//
// With the 1024 profile and French: ui-1024X768/ui-fr, ui-1024X768,
// ui-2048X1536/ui-fr, ui-2048X1536 (the 2048 profile turns the two profile
// folders round).

#include <string>
#include <vector>

namespace namespaceST {

class STResManager {
public:
    static constexpr const char* kFolder1024 = "ui-1024X768";
    static constexpr const char* kFolder2048 = "ui-2048X1536";

    static STResManager* getInstance();
    // Deletes the instance; a later getInstance() makes a fresh one.
    static void destroy();

    // The two-letter code of the player's language when the game has that
    // language ("zh", "fr", "it", "de", "es", "ru", "ko", "ja", "hu", "pt",
    // "ar"), else "en". Taken from the engine's application object.
    const char* getCurrentLanguageSuffix() const;
    // The same for any two-letter code (lower case).
    static const char* languageSuffixFor(const std::string& code);

    // The four resource folders of the current profile (AppGlobal::IS_2048)
    // and language, first to search first.
    std::vector<std::string> getFileSearchPath() const;
    static std::vector<std::string> searchPathFor(bool is2048, const std::string& suffix);

private:
    STResManager() = default;
};

}  // namespace namespaceST
