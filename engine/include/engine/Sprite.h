#pragma once
// A node that shows a picture: a whole texture, a rectangle of one, or a
// sprite frame (which may be stored rotated in its texture and trimmed of its
// transparent border).
//
// Size and placement: the content size is the picture's untrimmed size in
// points; the anchor point defaults to the centre. A trimmed frame draws only
// its pixels, as one quad placed where they sat in the untrimmed picture, so
// anchor, bounding box and hit tests behave as if the border were still there.
// Flipping mirrors the whole untrimmed picture (the trimmed quad moves to
// the mirrored place too).
//
// Drawing: one quad through DrawList::addQuad with the sprite's texture and
// blend mode (Normal by default; Additive for glows), coloured by the
// displayed colour and opacity (which cascade from parents that ask for it).
// Consecutive sprites of one texture and blend mode therefore form one run.
// A sprite without a texture draws nothing unless it was given a texture rect,
// which it then fills with its plain colour.
//
// Two-step construction, open to subclasses (the game's touchable sprites
// and buttons derive from Sprite and call the init functions from their own
// factories):
//
//     class Badge : public engine::Sprite {
//     public:
//         static Badge* create(const std::string& frameName) {
//             auto* b = new Badge();
//             return engine::autoreleased(b, b->initWithSpriteFrameName(frameName));
//         }
//     };
//
// Rectangles given to a sprite (create(file, rect), setTextureRect) are in
// points of the texture (pixels divided by the content scale factor), with
// the origin at the texture's top-left corner and y down, as in the picture
// file.

#include <string>

#include "engine/DrawList.h"
#include "engine/Node.h"
#include "engine/RefPtr.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture.h"

namespace engine {

class SpriteBatchNode;

// Where a sprite's quad lies and which texels it shows. `local` is a
// rectangle of a space of its own; `toNode` maps that space into the
// sprite's node space (a translation, turned by 90 degrees for a rotated
// frame). The corners of `local` get the texture coordinates the way
// DrawList::addQuad gives them: lower left (u0, v1), lower right (u1, v1),
// upper right (u1, v0), upper left (u0, v0).
struct SpriteQuad {
    AffineTransform toNode;
    Rect local;  // from the origin: drawn through DrawList::addQuad's size form
    TexRect tex;
    bool translationOnly = false;  // toNode only moves (an upright frame): drawing skips the product

    bool empty() const { return local.size.width <= 0 || local.size.height <= 0; }
    // The quad as an axis-aligned rectangle of node space.
    Rect nodeRect() const { return toNode.applyToRect(local); }
    // The texture coordinate at a point of node space (linear over the quad,
    // so points outside it extrapolate).
    void texCoordAt(const Vec2& nodePoint, float& u, float& v) const;
};

class Sprite : public Node {
public:
    static Sprite* create();
    // The whole picture of a file, loaded through the texture cache.
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithTexture(Texture* texture, const Rect& rect, bool rotated = false);
    // Null for a null frame.
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // Looks the frame up in the sprite-frame cache; null with a log line
    // when it is not there.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    Sprite();
    ~Sprite() override;

    // An empty sprite (no texture, size 0).
    bool init() override;
    virtual bool initWithFile(const std::string& file);
    virtual bool initWithFile(const std::string& file, const Rect& rect);
    virtual bool initWithTexture(Texture* texture);
    virtual bool initWithTexture(Texture* texture, const Rect& rect);
    virtual bool initWithTexture(Texture* texture, const Rect& rect, bool rotated);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    virtual bool initWithSpriteFrameName(const std::string& name);

    // ---- what is shown ----
    // Replaces the texture. A sprite that had none takes the whole new
    // texture as its rect; otherwise the rect stays.
    virtual void setTexture(Texture* texture);
    void setTexture(const std::string& file);
    Texture* getTexture() const { return texture_.get(); }

    // An untrimmed area of the texture; the content size becomes its size.
    virtual void setTextureRect(const Rect& rect);
    // The area may be stored rotated; the content size becomes
    // `untrimmedSize`, with the area centred in it.
    virtual void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rotated_; }
    // The trimmed quad's offset from the centre (points, y up, before flips).
    const Vec2& getUnflippedOffset() const { return offset_; }

    // Shows a frame: texture, area, rotation, offset and untrimmed size all
    // come from it. A null frame is ignored (logged).
    virtual void setSpriteFrame(SpriteFrame* frame);
    // Looks the name up in the sprite-frame cache; nothing changes (and a
    // line is logged) when it is missing.
    void setSpriteFrame(const std::string& name);
    // The frame on show: the one last set, or one made from the texture and
    // rect (autoreleased). Null without a texture.
    SpriteFrame* getSpriteFrame() const;
    // Whether the sprite shows this frame's area of this frame's texture.
    bool isFrameDisplayed(const SpriteFrame* frame) const;

    // ---- look ----
    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }
    void setBlendMode(BlendMode blend) { blend_ = blend; }
    BlendMode getBlendMode() const { return blend_; }

    // The quad the sprite draws, in its own node space.
    const SpriteQuad& getQuad() const;
    // The batch node this sprite is a child of, if any.
    SpriteBatchNode* getBatchNode() const;

    void draw(DrawList& list, const AffineTransform& nodeToWorld) override;
    // A sprite without children that is a plain Sprite (no subclass that
    // may draw otherwise) draws its quad straight from here, without the
    // virtual draw() call: most of a frame's nodes are such sprites.
    void visit(DrawList& list, const AffineTransform& parentToWorld) override;

protected:
    // The texture, area (points), rotation, offset (points, y up) and
    // untrimmed size (points) in one go; the quad is rebuilt.
    void setFrameGeometry(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                          const Size& untrimmedSize);

private:
    void markQuadDirty() { quadDirty_ = true; }
    // Tells a batch parent that the texture is about to change.
    void textureChanging();
    void rebuildQuad() const;
    void drawQuad(DrawList& list, const AffineTransform& nodeToWorld);
    float textureScale() const;

    // What drawing reads first, together.
    RefPtr<Texture> texture_;
    mutable SpriteQuad quad_;
    mutable Size quadForSize_;  // the content size the quad was built for
    mutable bool quadDirty_ = true;
    bool hasRect_ = false;
    BlendMode blend_ = BlendMode::Normal;
    bool rotated_ = false;
    bool flipX_ = false, flipY_ = false;
    RefPtr<SpriteFrame> frame_;  // the frame last set, until the area changes otherwise
    Rect rect_;
    Vec2 offset_;
};

}  // namespace engine
