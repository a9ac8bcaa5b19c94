#pragma once
// Static helpers around tinyxml2 for the game's XML settings file: load a
// document, find a key's element under the root, set a key's text, save.
//
// Saving prints the document in tinyxml2's non-compact form and replaces the
// file atomically (temporary file, sync, rename), so a failed save leaves the
// previous file whole.

#include <memory>
#include <string>
#include <string_view>

#include <tinyxml2.h>

namespace namespaceST {

class STXML {
public:
    virtual ~STXML() = default;

    // A document parsed from the file (entities processed, whitespace kept).
    // A file that can't be read gives an empty document and the log line
    // "can not read xml file". A file that doesn't parse gives a document
    // whose Error() is set; one that parses but is not exactly one root
    // element (text or a second element beside it) gives an empty document.
    static std::unique_ptr<tinyxml2::XMLDocument> loadXMLFile(const std::string& path);

    // The first child element of the root named `key`, or null. The loaded
    // document and its root are handed out (the element lives in `document`).
    // A null key loads nothing; a document without a root logs
    // "read root node error".
    static tinyxml2::XMLElement* getXMLNodeForKey(const std::string& path, const char* key, tinyxml2::XMLElement*& root,
                                                  std::unique_ptr<tinyxml2::XMLDocument>& document);

    // The value of the key's element: its character data with references
    // decoded (STXMLText.h), CDATA as written. False, leaving `value`
    // unspecified, when the key is null or missing or its element holds no
    // text; a damaged file also logs "read root node error: <why>".
    static bool getValueForKey(const std::string& path, const char* key, std::string& value);

    // Stores `value` as the whole content of the key's element (appended
    // under the root when new) and saves the file; the value reads back
    // through getValueForKey exactly, whatever bytes it holds, and the other
    // keys' text is saved as it was read. A null key or value does nothing; a
    // key that isn't an XML element name is refused with a log line. A file
    // that doesn't parse, has no root or is not one root element is replaced
    // by a fresh document with the key (its bytes are kept beside it as
    // "<file>.damaged", a later damaged file's as "<file>.damaged.2" and so
    // on). A file that is there but can't be read is never replaced (log
    // line, false). A file that would not read back is not written. True
    // when the value is on disk.
    static bool setValueForKey(const std::string& path, const char* key, const char* value);
    static bool setValueForKey(const std::string& path, const char* key, std::string_view value);

    // Saves the document to `path`; true on success. A null document is a
    // programming error (assertion line "XMLDocument point is NULL!").
    static bool createXMLFile(const std::string& path, tinyxml2::XMLDocument* document);
    // Appends the declaration xml version="1.0" encoding="UTF-8".
    static void addDefaultHeader(tinyxml2::XMLDocument* document);

    static bool isXMLFileExist(const std::string& path);
    static bool removeXMLFile(const std::string& path);
    static bool backupXMLFile(const std::string& source, const std::string& target);
    static bool copyFile(const std::string& source, const std::string& target);

    // True when `key` can be an element name (so the file stays parseable).
    static bool isValidKey(const char* key);

    // The non-compact printed form of a document.
    static std::string printDocument(const tinyxml2::XMLDocument& document);
};

}  // namespace namespaceST
