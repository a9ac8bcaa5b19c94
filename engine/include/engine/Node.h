#pragma once
// The scene graph's node: a transform, a place among its siblings, a look
// (opacity, colour, visibility), a life cycle on the stage, and the node's
// timers, actions and event listeners.
//
// Coordinates are design units with y up. A node's own space has its origin
// at the lower-left corner of its content rectangle (0, 0, width, height);
// `position` is where the anchor point sits in the parent's space (or the
// lower-left corner, for nodes that ignore the anchor for positioning, such as
// scenes and layers). Rotation is in degrees, clockwise.
//
// Ownership: a parent holds one count on each child. Children are kept in
// drawing order: by local z-order, then by order of arrival (the order in
// which they were added or last reordered).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "engine/Scheduler.h"
#include "engine/Types.h"

namespace engine {

class Action;
class DrawList;
class Touch;

class Node : public Object {
public:
    static constexpr int INVALID_TAG = -1;

    // An empty node (autoreleased), or null.
    static Node* create();
    Node();
    ~Node() override;
    // The set-up step of the two-step construction; subclasses call it first.
    virtual bool init();

    // ---- transform ----
    void setPosition(const Vec2& position) {  // inline: moving actions call it every frame
        position_ = position;
        transformDirty_ |= kPositionDirty;
    }
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }

    // (0, 0) lower left, (1, 1) upper right of the content rectangle.
    void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const;
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }

    void setScale(float scale);
    void setScale(float sx, float sy);
    void setScaleX(float sx);
    void setScaleY(float sy);
    // The x scale (scenes and layers are scaled uniformly).
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    void setRotation(float degreesClockwise);
    float getRotation() const { return rotation_; }

    // Maps this node's space into its parent's.
    const AffineTransform& getNodeToParentTransform() const {
        if (transformDirty_) updateNodeToParentTransform();
        return nodeToParent_;
    }
    AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }
    // Maps this node's space into the design space of the screen (through
    // every ancestor up to the root).
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }

    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The same relative to the anchor point instead of the lower-left corner.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(const Touch* touch) const;

    // The content rectangle after position, anchor, scale and rotation, as an
    // axis-aligned box in the parent's space.
    Rect getBoundingBox() const;

    // ---- look ----
    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }

    virtual void setOpacity(uint8_t opacity) { opacity_ = opacity; }
    uint8_t getOpacity() const { return opacity_; }
    virtual void setColor(const Color3B& color) { color_ = color; }
    const Color3B& getColor() const { return color_; }
    // Cascading: when enabled on a node, its children's displayed opacity
    // (colour) is multiplied by this node's displayed opacity (colour).
    // Off by default, so that a transparent container does not hide its
    // children.
    void setCascadeOpacityEnabled(bool enabled) { cascadeOpacity_ = enabled; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeColorEnabled(bool enabled) { cascadeColor_ = enabled; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    // The values drawing uses: own value times what cascades from above.
    // (Inline for the usual case, a parent that does not cascade: every
    // drawing node asks once per frame.)
    uint8_t getDisplayedOpacity() const { return parent_ && parent_->cascadeOpacity_ ? cascadedOpacity() : opacity_; }
    Color3B getDisplayedColor() const { return parent_ && parent_->cascadeColor_ ? cascadedColor() : color_; }

    // ---- identity ----
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    void setUserObject(Object* object) { userObject_ = object; }
    Object* getUserObject() const { return userObject_.get(); }

    // ---- tree ----
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, int tag);
    void addChild(Node* child, int localZOrder, const std::string& name);
    // Cleanup stops the child's actions and timers and removes its listeners
    // (recursively); without it they are only paused (by leaving the stage).
    void removeChild(Node* child, bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // In drawing order (back to front). The parent holds a count on each.
    const std::vector<Node*>& getChildren() const;
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    bool isAncestorOf(const Node* node) const;

    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZ_; }
    // Moves the child behind every sibling of a higher z-order and in front
    // of every sibling of the same z-order.
    void reorderChild(Node* child, int localZOrder);
    void sortAllChildren() const {
        if (childrenDirty_) sortChildren();
    }

    // ---- life cycle on the stage ----
    // Entering: the node and its children become running, their timers,
    // actions and listeners resume. Leaving: they pause.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions and timers and removes listeners bound to this node and
    // to its children.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // ---- actions ----
    // Starts the action on this node; returns it (the action manager holds it).
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActions();
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // ---- timers ----
    // Keyed by name. See Scheduler for the timing rules.
    void schedule(Scheduler::Callback callback, const std::string& key, float interval = 0,
                  unsigned repeat = Scheduler::REPEAT_FOREVER, float delay = 0);
    void scheduleOnce(Scheduler::Callback callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    // Keyed by a member function of this node's class:
    //     schedule(&GameScene::onTimeUpdate, 1.0f);  unschedule(&GameScene::onTimeUpdate);
    template <class T>
    void schedule(void (T::*member)(float), float interval, unsigned repeat = Scheduler::REPEAT_FOREVER,
                  float delay = 0) {
        T* self = static_cast<T*>(this);
        schedule([self, member](float dt) { (self->*member)(dt); }, memberKey(member), interval, repeat, delay);
    }
    template <class T>
    void scheduleOnce(void (T::*member)(float), float delay) {
        T* self = static_cast<T*>(this);
        scheduleOnce([self, member](float dt) { (self->*member)(dt); }, delay, memberKey(member));
    }
    template <class T>
    void unschedule(void (T::*member)(float)) {
        unschedule(memberKey(member));
    }
    template <class T>
    bool isScheduled(void (T::*member)(float)) const {
        return isScheduled(memberKey(member));
    }
    // Calls update(dt) every frame.
    void scheduleUpdate(int priority = 0);
    void unscheduleUpdate();
    virtual void update(float dt);
    // Timers and the update (not actions).
    void unscheduleAllCallbacks();

    // Pauses / resumes this node's timers, actions and event listeners.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }

    // ---- drawing ----
    // Appends this node and its children to the list in drawing order:
    // children with z < 0, the node itself, then the other children.
    // Invisible nodes draw nothing, children included.
    virtual void visit(DrawList& list, const AffineTransform& parentToWorld);
    // Draws the node itself; `nodeToWorld` maps its own space into design space.
    virtual void draw(DrawList& list, const AffineTransform& nodeToWorld);

private:
    friend class EventDispatcher;
    void updateNodeToParentTransform() const;
    void sortChildren() const;
    uint8_t cascadedOpacity() const;
    Color3B cascadedColor() const;
    void insertChild(Node* child, int z);
    void detachChild(size_t index, bool cleanup);
    // What changed since the transform was last built: only the position
    // (the cached matrix is moved, which gives the same numbers as building
    // it again), or anything else (built again).
    static constexpr uint8_t kPositionDirty = 1, kAllDirty = 2;
    void markTransformDirty() { transformDirty_ |= kAllDirty; }
    static bool drawsBefore(const Node* a, const Node* b);

    // What a frame's visit reads comes first, together (a still node costs
    // little more than the cache lines it is read from).
    mutable uint8_t transformDirty_ = kAllDirty;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3B color_ = Color3B::white();
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;
    mutable bool childrenDirty_ = false;
    mutable AffineTransform nodeToParent_;
    // Rotation and scale applied to the anchor point: the part of the
    // translation that a move keeps.
    mutable Vec2 anchorShift_;
    Node* parent_ = nullptr;
    mutable std::vector<Node*> children_;  // each retained
    int localZ_ = 0;
    Size contentSize_;

    Vec2 position_;
    Vec2 anchor_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    // cos and sin of the rotation, recomputed only when it changes (a node
    // that moves keeps its angle).
    mutable float rotationFor_ = 0, rotationCos_ = 1, rotationSin_ = 0;
    bool ignoreAnchor_ = false;

    bool running_ = false;
    bool transitionFinished_ = false;
    bool paused_ = false;

    int tag_ = INVALID_TAG;
    std::string name_;
    RefPtr<Object> userObject_;
    uint64_t arrival_ = 0;

    // Scratch of the event dispatcher: the node's place in the last
    // front-to-back walk of the running scene.
    uint64_t eventOrderStamp_ = 0;
    uint64_t eventOrder_ = 0;
};

}  // namespace engine
