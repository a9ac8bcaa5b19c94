/*
 * Keeps typed settings as text under keys in one XML file. getInstance must run first: it settles
 * the path that the other calls share and creates the file when it isn't there. Getters fetch text
 * through readValue and convert it, setters convert to text and pass it to setValueForKey, and
 * this class keeps no values in memory.
 */
#include "utilities/STUserDefault.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <sys/stat.h>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace namespaceST {

namespace {

constexpr const char* kRootName = "STUserDefaultRoot";

// Statics inside functions are built on first use, so they are ready even for a call made while
// other globals are still being set up.
std::unique_ptr<STUserDefault>& instanceSlot() {
    static std::unique_ptr<STUserDefault> instance;
    return instance;
}
std::string& pathSlot() {
    static std::string path;
    return path;
}
bool& pathComputed() {
    static bool computed = false;
    return computed;
}

std::string formatDouble(double value) {
    char buf[512];
    // Six decimals are written, so 0.8f becomes "0.800000" and 0.0000004 becomes "0.000000".
    // snprintf returns the length the whole text needs, which is how a buffer that is too small is
    // noticed.
    int n = std::snprintf(buf, sizeof buf, "%f", value);
    if (n < 0) return "0.000000";
    if (size_t(n) < sizeof buf) return std::string(buf, size_t(n));
    std::string big(size_t(n) + 1, '\0');  // very large magnitudes
    std::snprintf(big.data(), big.size(), "%f", value);
    big.resize(size_t(n));
    return big;
}

// atoi without its overflow trap: the integer prefix, saturated.
int atoiSaturated(const char* text) {
    errno = 0;
    // Text without leading digits gives 0, and "12abc" gives 12.
    long v = std::strtol(text, nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return int(v);
}

}  // namespace

STUserDefault* STUserDefault::getInstance() {
    if (!pathComputed()) {
        pathSlot() = engine::FileUtils::getInstance().getWritablePath() + kFileName;
        pathComputed() = true;
    }
    // Only a file that isn't there is created: one that is there but can't be
    // read now (permissions, an I/O error) still holds the player's records,
    // and an empty file in its place would lose them all.
    struct stat st {};
    if (!isXMLFileExist() && ::stat(pathSlot().c_str(), &st) != 0) {
        createXMLFile();
        // The file itself is checked again after the attempt, and null is returned if it still
        // isn't there, so callers must test the pointer.
        if (!isXMLFileExist()) return nullptr;
    }
    auto& slot = instanceSlot();
    // The object is made once, but the file check above runs at each call, so a file deleted by
    // reset() is created again, empty, by the next getInstance.
    if (!slot) slot.reset(new STUserDefault());
    return slot.get();
}

// Pointers got from getInstance are invalid after this. The flag has to be cleared together with
// the path: left set, it would keep the next getInstance from computing the path again.
void STUserDefault::destroy() {
    instanceSlot().reset();
    pathSlot().clear();
    pathComputed() = false;
}

bool STUserDefault::isXMLFileExist() { return !pathSlot().empty() && STXML::isXMLFileExist(pathSlot()); }

bool STUserDefault::createXMLFile() {
    if (pathSlot().empty()) return false;
    tinyxml2::XMLDocument document;
    addDefaultHeader(&document);
    // InsertEndChild appends, so the root element lands after whatever addDefaultHeader put in.
    // The document owns the new element and frees it.
    document.InsertEndChild(document.NewElement(kRootName));
    return STXML::createXMLFile(pathSlot(), &document);
}

const std::string& STUserDefault::getXMLFilePath() { return pathSlot(); }

bool STUserDefault::reset() { return !pathSlot().empty() && removeXMLFile(pathSlot()); }

bool STUserDefault::readValue(const char* key, std::string& text) { return getValueForKey(pathSlot(), key, text); }

bool STUserDefault::getBoolForKey(const char* key, bool defaultValue) {
    std::string text;
    if (!readValue(key, text)) return defaultValue;
    // Only the exact text "true" counts, so "1" or "True" reads as false. The default is used only
    // when the read fails.
    return text == "true";
}

int STUserDefault::getIntegerForKey(const char* key, int defaultValue) {
    std::string text;
    if (!readValue(key, text)) return defaultValue;
    // A stored text that isn't a number gives 0, not the default; the float and double getters
    // behave the same way.
    return atoiSaturated(text.c_str());
}

float STUserDefault::getFloatForKey(const char* key, float defaultValue) {
    std::string text;
    if (!readValue(key, text)) return defaultValue;
    return float(std::strtod(text.c_str(), nullptr));
}

double STUserDefault::getDoubleForKey(const char* key, double defaultValue) {
    std::string text;
    if (!readValue(key, text)) return defaultValue;
    return std::strtod(text.c_str(), nullptr);
}

std::string STUserDefault::getStringForKey(const char* key, const std::string& defaultValue) {
    std::string text;
    if (!readValue(key, text)) return defaultValue;
    return text;
}

void STUserDefault::setBoolForKey(const char* key, bool value) {
    setValueForKey(pathSlot(), key, value ? "true" : "false");
}

void STUserDefault::setIntegerForKey(const char* key, int value) {
    setValueForKey(pathSlot(), key, std::to_string(value).c_str());
}

// Widening a float to double is exact, so both types can share one text format.
void STUserDefault::setFloatForKey(const char* key, float value) { setDoubleForKey(key, double(value)); }

void STUserDefault::setDoubleForKey(const char* key, double value) {
    setValueForKey(pathSlot(), key, formatDouble(value).c_str());
}

void STUserDefault::setStringForKey(const char* key, const std::string& value) {
    setValueForKey(pathSlot(), key, std::string_view(value));  // all of it, NUL bytes too
}

}  // namespace namespaceST
