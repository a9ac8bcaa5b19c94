#pragma once
// A parent for many sprites of one texture, drawn as one run.
//
// The draw list already merges consecutive quads of one texture, blend mode
// and clip rectangle into one draw call; the batch node's part is to hold
// only sprites of its texture, in the usual child order (z-order, then
// arrival), so that nothing of another texture lands between them. Adding a
// node that is not a sprite of the batch's texture is refused with a log
// line; a child that changes its texture later still draws, in a run of its
// own (logged once per batch).
//
//     auto* batch = engine::SpriteBatchNode::create("choose-map.pvr.ccz", 29);
//     for (...) batch->addChild(engine::Sprite::createWithSpriteFrameName("ui03_frame.png"));
//
// The children keep their own blend modes; sprites of one batch should share
// one to stay in one run.

#include <cstddef>
#include <string>

#include "engine/Node.h"
#include "engine/RefPtr.h"
#include "engine/Texture.h"

namespace engine {

class Sprite;

class SpriteBatchNode : public Node {
public:
    static constexpr size_t kDefaultCapacity = 29;

    // The texture through the texture cache; null when it can't be loaded.
    static SpriteBatchNode* create(const std::string& file, size_t capacity = kDefaultCapacity);
    static SpriteBatchNode* createWithTexture(Texture* texture, size_t capacity = kDefaultCapacity);

    virtual bool initWithTexture(Texture* texture, size_t capacity);
    virtual bool initWithFile(const std::string& file, size_t capacity);

    Texture* getTexture() const { return texture_.get(); }
    // The number of sprites the batch was made for (a hint; it grows as needed).
    size_t getCapacity() const { return capacity_; }

    // Only sprites of the batch's texture are taken.
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, int tag);
    void addChild(Node* child, int localZOrder, const std::string& name);
    // Whether `child` may join the batch (logs why not).
    bool accepts(const Node* child) const;

    // A child sprite calls it when its texture changes: the next frame looks
    // at the children again (they are looked at when their number changes or
    // after this call, not every frame).
    void recheckChildren() { recheck_ = true; }

    void visit(DrawList& list, const AffineTransform& parentToWorld) override;

private:
    RefPtr<Texture> texture_;
    size_t capacity_ = kDefaultCapacity;
    bool warned_ = false;
    bool recheck_ = true;
    size_t checkedCount_ = 0;
};

}  // namespace engine
