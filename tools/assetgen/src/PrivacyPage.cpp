/*
 * Builds a complete HTML page from a table of translated texts and writes it in English to the
 * root of the 1024 tree and once more into the ui- folder of each language. The table is loaded on
 * first use and shared from then on, and the texts pass through the escaping step before they join
 * the markup.
 */
#include "PrivacyPage.h"

#include "Captions.h"
#include "Languages.h"
#include "Surface.h"

namespace assetgen {

namespace {

// The ampersand is handled in the same pass as the other characters, so the entities put out are
// not escaped a second time. Working byte by byte leaves UTF-8 whole, because the four characters
// are ASCII and cannot occur inside a longer sequence.
std::string escapeHtml(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

const TextTable& privacyTexts(const Context& ctx)
{
    // The context of the first call decides which file is read; later calls get this table
    // whatever their dataDir.
    static const TextTable texts(ctx.dataDir / "privacy.csv");
    return texts;
}

}  // namespace

std::string privacyPage(const Context& ctx, const std::string& lang)
{
    const TextTable& texts = privacyTexts(ctx);
    const Language& l = language(lang);
    const std::string title = escapeHtml(texts.get("title", l.code));
    std::string page = std::string("<!DOCTYPE html>\n<html lang=\"") + l.code + "\" dir=\"" +
                       (l.rightToLeft ? "rtl" : "ltr") + "\">\n<head>\n<meta charset=\"utf-8\">\n" +
                       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" + title +
                       "</title>\n<style>\n"
                       "body { margin: 0; background: #f3e6c8; color: #3b2a16; font: 18px/1.6 serif; }\n"
                       "main { max-width: 40em; margin: 2em auto; padding: 1.5em 2em; background: #fffaf0;\n"
                       "       border: 3px solid #8a6130; border-radius: 12px; }\n"
                       "h1 { margin-top: 0; color: #6b3f12; }\n"
                       "</style>\n</head>\n<body>\n<main>\n<h1>" + title + "</h1>\n";
    for (const std::string& key : texts.keys()) {
        // The title already stands in the head and the heading. The other keys become one
        // paragraph each, in the order keys() gives them.
        if (key == "title") continue;
        page += "<p>" + escapeHtml(texts.get(key, l.code)) + "</p>\n";
    }
    page += "</main>\n</body>\n</html>\n";
    return page;
}

void writePrivacyPages(const Context& ctx)
{
    const auto root = ctx.out / kProfile1024.folder;
    writeFile(root / "privacy-policy.html", privacyPage(ctx, "en"));
    for (const Language& l : kLanguages)
        writeFile(root / (std::string("ui-") + l.code) / "privacy-policy.html", privacyPage(ctx, l.code));
}

}  // namespace assetgen
