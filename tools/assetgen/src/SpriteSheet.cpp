/*
 * Collects named pictures and turns them into one texture plus a property list that tells where
 * each frame lies. Frames are gathered first; writing then measures them, tries several texture
 * widths with a shelf packer, paints the winning layout and emits the list. The size, position and
 * order arrays are all indexed by a frame's place in frames_, so sorting touches only index lists
 * and leaves the frames where they are. Writing changes no member, so the same sheet can be
 * written again, and it throws on an empty sheet.
 */
#include "SpriteSheet.h"

#include "PackedTexture.h"

#include <algorithm>
#include <numeric>
#include <sstream>
#include <stdexcept>

namespace assetgen {

// The name is the frame's key in the property list, so a duplicate throws before anything is
// stored. The picture is moved in, and the sheet owns it from then on.
void SpriteSheet::add(std::string frameName, Surface picture) {
    for (const Frame& f : frames_)
        if (f.name == frameName) throw std::logic_error("frame added twice: " + frameName);
    frames_.push_back({std::move(frameName), std::move(picture), 0, 0});
}

// The pointer aims into frames_, so a later add may reallocate the vector and leave it dangling.
// An unknown name gives null.
const Surface* SpriteSheet::find(const std::string& frameName) const {
    for (const Frame& f : frames_)
        if (f.name == frameName) return &f.picture;
    return nullptr;
}

namespace {
constexpr int kPad = 2;

// Shelf packing into a width; returns the height used.
int packShelves(std::vector<int>& xs, std::vector<int>& ys, const std::vector<int>& order,
                const std::vector<std::pair<int, int>>& sizes, int width) {
    // Example at width 64 with frames 30x40, 20x30 and 10x20: the first two go to (2,2) and
    // (34,2). The third would end at 56+10+2 = 68, so it opens a shelf at y = 2+40+2 = 44. The
    // result is 44+20+2 = 66.
    int x = kPad, y = kPad, shelf = 0;
    for (int i : order) {
        auto [w, h] = sizes[static_cast<std::size_t>(i)];
        // Even an empty shelf cannot hold this frame. Without the test it would be placed on a new
        // shelf and run past the right edge.
        if (w + 2 * kPad > width) return -1;
        if (x + w + kPad > width) {
            y += shelf + kPad;
            x = kPad;
            shelf = 0;
        }
        xs[static_cast<std::size_t>(i)] = x;
        ys[static_cast<std::size_t>(i)] = y;
        x += w + kPad;
        shelf = std::max(shelf, h);
    }
    return y + shelf + kPad;
}

// Quotes stay as they are because the result is used only as element text, not inside an
// attribute. Working by bytes leaves UTF-8 intact, since its multi-byte sequences contain no ASCII
// bytes.
std::string escapeXml(const std::string& s) {
    std::string o;
    for (char c : s) {
        switch (c) {
            case '&': o += "&amp;"; break;
            case '<': o += "&lt;"; break;
            case '>': o += "&gt;"; break;
            default: o += c;
        }
    }
    return o;
}
}  // namespace

void SpriteSheet::write(const std::filesystem::path& dir, const std::string& base,
                        const std::filesystem::path& looseDir) const {
    if (frames_.empty()) throw std::logic_error("empty sprite sheet " + base);
    std::vector<std::pair<int, int>> sizes;
    long long area = 0;
    for (const Frame& f : frames_) {
        sizes.emplace_back(f.picture.width(), f.picture.height());
        // One pad per axis is counted with the frame, which makes the sum a lower bound for the
        // texture's area. The cast comes before the product, so the multiplication is done in 64
        // bits.
        area += static_cast<long long>(f.picture.width() + kPad) * (f.picture.height() + kPad);
    }
    std::vector<int> order(frames_.size());
    std::iota(order.begin(), order.end(), 0);
    // Tallest first keeps frames of like height on one shelf and wastes less space. The stable
    // sort leaves equal heights in insertion order, so the same input gives the same layout.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return sizes[static_cast<std::size_t>(a)].second > sizes[static_cast<std::size_t>(b)].second;
    });
    // Try power-of-two widths from small to large; keep the smallest square-ish area.
    std::vector<int> xs(frames_.size()), ys(frames_.size());
    int bestW = 0, bestH = 0;
    long long bestArea = -1;
    for (int w = 64; w <= 4096; w <<= 1) {
        // Even at the full height of 4096 this width is too small, so packing it would be wasted
        // work.
        if (static_cast<long long>(w) * 4096 < area) continue;
        std::vector<int> tx(frames_.size()), ty(frames_.size());
        int h = packShelves(tx, ty, order, sizes, w);
        if (h < 0 || h > 4096) continue;
        // Rounds up to a multiple of four: 66 becomes 68, while 64 stays 64. A height that passed
        // the 4096 test cannot exceed it here.
        int ph = (h + 3) / 4 * 4;  // the height need not be a power of two
        long long a = static_cast<long long>(w) * ph;
        // On equal area the shape nearer a square wins: 256x256 beats 128x512. If that ties too,
        // the narrower one found earlier stays.
        if (bestArea < 0 || a < bestArea || (a == bestArea && std::abs(w - ph) < std::abs(bestW - bestH))) {
            bestArea = a;
            bestW = w;
            bestH = ph;
            xs = tx;
            ys = ty;
        }
    }
    if (bestArea < 0) throw std::runtime_error("frames of " + base + " do not fit a 4096 texture");

    Surface texture(bestW, bestH);
    {
        Painter p(texture);
        // SOURCE copies colour and alpha unchanged instead of blending. The whole-pixel offsets
        // avoid resampling, and the padding keeps the transparent black of a new surface.
        cairo_set_operator(p, CAIRO_OPERATOR_SOURCE);
        for (std::size_t i = 0; i < frames_.size(); ++i) {
            cairo_set_source_surface(p, frames_[i].picture.get(), xs[i], ys[i]);
            cairo_rectangle(p, xs[i], ys[i], sizes[i].first, sizes[i].second);
            cairo_fill(p);
        }
    }
    const std::string textureName = base + ".pvr.ccz";
    writePvrCcz(texture, dir / textureName);

    std::ostringstream plist;
    plist << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
             "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
             "<plist version=\"1.0\">\n<dict>\n\t<key>frames</key>\n\t<dict>\n";
    // Frames in name order, so the file reads like a catalogue.
    std::vector<std::size_t> byName(frames_.size());
    std::iota(byName.begin(), byName.end(), 0);
    // Names are unique thanks to add, so an unstable sort still gives one fixed order.
    std::sort(byName.begin(), byName.end(),
              [&](std::size_t a, std::size_t b) { return frames_[a].name < frames_[b].name; });
    for (std::size_t i : byName) {
        const int w = sizes[i].first, h = sizes[i].second;
        plist << "\t\t<key>" << escapeXml(frames_[i].name) << "</key>\n\t\t<dict>\n"
              << "\t\t\t<key>frame</key>\n\t\t\t<string>{{" << xs[i] << "," << ys[i] << "},{" << w << "," << h
              << "}}</string>\n"
              << "\t\t\t<key>offset</key>\n\t\t\t<string>{0,0}</string>\n"
              << "\t\t\t<key>rotated</key>\n\t\t\t<false/>\n"
              << "\t\t\t<key>sourceColorRect</key>\n\t\t\t<string>{{0,0},{" << w << "," << h << "}}</string>\n"
              << "\t\t\t<key>sourceSize</key>\n\t\t\t<string>{" << w << "," << h << "}</string>\n"
              << "\t\t</dict>\n";
    }
    plist << "\t</dict>\n\t<key>metadata</key>\n\t<dict>\n"
          << "\t\t<key>format</key>\n\t\t<integer>2</integer>\n"
          << "\t\t<key>realTextureFileName</key>\n\t\t<string>" << textureName << "</string>\n"
          << "\t\t<key>size</key>\n\t\t<string>{" << bestW << "," << bestH << "}</string>\n"
          << "\t\t<key>textureFileName</key>\n\t\t<string>" << textureName << "</string>\n"
          << "\t</dict>\n</dict>\n</plist>\n";
    writeFile(dir / (base + ".plist"), plist.str());

    // The frame name serves as the relative file name as it stands; no extension is appended.
    if (!looseDir.empty())
        for (const Frame& f : frames_) writePng(f.picture, looseDir / f.name);
}

}  // namespace assetgen
