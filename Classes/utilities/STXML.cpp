#include "utilities/STXML.h"

#include <cstdio>
#include <cstring>

#include "engine/AtomicFile.h"
#include "engine/DamagedCopy.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace namespaceST {

namespace {

constexpr const char* kTag = "STXML";
constexpr const char* kRootName = "STUserDefaultRoot";

bool isNameStart(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
}
bool isNameChar(unsigned char c) {
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

}  // namespace

bool STXML::isValidKey(const char* key) {
    if (!key || !isNameStart((unsigned char)key[0])) return false;
    for (const char* p = key; *p; ++p)
        if (!isNameChar((unsigned char)*p)) return false;
    return true;
}

std::unique_ptr<tinyxml2::XMLDocument> STXML::loadXMLFile(const std::string& path) {
    auto document = std::make_unique<tinyxml2::XMLDocument>(true, tinyxml2::PRESERVE_WHITESPACE);
    auto bytes = engine::FileUtils::readFile(path);
    if (!bytes) {
        engine::logLine(kTag, "can not read xml file");
        return document;
    }
    document->Parse(bytes->data(), bytes->size());
    return document;
}

tinyxml2::XMLElement* STXML::getXMLNodeForKey(const std::string& path, const char* key,
                                              tinyxml2::XMLElement*& root,
                                              std::unique_ptr<tinyxml2::XMLDocument>& document) {
    root = nullptr;
    document.reset();
    if (!key) return nullptr;
    document = loadXMLFile(path);
    root = document->RootElement();
    if (!root) {
        engine::logLine(kTag, "read root node error");
        return nullptr;
    }
    return root->FirstChildElement(key);
}

bool STXML::setValueForKey(const std::string& path, const char* key, const char* value) {
    if (!key || !value) return false;
    if (!isValidKey(key)) {
        engine::logLine(kTag, "Refusing key \"%s\": it can't be an XML element name", key);
        return false;
    }
    tinyxml2::XMLElement* root = nullptr;
    std::unique_ptr<tinyxml2::XMLDocument> document;
    tinyxml2::XMLElement* node = getXMLNodeForKey(path, key, root, document);
    if (!root) {
        // The file doesn't parse or lost its root: keep its bytes aside and
        // start a fresh document, so that this and later values are kept.
        if (auto bytes = engine::FileUtils::readFile(path); bytes && !bytes->empty()) {
            const std::string kept = engine::keepDamagedCopy(path, *bytes);
            if (kept.empty())
                engine::logLine(kTag, "%s is damaged; no copy of it could be kept", path.c_str());
            else
                engine::logLine(kTag, "%s is damaged; a copy is kept as %s", path.c_str(), kept.c_str());
        }
        document = std::make_unique<tinyxml2::XMLDocument>(true, tinyxml2::PRESERVE_WHITESPACE);
        addDefaultHeader(document.get());
        root = document->NewElement(kRootName);
        document->InsertEndChild(root);
        node = nullptr;
    }
    if (node) {
        node->SetText(value);  // replaces the first text child, or adds one
    } else {
        node = document->NewElement(key);
        node->InsertEndChild(document->NewText(value));
        root->InsertEndChild(node);
    }
    return createXMLFile(path, document.get());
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
