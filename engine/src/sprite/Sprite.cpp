/*
 * Shows a rectangle of a texture as a node, trimmed or stored turned as sprite sheets pack it. A
 * new picture goes through setFrameGeometry() or setTexture(), which update the fields and mark
 * the cached quad dirty; getQuad() rebuilds it when it is next needed. Geometry here is in points
 * while SpriteFrame is created from pixels, so getSpriteFrame() scales on the way out. Drawing
 * ends in drawQuad(), reached from draw() or from a shortcut in visit() for plain childless
 * sprites.
 */
#include "engine/Sprite.h"

#include <typeinfo>
#include <utility>

#include "engine/Log.h"
#include "engine/SpriteBatchNode.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

namespace engine {

// Undoes toNode to get into the quad's local rectangle, then interpolates. Local y runs up while v
// runs down the picture, so without a flip t = 0 at the bottom edge gives the picture's lowest
// row. Points outside the quad extrapolate, as nothing is clamped. An empty side gives 0 instead
// of a division by zero.
void SpriteQuad::texCoordAt(const Vec2& nodePoint, float& u, float& v) const {
    const Vec2 p = toNode.inverse().apply(nodePoint);
    const float s = local.size.width > 0 ? (p.x - local.minX()) / local.size.width : 0;
    const float t = local.size.height > 0 ? (p.y - local.minY()) / local.size.height : 0;
    u = tex.u0 + s * (tex.u1 - tex.u0);
    v = tex.v1 + t * (tex.v0 - tex.v1);
}

// ---- creation ----

Sprite* Sprite::create() {
    auto* s = new Sprite();
    return autoreleased(s, s->init());
}

Sprite* Sprite::create(const std::string& file) {
    auto* s = new Sprite();
    return autoreleased(s, s->initWithFile(file));
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    auto* s = new Sprite();
    return autoreleased(s, s->initWithFile(file, rect));
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    auto* s = new Sprite();
    return autoreleased(s, s->initWithTexture(texture));
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect, bool rotated) {
    auto* s = new Sprite();
    return autoreleased(s, s->initWithTexture(texture, rect, rotated));
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    auto* s = new Sprite();
    return autoreleased(s, s->initWithSpriteFrame(frame));
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    auto* s = new Sprite();
    return autoreleased(s, s->initWithSpriteFrameName(name));
}

Sprite::Sprite() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

Sprite::~Sprite() = default;

// Leaves hasRect_ false, which makes the sprite draw nothing and lets the first setTexture() take
// the whole texture.
bool Sprite::init() {
    if (!Node::init()) return false;
    texture_ = nullptr;
    frame_ = nullptr;
    rect_ = Rect();
    rotated_ = false;
    hasRect_ = false;
    offset_ = Vec2();
    setContentSize(Size());
    markQuadDirty();
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    Texture* texture = TextureCache::getInstance().addImage(file);
    if (!texture) {
        logLine("sprite", "Can't make a sprite of picture file: %s", file.c_str());
        return false;
    }
    return initWithTexture(texture);
}

bool Sprite::initWithFile(const std::string& file, const Rect& rect) {
    Texture* texture = TextureCache::getInstance().addImage(file);
    if (!texture) {
        logLine("sprite", "Can't make a sprite of picture file: %s", file.c_str());
        return false;
    }
    return initWithTexture(texture, rect, false);
}

bool Sprite::initWithTexture(Texture* texture) {
    if (!texture) {
        logLine("sprite", "Can't make a sprite of a null texture");
        return false;
    }
    const Size size = texture->getContentSize();
    return initWithTexture(texture, Rect(0, 0, size.width, size.height), false);
}

bool Sprite::initWithTexture(Texture* texture, const Rect& rect) { return initWithTexture(texture, rect, false); }

bool Sprite::initWithTexture(Texture* texture, const Rect& rect, bool rotated) {
    if (!texture) {
        logLine("sprite", "Can't make a sprite of a null texture");
        return false;
    }
    if (!Node::init()) return false;
    // A turned rect is the area as stored, so the picture's size is swapped: stored 30x50 gives a
    // content size of 50x30.
    const Size untrimmed = rotated ? Size(rect.size.height, rect.size.width) : rect.size;
    setFrameGeometry(texture, rect, rotated, Vec2(), untrimmed);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        logLine("sprite", "Can't make a sprite of a null sprite frame");
        return false;
    }
    if (!Node::init()) return false;
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    if (!frame) {
        logLine("sprite", "Can't make a sprite: no sprite frame named %s", name.c_str());
        return false;
    }
    return initWithSpriteFrame(frame);
}

// ---- what is shown ----

float Sprite::textureScale() const {
    // Pixels per point: a texture 200 pixels wide with a content width of 100 gives 2. Without a
    // usable texture the factor is 1, so callers can multiply by it unconditionally.
    if (!texture_) return 1;
    const Size points = texture_->getContentSize();
    return points.width > 0 ? float(texture_->getPixelsWide()) / points.width : 1.f;
}

// Sets the picture's fields together so that none is left over from the previous picture. It
// clears frame_, so setSpriteFrame() must store its frame after this call. hasRect_ becomes true
// even with a null texture, in which case drawQuad() passes on texture id 0.
void Sprite::setFrameGeometry(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                              const Size& untrimmedSize) {
    // Only a real change of texture makes a batch parent look at its children again; moving
    // between frames of one texture costs it nothing.
    if (texture != texture_.get()) textureChanging();
    texture_ = texture;
    frame_ = nullptr;
    rect_ = rect;
    rotated_ = rotated;
    offset_ = offset;
    hasRect_ = true;
    setContentSize(untrimmedSize);
    markQuadDirty();
}

// A sprite that has no rectangle yet takes the whole texture and its size. Otherwise the old
// rectangle and content size stay, so a texture of the same layout can be swapped in. Null is
// accepted and also keeps the rectangle.
void Sprite::setTexture(Texture* texture) {
    if (texture == texture_.get()) return;
    if (texture && !hasRect_) {
        const Size size = texture->getContentSize();
        setFrameGeometry(texture, Rect(0, 0, size.width, size.height), false, Vec2(), size);
        return;
    }
    textureChanging();
    texture_ = texture;
    // The remembered frame belongs to the old texture; getSpriteFrame() now builds one from the
    // fields instead.
    frame_ = nullptr;
    markQuadDirty();
}

void Sprite::textureChanging() {
    if (SpriteBatchNode* batch = getBatchNode()) batch->recheckChildren();
}

void Sprite::setTexture(const std::string& file) {
    if (Texture* texture = TextureCache::getInstance().addImage(file)) setTexture(texture);
    else logLine("sprite", "Can't show picture file: %s", file.c_str());
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    setFrameGeometry(texture_.get(), rect, rotated, Vec2(), untrimmedSize);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        logLine("sprite", "Sprite: ignoring a null sprite frame");
        return;
    }
    // setFrameGeometry() clears frame_, which may be the last reference to this very frame when a
    // sprite is given its own; hold keeps it alive until it is stored again.
    RefPtr<SpriteFrame> hold(frame);
    setFrameGeometry(frame->getTexture(), frame->getRect(), frame->isRotated(), frame->getOffset(),
                     frame->getOriginalSize());
    frame_ = frame;
}

void Sprite::setSpriteFrame(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    if (!frame) {
        logLine("sprite", "Sprite: no sprite frame named %s", name.c_str());
        return;
    }
    setSpriteFrame(frame);
}

// Without a stored frame, one is built from the current fields, multiplied by textureScale()
// because SpriteFrame takes pixels. It is not kept, so each such call makes a new object;
// isFrameDisplayed() compares by value instead.
SpriteFrame* Sprite::getSpriteFrame() const {
    if (frame_) return frame_.get();
    if (!texture_ || !hasRect_) return nullptr;
    const float s = textureScale();
    return SpriteFrame::createWithTexture(texture_.get(), Rect(rect_.origin * s, rect_.size * s), rotated_, offset_ * s,
                                          getContentSize() * s);
}

// Another frame object counts as displayed when its point values match the fields. A content size
// changed since then makes that match fail, unless it is the very frame stored.
bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    if (!frame || frame->getTexture() != texture_.get() || !hasRect_) return false;
    if (frame == frame_.get()) return true;
    return frame->isRotated() == rotated_ && frame->getRect() == rect_ && frame->getOffset() == offset_ &&
           frame->getOriginalSize() == getContentSize();
}

// ---- look ----

void Sprite::setFlippedX(bool flipped) {
    if (flipX_ == flipped) return;
    flipX_ = flipped;
    markQuadDirty();
}

void Sprite::setFlippedY(bool flipped) {
    if (flipY_ == flipped) return;
    flipY_ = flipped;
    markQuadDirty();
}

// Only a direct parent counts; a sprite nested deeper under a batch gets null.
SpriteBatchNode* Sprite::getBatchNode() const { return dynamic_cast<SpriteBatchNode*>(getParent()); }

// ---- drawing ----

const SpriteQuad& Sprite::getQuad() const {
    // The size is compared too, so a change of content size alone is enough to move the quad.
    if (quadDirty_ || !(quadForSize_ == getContentSize())) rebuildQuad();
    return quad_;
}

void Sprite::rebuildQuad() const {
    quadDirty_ = false;
    const Size content = getContentSize();
    quadForSize_ = content;
    quad_ = SpriteQuad();
    if (!hasRect_) {
        quad_.local = Rect();
        return;
    }
    // The trimmed picture's size and its lower-left corner in the untrimmed
    // one (y up): centred, then moved by the offset; mirrored by the flips.
    const Size trimmed = rotated_ ? Size(rect_.size.height, rect_.size.width) : rect_.size;
    // With content 100x80, trimmed 60x40 and offset (5,-10) the corner is (25,10); flipped it
    // becomes 100-25-60 = 15 in x and 80-10-40 = 30 in y.
    float x = (content.width - trimmed.width) * 0.5f + offset_.x;
    float y = (content.height - trimmed.height) * 0.5f + offset_.y;
    if (flipX_) x = content.width - x - trimmed.width;
    if (flipY_) y = content.height - y - trimmed.height;

    TexRect tex;
    if (texture_) {
        const Size t = texture_->getContentSize();
        if (t.width > 0 && t.height > 0) {
            tex.u0 = rect_.minX() / t.width;
            tex.u1 = rect_.maxX() / t.width;
            tex.v0 = rect_.minY() / t.height;
            tex.v1 = rect_.maxY() / t.height;
        }
    }
    if (!rotated_) {
        quad_.local = Rect(0, 0, trimmed.width, trimmed.height);
        quad_.toNode = AffineTransform{1, 0, 0, 1, x, y};
        quad_.translationOnly = true;
        if (flipX_) std::swap(tex.u0, tex.u1);
        if (flipY_) std::swap(tex.v0, tex.v1);
    } else {
        // The stored area, upright in a space of its own (width = the
        // picture's height), turned a quarter clockwise onto the picture:
        // (sx, sy) -> (H - sy, sx) with H the stored area's height.
        const float storedH = rect_.size.height;
        quad_.local = Rect(0, 0, rect_.size.width, rect_.size.height);
        // The right-hand matrix applies first. For a stored area 30 wide and 50 high, (0,0) lands
        // on (50,0) and (30,50) on (0,30), filling the 50x30 picture; the left one then moves it
        // to its corner.
        quad_.toNode = AffineTransform{1, 0, 0, 1, x, y} * AffineTransform{0, 1, -1, 0, storedH, 0};
        // The picture's x runs down the stored area's y (the v axis), its y
        // along the stored area's x (the u axis).
        if (flipX_) std::swap(tex.v0, tex.v1);
        if (flipY_) std::swap(tex.u0, tex.u1);
    }
    quad_.tex = tex;
}

inline void Sprite::drawQuad(DrawList& list, const AffineTransform& nodeToWorld) {
    const uint8_t alpha = getDisplayedOpacity();
    if (alpha == 0 || !hasRect_) return;
    TextureId id = 0;
    if (texture_) {
        id = texture_->id();
        if (id == 0) return;  // cut off from its device
    }
    const SpriteQuad& quad = getQuad();
    if (quad.empty()) return;
    // The node's own colour read in place unless one cascades from above (the
    // 3-byte value getDisplayedColor() hands back goes through the stack).
    const Color3B& own = getColor();
    Color4B color{own.r, own.g, own.b, alpha};
    if (getParent() && getParent()->isCascadeColorEnabled()) {
        const Color3B c = getDisplayedColor();
        color = {c.r, c.g, c.b, alpha};
    }
    const AffineTransform m =
        quad.translationOnly ? nodeToWorld.translated(quad.toNode.tx, quad.toNode.ty) : nodeToWorld * quad.toNode;
    list.addQuad(id, blend_, m, quad.local.size, quad.tex, color);
}

void Sprite::draw(DrawList& list, const AffineTransform& nodeToWorld) { drawQuad(list, nodeToWorld); }

// A childless plain Sprite skips Node::visit(), so this path has to test visibility and build the
// matrix itself. Subclasses take the long way, since they may override draw().
void Sprite::visit(DrawList& list, const AffineTransform& parentToWorld) {
    // (Comparing the type records themselves can only miss a plain sprite,
    // never take a subclass for one.)
    if (getChildrenCount() != 0 || &typeid(*this) != &typeid(Sprite)) {
        Node::visit(list, parentToWorld);
        return;
    }
    if (!isVisible()) return;
    drawQuad(list, parentToWorld * getNodeToParentTransform());
}

}  // namespace engine
