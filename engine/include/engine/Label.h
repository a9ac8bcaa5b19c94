#pragma once
// A text label in a TrueType / OpenType font: the text is laid out with
// layoutText (bidirectional, shaped, wrapped and aligned in an optional
// box), rendered with renderText into one picture, uploaded as a texture and
// drawn as one quad.
//
//     auto* title = engine::Label::create("Level complete", "fonts/Lucida Bright.ttf", 45);
//     title->setPosition(cx, 342);                  // anchored at its centre
//     box->addChild(title, 4);
//
//     auto* message = engine::Label::create(text, "fonts/Lucida Bright.ttf", 35, {585, 112},
//                                           engine::TextHAlign::Center, engine::TextVAlign::Center);
//
// - The font file name is looked up along the search paths (FileUtils), so a
//   language folder may carry its own font under the same name; the lookup
//   happens when the label is made and when setFontFile is called. A font
//   that can't be found or loaded is logged; the label then measures as
//   empty and draws nothing (initWithFont and setFontFile return false).
// - The content size is the layout's size: the box when dimensions are
//   given (a zero height follows the text), else the text's tight size. It
//   is up to date as soon as a setter returns. The anchor is the centre.
// - Font size is in design units (the em size), rounded to whole pixels.
// - The text is rendered white and tinted when drawn by the text colour
//   times the node's displayed colour and opacity (cascading from parents
//   that enable it), so colour changes and fades never re-render.
// - Re-rendering is lazy: a change of text, font, size, box or alignment
//   marks the picture stale, and it is rendered and uploaded again before the
//   next draw (or when getTexture() is asked). Nothing that did not change
//   is rendered again. The headless build takes the same path: it measures
//   identically and its render device accepts the texture.
// - The text is shaped for the application's language (CJK glyph forms).
// - The picture is rasterised for the screen's pixels: where one design unit
//   covers more than one screen pixel (a large frame, a window showing the
//   frame enlarged), the glyphs are rendered that much larger, in steps of a
//   quarter, and the picture drawn back at the layout's size, so text stays
//   as sharp as at the design size. The layout itself (content size, lines)
//   never depends on the screen.

#include <memory>
#include <string>

#include "engine/Node.h"
#include "engine/TextLayout.h"
#include "engine/Texture.h"
#include "engine/Types.h"

namespace engine {

class Font;

class Label : public Node {
public:
    static constexpr float kDefaultFontSize = 12;

    // Always gives a label (autoreleased): with a missing font it measures
    // as empty, after a log line. Classes deriving from Label that must fail
    // instead check the result of initWithFont.
    static Label* create(const std::string& text, const std::string& fontFile, float fontSize,
                         const Size& dimensions = {0, 0}, TextHAlign hAlign = TextHAlign::Left,
                         TextVAlign vAlign = TextVAlign::Top);

    Label();
    ~Label() override;

    // ---- text and style ----
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }

    // Looks the name up along the search paths and loads the font; false
    // (with a log line) when it can't, and the label then shows nothing.
    bool setFontFile(const std::string& fontFile);
    const std::string& getFontFile() const { return fontFile_; }
    // The file the name resolved to ("" when none).
    const std::string& getFontPath() const { return fontPath_; }
    // True when the label has a usable font at its size.
    bool hasFont() const { return font_ != nullptr; }

    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }

    // The layout box: width 0 means no wrapping, height 0 follows the text.
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return style_.dimensions; }

    void setHorizontalAlignment(TextHAlign align);
    TextHAlign getHorizontalAlignment() const { return style_.hAlign; }
    void setVerticalAlignment(TextVAlign align);
    TextVAlign getVerticalAlignment() const { return style_.vAlign; }

    // The colour of the glyphs (white by default), alpha included.
    void setTextColor(const Color4B& color) { textColor_ = color; }
    const Color4B& getTextColor() const { return textColor_; }

    // ---- results ----
    // The current layout (lines, glyphs, size).
    const TextLayout& getLayout() const { return layout_; }
    // The rendered text, made now if it is stale; null when there is
    // nothing to show (empty text, no font) or no render device.
    Texture* getTexture();
    // How often the text was rendered into a picture so far.
    unsigned renderCount() const { return renderCount_; }
    // Picture pixels per design unit of the current picture (1 at the design size).
    float rasterScale() const { return rasterScale_; }
    // The step a screen of `screenPixelsPerUnit` is rasterised at for a font
    // of `fontSize`: a whole number of quarters, at least 1, rounded up, and
    // small enough for the font cache's sizes.
    static float rasterScaleFor(float screenPixelsPerUnit, float fontSize);

    void draw(DrawList& list, const AffineTransform& nodeToWorld) override;

protected:
    // The set-up step for classes that derive from Label: false when the
    // font can't be used (the label is then valid and empty).
    virtual bool initWithFont(const std::string& text, const std::string& fontFile, float fontSize,
                              const Size& dimensions, TextHAlign hAlign, TextVAlign vAlign);
    // Lays the text out again and updates the content size; marks the
    // picture stale. Called by every setter that changes the layout.
    virtual void relayout();

private:
    void loadFont();
    void renderNow();

    std::string text_;
    std::string fontFile_;
    std::string fontPath_;
    float fontSize_ = kDefaultFontSize;
    std::shared_ptr<Font> font_;
    std::shared_ptr<Font> rasterFont_;  // font_'s face at fontSize_ x rasterScale_
    float wantedScale_ = 1;             // what the screen asked for at the last draw
    float rasterScale_ = 1;             // what the picture was made at (smaller when that was too large)
    TextStyle style_;
    Color4B textColor_{255, 255, 255, 255};

    TextLayout layout_;
    RefPtr<Texture> texture_;
    bool stale_ = true;
    unsigned renderCount_ = 0;
};

}  // namespace engine
