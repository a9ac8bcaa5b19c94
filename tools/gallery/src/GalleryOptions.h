#pragma once
// The gallery's command line:
//
//     widget-gallery --resources DIR [--profile 1024|2048] [--frame WxH]
//                    [--lang CODE] [--dialog none|one|two]
//                    [--screenshot FILE --after SECONDS] [--help]

#include <optional>
#include <string>
#include <vector>

struct GalleryOptions {
    std::string resources;
    bool profile2048 = false;
    int frameWidth = 0, frameHeight = 0;  // 0: the profile's own size
    std::string language = "en";
    int dialogButtons = 0;  // 0: no dialog open at the start
    std::string screenshot;
    double after = -1;
    bool help = false;

    int effectiveFrameWidth() const { return frameWidth > 0 ? frameWidth : (profile2048 ? 2048 : 1024); }
    int effectiveFrameHeight() const { return frameHeight > 0 ? frameHeight : (profile2048 ? 1536 : 768); }
};

// Null with `error` set (one line) when the command line is bad.
std::optional<GalleryOptions> parseGalleryOptions(const std::vector<std::string>& args, std::string& error);
std::string galleryUsage();
