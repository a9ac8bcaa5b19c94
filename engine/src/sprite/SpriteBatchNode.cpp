/*
 * Holds sprites that share one texture. It turns away children of another kind or texture when
 * they are added and, since a child may change its texture later, checks again while visiting.
 * Drawing itself is left to Node::visit(); this class only watches over the shared texture.
 */
#include "engine/SpriteBatchNode.h"

#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"

namespace engine {

SpriteBatchNode* SpriteBatchNode::create(const std::string& file, size_t capacity) {
    auto* batch = new SpriteBatchNode();
    return autoreleased(batch, batch->initWithFile(file, capacity));
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture* texture, size_t capacity) {
    auto* batch = new SpriteBatchNode();
    return autoreleased(batch, batch->initWithTexture(texture, capacity));
}

bool SpriteBatchNode::initWithTexture(Texture* texture, size_t capacity) {
    if (!texture) {
        logLine("sprite", "Can't make a sprite batch without a texture");
        return false;
    }
    if (!Node::init()) return false;
    texture_ = texture;
    capacity_ = capacity;
    return true;
}

bool SpriteBatchNode::initWithFile(const std::string& file, size_t capacity) {
    Texture* texture = TextureCache::getInstance().addImage(file);
    if (!texture) {
        logLine("sprite", "Can't make a sprite batch of picture file: %s", file.c_str());
        return false;
    }
    return initWithTexture(texture, capacity);
}

// Each addChild() overload asks this first, and a refused child is simply not added; the caller
// gets no sign but the log. Null is refused without a log line.
bool SpriteBatchNode::accepts(const Node* child) const {
    if (!child) return false;
    const auto* sprite = dynamic_cast<const Sprite*>(child);
    if (!sprite) {
        logLine("sprite", "A sprite batch takes only sprites");
        return false;
    }
    // Textures are compared by pointer, so two texture objects holding equal pictures do not
    // match.
    if (sprite->getTexture() != texture_.get()) {
        const Texture* t = sprite->getTexture();
        logLine("sprite", "A sprite batch of texture %s can't take a sprite of texture %s",
                texture_ ? texture_->getName().c_str() : "(none)", t ? t->getName().c_str() : "(none)");
        return false;
    }
    return true;
}

void SpriteBatchNode::addChild(Node* child) {
    if (accepts(child)) Node::addChild(child);
}

void SpriteBatchNode::addChild(Node* child, int localZOrder) {
    if (accepts(child)) Node::addChild(child, localZOrder);
}

void SpriteBatchNode::addChild(Node* child, int localZOrder, int tag) {
    if (accepts(child)) Node::addChild(child, localZOrder, tag);
}

void SpriteBatchNode::addChild(Node* child, int localZOrder, const std::string& name) {
    if (accepts(child)) Node::addChild(child, localZOrder, name);
}

void SpriteBatchNode::visit(DrawList& list, const AffineTransform& parentToWorld) {
    // A dynamic cast per child and frame would cost about as much as drawing
    // the sprite: the children are looked at when their number changes or a
    // child's texture did.
    if (!warned_ && isVisible() && (recheck_ || getChildrenCount() != checkedCount_)) {
        recheck_ = false;
        checkedCount_ = getChildrenCount();
        for (const auto& child : getChildren()) {
            const auto* sprite = dynamic_cast<const Sprite*>(child);
            if (!sprite || sprite->getTexture() != texture_.get()) {
                // Once this is set, later visits skip the check, so the message is not repeated
                // every frame.
                warned_ = true;
                logLine("sprite", "Sprite batch of texture %s holds a child of another texture; it draws apart",
                        texture_->getName().c_str());
                break;
            }
        }
    }
    Node::visit(list, parentToWorld);
}

}  // namespace engine
