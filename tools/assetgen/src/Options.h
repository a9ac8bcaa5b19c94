// The generator's command line.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace assetgen {

struct Options {
    std::filesystem::path out;
    int levels = 30;
    std::uint64_t seed = 20240601;
    int jobs = 0;  // 0: one per hardware thread
    bool want1024 = true, want2048 = true;
    std::filesystem::path npmDir;    // holds node_modules' packages
    std::filesystem::path fontsDir;  // optional folder with the three faces
    std::filesystem::path dataDir;   // the generator's own tables
    bool sound = true;
    bool help = false;
};

// Parses argv; on a bad command line returns nothing and sets a one-line reason.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);
std::string usageText();

}  // namespace assetgen
