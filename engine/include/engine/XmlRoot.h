#pragma once
// Whether a parsed XML document is exactly one root element.
//
// tinyxml2 accepts text and further elements beside the root ("x<a/>",
// "<a/>tail", "<a/><b/>"). Such a document is not well-formed XML; readers
// that keep or rewrite what they read refuse it rather than drop the extra
// part silently (or, worse, print it back into a file that no longer parses).
// Comments, the declaration, DOCTYPE and white space may surround the root.

#include <string>

namespace tinyxml2 {
class XMLDocument;
}

namespace engine {

// "" when the document is one root element; else why not, for a log line
// ("no root element", "a second root element <b> (line 3)", "text outside
// the root element (line 1)").
std::string xmlRootProblem(const tinyxml2::XMLDocument& document);

}  // namespace engine
