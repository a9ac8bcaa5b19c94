// The privacy page the desktop host opens for the home screen's privacy
// button: privacy-policy.html in every language folder of the 1024 tree (the
// 2048 profile falls through to it) and the English page in the folder itself.
#pragma once

#include "Context.h"

#include <string>

namespace assetgen {

// The page of one language from data/privacy.csv: a complete HTML document
// with the language's code and direction, the title and the paragraphs.
std::string privacyPage(const Context& ctx, const std::string& lang);
void writePrivacyPages(const Context& ctx);

}  // namespace assetgen
