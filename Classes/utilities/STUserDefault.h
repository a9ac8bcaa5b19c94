#pragma once
// The game's own settings store: "STUserDefault.xml" in the writable folder,
//
//     <?xml version="1.0" encoding="UTF-8"?>
//     <STUserDefaultRoot>
//         <key_complete_flag>3</key_complete_flag>
//     </STUserDefaultRoot>
//
// one element per key in the order keys were first written, values as text:
// bools "true"/"false" (only "true" reads as true), integers "%d" (read with
// atoi rules), floats and doubles "%f" (read with strtod), strings as they
// are. A missing key or an element without text reads as the caller's
// default. There is no cache: every get reads the file, every set rewrites
// it (atomically) before it returns.

#include <string>

#include "utilities/STXML.h"

namespace namespaceST {

class STUserDefault : public STXML {
public:
    static constexpr const char* kFileName = "STUserDefault.xml";

    // The store, or null when its file can't be created. Creates the file
    // (declaration and empty root) whenever it is missing; a file that is
    // there but can't be read is left alone (getters give their defaults,
    // setters don't save) until it reads again.
    static STUserDefault* getInstance();
    // Drops the instance and the computed path: the next getInstance()
    // starts afresh in the writable folder of that moment.
    static void destroy();

    bool getBoolForKey(const char* key, bool defaultValue = false);
    int getIntegerForKey(const char* key, int defaultValue = 0);
    float getFloatForKey(const char* key, float defaultValue = 0.f);
    double getDoubleForKey(const char* key, double defaultValue = 0.0);
    std::string getStringForKey(const char* key, const std::string& defaultValue = "");

    // Each rewrites the file at once; a null key is ignored.
    void setBoolForKey(const char* key, bool value);
    void setIntegerForKey(const char* key, int value);
    void setFloatForKey(const char* key, float value);
    void setDoubleForKey(const char* key, double value);
    void setStringForKey(const char* key, const std::string& value);

    // The same with text keys.
    bool getBoolForKey(const std::string& key, bool d = false) { return getBoolForKey(key.c_str(), d); }
    int getIntegerForKey(const std::string& key, int d = 0) { return getIntegerForKey(key.c_str(), d); }
    float getFloatForKey(const std::string& key, float d = 0.f) { return getFloatForKey(key.c_str(), d); }
    double getDoubleForKey(const std::string& key, double d = 0.0) { return getDoubleForKey(key.c_str(), d); }
    std::string getStringForKey(const std::string& key, const std::string& d = "") {
        return getStringForKey(key.c_str(), d);
    }
    void setBoolForKey(const std::string& key, bool v) { setBoolForKey(key.c_str(), v); }
    void setIntegerForKey(const std::string& key, int v) { setIntegerForKey(key.c_str(), v); }
    void setFloatForKey(const std::string& key, float v) { setFloatForKey(key.c_str(), v); }
    void setDoubleForKey(const std::string& key, double v) { setDoubleForKey(key.c_str(), v); }
    void setStringForKey(const std::string& key, const std::string& v) { setStringForKey(key.c_str(), v); }

    static bool isXMLFileExist();
    // A new file with the declaration and an empty root, replacing any file.
    static bool createXMLFile();
    // The full path ("" before the first getInstance).
    static const std::string& getXMLFilePath();
    // Removes the file; true on success.
    static bool reset();

private:
    STUserDefault() = default;
    // The text of the key's element, or false when there is none.
    bool readValue(const char* key, std::string& text);
};

}  // namespace namespaceST
