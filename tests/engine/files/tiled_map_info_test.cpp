/*
 * Checks how tiled maps load from files and from strings, from sizes and object groups to tile
 * data, templates and properties. Most cases read a map from the corpus folder, while others build
 * a small one in a string or a temporary folder. Two outcomes are kept apart: a map that can't be
 * used gives no value, whereas a bad layer, tileset or template reference is logged and the rest
 * still loads. Expected object positions are measured upward from the map's lower edge, so y is
 * the map's pixel height minus the object's y and height.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "../../support/TempDir.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/TiledMapInfo.h"

using engine::LogCapture;
using engine::TiledMapInfo;
using engine::TiledTileLayer;

namespace {

// The trailing slash matters, because the helper below simply appends the relative name.
const std::string kCorpus = std::string(CORPUS_DIR) + "/tmx/";

std::optional<TiledMapInfo> loadCorpus(const std::string& relative) { return TiledMapInfo::load(kCorpus + relative); }

// The map is 24 rows of 32 pixels, and that product is the 768 in the sums below. Attributes and
// custom properties of an object share one map of strings, whose keys are case-sensitive: "Name"
// and "name" are different entries.
TEST(TiledMapInfo, ReadsTheGameLevelForm) {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setResourceRoot(TEST_DATA_DIR);
    files.setSearchPaths({"files"});
    auto map = TiledMapInfo::load("level.tmx");
    // The search paths are reset right after the load and before the first assertion, so a failing
    // assertion can't leave them set for other tests.
    files.setSearchPaths({});
    ASSERT_TRUE(map.has_value());
    EXPECT_EQ(map->mapSize(), engine::Size(32, 24));
    EXPECT_EQ(map->tileSize(), engine::Size(32, 32));

    const auto* bg = map->objectGroup("BGObject");
    ASSERT_NE(bg, nullptr);
    ASSERT_EQ(bg->objects.size(), 1u);
    EXPECT_EQ(bg->objects[0].at("Name"), "L01_bg");
    EXPECT_EQ(bg->objects[0].at("y"), "0");  // 768 - 0 - 768

    const auto* anim = map->objectGroup("Animation");
    ASSERT_NE(anim, nullptr);
    ASSERT_EQ(anim->objects.size(), 1u);
    const auto& a = anim->objects[0];
    EXPECT_EQ(a.at("Name"), "bird_fly");
    EXPECT_EQ(a.at("FirstFrame"), "bird_01.png");
    EXPECT_EQ(a.at("TargetFile"), "L01_anim.xml");
    EXPECT_EQ(a.at("x"), "100");
    EXPECT_EQ(a.at("y"), "538");  // 768 - 200 - 30

    const auto* objects = map->objectGroup("Objects");
    ASSERT_NE(objects, nullptr);
    ASSERT_EQ(objects->objects.size(), 3u);
    const auto& cup = objects->objects[0];
    EXPECT_EQ(cup.at("ID"), "L01_01");
    EXPECT_EQ(cup.at("name"), "cup");
    EXPECT_EQ(cup.at("type"), "item");
    EXPECT_EQ(cup.at("x"), "100");
    EXPECT_EQ(cup.at("y"), "658");  // 768 - 50 - 60: the lower edge, measured upward
    EXPECT_EQ(cup.at("width"), "40");
    EXPECT_EQ(cup.at("height"), "60");
    // An object without a gid has no such key at all, so code that wants one must test for it;
    // at() would throw.
    EXPECT_EQ(cup.count("gid"), 0u);
    const auto& second = objects->objects[1];
    EXPECT_EQ(second.at("x"), "10.5");  // the attribute wins over a property of that name
    // The fractions cancel out, and the whole result is written without a decimal point, while
    // 10.5 above keeps its own.
    EXPECT_EQ(second.at("y"), "50");    // 768 - 700.25 - 17.75
    const auto& third = objects->objects[2];
    EXPECT_EQ(third.at("ID"), "L01_01");  // the same ID twice is two objects
    EXPECT_EQ(third.at("y"), "468");      // no height: 768 - 300
    EXPECT_EQ(third.at("width"), "0");
    EXPECT_EQ(third.at("name"), "");

    // An unknown group name gives a null pointer, which callers must check before use.
    EXPECT_EQ(map->objectGroup("Nothing"), nullptr);
}

// Every map of the corpus either loads or is refused for the reason its
// notes give.
TEST(TiledMapInfo, EveryCorpusMapLoadsOrIsRefusedClearly) {
    // Keys are paths relative to the corpus folder and values are text that the log must contain.
    // A map that isn't listed here is expected to load, so a new corpus file needs an entry only
    // if it should be refused.
    const std::map<std::string, std::string> refused = {
        {"node-tmx-parser/object-properties-csv.tmx", "malformed XML"},
        {"node-tmx-parser/weird-shapes.tmx", "unsupported orientation \"isometric\""},
    };
    int seen = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kCorpus)) {
        if (entry.path().extension() != ".tmx") continue;
        ++seen;
        // The iterator gives full paths, so the folder is stripped to match the keys of the table.
        std::string relative = std::filesystem::relative(entry.path(), kCorpus).string();
        LogCapture log;
        auto map = TiledMapInfo::load(entry.path().string());
        auto it = refused.find(relative);
        if (it != refused.end()) {
            EXPECT_FALSE(map.has_value()) << relative;
            EXPECT_TRUE(log.contains(it->second)) << relative;
        } else {
            EXPECT_TRUE(map.has_value()) << relative;
            if (map) {
                EXPECT_GT(map->width(), 0) << relative;
            }
        }
    }
    // With an empty folder the loop would check nothing and still pass. A lower bound catches that
    // and lets maps be added freely.
    EXPECT_GE(seen, 24);
}

// The CSV map serves as the reference, and the base64 forms, plain and compressed, must decode to
// exactly its numbers.
TEST(TiledMapInfo, EveryTileEncodingGivesTheSameTiles) {
    auto reference = loadCorpus("rs-tiled/tiled_csv.tmx");
    ASSERT_TRUE(reference.has_value());
    ASSERT_FALSE(reference->layers().empty());
    const TiledTileLayer& ref = reference->layers()[0];
    ASSERT_TRUE(ref.hasData);
    ASSERT_EQ(ref.gids.size(), 100u * 100u);
    // If every tile had the same number, a decoder that mixed up their order would still compare
    // equal.
    EXPECT_NE(std::set<std::uint32_t>(ref.gids.begin(), ref.gids.end()).size(), 1u);  // not all alike
    for (const char* file :
         {"rs-tiled/tiled_base64.tmx", "rs-tiled/tiled_base64_zlib.tmx", "rs-tiled/tiled_base64_gzip.tmx"}) {
        auto map = loadCorpus(file);
        ASSERT_TRUE(map.has_value()) << file;
        // The loop indexes both lists with the same counter, so unequal counts have to stop the
        // test here.
        ASSERT_EQ(map->layers().size(), reference->layers().size()) << file;
        for (size_t i = 0; i < map->layers().size(); ++i) {
            EXPECT_TRUE(map->layers()[i].hasData) << file;
            EXPECT_EQ(map->layers()[i].gids, reference->layers()[i].gids) << file << " layer " << i;
        }
        // The objects don't depend on the encoding either.
        const auto* group = map->objectGroup("Object group");
        ASSERT_NE(group, nullptr) << file;
        EXPECT_EQ(group->objects, reference->objectGroup("Object group")->objects) << file;
    }
}

TEST(TiledMapInfo, ReadsTheOldOneElementPerTileForm) {
    auto map = loadCorpus("rs-tiled/tiled_xml.tmx");  // a map of its own: 70 tiles set, the rest empty
    ASSERT_TRUE(map.has_value());
    const auto& layer = map->layers()[0];
    ASSERT_TRUE(layer.hasData);
    ASSERT_EQ(layer.gids.size(), 10000u);
    EXPECT_EQ(layer.gids[0], 30u);
    // Empty cells are stored as 0 and keep their place, so the vector still has one entry per
    // cell, 100 x 100, although only 70 are set.
    EXPECT_EQ(std::count_if(layer.gids.begin(), layer.gids.end(), [](std::uint32_t g) { return g != 0; }), 70);
}

// In each case the map keeps its value and only the layer's hasData turns false. The objects are
// checked as well, because they must survive a layer that can't be decoded.
TEST(TiledMapInfo, UndecodableLayersAreSkippedWithoutStoppingTheLoad) {
    {
        LogCapture log;
        auto map = loadCorpus("rs-tiled/tiled_base64_zstandard.tmx");
        ASSERT_TRUE(map.has_value());
        EXPECT_FALSE(map->layers()[0].hasData);
        EXPECT_TRUE(log.contains("unsupported compression \"zstd\""));
        EXPECT_EQ(map->objectGroup("Object group")->objects.size(), 4u);
    }
    {
        LogCapture log;
        auto map = loadCorpus("rs-tiled/tiled_base64_zlib_infinite.tmx");
        ASSERT_TRUE(map.has_value());
        // The flag is still reported although the tiles were not read, so callers can tell why the
        // layer is empty.
        EXPECT_TRUE(map->infinite());
        EXPECT_FALSE(map->layers()[0].hasData);
        EXPECT_TRUE(log.contains("infinite map"));
        EXPECT_EQ(map->objectGroup("Object group")->objects.size(), 4u);
    }
    // A damaged payload in a map of our own.
    const std::string base =
        "<map orientation=\"orthogonal\" width=\"2\" height=\"1\" tilewidth=\"8\" tileheight=\"8\">"
        "<layer name=\"L\" width=\"2\" height=\"1\"><data encoding=\"%s\"%s>%s</data></layer>"
        "<objectgroup name=\"Objects\"><object x=\"1\" y=\"2\"/></objectgroup></map>";
    // Each row fills the three %s of the text above in this order. The compression field holds the
    // whole attribute with its leading space, so an empty one leaves the attribute out. The layer
    // has 2 x 1 tiles, which is 8 bytes of binary data or exactly two CSV numbers.
    const struct {
        const char* encoding;
        const char* compression;
        const char* payload;
    } damaged[] = {
        {"base64", "", "AQAAAAIAAA"},                     // 6 bytes, not 8
        {"base64", " compression=\"zlib\"", "AAAAAAAA"},  // not a zlib stream
        {"base64", "", "AQ!AAAIAAAA="},                   // a stray byte
        {"csv", "", "1,2,3"},                             // too many tiles
        {"csv", "", "1,x"},                               // not a number
        {"hex", "", "0102"},                              // unknown encoding
    };
    for (const auto& d : damaged) {
        char xml[1024];
        // The output is cut at the size of the buffer, so a much longer payload would need a
        // larger one; otherwise the map would end in the middle of its text.
        std::snprintf(xml, sizeof xml, base.c_str(), d.encoding, d.compression, d.payload);
        LogCapture log;
        auto map = TiledMapInfo::loadFromString(xml, "");
        ASSERT_TRUE(map.has_value()) << xml;
        EXPECT_FALSE(map->layers()[0].hasData) << xml;
        // Nothing partial is kept: "1,x" starts with a good number, yet the vector must end up
        // empty.
        EXPECT_TRUE(map->layers()[0].gids.empty()) << xml;
        EXPECT_TRUE(log.contains("its tiles are not read")) << xml;
        // The map is one row of 8 pixels and the object has no height, so y is 8 - 2 = 6. The
        // object group follows the layer in the text, which shows that reading went on past the
        // damage.
        EXPECT_EQ(map->objectGroup("Objects")->objects[0].at("y"), "6") << xml;
    }
}

TEST(TiledMapInfo, FlipBitsAreKept) {
    auto map = loadCorpus("rs-tiled/tiled_flipped.tmx");
    ASSERT_TRUE(map.has_value());
    const auto& gids = map->layers()[0].gids;
    // The numbers are handed on raw, with the flip flags in their top bits. 0xE0000003 is tile 3
    // with three flags set, so code that looks up a tile has to apply kGidMask first.
    EXPECT_EQ(gids, (std::vector<std::uint32_t>{0xE0000003u, 0x40000003u, 0x80000003u, 0x20000003u}));
    EXPECT_EQ(gids[0] & TiledTileLayer::kGidMask, 3u);
}

TEST(TiledMapInfo, TemplatesGiveTheirValuesAndTheInstanceOverrides) {
    auto map = loadCorpus("tiled-sticker-knight/map/sandbox2.tmx");
    ASSERT_TRUE(map.has_value());
    const auto* game = map->objectGroup("game");
    ASSERT_NE(game, nullptr);
    const auto& hero = game->objects[0];
    EXPECT_EQ(hero.at("id"), "58");
    EXPECT_EQ(hero.at("name"), "hero");
    EXPECT_EQ(hero.at("type"), "hero");
    EXPECT_EQ(hero.at("gid"), "22");  // the template's tileset is the map's objs.tsx
    EXPECT_EQ(hero.at("width"), "128");
    EXPECT_EQ(hero.at("x"), "288");
    // 31 rows of 32 pixels make 992, and 992 - 448 - 160 gives "384".
    EXPECT_EQ(hero.at("y"), std::to_string(31 * 32 - 448 - 160));

    // A template whose tileset the map doesn't use: the tileset is added
    // after the map's own and the gid renumbered into it.
    auto other = loadCorpus("rs-tiled/tiled_object_template.tmx");
    ASSERT_TRUE(other.has_value());
    ASSERT_EQ(other->tilesets().size(), 2u);
    EXPECT_EQ(other->tilesets()[0].tileCount, 84);
    // The map's own 84 tiles take the gids 1 to 84, so the added tileset starts at 85.
    EXPECT_EQ(other->tilesets()[1].firstGid, 85u);
    const auto& objects = other->objectGroup("Object Layer 1")->objects;
    // Gid 45 counted from 1 is the tile at index 44, and 44 + 85 makes 129 in the map's numbering.
    EXPECT_EQ(objects[0].at("gid"), std::to_string(45 - 1 + 85));
    EXPECT_EQ(objects[0].at("property"), "1");  // the template's property
    EXPECT_EQ(objects[0].at("width"), "32");
    EXPECT_EQ(objects[2].at("width"), "64");  // overridden by the instance
    EXPECT_EQ(objects[1].at("gid"), "45");    // a plain tile object
    // This is 0xC000002D, gid 45 with its two highest bits set: objects keep their flip flags just
    // as layers do.
    EXPECT_EQ(objects[3].at("gid"), "3221225517");
}

// Tilesets and templates are files the map names; like file lookup, only
// names inside the map's folder are followed. The others are refused with
// one line each and the map loads without them.
TEST(TiledMapInfo, ReferencesOutsideTheMapsFolderAreRefused) {
    // The map goes into maps/ and the forbidden files one level above it, so the files do exist
    // and could be read. A missing name can then only come from the refusal.
    testsupport::TempDir dir;
    const std::string tileset = "<tileset name=\"%s\" tilewidth=\"8\" tileheight=\"8\" tilecount=\"4\"/>";
    auto named = [&](const char* name) {
        char text[256];
        std::snprintf(text, sizeof text, tileset.c_str(), name);
        return std::string(text);
    };
    dir.write("outside.tsx", named("outside"));
    dir.write("outside.tx", "<template><object name=\"secret\" width=\"9\"/></template>");
    dir.write("maps/inside.tsx", named("inside"));
    // References in a template are resolved from the template's own folder. From maps/sub,
    // "../../outside.tsx" climbs out of maps/, while "../inside.tsx" in the next template stays
    // within it.
    dir.write(
        "maps/sub/climbs.tx",
        "<template><tileset firstgid=\"1\" source=\"../../outside.tsx\"/><object gid=\"2\" name=\"c\"/></template>");
    dir.write("maps/sub/stays.tx",
              "<template><tileset firstgid=\"1\" source=\"../inside.tsx\"/><object gid=\"2\" name=\"s\"/></template>");
    // The same outside tileset is named once with ".." and once by its full path, since both ways
    // must be refused. Two objects use the outside template, to show that its refusal is logged
    // only once.
    const std::string map =
        dir.write("maps/m.tmx",
                  "<map orientation=\"orthogonal\" width=\"2\" height=\"2\" tilewidth=\"8\" tileheight=\"8\">"
                  "<tileset firstgid=\"1\" source=\"../outside.tsx\"/>"
                  "<tileset firstgid=\"5\" source=\"" +
                      dir.file("outside.tsx") +
                      "\"/>"
                      "<tileset firstgid=\"9\" source=\"inside.tsx\"/>"
                      "<objectgroup name=\"o\">"
                      "<object template=\"../outside.tx\" x=\"1\"/><object template=\"../outside.tx\" x=\"2\"/>"
                      "<object template=\"sub/climbs.tx\"/><object template=\"sub/stays.tx\"/>"
                      "</objectgroup></map>");
    engine::LogCapture log;
    auto m = TiledMapInfo::load(map);
    ASSERT_TRUE(m);
    // Refused tilesets keep their place in the list, with an empty name. There is no fourth entry,
    // because the tileset of sub/stays.tx is recognised as the map's own and not added again.
    ASSERT_EQ(m->tilesets().size(), 3u);
    EXPECT_EQ(m->tilesets()[0].name, "");  // not read
    EXPECT_EQ(m->tilesets()[1].name, "");
    EXPECT_EQ(m->tilesets()[2].name, "inside");
    const auto& objects = m->objectGroup("o")->objects;
    ASSERT_EQ(objects.size(), 4u);
    EXPECT_EQ(objects[0].at("name"), "");  // the template was not read
    // The default stays in place of the template's width of 9.
    EXPECT_EQ(objects[1].at("width"), "0");
    EXPECT_EQ(objects[2].at("name"), "c");  // its own tileset refused: the gid stays the template's
    EXPECT_EQ(objects[2].at("gid"), "2");
    // Gid 2 is the second tile of a tileset starting at 1. The map has that tileset at 9, so the
    // gid becomes 9 + 1 = 10.
    EXPECT_EQ(objects[3].at("gid"), "10");  // "../inside.tsx" from sub/ is the map's inside.tsx
    EXPECT_TRUE(log.contains("refusing the tileset ../outside.tsx: it leaves the map's folder"));
    EXPECT_TRUE(log.contains("refusing the tileset " + dir.file("outside.tsx") + ": it leaves the map's folder"));
    EXPECT_TRUE(log.contains("refusing the tileset ../../outside.tsx of the object template sub/climbs.tx"));
    EXPECT_EQ(std::count_if(
                  log.lines().begin(), log.lines().end(),
                  [](const std::string& l) { return l.find("object template ../outside.tx") != std::string::npos; }),
              1);
    // Two lines come from the map's tilesets, one from the tileset of sub/climbs.tx and one from
    // the outside template. Any further line would mean a repeated or unrelated complaint.
    EXPECT_EQ(log.lines().size(), 4u);
}

TEST(TiledMapInfo, PropertiesInTheirManyForms) {
    auto map = loadCorpus("rs-tiled/tiled_base64_zlib.tmx");
    ASSERT_TRUE(map.has_value());
    const auto& props = map->layers()[0].properties;
    EXPECT_EQ(props.at("prop1"), "12");
    EXPECT_EQ(props.at("prop3"), "Line 1\nLine 2\nLine 3,\n  etc\n   ");  // text content, kept as written

    auto classes = loadCorpus("rs-tiled/tiled_class_property.tmx");
    ASSERT_TRUE(classes.has_value());
    const auto& o = classes->objectGroup("Object Layer 1")->objects[0];
    // Nested values are flattened into dotted keys: a class member adds its name, and a list item
    // adds its index counted from 0, so "list property.2" below is the third item.
    EXPECT_EQ(o.at("class property.test_property_1"), "3");
    EXPECT_EQ(o.at("empty property"), "");

    auto lists = loadCorpus("rs-tiled/tiled_object_list_property.tmx");
    ASSERT_TRUE(lists.has_value());
    const auto& l = lists->objectGroup("Object Layer 1")->objects[0];
    EXPECT_EQ(l.at("list property.0"), "4");
    EXPECT_EQ(l.at("list property.2"), "true");

    // An object layer nested in a group is found by name.
    auto groups = loadCorpus("rs-tiled/tiled_object_groups.tmx");
    ASSERT_TRUE(groups.has_value());
    const auto* sub = groups->objectGroup("sub_layer");
    ASSERT_NE(sub, nullptr);
    // A group without objects is still found and keeps its properties, unlike an unknown name,
    // which gives null.
    EXPECT_TRUE(sub->objects.empty());
    EXPECT_EQ(sub->properties.at("an object group property"), "true");

    // Old files: objects without ids, a tile object without a size.
    auto old = loadCorpus("node-tmx-parser/lemming-level1.tmx");
    ASSERT_TRUE(old.has_value());
    EXPECT_EQ(old->properties().at("bg_music"), "music/silly.mp3");
    const auto& first = old->objectGroup("Objects")->objects[0];
    EXPECT_EQ(first.at("type"), "Decoration");
    EXPECT_EQ(first.at("animation"), "house");
    // No id is made up for an object that has none, so the key may be absent.
    EXPECT_EQ(first.count("id"), 0u);
    // 100 rows of 16 pixels make 1600, and 1600 - 640 - 240 gives "720".
    EXPECT_EQ(first.at("y"), std::to_string(100 * 16 - 640 - 240));
}

TEST(TiledMapInfo, MissingAndUnreadableMapsAreRefused) {
    LogCapture log;
    EXPECT_FALSE(TiledMapInfo::load("maps/L99/L99.tmx").has_value());
    EXPECT_TRUE(log.contains("Can't find the tiled map maps/L99/L99.tmx"));
    // The list mixes text that isn't a complete map, a wrong root element, missing or negative
    // sizes and orientations other than orthogonal. The last entry is a good map followed by stray
    // text, which spoils the whole document.
    const char* bad[] = {
        "",
        "<map",
        "<tileset/>",
        "<map orientation=\"orthogonal\" width=\"2\" height=\"2\" tilewidth=\"8\"/>",  // no tileheight
        "<map orientation=\"orthogonal\" width=\"-2\" height=\"2\" tilewidth=\"8\" tileheight=\"8\"/>",
        "<map orientation=\"hexagonal\" width=\"2\" height=\"2\" tilewidth=\"8\" tileheight=\"8\"/>",
        "<map orientation=\"staggered\" width=\"2\" height=\"2\" tilewidth=\"8\" tileheight=\"8\"/>",
        "<map orientation=\"orthogonal\" width=\"2\" height=\"2\" tilewidth=\"8\" tileheight=\"8\"/>tail<!-- -->",
    };
    for (const char* xml : bad) {
        // Earlier lines are dropped so that the check below sees only what this input logged.
        log.clear();
        EXPECT_FALSE(TiledMapInfo::loadFromString(xml, "").has_value()) << xml;
        EXPECT_FALSE(log.lines().empty()) << xml;
    }
    // A layer claiming to be huge is not allocated.
    log.clear();
    // The layer states no size, so the map's applies: 100000 x 100000 is 10,000,000,000 tiles,
    // about 40 GB at four bytes each. That count doesn't fit in 32 bits either, so the size check
    // must use a wider type. Only the layer is given up; the map itself still loads.
    auto huge = TiledMapInfo::loadFromString(
        "<map orientation=\"orthogonal\" width=\"100000\" height=\"100000\" tilewidth=\"8\" tileheight=\"8\">"
        "<layer name=\"L\"><data encoding=\"csv\">1</data></layer></map>",
        "");
    ASSERT_TRUE(huge.has_value());
    EXPECT_FALSE(huge->layers()[0].hasData);
    EXPECT_TRUE(log.contains("too large"));
}

}  // namespace
