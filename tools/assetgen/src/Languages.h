// The twelve languages of the game: their folder suffix, script and face.
#pragma once

#include <array>
#include <string>

namespace assetgen {

enum class Script { Latin, Cyrillic, Arabic, Cjk };

struct Language {
    const char* code;  // folder suffix, "ui-" + code
    Script script;
    bool rightToLeft;
};

inline constexpr std::array<Language, 12> kLanguages{{
    {"en", Script::Latin, false},
    {"zh", Script::Cjk, false},
    {"fr", Script::Latin, false},
    {"it", Script::Latin, false},
    {"de", Script::Latin, false},
    {"es", Script::Latin, false},
    {"ru", Script::Cyrillic, false},
    {"ko", Script::Cjk, false},
    {"ja", Script::Cjk, false},
    {"hu", Script::Latin, false},
    {"pt", Script::Latin, false},
    {"ar", Script::Arabic, true},
}};

inline const Language& language(const std::string& code) {
    for (const Language& l : kLanguages)
        if (code == l.code) return l;
    return kLanguages[0];
}

}  // namespace assetgen
