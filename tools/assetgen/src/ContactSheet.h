// Contact sheets of the previews: every level's scene and every thumbnail of
// the level selection on one picture each, for telling the levels apart.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace assetgen {

// Reads "<name>_scene.png" and "<name>_thumb.png" from the preview folder and
// writes "contact-scenes.png" and "contact-thumbs.png" beside them.
void writeContactSheets(const std::filesystem::path& previewDir, const std::vector<std::string>& levelNames);

}  // namespace assetgen
