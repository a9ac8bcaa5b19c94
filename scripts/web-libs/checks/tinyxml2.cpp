// tinyxml2 links and parses: attributes and nested elements read back, and
// broken XML is an error.
#include <tinyxml2.h>

#include <cstdio>
#include <cstring>

// Parses one small map and walks down to its object, comparing attributes as numbers and as text,
// then feeds mismatched tags to a second document. The exit code is 1 after a failed step.
int main() {
    tinyxml2::XMLDocument doc;
    const char* xml = "<map version='1.0' width='30'><layer name='objects'><object id='7'/></layer></map>";
    if (doc.Parse(xml) != tinyxml2::XML_SUCCESS) {
        std::printf("tinyxml2: can't parse: %s\n", doc.ErrorStr());
        return 1;
    }
    const tinyxml2::XMLElement* map = doc.FirstChildElement("map");
    const tinyxml2::XMLElement* object = map ? map->FirstChildElement("layer")->FirstChildElement("object") : nullptr;
    // The null tests come first, so the attribute reads run only when both elements exist.
    if (!map || map->IntAttribute("width") != 30 || !object || object->IntAttribute("id") != 7 ||
        std::strcmp(map->FirstChildElement("layer")->Attribute("name"), "objects") != 0) {
        std::printf("tinyxml2: the document read back wrong\n");
        return 1;
    }
    tinyxml2::XMLDocument broken;
    // layer is still open when map closes.
    if (broken.Parse("<map><layer></map>") == tinyxml2::XML_SUCCESS) {
        std::printf("tinyxml2: broken XML was accepted\n");
        return 1;
    }
    return 0;
}
