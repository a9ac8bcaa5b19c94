/*
 * Turns the property list of a sprite sheet into a list of frames with a texture name and size.
 * parseSpriteSheet() settles the format number, 0 to 3, and hands each frame's dictionary to the
 * reader for that format, which brings it to one common form: stored rectangle, turned flag,
 * offset and original size. Strings such as {x,y} go through BraceParser. A bad frame is logged
 * and skipped, while a sheet without a frames dictionary or with an unsupported format fails as a
 * whole.
 */
#include "engine/SpriteSheet.h"
#include "engine/NumberChars.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "engine/Log.h"

namespace engine {

namespace {

// A cursor over the text. A failed call leaves the cursor where it stopped and does not step back,
// so callers give up at the first false. The view is no copy: the text must outlive the parser.
class BraceParser {
public:
    explicit BraceParser(std::string_view s) : s_(s) {}

    void space() {
        while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r'))
            ++pos_;
    }
    bool expect(char c) {
        space();
        if (pos_ >= s_.size() || s_[pos_] != c) return false;
        ++pos_;
        return true;
    }
    // [+-]digits[.digits][(e|E)[+-]digits], or [+-].digits...
    bool number(float& out) {
        space();
        size_t start = pos_;
        if (pos_ < s_.size() && (s_[pos_] == '+' || s_[pos_] == '-')) ++pos_;
        size_t digits = 0;
        while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) ++pos_, ++digits;
        if (pos_ < s_.size() && s_[pos_] == '.') {
            ++pos_;
            while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) ++pos_, ++digits;
        }
        // Digits on both sides of the point are counted, so ".5" passes while a lone sign or point
        // does not.
        if (digits == 0) return false;
        if (pos_ < s_.size() && (s_[pos_] == 'e' || s_[pos_] == 'E')) {
            ++pos_;
            if (pos_ < s_.size() && (s_[pos_] == '+' || s_[pos_] == '-')) ++pos_;
            size_t exp = 0;
            while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) ++pos_, ++exp;
            // An exponent mark needs digits: "1e" fails as a whole instead of being read as 1.
            if (exp == 0) return false;
        }
        std::string_view text = s_.substr(start, pos_ - start);
        // The from_chars grammar has a leading minus but no plus.
        if (text[0] == '+') text.remove_prefix(1);
        auto [end, ec] = engine::fromChars(text.data(), text.data() + text.size(), out);
        // The whole scanned text must be used up, and a value too large for a float, such as 1e99,
        // fails.
        return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
    }
    // White space is allowed before each part, so "{ 12, -3.5 }" gives 12 and -3.5. On failure a
    // may already have been written.
    bool pair(float& a, float& b) { return expect('{') && number(a) && expect(',') && number(b) && expect('}'); }
    bool atEnd() {
        space();
        return pos_ == s_.size();
    }

private:
    std::string_view s_;
    size_t pos_ = 0;
};

std::string sheetLabel(std::string_view name) {
    return name.empty() ? std::string("(sprite sheet)") : std::string(name);
}

// Reads typed values from one frame's dictionary. A missing optional key returns true and leaves
// out untouched, so the caller's initial value serves as the default; other trouble is logged
// through bad(), whose false becomes the result. It holds references, so both names must outlive
// it.
struct FrameReader {
    const std::string& sheet;
    const std::string& frame;

    bool bad(const char* key, const char* why) const {
        logLine("sprite", "Sprite sheet %s: frame \"%s\" skipped: \"%s\" %s", sheet.c_str(), frame.c_str(), key, why);
        return false;
    }
    bool number(const PlistValue& d, const char* key, float& out, bool required) const {
        const PlistValue* v = d.find(key);
        if (!v) return !required || bad(key, "is missing");
        if (!v->isNumber()) return bad(key, "is not a number");
        out = float(v->asNumber());
        return std::isfinite(out) || bad(key, "is not finite");
    }
    bool point(const PlistValue& d, const char* key, Vec2& out, bool required) const {
        const PlistValue* v = d.find(key);
        if (!v) return !required || bad(key, "is missing");
        auto p = parsePointString(v->asString());
        if (!v->isString() || !p) return bad(key, "is not of the form {x,y}");
        out = *p;
        return true;
    }
    bool size(const PlistValue& d, const char* key, Size& out, bool required) const {
        const PlistValue* v = d.find(key);
        if (!v) return !required || bad(key, "is missing");
        auto s = parseSizeString(v->asString());
        if (!v->isString() || !s) return bad(key, "is not of the form {w,h}");
        if (s->width < 0 || s->height < 0) return bad(key, "is negative");
        out = *s;
        return true;
    }
    bool rect(const PlistValue& d, const char* key, Rect& out) const {
        const PlistValue* v = d.find(key);
        if (!v) return bad(key, "is missing");
        auto r = parseRectString(v->asString());
        if (!v->isString() || !r) return bad(key, "is not of the form {{x,y},{w,h}}");
        // Zero passes here; a stored rectangle with an empty side is refused later by
        // SpriteFrame::init().
        if (r->size.width < 0 || r->size.height < 0) return bad(key, "has a negative size");
        out = *r;
        return true;
    }
};

Size swapped(Size s) { return {s.height, s.width}; }

bool readFormat0(const PlistValue& d, const FrameReader& r, SpriteFrameInfo& f) {
    float x = 0, y = 0, w = 0, h = 0, ox = 0, oy = 0, ow = 0, oh = 0;
    if (!r.number(d, "x", x, true) || !r.number(d, "y", y, true) || !r.number(d, "width", w, true) ||
        !r.number(d, "height", h, true) || !r.number(d, "offsetX", ox, false) || !r.number(d, "offsetY", oy, false) ||
        !r.number(d, "originalWidth", ow, false) || !r.number(d, "originalHeight", oh, false))
        return false;
    if (w < 0 || h < 0) return r.bad("width", "is negative");
    f.rect = Rect(x, y, w, h);
    f.offset = Vec2(ox, oy);
    // Some writers store the original size with a sign; a missing one means untrimmed.
    f.originalSize = Size(ow != 0 ? std::fabs(ow) : w, oh != 0 ? std::fabs(oh) : h);
    return true;
}

bool readFormat1or2(const PlistValue& d, const FrameReader& r, SpriteFrameInfo& f, bool withRotation) {
    Rect frame;
    if (!r.rect(d, "frame", frame) || !r.point(d, "offset", f.offset, false) ||
        !r.size(d, "sourceSize", f.originalSize, true))
        return false;
    // Format 1 shares this reader but never looks at the flag. In format 2 a turned frame
    // {{2,2},{50,30}} becomes a stored area of 30x50 at (2,2).
    f.rotated = withRotation && d.at("rotated").asBool();
    // "frame" gives the picture's own size; stored rotated it occupies that swapped.
    f.rect = Rect(frame.origin, f.rotated ? swapped(frame.size) : frame.size);
    return true;
}

bool readFormat3(const PlistValue& d, const FrameReader& r, SpriteFrameInfo& f) {
    Rect textureRect;
    Size spriteSize;
    if (!r.rect(d, "textureRect", textureRect) || !r.point(d, "spriteOffset", f.offset, false) ||
        !r.size(d, "spriteSourceSize", f.originalSize, true) || !r.size(d, "spriteSize", spriteSize, false))
        return false;
    f.rotated = d.at("textureRotated").asBool();
    Size stored = textureRect.size;
    if (f.rotated) {
        // For a turned frame textureRect may hold either the upright or the stored size, and
        // spriteSize, the upright one, settles which. For a spriteSize of 50x30, a textureRect of
        // 30x50 is kept and one of 50x30 is swapped to 30x50. Without spriteSize, or with a square
        // one, the upright form is assumed.
        const bool alreadyStored = d.find("spriteSize") != nullptr && spriteSize.width != spriteSize.height &&
                                   textureRect.size == swapped(spriteSize);
        if (!alreadyStored) stored = swapped(textureRect.size);
    }
    f.rect = Rect(textureRect.origin, stored);
    for (const PlistValue& alias : d.at("aliases").asArray()) {
        if (alias.isString() && !alias.asString().empty()) f.aliases.push_back(alias.asString());
        else
            logLine("sprite", "Sprite sheet %s: frame \"%s\": an alias that is not a name is ignored", r.sheet.c_str(),
                    r.frame.c_str());
    }
    return true;
}

// Judges by the first entry alone; the break ends the loop when that entry has none of the known
// keys. Both that case and an empty dictionary give 0.
int inferFormat(const PlistDictionary& frames) {
    for (const auto& [name, frame] : frames) {
        if (frame.find("textureRect")) return 3;
        if (frame.find("frame")) return frame.find("rotated") || frame.find("sourceColorRect") ? 2 : 1;
        if (frame.find("x")) return 0;
        break;
    }
    return 0;
}

std::string baseName(std::string_view path) {
    size_t slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Takes the first non-empty name in the metadata, then falls back on the sheet's own:
// "ui/hero.plist" gives "hero.png". The folder is dropped because SpriteFrameCache::loadSheet()
// looks for the name relative to the sheet's folder.
std::string textureNameFor(const PlistValue& metadata, std::string_view sheetName) {
    if (const std::string& s = metadata.at("textureFileName").asString(); !s.empty()) return s;
    if (const std::string& s = metadata.at("realTextureFileName").asString(); !s.empty()) return s;
    const PlistValue& target = metadata.at("target");
    if (const std::string& s = target.at("textureFileName").asString(); !s.empty())
        return s + target.at("textureFileExtension").asString();
    std::string base = baseName(sheetName);
    const std::string ext = ".plist";
    if (base.size() >= ext.size() && base.compare(base.size() - ext.size(), ext.size(), ext) == 0)
        base.resize(base.size() - ext.size());
    return base + ".png";
}

}  // namespace

// The text must hold the pair and nothing else but white space; "{1,2}x" gives nullopt.
std::optional<Vec2> parsePointString(std::string_view text) {
    BraceParser p(text);
    float x, y;
    if (!p.pair(x, y) || !p.atEnd()) return std::nullopt;
    return Vec2(x, y);
}

// Signs are not checked here; FrameReader::size() refuses negative sizes itself.
std::optional<Size> parseSizeString(std::string_view text) {
    auto p = parsePointString(text);
    if (!p) return std::nullopt;
    return Size(p->x, p->y);
}

// "{{2,4},{30,50}}" gives origin (2,4) and size 30x50.
std::optional<Rect> parseRectString(std::string_view text) {
    BraceParser p(text);
    float x, y, w, h;
    if (!p.expect('{') || !p.pair(x, y) || !p.expect(',') || !p.pair(w, h) || !p.expect('}') || !p.atEnd())
        return std::nullopt;
    return Rect(x, y, w, h);
}

std::optional<SpriteSheetInfo> parseSpriteSheet(const PlistValue& root, std::string_view sheetName) {
    const std::string sheet = sheetLabel(sheetName);
    const PlistValue* frames = root.find("frames");
    if (!frames || !frames->isDictionary()) {
        logLine("sprite", "Sprite sheet %s: no \"frames\" dictionary, not a sprite sheet", sheet.c_str());
        return std::nullopt;
    }
    const PlistValue& metadata = root.at("metadata");
    SpriteSheetInfo info;
    const PlistValue* format = metadata.find("format");
    // The -1 lies outside the supported range, so falling back on it makes the check below refuse
    // the sheet instead of guessing a format.
    info.format = format ? int(format->asInt(-1)) : inferFormat(frames->asDictionary());
    if (info.format < 0 || info.format > 3) {
        logLine("sprite", "Sprite sheet %s: format %d is not supported (0 to 3 are)", sheet.c_str(), info.format);
        return std::nullopt;
    }
    info.textureName = textureNameFor(metadata, sheetName);
    // When the size can't be read, textureSize keeps its initial value; the bounds test below runs
    // only for a positive size.
    if (auto size = parseSizeString(metadata.at("size").asString())) info.textureSize = *size;

    for (const auto& [name, frame] : frames->asDictionary()) {
        const FrameReader reader{sheet, name};
        if (!frame.isDictionary()) {
            reader.bad("frame", "is not a dictionary");
            continue;
        }
        SpriteFrameInfo f;
        f.name = name;
        bool ok = false;
        // The range was checked above, so the four cases cover each value that gets here.
        switch (info.format) {
            case 0: ok = readFormat0(frame, reader, f); break;
            case 1: ok = readFormat1or2(frame, reader, f, false); break;
            case 2: ok = readFormat1or2(frame, reader, f, true); break;
            case 3: ok = readFormat3(frame, reader, f); break;
        }
        if (!ok) continue;
        const Size& t = info.textureSize;
        // A frame outside the stated size is only logged and still listed; SpriteFrame::init()
        // later tests it against the real texture.
        if (t.width > 0 && t.height > 0 &&
            (f.rect.minX() < 0 || f.rect.minY() < 0 || f.rect.maxX() > t.width || f.rect.maxY() > t.height))
            logLine("sprite", "Sprite sheet %s: frame \"%s\" reaches outside the %gx%g texture", sheet.c_str(),
                    name.c_str(), double(t.width), double(t.height));
        info.frames.push_back(std::move(f));
    }
    // Frames listed but none readable: the sheet gives nothing to draw, and
    // that is a failure, not an empty success.
    if (info.frames.empty() && !frames->asDictionary().empty()) {
        logLine("sprite", "Sprite sheet %s: none of its %zu frames can be read", sheet.c_str(),
                frames->asDictionary().size());
        return std::nullopt;
    }
    // Also reached with an empty list when the frames dictionary itself was empty.
    return info;
}

std::optional<SpriteSheetInfo> loadSpriteSheetFile(const std::string& path) {
    auto root = loadPlistFile(path);
    if (!root) return std::nullopt;
    // The path serves both as the label in messages and as the source of the fallback texture
    // name.
    return parseSpriteSheet(*root, path);
}

}  // namespace engine
