/*
 * Reads an orthogonal Tiled map from its XML into a TiledMapInfo: tilesets, tile layers, object
 * groups and properties. load finds the file and passes its text and folder to loadFromString,
 * which checks the XML and runs a TmxReader over it. The reader takes the tilesets first, because
 * template objects get their tile numbers from them, then the layers and groups. Tilesets and
 * templates in other files must lie inside the map's folder. A bad root element fails the load,
 * while a bad layer, tileset or template is logged and the rest is kept.
 */
#include "engine/TiledMapInfo.h"
#include "engine/NumberChars.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstring>
#include <memory>
#include <set>
#include <system_error>

#include <tinyxml2.h>
#include <zlib.h>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/XmlRoot.h"

namespace engine {

namespace {

constexpr const char* kTag = "tmx";
// A layer larger than this many tiles is not decoded (64 MiB of ids).
constexpr std::uint64_t kMaxLayerTiles = 16u * 1024u * 1024u;
// Keeps the map's height in pixels at 2^40 or below, which a double holds exactly when readObject
// turns the y axis round.
constexpr int kMaxMapDimension = 1 << 20;
// Deflate cannot expand data by more than about 1032:1.
constexpr size_t kMaxDeflateRatio = 1032;

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

bool nameIs(const XMLElement* e, const char* name) { return e && std::strcmp(e->Name(), name) == 0; }

// A null element counts as one without the attribute, so lookups and parses can be chained without
// checks in between.
const char* attr(const XMLElement* e, const char* name) { return e ? e->Attribute(name) : nullptr; }

// Blanks around the number are ignored, but nothing else may follow it: " 12 " gives 12 while
// "12px", "1.5", an empty text and a value too large for 64 bits give nullopt.
std::optional<long long> parseInteger(const char* text) {
    if (!text) return std::nullopt;
    std::string_view s(text);
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    long long v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<double> parseReal(const std::string& text) {
    std::string_view s(text);
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    // Dropped here because the from_chars family takes no leading plus sign.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    double v = 0;
    auto r = engine::fromChars(s.data(), s.data() + s.size(), v);
    if (s.empty() || r.ec != std::errc()) return std::nullopt;
    return v;
}

std::string formatReal(double v) {
    // Minus zero compares equal to zero, so it is replaced by plain zero before it is formatted.
    if (v == 0) v = 0;  // no "-0"
    char buf[64];
    auto r = engine::toChars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Standard base64 with whitespace ignored; nullopt on any other stray byte.
std::optional<std::vector<std::uint8_t>> decodeBase64(std::string_view text) {
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    std::vector<std::uint8_t> out;
    out.reserve(text.size() * 3 / 4);
    std::uint32_t acc = 0;
    int bits = 0;
    bool padding = false;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        if (c == '=') {
            padding = true;
            continue;
        }
        int v = value(c);
        // After the first '=' just blanks and further '=' are accepted, so data that goes on
        // behind the padding is refused.
        if (v < 0 || padding) return std::nullopt;
        // acc collects 6 bits per character and a byte leaves as soon as 8 are there. For "TWFu",
        // T (19) and W (22) give 19 * 64 + 22 = 1238 in 12 bits; shifted right by 4 that is 77,
        // the first byte, and 4 bits wait for the next character. Older bits run off the top of
        // acc and aren't needed.
        acc = (acc << 6) | std::uint32_t(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(std::uint8_t((acc >> bits) & 0xFF));
        }
    }
    return out;
}

// Inflates zlib or gzip data into exactly `expected` bytes. A layer that
// the compressed bytes can't hold is refused before its buffer is made.
std::optional<std::vector<std::uint8_t>> inflateExactly(const std::vector<std::uint8_t>& in, size_t expected) {
    // For example, 10 compressed bytes can ask for at most 10 * 1032 + 64 = 10384 bytes, or 2596
    // tiles. The 64 leaves room for very short streams.
    if (expected > in.size() * kMaxDeflateRatio + 64) return std::nullopt;
    std::vector<std::uint8_t> out(expected);
    z_stream zs{};
    if (inflateInit2(&zs, 15 + 32) != Z_OK) return std::nullopt;  // +32: zlib or gzip header
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = uInt(in.size());
    zs.next_out = out.data();
    // The cast loses nothing: decodeData has limited the layer to kMaxLayerTiles, and 4 bytes for
    // each make 64 MiB.
    zs.avail_out = uInt(out.size());
    // One call is enough, since the input and the output room are both complete. Z_STREAM_END
    // means that the stream ended and its checksum matched; the length is compared as well,
    // because a shorter stream ends just as well.
    int rc = inflate(&zs, Z_FINISH);
    bool ok = rc == Z_STREAM_END && zs.total_out == expected;
    if (rc == Z_BUF_ERROR && zs.avail_out == 0) ok = false;  // more data than the layer holds
    inflateEnd(&zs);
    if (!ok) return std::nullopt;
    return out;
}

// A file named by the map (a template, a tileset): `ref` is relative to
// `within`, a folder inside the map's (the map's own folder, or that of a
// template). Like file lookup, the result must stay in the map's folder:
// an absolute name or one that climbs out of it gives nothing.
std::optional<std::string> resolveReference(const std::string& mapFolder, const std::string& within,
                                            const std::string& ref) {
    // The leading slash has to be caught here: behind a non-empty `within` it would fold away, and
    // "/a.tsx" would pass as "templates/a.tsx".
    if (ref.empty() || ref.front() == '/') return std::nullopt;
    // The two parts are folded together, so "../tiles/a.tsx" from "templates/" becomes
    // "tiles/a.tsx" in the map's folder and is accepted.
    return FileUtils::joinInside(mapFolder, within + ref);
}

// "templates/a.tx" -> "templates/"
std::string folderPart(const std::string& ref) {
    const size_t slash = ref.rfind('/');
    return slash == std::string::npos ? "" : ref.substr(0, slash + 1);
}

// Everything one load needs: the folder of the map, the documents of
// templates read so far, and the log label.
struct LoadContext {
    // Empty or ending in '/', as loadFromString prepares it.
    std::string folder;
    std::string label;
    // Keyed by resolved path. A null document marks a template that couldn't be read, so it is
    // neither read nor logged again for the next object that uses it.
    std::map<std::string, std::unique_ptr<XMLDocument>> templates;
    std::set<std::string> refused;  // references already logged as leaving the folder
};

}  // namespace

// Walks the map's elements and fills map_ as it goes. After read has returned false the map may be
// partly filled and must be dropped, as loadFromString does. Both references must outlive the
// reader.
class TmxReader {
public:
    TmxReader(TiledMapInfo& map, LoadContext& ctx) : map_(map), ctx_(ctx) {}

    bool read(const XMLElement* root);

private:
    void readProperties(const XMLElement* owner, TiledValueMap& out, const std::string& prefix = "");
    void readTileset(const XMLElement* e);
    void readLayer(const XMLElement* e);
    void readObjectGroup(const XMLElement* e);
    void readChildren(const XMLElement* parent);
    bool decodeData(const XMLElement* data, TiledTileLayer& layer);
    TiledValueMap readObject(const XMLElement* e);
    const XMLElement* templateObject(const std::string& file, std::uint32_t* gidOffsetFirst, std::string* tilesetPath);
    std::uint32_t firstGidForTileset(const std::string& fullPath);

    TiledMapInfo& map_;
    LoadContext& ctx_;
    // Runs parallel to map_.tilesets_: whatever adds a tileset must push to both, or
    // firstGidForTileset returns the number of the wrong one.
    std::vector<std::string> tilesetPaths_;  // full normalized path per map tileset, "" when embedded
};

bool TmxReader::read(const XMLElement* root) {
    if (!nameIs(root, "map")) {
        logLine(kTag, "%s: not a tiled map (root element <%s>)", ctx_.label.c_str(), root ? root->Name() : "");
        return false;
    }
    const char* orientation = attr(root, "orientation");
    // A map without the attribute is taken as orthogonal.
    if (orientation && std::strcmp(orientation, "orthogonal") != 0) {
        logLine(kTag, "%s: unsupported orientation \"%s\" (only orthogonal maps are read)", ctx_.label.c_str(),
                orientation);
        return false;
    }
    auto w = parseInteger(attr(root, "width")), h = parseInteger(attr(root, "height"));
    auto tw = parseInteger(attr(root, "tilewidth")), th = parseInteger(attr(root, "tileheight"));
    // Zero passes: a map without cells is still a map. The upper bound also makes the casts to int
    // below lossless.
    auto valid = [](const std::optional<long long>& v) { return v && *v >= 0 && *v <= kMaxMapDimension; };
    if (!valid(w) || !valid(h) || !valid(tw) || !valid(th)) {
        logLine(kTag, "%s: the map's width, height, tilewidth or tileheight is missing or invalid", ctx_.label.c_str());
        return false;
    }
    map_.width_ = int(*w);
    map_.height_ = int(*h);
    map_.tileWidth_ = int(*tw);
    map_.tileHeight_ = int(*th);
    const char* inf = attr(root, "infinite");
    map_.infinite_ = inf && std::strcmp(inf, "1") == 0;
    readProperties(root, map_.properties_);
    // Tilesets first: templates renumber their gids into them.
    for (const XMLElement* e = root->FirstChildElement("tileset"); e; e = e->NextSiblingElement("tileset"))
        readTileset(e);
    readChildren(root);
    return true;
}

// Groups are opened up in place, so their layers land in the same flat lists, in document order. A
// group's own name and properties are not kept. Tile layers and object groups go to separate
// lists, which lose their order relative to each other.
void TmxReader::readChildren(const XMLElement* parent) {
    for (const XMLElement* e = parent->FirstChildElement(); e; e = e->NextSiblingElement()) {
        if (nameIs(e, "layer")) readLayer(e);
        else if (nameIs(e, "objectgroup")) readObjectGroup(e);
        else if (nameIs(e, "group")) readChildren(e);
    }
}

// Flattens nested values into dotted keys: a class property "stats" with a member "hp" gives
// "stats.hp", and the items of a list "loot" give "loot.0", "loot.1" and so on. A key already in
// `out` is overwritten; readObject relies on that to lay an object's properties over its
// template's.
void TmxReader::readProperties(const XMLElement* owner, TiledValueMap& out, const std::string& prefix) {
    const XMLElement* props = owner->FirstChildElement("properties");
    if (!props) return;
    for (const XMLElement* p = props->FirstChildElement("property"); p; p = p->NextSiblingElement("property")) {
        const char* name = p->Attribute("name");
        // Without a name there is no key to store the value under.
        if (!name) continue;
        std::string key = prefix + name;
        const char* value = p->Attribute("value");
        if (!value) value = p->GetText();  // a multi-line value is the element's text
        out[key] = value ? value : "";
        if (p->FirstChildElement("properties")) readProperties(p, out, key + ".");  // class members
        int index = 0;
        for (const XMLElement* item = p->FirstChildElement("item"); item; item = item->NextSiblingElement("item")) {
            const char* v = item->Attribute("value");
            out[key + "." + std::to_string(index++)] = v ? v : "";
        }
    }
}

// Adds an entry even when the tileset's file is refused or can't be read: the first gid comes from
// the map itself, so the tiles of the other tilesets keep their numbers.
void TmxReader::readTileset(const XMLElement* e) {
    TiledTileset ts;
    auto first = parseInteger(attr(e, "firstgid"));
    ts.firstGid = first && *first > 0 ? std::uint32_t(*first) : 1;
    const XMLElement* info = e;
    // Declared out here because info may point into this document until the fields have been read.
    std::unique_ptr<XMLDocument> external;
    std::string fullPath;
    if (const char* source = attr(e, "source")) {
        ts.source = source;
        // This path also identifies the tileset for firstGidForTileset, so it must be resolved the
        // same way as a template's reference.
        if (auto resolved = resolveReference(ctx_.folder, "", source); !resolved) {
            logLine(kTag, "%s: refusing the tileset %s: it leaves the map's folder (its tiles are numbered without it)",
                    ctx_.label.c_str(), source);
            info = nullptr;
        } else {
            fullPath = *resolved;
            external = std::make_unique<XMLDocument>();
            auto text = FileUtils::readFile(fullPath);
            if (text && external->Parse(text->data(), text->size()) == tinyxml2::XML_SUCCESS &&
                nameIs(external->RootElement(), "tileset")) {
                info = external->RootElement();
            } else {
                logLine(kTag, "%s: can't read the tileset %s (its tiles are numbered without it)", ctx_.label.c_str(),
                        source);
                info = nullptr;
            }
        }
    }
    if (info) {
        if (const char* n = attr(info, "name")) ts.name = n;
        ts.tileWidth = int(parseInteger(attr(info, "tilewidth")).value_or(0));
        ts.tileHeight = int(parseInteger(attr(info, "tileheight")).value_or(0));
        ts.tileCount = int(parseInteger(attr(info, "tilecount")).value_or(0));
        if (ts.tileCount <= 0) {  // old files: count the tiles listed
            // In 64 bits and bounded: an id may be anything the file says.
            long long highest = -1;
            for (const XMLElement* t = info->FirstChildElement("tile"); t; t = t->NextSiblingElement("tile"))
                highest = std::max(highest, std::min<long long>(parseInteger(attr(t, "id")).value_or(-1), INT_MAX - 1));
            // Ids count from 0, so listed tiles 0, 3 and 7 give a count of 8. With no tiles
            // listed, highest is -1 and the count 0. The cap of INT_MAX - 1 leaves room for the
            // added one.
            ts.tileCount = int(highest + 1);
        }
    }
    map_.tilesets_.push_back(ts);
    tilesetPaths_.push_back(fullPath);
}

// Returns the number at which the map places the given tileset, adding the tileset if needed. An
// added one is found by its path on the next call, so objects from the same template share it.
// fullPath is as resolveReference gives it.
std::uint32_t TmxReader::firstGidForTileset(const std::string& fullPath) {
    for (size_t i = 0; i < tilesetPaths_.size(); ++i)
        if (!fullPath.empty() && tilesetPaths_[i] == fullPath) return map_.tilesets_[i].firstGid;
    // The template brings a tileset the map doesn't use: add it after the
    // map's own, as the editor does.
    std::uint32_t next = 1;
    // Takes the first number behind every tileset: with one at 1 holding 100 tiles and one at 101
    // holding 20, the next is 121. A tileset of unknown size counts as one tile, so that two never
    // start at the same number.
    for (const TiledTileset& ts : map_.tilesets_)
        next = std::max<std::uint32_t>(next, ts.firstGid + std::uint32_t(std::max(ts.tileCount, 1)));
    TiledTileset added;
    added.firstGid = next;
    // Holds the resolved path here, while readTileset keeps the text as written in the map.
    added.source = fullPath;
    XMLDocument doc;
    // If the file can't be read the entry is still added, without name or sizes, so the number
    // returned belongs to a tileset in the map.
    if (auto text = FileUtils::readFile(fullPath); text &&
                                                   doc.Parse(text->data(), text->size()) == tinyxml2::XML_SUCCESS &&
                                                   nameIs(doc.RootElement(), "tileset")) {
        const XMLElement* info = doc.RootElement();
        if (const char* n = attr(info, "name")) added.name = n;
        added.tileWidth = int(parseInteger(attr(info, "tilewidth")).value_or(0));
        added.tileHeight = int(parseInteger(attr(info, "tileheight")).value_or(0));
        added.tileCount = int(parseInteger(attr(info, "tilecount")).value_or(0));
    }
    map_.tilesets_.push_back(added);
    tilesetPaths_.push_back(fullPath);
    return next;
}

// Returns the template's object element, or null if the template is refused, unreadable or has
// none. The pointer leads into a document owned by ctx_.templates and stays valid for the whole
// load. The two outputs are written just when the template names a tileset, so the caller must set
// their defaults first.
const XMLElement* TmxReader::templateObject(const std::string& file, std::uint32_t* templateFirstGid,
                                            std::string* tilesetPath) {
    auto resolved = resolveReference(ctx_.folder, "", file);
    if (!resolved) {
        // insert tells whether the reference is new, so a template used by a thousand objects is
        // logged once.
        if (ctx_.refused.insert(file).second)
            logLine(kTag, "%s: refusing the object template %s: it leaves the map's folder", ctx_.label.c_str(),
                    file.c_str());
        return nullptr;
    }
    const std::string& full = *resolved;
    auto it = ctx_.templates.find(full);
    if (it == ctx_.templates.end()) {
        auto doc = std::make_unique<XMLDocument>();
        auto text = FileUtils::readFile(full);
        if (!text || doc->Parse(text->data(), text->size()) != tinyxml2::XML_SUCCESS ||
            !nameIs(doc->RootElement(), "template")) {
            logLine(kTag, "%s: can't read the object template %s", ctx_.label.c_str(), file.c_str());
            doc.reset();
        }
        // Stored even when null, to remember the failure.
        it = ctx_.templates.emplace(full, std::move(doc)).first;
    }
    if (!it->second) return nullptr;
    const XMLElement* root = it->second->RootElement();
    if (const XMLElement* ts = root->FirstChildElement("tileset")) {
        *templateFirstGid = std::uint32_t(std::max(1LL, parseInteger(attr(ts, "firstgid")).value_or(1)));
        if (const char* src = attr(ts, "source")) {
            // Relative to the template, and still inside the map's folder.
            if (auto path = resolveReference(ctx_.folder, folderPart(file), src)) {
                *tilesetPath = *path;
            } else if (ctx_.refused.insert(file + "\n" + src).second) {
                logLine(kTag, "%s: refusing the tileset %s of the object template %s: it leaves the map's folder",
                        ctx_.label.c_str(), src, file.c_str());
            }
        }
    }
    return root->FirstChildElement("object");
}

// Builds an object in layers: the template's properties and attributes first, then the object's
// own over them, then defaults for what neither gave. Attributes are gathered apart and copied in
// last, so a custom property named "x" can't replace the position.
TiledValueMap TmxReader::readObject(const XMLElement* e) {
    TiledValueMap values;
    TiledValueMap attributes;
    auto takeAttributes = [&](const XMLElement* from) {
        for (const tinyxml2::XMLAttribute* a = from->FirstAttribute(); a; a = a->Next()) {
            std::string name = a->Name();
            // The reference has done its work by now and isn't a value of the object.
            if (name == "template") continue;
            // Both spellings end up under "type", so an object's "class" replaces its template's
            // "type" as well.
            if (name == "class") name = "type";
            attributes[name] = a->Value();
        }
    };
    if (const char* tmpl = attr(e, "template")) {
        std::uint32_t templateFirst = 0;
        std::string tilesetPath;
        if (const XMLElement* t = templateObject(tmpl, &templateFirst, &tilesetPath)) {
            readProperties(t, values);
            takeAttributes(t);
            // Template gids count from the template's own firstgid and have to be moved to the
            // map's. With firstgid 1, gid 5 is local tile 4; if the map has that tileset at 101,
            // the object gets 105. The bits outside kGidMask are set aside first and put back
            // after the sum.
            if (auto gid = parseInteger(attr(t, "gid")); gid && *gid > 0 && templateFirst > 0) {
                std::uint32_t raw = std::uint32_t(*gid);
                std::uint32_t flags = raw & ~TiledTileLayer::kGidMask;
                std::uint32_t local = (raw & TiledTileLayer::kGidMask) - templateFirst;
                // Without a usable path there is nothing to look up, and the gid keeps its number.
                std::uint32_t mapFirst = tilesetPath.empty() ? templateFirst : firstGidForTileset(tilesetPath);
                attributes["gid"] = std::to_string((local + mapFirst) | flags);
            }
        }
    }
    readProperties(e, values);
    // Comes after the template, so a gid on the object itself wins; that one is in the map's
    // numbering already and isn't moved.
    takeAttributes(e);
    for (auto& [k, v] : attributes) values[k] = v;
    // These six keys are present in the result whatever the file left out, so readers of the map
    // can use them without a check.
    for (const char* key : {"name", "type"})
        if (!values.count(key)) values[key] = "";
    for (const char* key : {"x", "y", "width", "height"})
        if (!values.count(key)) values[key] = "0";
    // The engine's y axis points up: measure to the object's lower edge from
    // the map's bottom.
    double mapHeight = double(map_.height_) * double(map_.tileHeight_);
    double y = parseReal(values["y"]).value_or(0);
    double h = parseReal(values["height"]).value_or(0);
    // On a map of 10 rows of 32 pixels, 320 in height, an object at y 64 with height 32 gets 320 -
    // 64 - 32 = 224. Text that isn't a number counts as 0.
    values["y"] = formatReal(mapHeight - y - h);
    return values;
}

void TmxReader::readObjectGroup(const XMLElement* e) {
    TiledObjectGroup group;
    if (const char* n = attr(e, "name")) group.name = n;
    readProperties(e, group.properties);
    for (const XMLElement* o = e->FirstChildElement("object"); o; o = o->NextSiblingElement("object"))
        group.objects.push_back(readObject(o));
    map_.objectGroups_.push_back(std::move(group));
}

void TmxReader::readLayer(const XMLElement* e) {
    TiledTileLayer layer;
    if (const char* n = attr(e, "name")) layer.name = n;
    // A layer without a size takes the map's, and a negative one becomes 0.
    layer.width = int(std::max(0LL, parseInteger(attr(e, "width")).value_or(map_.width_)));
    layer.height = int(std::max(0LL, parseInteger(attr(e, "height")).value_or(map_.height_)));
    readProperties(e, layer.properties);
    if (const XMLElement* data = e->FirstChildElement("data")) {
        // The layer is kept even if its tiles can't be decoded, so its name, size and properties
        // stay available; hasData is then false and gids empty.
        layer.hasData = decodeData(data, layer);
        if (!layer.hasData) std::vector<std::uint32_t>().swap(layer.gids);  // give the memory back too
    }
    map_.layers_.push_back(std::move(layer));
}

// Fills layer.gids with one number per cell from plain tile elements, CSV or base64. The cell
// count must match exactly, or the layer is given up with the reason logged. On failure gids may
// be partly filled, and readLayer empties it.
bool TmxReader::decodeData(const XMLElement* data, TiledTileLayer& layer) {
    const char* name = layer.name.c_str();
    if (data->FirstChildElement("chunk")) {
        logLine(kTag, "%s: layer \"%s\" is stored in chunks (infinite map); its tiles are not read", ctx_.label.c_str(),
                name);
        return false;
    }
    // Multiplied in 64 bits, since two int sizes can exceed 32 bits long before the limit below is
    // applied.
    std::uint64_t count = std::uint64_t(layer.width) * std::uint64_t(layer.height);
    if (count > kMaxLayerTiles) {
        logLine(kTag, "%s: layer \"%s\" is too large (%llu tiles); its tiles are not read", ctx_.label.c_str(), name,
                (unsigned long long)count);
        return false;
    }
    const char* encoding = data->Attribute("encoding");
    const char* compression = data->Attribute("compression");
    const char* text = data->GetText();
    std::string_view payload = text ? text : "";
    auto fail = [&](const char* why) {
        logLine(kTag, "%s: layer \"%s\": %s; its tiles are not read", ctx_.label.c_str(), name, why);
        return false;
    };

    // Buffers grow with what the data holds, never from the declared size
    // alone: a layer may claim millions of tiles and bring one.
    if (!encoding) {  // the old form: one <tile gid="..."/> per cell
        for (const XMLElement* t = data->FirstChildElement("tile"); t; t = t->NextSiblingElement("tile")) {
            // Checked before the push, so gids never grows past the layer even if the file lists
            // more.
            if (layer.gids.size() >= count) return fail("more tiles than the layer holds");
            auto gid = parseInteger(attr(t, "gid"));
            // A missing or unreadable gid becomes 0 and still fills its cell; skipping it would
            // shift the tiles after it.
            layer.gids.push_back(gid && *gid >= 0 ? std::uint32_t(*gid) : 0u);
        }
        if (layer.gids.size() != count) return fail("fewer tiles than the layer holds");
        return true;
    }
    if (std::strcmp(encoding, "csv") == 0) {
        // "1,2,3" has 5 characters, and 5 / 2 + 1 = 3 tiles are reserved. A huge declared count
        // over a short text reserves little.
        layer.gids.reserve(std::min<size_t>(size_t(count), payload.size() / 2 + 1));  // "g," per tile at least
        size_t i = 0;
        while (i < payload.size()) {
            // Commas and blanks are skipped as one run, so a trailing comma or a line break is
            // harmless. An empty field in "1,,2" yields no tile, and the count at the end then
            // fails.
            while (i < payload.size() && (payload[i] == ' ' || payload[i] == '\t' || payload[i] == '\r' ||
                                          payload[i] == '\n' || payload[i] == ','))
                ++i;
            if (i >= payload.size()) break;
            std::uint32_t v = 0;
            auto r = std::from_chars(payload.data() + i, payload.data() + payload.size(), v);
            // Parsing as unsigned 32 bits also refuses a minus sign and numbers that don't fit.
            if (r.ec != std::errc()) return fail("bad CSV data");
            if (layer.gids.size() >= count) return fail("more tiles than the layer holds");
            layer.gids.push_back(v);
            i = size_t(r.ptr - payload.data());
            // The number must end at a separator or at the end of the text, so "12x3" is bad data
            // and not tile 12.
            if (i < payload.size() && !(payload[i] == ',' || payload[i] == ' ' || payload[i] == '\t' ||
                                        payload[i] == '\r' || payload[i] == '\n'))
                return fail("bad CSV data");
        }
        if (layer.gids.size() != count) return fail("fewer tiles than the layer holds");
        return true;
    }
    if (std::strcmp(encoding, "base64") != 0) return fail("unknown encoding");
    auto bytes = decodeBase64(payload);
    if (!bytes) return fail("bad base64 data");
    // Four bytes per tile; the limit on count keeps this product at 64 MiB or less.
    const size_t expected = size_t(count) * 4;
    // An empty compression attribute means the same as none: the bytes are taken as they are.
    if (compression && *compression) {
        if (std::strcmp(compression, "zlib") != 0 && std::strcmp(compression, "gzip") != 0)
            return fail((std::string("unsupported compression \"") + compression + "\"").c_str());
        auto inflated = inflateExactly(*bytes, expected);
        if (!inflated) return fail("damaged compressed data");
        bytes = std::move(inflated);
    }
    // Mainly for uncompressed data, as inflateExactly has already made sure of the length. The
    // loop below relies on it and reads without further checks.
    if (bytes->size() != expected) return fail("the data doesn't match the layer's size");
    layer.gids.resize(size_t(count));
    for (size_t k = 0; k < size_t(count); ++k) {
        const std::uint8_t* p = bytes->data() + k * 4;
        // The file stores the lowest byte first. Putting the number together by hand makes the
        // result the same on hosts of either byte order: bytes 1, 2, 0, 0 give 1 + 2 * 256 = 513.
        layer.gids[k] =
            std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
    }
    return true;
}

// ---------------------------------------------------------------------------

std::optional<TiledMapInfo> TiledMapInfo::loadFromString(std::string_view xml, const std::string& folder,
                                                         const std::string& label) {
    XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (xml.empty() || doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        logLine(kTag, "%s: malformed XML: %s", label.c_str(),
                xml.empty() ? "empty document" : (doc.ErrorStr() ? doc.ErrorStr() : "?"));
        return std::nullopt;
    }
    // tinyxml2 takes text and elements beside the root; the map is malformed.
    if (const std::string problem = xmlRootProblem(doc); !problem.empty()) {
        logLine(kTag, "%s: malformed XML: %s", label.c_str(), problem.c_str());
        return std::nullopt;
    }
    TiledMapInfo map;
    LoadContext ctx;
    // References are appended directly to the folder, so it needs its slash; an empty folder must
    // stay empty, or it would become the filesystem's root.
    ctx.folder = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    ctx.label = label;
    TmxReader reader(map, ctx);
    if (!reader.read(doc.RootElement())) return std::nullopt;
    return map;
}

std::optional<TiledMapInfo> TiledMapInfo::load(const std::string& name) {
    FileUtils& files = FileUtils::getInstance();
    std::string full = files.fullPathForFilename(name);
    // An absolute name comes back from the lookup unchecked, so the file itself is tested as well.
    if (full.empty() || !files.isFileExist(full)) {
        logLine(kTag, "Can't find the tiled map %s", name.c_str());
        return std::nullopt;
    }
    auto text = files.getStringFromFile(full);
    if (!text) {
        logLine(kTag, "Can't read the tiled map %s", name.c_str());
        return std::nullopt;
    }
    // The folder comes from the path that was found, so references are resolved beside the map
    // whichever search folder it lay in. The log label stays the name the caller used.
    return loadFromString(*text, FileUtils::directoryOf(full), name);
}

// Returns the first group of that name in document order, including those that were nested in
// groups. The pointer leads into this map, so it must not outlive it.
const TiledObjectGroup* TiledMapInfo::objectGroup(std::string_view name) const {
    for (const TiledObjectGroup& g : objectGroups_)
        if (g.name == name) return &g;
    return nullptr;
}

const TiledTileLayer* TiledMapInfo::layer(std::string_view name) const {
    for (const TiledTileLayer& l : layers_)
        if (l.name == name) return &l;
    return nullptr;
}

}  // namespace engine
