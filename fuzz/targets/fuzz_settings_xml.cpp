// The game's XML settings file, as the store reads and rewrites it. The input
// is the file; the store reads every key, then saves one value (the key and
// the value come from the input's first bytes).
// Beyond the sanitizers: the rewritten file is one parseable root element,
// the saved value reads back exactly, and every other key reads as before.
#include <fstream>
#include <map>

#include <tinyxml2.h>

#include "FuzzSupport.h"
#include "engine/XmlRoot.h"
#include "utilities/STXML.h"

using namespaceST::STXML;

namespace {

const char* const kKeys[] = {"key_complete_flag", "key_music_volume", "NormalHighScoreL01", "a", "k"};

// The names of the root's child elements, as they read through the store.
std::map<std::string, std::pair<bool, std::string>> readAll(const std::string& path, const std::string& bytes) {
    std::map<std::string, std::pair<bool, std::string>> values;
    tinyxml2::XMLDocument document(false, tinyxml2::PRESERVE_WHITESPACE);
    if (document.Parse(bytes.data(), bytes.size()) != tinyxml2::XML_SUCCESS) return values;
    const tinyxml2::XMLElement* root = document.RootElement();
    if (!root) return values;
    for (const auto* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
        if (values.count(e->Name())) continue;
        std::string value;
        const bool found = STXML::getValueForKey(path, e->Name(), value);
        values[e->Name()] = {found, found ? value : std::string()};
    }
    return values;
}

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::string path = fuzz::scratchFolder() + "STUserDefault.xml";
    fuzz::removeDamagedCopies("STUserDefault.xml");
    const char* key = kKeys[data[0] % std::size(kKeys)];
    // The value: up to 16 bytes taken from the end of the input.
    const size_t valueSize = std::min<size_t>(data[0] >> 3, size - 1);
    const std::string value(reinterpret_cast<const char*>(data) + size - valueSize, valueSize);
    const std::string file(reinterpret_cast<const char*>(data) + 1, size - 1);
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(file.data(), std::streamsize(file.size()));
    }

    // What every key reads now, when the file is one root element.
    tinyxml2::XMLDocument first(false, tinyxml2::PRESERVE_WHITESPACE);
    const bool whole =
        first.Parse(file.data(), file.size()) == tinyxml2::XML_SUCCESS && engine::xmlRootProblem(first).empty();
    auto before = whole ? readAll(path, file) : decltype(readAll(path, file)){};

    if (!STXML::setValueForKey(path, key, std::string_view(value))) return 0;

    const std::string saved = fileBytes(path);
    tinyxml2::XMLDocument again(false, tinyxml2::PRESERVE_WHITESPACE);
    FUZZ_CHECK(again.Parse(saved.data(), saved.size()) == tinyxml2::XML_SUCCESS);
    FUZZ_CHECK(engine::xmlRootProblem(again).empty());

    std::string readBack;
    const bool found = STXML::getValueForKey(path, key, readBack);
    FUZZ_CHECK(value.empty() ? (!found || readBack.empty()) : (found && readBack == value));

    for (const auto& [name, was] : before) {
        if (name == key) continue;
        std::string now;
        const bool there = STXML::getValueForKey(path, name.c_str(), now);
        FUZZ_CHECK(there == was.first);
        FUZZ_CHECK(now == was.second || !there);
    }
    return 0;
}
