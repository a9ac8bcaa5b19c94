#include "utilities/STXML.h"

#include <cstdio>
#include <cstring>

#include <sys/stat.h>

#include "engine/AtomicFile.h"
#include "engine/DamagedCopy.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/XmlRoot.h"
#include "utilities/STXMLText.h"

namespace namespaceST {

namespace {

constexpr const char* kTag = "STXML";
constexpr const char* kRootName = "STUserDefaultRoot";

bool isNameStart(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
}
bool isNameChar(unsigned char c) { return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

// Reads and parses the file. tinyxml2 accepts text and elements beside the
// root ("<r>...</r>x"), and printing such a document gives a file that no
// longer parses: it is damaged like one that doesn't parse, and comes back
// empty with the reason in `problem`.
std::unique_ptr<tinyxml2::XMLDocument> parseFile(const std::string& path, bool processEntities, std::string* problem) {
    auto document = std::make_unique<tinyxml2::XMLDocument>(processEntities, tinyxml2::PRESERVE_WHITESPACE);
    auto bytes = engine::FileUtils::readFile(path);
    if (!bytes) {
        engine::logLine(kTag, "can not read xml file");
        return document;
    }
    document->Parse(bytes->data(), bytes->size());
    if (!document->Error()) {
        if (std::string why = engine::xmlRootProblem(*document); !why.empty()) {
            document->Clear();
            if (problem) *problem = why;
        }
    }
    return document;
}

// The store's own reading: character data undecoded (STXMLText.h says why).
tinyxml2::XMLElement* storeNodeForKey(const std::string& path, const char* key, tinyxml2::XMLElement*& root,
                                      std::unique_ptr<tinyxml2::XMLDocument>& document) {
    std::string problem;
    document = parseFile(path, false, &problem);
    root = document->RootElement();
    if (!root) {
        engine::logLine(kTag, "read root node error%s%s", problem.empty() ? "" : ": ", problem.c_str());
        return nullptr;
    }
    return root->FirstChildElement(key);
}

// The value an element holds: its text and CDATA children in order.
bool valueOf(const tinyxml2::XMLElement* node, std::string& value) {
    bool any = false;
    value.clear();
    for (const tinyxml2::XMLNode* child = node->FirstChild(); child; child = child->NextSibling()) {
        const tinyxml2::XMLText* text = child->ToText();
        if (!text) continue;
        any = true;
        const std::string_view raw = text->Value() ? text->Value() : "";
        value += text->CData() ? std::string(raw) : decodeXMLText(raw);
    }
    return any;
}

}  // namespace

bool STXML::isValidKey(const char* key) {
    if (!key || !isNameStart((unsigned char)key[0])) return false;
    for (const char* p = key; *p; ++p)
        if (!isNameChar((unsigned char)*p)) return false;
    return true;
}

std::unique_ptr<tinyxml2::XMLDocument> STXML::loadXMLFile(const std::string& path) {
    return parseFile(path, true, nullptr);
}

tinyxml2::XMLElement* STXML::getXMLNodeForKey(const std::string& path, const char* key, tinyxml2::XMLElement*& root,
                                              std::unique_ptr<tinyxml2::XMLDocument>& document) {
    root = nullptr;
    document.reset();
    if (!key) return nullptr;
    std::string problem;
    document = parseFile(path, true, &problem);
    root = document->RootElement();
    if (!root) {
        engine::logLine(kTag, "read root node error%s%s", problem.empty() ? "" : ": ", problem.c_str());
        return nullptr;
    }
    return root->FirstChildElement(key);
}

bool STXML::getValueForKey(const std::string& path, const char* key, std::string& value) {
    if (!key) return false;
    tinyxml2::XMLElement* root = nullptr;
    std::unique_ptr<tinyxml2::XMLDocument> document;
    const tinyxml2::XMLElement* node = storeNodeForKey(path, key, root, document);
    return node && valueOf(node, value);
}

bool STXML::setValueForKey(const std::string& path, const char* key, const char* value) {
    if (!value) return false;
    return setValueForKey(path, key, std::string_view(value));
}

bool STXML::setValueForKey(const std::string& path, const char* key, std::string_view value) {
    if (!key) return false;
    if (!isValidKey(key)) {
        engine::logLine(kTag, "Refusing key \"%s\": it can't be an XML element name", key);
        return false;
    }
    tinyxml2::XMLElement* root = nullptr;
    std::unique_ptr<tinyxml2::XMLDocument> document;
    tinyxml2::XMLElement* node = storeNodeForKey(path, key, root, document);
    if (!root) {
        // A file that is there but can't be read may hold every other key:
        // never replace it on the word of a failed read.
        auto bytes = engine::FileUtils::readFile(path);
        struct stat st {};
        if (!bytes && ::stat(path.c_str(), &st) == 0) {
            engine::logLine(kTag, "Can't save %s: the file is there but can't be read", path.c_str());
            return false;
        }
        // The file doesn't parse or lost its root: keep its bytes aside and
        // start a fresh document, so that this and later values are kept.
        if (bytes && !bytes->empty()) {
            const std::string kept = engine::keepDamagedCopy(path, *bytes);
            if (kept.empty()) engine::logLine(kTag, "%s is damaged; no copy of it could be kept", path.c_str());
            else engine::logLine(kTag, "%s is damaged; a copy is kept as %s", path.c_str(), kept.c_str());
        }
        document = std::make_unique<tinyxml2::XMLDocument>(true, tinyxml2::PRESERVE_WHITESPACE);
        addDefaultHeader(document.get());
        root = document->NewElement(kRootName);
        document->InsertEndChild(root);
        node = nullptr;
    }
    if (document->ProcessEntities()) {
        // The fresh document of the damaged-file rule: carried over into one
        // printed without entity processing, like the store's own.
        auto raw = std::make_unique<tinyxml2::XMLDocument>(false, tinyxml2::PRESERVE_WHITESPACE);
        document->DeepCopy(raw.get());
        document = std::move(raw);
        root = document->RootElement();
        node = nullptr;
    }
    // The document is printed without entity processing: the text goes in
    // encoded, and the element holds nothing else, so it reads back whole.
    if (node) {
        node->DeleteChildren();
    } else {
        node = document->NewElement(key);
        root->InsertEndChild(node);
    }
    node->InsertEndChild(document->NewText(encodeXMLText(value).c_str()));
    const std::string text = printDocument(*document);

    // Never write a file that we could not read back with this value.
    tinyxml2::XMLDocument check(false, tinyxml2::PRESERVE_WHITESPACE);
    const tinyxml2::XMLElement* again = nullptr;
    std::string readBack;
    if (check.Parse(text.data(), text.size()) == tinyxml2::XML_SUCCESS && engine::xmlRootProblem(check).empty())
        again = check.RootElement()->FirstChildElement(key);
    if (!again || (!valueOf(again, readBack) && !value.empty()) || readBack != value) {
        engine::logLine(kTag, "Can't save %s: the value of %s would not read back as written", path.c_str(), key);
        return false;
    }
    return engine::writeFileAtomically(path, text);
}

std::string STXML::printDocument(const tinyxml2::XMLDocument& document) {
    tinyxml2::XMLPrinter printer(nullptr, false);
    document.Print(&printer);
    return std::string(printer.CStr(), printer.CStrSize() > 0 ? size_t(printer.CStrSize() - 1) : 0);
}

bool STXML::createXMLFile(const std::string& path, tinyxml2::XMLDocument* document) {
    if (!document) {
        engine::logAssert("XMLDocument point is NULL!", "Classes/utilities/STXML", __func__, __LINE__);
        return false;
    }
    return engine::writeFileAtomically(path, printDocument(*document));
}

void STXML::addDefaultHeader(tinyxml2::XMLDocument* document) {
    if (!document) return;
    document->InsertEndChild(document->NewDeclaration("xml version=\"1.0\" encoding=\"UTF-8\""));
}

bool STXML::isXMLFileExist(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

bool STXML::removeXMLFile(const std::string& path) {
    if (std::remove(path.c_str()) == 0) return true;
    engine::logLine(kTag, "Error deleting file");
    return false;
}

bool STXML::backupXMLFile(const std::string& source, const std::string& target) {
    if (!isXMLFileExist(source)) {
        engine::logLine(kTag, "the source file is NOT exist!");
        return false;
    }
    return copyFile(source, target);
}

bool STXML::copyFile(const std::string& source, const std::string& target) {
    auto bytes = engine::FileUtils::readFile(source);
    if (!bytes) return false;
    return engine::writeFileAtomically(target, *bytes);
}

}  // namespace namespaceST
