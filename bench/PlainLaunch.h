#pragma once
// What a program without the engine does with the files the game's launch
// reads before the home screen is up: the catalogue's CSV tables, the shared
// sheets (their property-list descriptions and compressed pictures), the menu
// background and the home screen's corner pictures, each read and decoded
// with the plain library calls (tinyxml2, zlib, libjpeg-turbo, libpng).
//
// The names are the ones the loading screen and the home screen ask for;
// FileUtils resolves them for the profile (the launch has set its search
// paths), so both sides read the same bytes. The launch reads no font file:
// the home screen's text is drawn from pictures.

#include <png.h>
#include <tinyxml2.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "PlainDecode.h"
#include "engine/FileUtils.h"

namespace bench {

inline constexpr const char* kLaunchTables[] = {"maps/Description.csv", "maps/MapsConfig.csv", "strings/strings.csv"};
inline constexpr const char* kLaunchSheets[] = {"load-home", "pop-window"};  // .plist + .pvr.ccz
inline constexpr const char* kLaunchJpegs[] = {"ui01_menu_bg.jpg"};
inline constexpr const char* kLaunchPngs[] = {"ui-1024X768/privacy-policy.png", "ui-1024X768/more-apps.png"};

inline std::vector<uint8_t> plainRead(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Rows of fields, with quoted fields ("a, b" and "" for a quote).
inline size_t plainCsv(const std::vector<uint8_t>& bytes) {
    std::vector<std::vector<std::string>> rows(1);
    std::string field;
    bool quoted = false;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char ch = char(bytes[i]);
        if (quoted) {
            if (ch == '"' && i + 1 < bytes.size() && bytes[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (ch == '"') {
                quoted = false;
            } else {
                field += ch;
            }
        } else if (ch == '"') {
            quoted = true;
        } else if (ch == ',') {
            rows.back().push_back(std::move(field));
            field.clear();
        } else if (ch == '\n') {
            rows.back().push_back(std::move(field));
            field.clear();
            rows.emplace_back();
        } else if (ch != '\r') {
            field += ch;
        }
    }
    benchmark::DoNotOptimize(rows.data());
    return rows.size();
}

// The property list parsed into a document, every element visited.
inline size_t plainPlist(const std::vector<uint8_t>& bytes) {
    tinyxml2::XMLDocument doc;
    doc.Parse(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    size_t elements = 0;
    for (auto* e = doc.RootElement(); e;) {
        ++elements;
        benchmark::DoNotOptimize(e->GetText());
        if (auto* child = e->FirstChildElement()) {
            e = child;
            continue;
        }
        while (e && !e->NextSiblingElement()) e = e->Parent() ? e->Parent()->ToElement() : nullptr;
        if (e) e = e->NextSiblingElement();
    }
    return elements;
}

// Decoded to RGBA; gives the decoded size.
inline size_t plainPng(const std::vector<uint8_t>& bytes) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return 0;
    image.format = PNG_FORMAT_RGBA;
    std::unique_ptr<uint8_t[]> pixels(new uint8_t[PNG_IMAGE_SIZE(image)]);
    if (!png_image_finish_read(&image, nullptr, pixels.get(), 0, nullptr)) return 0;
    benchmark::DoNotOptimize(pixels.get());
    return PNG_IMAGE_SIZE(image);
}

// Reads and decodes every file of the launch; gives the bytes read (0 when
// a file is missing, so that a mismatch with the launch's files shows).
inline size_t plainLaunch() {
    auto& files = engine::FileUtils::getInstance();
    size_t total = 0;
    auto read = [&](const std::string& name, std::vector<uint8_t>& out) {
        const std::string path = files.fullPathForFilename(name);
        out = path.empty() ? std::vector<uint8_t>{} : plainRead(path);
        total += out.size();
        return !out.empty();
    };
    std::vector<uint8_t> bytes;
    for (const char* name : kLaunchTables)
        if (!read(name, bytes) || !plainCsv(bytes)) return 0;
    for (const char* sheet : kLaunchSheets) {
        if (!read(std::string(sheet) + ".plist", bytes) || !plainPlist(bytes)) return 0;
        if (!read(std::string(sheet) + ".pvr.ccz", bytes) || !plainInflate(bytes)) return 0;
    }
    for (const char* name : kLaunchJpegs)
        if (!read(name, bytes) || !plainJpeg(bytes)) return 0;
    for (const char* name : kLaunchPngs)
        if (!read(name, bytes) || !plainPng(bytes)) return 0;
    return total;
}

}  // namespace bench
