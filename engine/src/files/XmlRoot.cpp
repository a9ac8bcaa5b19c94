/*
 * Checks that a parsed document has exactly one top-level element and no stray text beside it,
 * returning an empty string when it does and otherwise a description of the first problem met in
 * document order.
 */
#include "engine/XmlRoot.h"

#include <tinyxml2.h>

#include <string_view>

namespace engine {

std::string xmlRootProblem(const tinyxml2::XMLDocument& document) {
    const tinyxml2::XMLElement* root = nullptr;
    for (const tinyxml2::XMLNode* node = document.FirstChild(); node; node = node->NextSibling()) {
        if (const tinyxml2::XMLElement* e = node->ToElement()) {
            if (root)
                return "a second root element <" + std::string(e->Name()) + "> (line " +
                       std::to_string(e->GetLineNum()) + ")";
            root = e;
        } else if (const tinyxml2::XMLText* text = node->ToText()) {
            const std::string_view chars = text->Value() ? text->Value() : "";
            // CDATA is refused here even when blank, while plain whitespace between top-level
            // nodes passes.
            if (text->CData() || chars.find_first_not_of(" \t\r\n") != std::string_view::npos)
                return "text outside the root element (line " + std::to_string(text->GetLineNum()) + ")";
        }
    }
    return root ? "" : "no root element";
}

}  // namespace engine
