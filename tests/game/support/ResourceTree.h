#pragma once
// Small resource trees made by a test: pictures of one colour, sprite sheets
// (a PNG texture and its format-2 description) and CSV tables, written under
// a folder the test owns.
//
//     testsupport::TempDir dir;
//     testsupport::ResourceTree tree(dir.file("res"));
//     tree.picture("ui-1024X768/ui01_menu_bg.jpg", 1024, 768, {40, 60, 90, 255});
//     tree.sheet("ui-1024X768/load-home", {{"ui09_bar_bg.png", 400, 40, {...}}});
//     tree.text("ui-1024X768/maps/Description.csv", "location,folderid,...\n");

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Image.h"
#include "engine/Types.h"

namespace testsupport {

struct SheetFrame {
    std::string name;
    int width = 1, height = 1;
    engine::Color4B color;
};

class ResourceTree {
public:
    explicit ResourceTree(std::string root) : root_(std::move(root)) { std::filesystem::create_directories(root_); }

    const std::string& root() const { return root_; }
    std::string path(const std::string& relative) const { return root_ + "/" + relative; }

    void text(const std::string& relative, const std::string& bytes) const {
        std::filesystem::path p = path(relative);
        std::filesystem::create_directories(p.parent_path());
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
    }

    // A picture of one colour (PNG bytes; the engine's decoder reads the
    // format from the bytes, so a ".jpg" name works too).
    bool picture(const std::string& relative, int width, int height, engine::Color4B color) const {
        engine::Image image;
        image.width = width;
        image.height = height;
        image.pixels.resize(size_t(width) * size_t(height) * 4);
        for (size_t i = 0; i < image.pixels.size(); i += 4) {
            image.pixels[i] = color.r;
            image.pixels[i + 1] = color.g;
            image.pixels[i + 2] = color.b;
            image.pixels[i + 3] = color.a;
        }
        std::filesystem::create_directories(std::filesystem::path(path(relative)).parent_path());
        return engine::savePng(image, path(relative));
    }

    // "<base>.plist" and "<base>.png": the frames side by side in one row.
    bool sheet(const std::string& base, const std::vector<SheetFrame>& frames) const {
        int width = 0, height = 1;
        for (const auto& f : frames) {
            width += f.width;
            height = std::max(height, f.height);
        }
        engine::Image image;
        image.width = std::max(width, 1);
        image.height = height;
        image.pixels.assign(size_t(image.width) * size_t(image.height) * 4, 0);
        std::string xml =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n<key>frames</key>\n<dict>\n";
        int x = 0;
        for (const auto& f : frames) {
            for (int row = 0; row < f.height; ++row)
                for (int col = 0; col < f.width; ++col) {
                    uint8_t* p = &image.pixels[(size_t(row) * size_t(image.width) + size_t(x + col)) * 4];
                    p[0] = f.color.r;
                    p[1] = f.color.g;
                    p[2] = f.color.b;
                    p[3] = f.color.a;
                }
            const std::string w = std::to_string(f.width), h = std::to_string(f.height);
            xml += "<key>" + f.name + "</key>\n<dict>\n<key>frame</key><string>{{" + std::to_string(x) + ",0},{" + w +
                   "," + h +
                   "}}</string>\n<key>offset</key><string>{0,0}</string>\n<key>rotated</key><false/>\n"
                   "<key>sourceColorRect</key><string>{{0,0},{" +
                   w + "," + h +
                   "}}</string>\n"
                   "<key>sourceSize</key><string>{" +
                   w + "," + h + "}</string>\n</dict>\n";
            x += f.width;
        }
        const std::string textureName = std::filesystem::path(base).filename().string() + ".png";
        xml +=
            "</dict>\n<key>metadata</key>\n<dict>\n<key>format</key><integer>2</integer>\n"
            "<key>textureFileName</key><string>" +
            textureName +
            "</string>\n"
            "<key>size</key><string>{" +
            std::to_string(image.width) + "," + std::to_string(image.height) +
            "}</string>\n</dict>\n</dict>\n</plist>\n";
        text(base + ".plist", xml);
        return engine::savePng(image, path(base + ".png"));
    }

    // The pictures the loading screen shows, in one profile folder: the
    // background and the load-home sheet with the bar's three frames (and an
    // empty-looking pop-window sheet).
    void loadingScreen(const std::string& profile, int width, int height) const {
        const int k = width > 1024 ? 2 : 1;
        picture(profile + "/ui01_menu_bg.jpg", width, height, {40, 70, 110, 255});
        sheet(profile + "/load-home", {{"ui09_bar_bg.png", 420 * k, 44 * k, {30, 30, 30, 255}},
                                       {"ui09_bar.png", 400 * k, 28 * k, {250, 200, 40, 255}},
                                       {"ui09_loading.png", 220 * k, 40 * k, {240, 240, 240, 255}}});
        sheet(profile + "/pop-window", {{"ui07_bar.png", 8, 8, {200, 200, 200, 255}}});
    }

private:
    std::string root_;
};

}  // namespace testsupport
