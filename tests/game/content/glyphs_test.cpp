// Every word the game sets in type, in every language, with the font that
// language's folder gives it: the interface strings and the names of the
// word mode. A character the font lacks would show as an empty box; a name
// that needs shrinking far below the list's size to fit its cell, or a
// message taller or wider than its dialog, would be unreadable; an object
// without a name would leave its cell empty.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../support/TestResources.h"
#include "engine/FontCache.h"
#include "engine/TextLayout.h"

namespace fs = std::filesystem;

namespace {

const char* const kLanguages[] = {"en", "zh", "fr", "it", "de", "es", "ru", "ko", "ja", "hu", "pt", "ar"};

// The 1024 profile's sizes, as the game draws them.
constexpr int kNameSize = 22;                   // a word of the item list
constexpr float kNameRoom = 590.f / 3 * 0.94f;  // its cell's width, less the margin the list keeps
constexpr float kLeastNameScale = 0.7f;         // the list may shrink a long name this far, no further
constexpr int kMessageSize = 35;                // a dialog's message
const engine::Size kMessageBox{585, 112};       // and its box

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Rows of a two-column table ("id,Name" header first), quoted fields allowed.
std::vector<std::pair<std::string, std::string>> readTable(const fs::path& p) {
    const std::string text = readFile(p);
    std::vector<std::vector<std::string>> rows(1);
    std::string field;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') field += text[++i];
            else if (c == '"') quoted = false;
            else field += c;
        } else if (c == '"') quoted = true;
        else if (c == ',') rows.back().push_back(std::move(field)), field.clear();
        else if (c == '\n') rows.back().push_back(std::move(field)), field.clear(), rows.emplace_back();
        else if (c != '\r') field += c;
    }
    if (!field.empty()) rows.back().push_back(field);
    std::vector<std::pair<std::string, std::string>> out;
    for (size_t r = 1; r < rows.size(); ++r)
        if (rows[r].size() >= 2) out.emplace_back(rows[r][0], rows[r][1]);
    return out;
}

struct Language {
    std::string code;
    fs::path folder;  // ui-1024X768/ui-LL
    std::shared_ptr<engine::Font> font(int size) const {
        fs::path own = folder / "fonts/Lucida Bright.ttf";
        if (!fs::exists(own)) own = folder.parent_path() / "fonts/Lucida Bright.ttf";
        return engine::FontCache::instance().font(own.string(), size);
    }
};

// The characters of a laid-out text that came out as the font's missing glyph.
std::string missingGlyphs(const engine::TextLayout& layout) {
    std::string out;
    for (const engine::PlacedGlyph& g : layout.glyphs)
        if (g.glyphId == 0 && g.cluster < layout.text.size()) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "U+%04X ", static_cast<unsigned>(layout.text[g.cluster]));
            out += buf;
        }
    return out;
}

// The generated test resources, or a full set named by ZANDREL_GLYPH_RESOURCES
// (to check all thirty levels of a real run).
fs::path resourcesRoot() {
    const char* other = std::getenv("ZANDREL_GLYPH_RESOURCES");
    return other && *other ? fs::path(other) : fs::path(gametest::testResourcesDir());
}

std::vector<std::string> levels(const fs::path& root) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(root / "ui-1024X768/maps"))
        if (e.is_directory()) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

class EveryLanguage : public ::testing::TestWithParam<const char*> {
protected:
    Language lang() const { return {GetParam(), resourcesRoot() / "ui-1024X768" / (std::string("ui-") + GetParam())}; }
};

TEST_P(EveryLanguage, InterfaceStringsHaveEveryGlyphAndMessagesFitTheirDialog) {
    const Language l = lang();
    auto font = l.font(kMessageSize);
    ASSERT_NE(font, nullptr) << l.code;
    const auto strings = readTable(l.folder / "strings/strings.csv");
    ASSERT_FALSE(strings.empty()) << l.code;
    for (const auto& [id, text] : strings) {
        const engine::TextLayout line = engine::layoutText(
            font, text, engine::TextStyle({}, engine::TextHAlign::Left, engine::TextVAlign::Top, l.code));
        EXPECT_EQ(missingGlyphs(line), "") << l.code << " " << id << ": " << text;
        // The dialogs' messages wrap inside their box and must not run out of it.
        if (id.size() > 8 && id.compare(id.size() - 8, 8, "_content") == 0) {
            const engine::TextLayout box = engine::layoutText(
                font, text,
                engine::TextStyle(kMessageBox, engine::TextHAlign::Center, engine::TextVAlign::Center, l.code));
            EXPECT_LE(box.lines.size() * box.lineHeight, kMessageBox.height) << l.code << " " << id << ": " << text;
            for (const engine::TextLine& tl : box.lines) EXPECT_LE(tl.width, kMessageBox.width) << l.code << " " << id;
        }
    }
}

TEST_P(EveryLanguage, EveryObjectOfEveryLevelHasANameThatShowsWholeInItsCell) {
    const Language l = lang();
    auto font = l.font(kNameSize);
    ASSERT_NE(font, nullptr) << l.code;
    const fs::path root = resourcesRoot();
    const auto names = levels(root);
    ASSERT_FALSE(names.empty());
    for (const std::string& level : names) {
        std::map<std::string, std::string> table;
        for (const auto& [id, name] : readTable(l.folder / "maps" / level / "DisplayName.csv")) table[id] = name;
        const std::string tmx = readFile(root / "ui-1024X768/maps" / level / (level + ".tmx"));
        const std::regex idProperty(R"(<property name="ID" value="([^"]+)\"/>)");
        int objects = 0;
        for (auto it = std::sregex_iterator(tmx.begin(), tmx.end(), idProperty); it != std::sregex_iterator(); ++it) {
            ++objects;
            const std::string id = (*it)[1];
            ASSERT_TRUE(table.count(id) && !table[id].empty()) << l.code << " " << level << ": no name for " << id;
            const engine::TextLayout line = engine::layoutText(
                font, table[id], engine::TextStyle({}, engine::TextHAlign::Left, engine::TextVAlign::Top, l.code));
            EXPECT_EQ(missingGlyphs(line), "") << l.code << " " << id << ": " << table[id];
            EXPECT_LE(line.size.width * kLeastNameScale, kNameRoom)
                << l.code << " " << id << ": \"" << table[id] << "\" is " << line.size.width << " px at " << kNameSize;
        }
        EXPECT_GT(objects, 0) << level;
    }
}

INSTANTIATE_TEST_SUITE_P(Glyphs, EveryLanguage, ::testing::ValuesIn(kLanguages),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
