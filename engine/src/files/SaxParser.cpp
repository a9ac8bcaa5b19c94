/*
 * Reads an XML document into a tinyxml2 tree, then walks the tree and hands its elements and text
 * to a SaxDelegate. The delegate gets events after the whole document has been accepted, so a
 * malformed one gives none. The tree is local to parse: a delegate must copy what it wants to
 * keep.
 */
#include "engine/SaxParser.h"

#include <tinyxml2.h>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/XmlRoot.h"

namespace engine {

namespace {

constexpr const char* kTag = "xml";

class EventVisitor : public tinyxml2::XMLVisitor {
public:
    explicit EventVisitor(SaxDelegate& d) : delegate_(d) {}

    bool VisitEnter(const tinyxml2::XMLElement& element, const tinyxml2::XMLAttribute* first) override {
        SaxAttributes attributes;
        for (const tinyxml2::XMLAttribute* a = first; a; a = a->Next()) attributes.add(a->Name(), a->Value());
        delegate_.startElement(element.Name(), attributes);
        return true;
    }
    bool VisitExit(const tinyxml2::XMLElement& element) override {
        delegate_.endElement(element.Name());
        return true;
    }
    bool Visit(const tinyxml2::XMLText& text) override {
        std::string_view chars = text.Value() ? text.Value() : "";
        // Text of blanks alone, such as the indentation between elements, gives no event. Other
        // text is passed with its surrounding blanks.
        if (chars.find_first_not_of(" \t\r\n") == std::string_view::npos) return true;
        delegate_.text(chars);
        return true;
    }

private:
    SaxDelegate& delegate_;
};

}  // namespace

// The pointer leads into entries_ and is valid while the attributes are; null means there is no
// such attribute, which differs from an empty value.
const std::string_view* SaxAttributes::find(std::string_view name) const {
    for (const Entry& e : entries_)
        if (e.first == name) return &e.second;
    return nullptr;
}

bool SaxParser::parse(const char* data, std::size_t length) {
    if (!data || length == 0) {
        logLine(kTag, "XML parse error: empty document");
        return false;
    }
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (doc.Parse(data, length) != tinyxml2::XML_SUCCESS) {
        logLine(kTag, "XML parse error: %s", doc.ErrorStr() ? doc.ErrorStr() : "?");
        return false;
    }
    // tinyxml2 takes text and elements beside the root; the document is
    // malformed all the same, and gives no events.
    if (const std::string problem = xmlRootProblem(doc); !problem.empty()) {
        logLine(kTag, "XML parse error: %s", problem.c_str());
        return false;
    }
    // Without a delegate the call still tells whether the document is well formed.
    if (delegate_) {
        EventVisitor visitor(*delegate_);
        doc.Accept(&visitor);
    }
    return true;
}

bool SaxParser::parseFile(const std::string& name) {
    auto data = FileUtils::getInstance().getDataFromFile(name);
    if (!data) {
        logLine(kTag, "Can't read XML file %s", name.c_str());
        return false;
    }
    // An empty file arrives here with length 0, and parse reports it.
    return parse(reinterpret_cast<const char*>(data->data()), data->size());
}

}  // namespace engine
