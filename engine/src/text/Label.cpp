/*
 * Shows a string as one textured quad. Changes to text, font or box lay the text out at once, so
 * the content size is right immediately, but only mark the picture stale. The picture is rendered
 * when getTexture is called, normally from draw, so several changes in a frame cost one render. It
 * is drawn in white and tinted by the quad's color, so color changes need no new picture. When the
 * screen magnifies the label, the glyphs are rendered at a larger size and the quad is scaled back
 * to layout units.
 */
#include "engine/Label.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Application.h"
#include "engine/DrawList.h"
#include "engine/FileUtils.h"
#include "engine/FontCache.h"
#include "engine/Log.h"
#include "engine/TextRenderer.h"

namespace engine {

Label* Label::create(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
                     TextHAlign hAlign, TextVAlign vAlign) {
    auto* label = new Label();
    label->initWithFont(text, fontFile, fontSize, dimensions, hAlign, vAlign);  // usable even without its font
    return autoreleased(label, true);
}

Label::Label() = default;
Label::~Label() = default;

// The result tells whether the font loaded; without one the label is still initialised, measures
// as empty and can be given another font later.
bool Label::initWithFont(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
                         TextHAlign hAlign, TextVAlign vAlign) {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    text_ = text;
    fontFile_ = fontFile;
    fontSize_ = fontSize;
    style_.dimensions = dimensions;
    style_.hAlign = hAlign;
    style_.vAlign = vAlign;
    loadFont();
    relayout();
    return hasFont();
}

void Label::loadFont() {
    // The old font is dropped first, so a failed change leaves the label without a font instead of
    // showing the previous one.
    font_.reset();
    fontPath_.clear();
    FileUtils& files = FileUtils::getInstance();
    if (!files.isFileExist(fontFile_)) {
        logLine("label", "Can't find font file: %s", fontFile_.c_str());
        return;
    }
    fontPath_ = files.fullPathForFilename(fontFile_);
    const long pixels = std::lround(fontSize_);
    // Written as a negated comparison so that NaN is rejected too.
    if (!(fontSize_ > 0) || pixels < FontCache::kMinPixelSize || pixels > FontCache::kMaxPixelSize) {
        logLine("label", "Font size %g is out of range for %s", double(fontSize_), fontFile_.c_str());
        return;
    }
    font_ = FontCache::instance().font(fontPath_, int(pixels));  // logs when it fails
}

// There is no check for an unchanged name, so setting the same file again retries a load that
// failed.
bool Label::setFontFile(const std::string& fontFile) {
    fontFile_ = fontFile;
    loadFont();
    relayout();
    return hasFont();
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

void Label::setFontSize(float size) {
    if (size == fontSize_) return;
    fontSize_ = size;
    loadFont();
    relayout();
}

void Label::setDimensions(const Size& dimensions) {
    if (dimensions == style_.dimensions) return;
    style_.dimensions = dimensions;
    relayout();
}

void Label::setHorizontalAlignment(TextHAlign align) {
    if (align == style_.hAlign) return;
    style_.hAlign = align;
    relayout();
}

void Label::setVerticalAlignment(TextVAlign align) {
    if (align == style_.vAlign) return;
    style_.vAlign = align;
    relayout();
}

void Label::relayout() {
    // Read at each layout, so a language change reaches this label only when it is next laid out.
    style_.language = Application::getInstance().getLanguageCode();
    if (font_) {
        layout_ = layoutText(font_, text_, style_);
    } else {
        layout_ = TextLayout{};  // measures as empty
    }
    setContentSize(layout_.size);
    stale_ = true;
}

// Rounds up to quarter steps, so small zoom changes reuse the picture: 1.3 gives ceil(5.19) / 4 =
// 1.5. The 0.01 keeps an exact 1.5, perhaps with slight float noise, from jumping to 1.75. The cap
// rounds down, so the enlarged font stays within the largest allowed size.
float Label::rasterScaleFor(float screenPixelsPerUnit, float fontSize) {
    if (!(screenPixelsPerUnit > 1) || !std::isfinite(screenPixelsPerUnit)) return 1;
    float scale = std::ceil(screenPixelsPerUnit * 4 - 0.01f) / 4;
    if (fontSize > 0) scale = std::min(scale, std::floor(float(FontCache::kMaxPixelSize) / fontSize * 4) / 4);
    return std::max(1.f, scale);
}

void Label::renderNow() {
    // Cleared before the work, so a render that fails isn't repeated every frame; it waits for a
    // new layout or scale.
    stale_ = false;
    if (!font_ || layout_.empty()) {
        texture_ = nullptr;
        return;
    }
    // A picture too large for a texture at this scale is made at a smaller one.
    float scale = wantedScale_;
    // Rounding down to a quarter keeps the longer side within the limit. For instance, a limit of
    // 4096 and a side of 1500 give 2.73, then 2.5. The scale doesn't go below 1.
    const float largest = std::max(layout_.size.width, layout_.size.height);
    if (largest * scale > float(kMaxTextImageSide))
        scale = std::max(1.f, std::floor(float(kMaxTextImageSide) / largest * 4) / 4);
    // The pixel count grows with the square of the scale, hence the square root.
    if (double(layout_.size.width) * layout_.size.height * scale * scale > double(kMaxTextImagePixels))
        scale = std::max(
            1.f,
            float(std::floor(
                      std::sqrt(double(kMaxTextImagePixels) / (double(layout_.size.width) * layout_.size.height)) * 4) /
                  4));
    rasterScale_ = scale;
    rasterFont_.reset();
    if (scale > 1) rasterFont_ = FontCache::instance().font(fontPath_, int(std::lround(fontSize_ * scale)));
    // Covers both a plain scale of 1 and a larger font that couldn't be made. rasterScale_ must
    // match the picture, as draw divides by it.
    if (!rasterFont_) rasterScale_ = scale = 1;
    Image image =
        scale > 1 ? renderText(layout_, scale, *rasterFont_) : renderText(layout_);  // white; tinted when drawn
    ++renderCount_;
    if (image.empty()) {
        texture_ = nullptr;
        return;
    }
    // Same size: the pixels are replaced in place; else a new texture.
    if (texture_ && texture_->isValid() && texture_->getPixelsWide() == image.width &&
        texture_->getPixelsHigh() == image.height && texture_->getPixelFormat() == image.format &&
        texture_->updateWithImage(image))
        return;
    texture_ = Texture::createWithImage(std::move(image), "label text");
}

Texture* Label::getTexture() {
    // A texture cut off from its device (the runner was reset) is made again.
    if (stale_ || (texture_ && !texture_->isValid())) renderNow();
    return texture_.get();
}

void Label::draw(DrawList& list, const AffineTransform& nodeToWorld) {
    if (!font_ || layout_.empty()) return;
    const uint8_t opacity = getDisplayedOpacity();
    const unsigned alpha = unsigned(textColor_.a) * opacity / 255u;
    if (alpha == 0) return;  // a stale picture can wait until it shows
    // The scale must be settled before getTexture, which renders with wantedScale_.
    const float wanted = rasterScaleFor(list.screenPixelsPerUnit(), fontSize_);
    if (wanted != wantedScale_) {
        wantedScale_ = wanted;
        stale_ = true;
    }
    Texture* texture = getTexture();
    if (!texture) return;
    // Multiplies text color and node color per channel, with 255 as one: 200 * 128 / 255 = 100.
    const Color3B tint = getDisplayedColor();
    const Color4B color{uint8_t(unsigned(textColor_.r) * tint.r / 255u),
                        uint8_t(unsigned(textColor_.g) * tint.g / 255u),
                        uint8_t(unsigned(textColor_.b) * tint.b / 255u), uint8_t(alpha)};
    // The picture is the layout's size rounded up to whole pixels; its top
    // edge is the top of the content rectangle.
    const float w = float(texture->getPixelsWide()) / rasterScale_;
    const float h = float(texture->getPixelsHigh()) / rasterScale_;
    // Aligning the top edges lets the rounding surplus hang below: a height of 20.3 with a 21-unit
    // picture starts at y = -0.7.
    const float top = getContentSize().height;
    list.addQuad(texture->id(), BlendMode::Normal, nodeToWorld, Rect(0, top - h, w, h), TexRect{}, color);
}

}  // namespace engine
