/*
 * The scene tree: each node holds a count on its children, places them relative to itself and
 * passes stage events and drawing down to them. Changes to place or order only mark the transform
 * or the child list as dirty, and the work is done when the result is next needed. A node entering
 * the stage resumes its timers, actions and listeners, which live in the Director's services under
 * the node's address; leaving pauses them, and cleanup or destruction removes them. Hooks may
 * change the tree while it is being walked, so the walks use counted copies or look things up
 * again.
 */
#include "engine/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Action.h"
#include "engine/ActionManager.h"
#include "engine/Director.h"
#include "engine/DrawList.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/Touch.h"

namespace engine {

namespace {
// Shared by all nodes and only ever counted up, so siblings with equal z never tie.
uint64_t g_nextArrival = 1;
}

Node* Node::create() {
    auto* node = new Node();
    return autoreleased(node, node->init());
}

Node::Node() = default;

Node::~Node() {
    // The list is emptied first, and each child loses its parent pointer before its count, since a
    // child held elsewhere outlives this node.
    std::vector<Node*> children;
    children.swap(children_);
    for (Node* child : children) {
        child->parent_ = nullptr;
        child->release();
    }
    // Nothing may keep pointing at a destroyed node.
    if (Director* d = Director::instanceIfAny()) {
        d->scheduler().unscheduleAllForTarget(this);
        d->actionManager().removeAllActionsFromTarget(this);
        d->eventDispatcher().removeListenersForNode(this);
    }
}

bool Node::init() { return true; }

// ---- transform ----

void Node::setAnchorPoint(const Vec2& anchor) {
    anchor_ = anchor;
    markTransformDirty();
}

Vec2 Node::getAnchorPointInPoints() const { return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height}; }

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchor_ = ignore;
    markTransformDirty();
}

void Node::setContentSize(const Size& size) {
    contentSize_ = size;
    markTransformDirty();
}

void Node::setScale(float scale) { setScale(scale, scale); }
void Node::setScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
    markTransformDirty();
}
void Node::setScaleX(float sx) { setScale(sx, scaleY_); }
void Node::setScaleY(float sy) { setScale(scaleX_, sy); }

void Node::setRotation(float degreesClockwise) {
    rotation_ = degreesClockwise;
    markTransformDirty();
}

// Size 100 x 50, anchor (0.5, 0.5), scale 2, no rotation and position (10, 20) give ap = (50, 25),
// a shift of (100, 50) and a translation of (-90, -30). The anchor point then maps to 2 * 50 - 90
// = 10 and 2 * 25 - 30 = 20, which is the position.
void Node::updateNodeToParentTransform() const {
    // T(position [+ anchor when ignored]) * R(clockwise) * S * T(-anchor)
    const Vec2 ap = getAnchorPointInPoints();
    Vec2 origin = position_;
    // With the anchor ignored and scale 1, adding ap here cancels the shift below, so the position
    // names the bottom-left corner while turning and scaling still go about the anchor.
    if (ignoreAnchor_) origin += ap;
    // When only the position changed, the matrix part and the anchor shift are still right and
    // just the translation is redone.
    if (transformDirty_ & kAllDirty) {
        // Sine and cosine are kept for the angle they were worked out for, so a change of scale or
        // size does not compute them again.
        if (rotation_ != rotationFor_) {
            const double rad = double(rotation_) * std::numbers::pi / 180.0;
            rotationCos_ = rotation_ != 0 ? float(std::cos(rad)) : 1.f;
            rotationSin_ = rotation_ != 0 ? float(std::sin(rad)) : 0.f;
            rotationFor_ = rotation_;
        }
        const float cs = rotationCos_, sn = rotationSin_;
        AffineTransform& t = nodeToParent_;
        t.a = cs * scaleX_;
        t.b = -sn * scaleX_;
        t.c = sn * scaleY_;
        t.d = cs * scaleY_;
        anchorShift_ = {t.a * ap.x + t.c * ap.y, t.b * ap.x + t.d * ap.y};
    }
    nodeToParent_.tx = origin.x - anchorShift_.x;
    nodeToParent_.ty = origin.y - anchorShift_.y;
    transformDirty_ = 0;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each parent is multiplied on the left, up to the root, so the cost grows with the depth;
    // nothing is cached here.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }
Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}
Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}
Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2();
}
Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
    return touch ? convertToNodeSpaceAR(touch->getLocation()) : Vec2();
}

// The box is in the parent's space and covers this node's own content size, not its children.
Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// ---- look ----

uint8_t Node::cascadedOpacity() const {
    unsigned value = opacity_;
    // The walk ends at the first ancestor that does not cascade, even if one above it does.
    // Opacity 128 under a cascading parent of 128 gives 128 * 128 / 255 = 64, rounded down; the
    // product needs the wider type.
    for (const Node* p = parent_; p && p->cascadeOpacity_; p = p->parent_) value = value * p->opacity_ / 255;
    return uint8_t(value);
}

Color3B Node::cascadedColor() const {
    unsigned r = color_.r, g = color_.g, b = color_.b;
    for (const Node* p = parent_; p && p->cascadeColor_; p = p->parent_) {
        r = r * p->color_.r / 255;
        g = g * p->color_.g / 255;
        b = b * p->color_.b / 255;
    }
    return {uint8_t(r), uint8_t(g), uint8_t(b)};
}

// ---- tree ----

bool Node::drawsBefore(const Node* a, const Node* b) {
    // Lower z draws first, and among equal z the one that was added or reordered earlier.
    return a->localZ_ < b->localZ_ || (a->localZ_ == b->localZ_ && a->arrival_ < b->arrival_);
}

void Node::sortChildren() const {
    // Insertion sort: stable, in place (no allocation), and the list is
    // nearly sorted in practice.
    for (size_t i = 1; i < children_.size(); ++i) {
        Node* item = children_[i];
        size_t j = i;
        while (j > 0 && drawsBefore(item, children_[j - 1])) {
            children_[j] = children_[j - 1];
            --j;
        }
        children_[j] = item;
    }
    childrenDirty_ = false;
}

// Sorts before returning, so the order is the drawing order. The reference is to the live list:
// adding or removing children while looping over it breaks the loop.
const std::vector<Node*>& Node::getChildren() const {
    sortAllChildren();
    return children_;
}

void Node::addChild(Node* child) { addChild(child, child ? child->localZ_ : 0); }
void Node::addChild(Node* child, int localZOrder) { addChild(child, localZOrder, child ? child->tag_ : INVALID_TAG); }
void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) {
        ENGINE_ASSERT_LOG("addChild: child must not be null");
        return;
    }
    child->tag_ = tag;
    insertChild(child, localZOrder);
}
// Sets the name and leaves the child's tag as it was.
void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child) {
        ENGINE_ASSERT_LOG("addChild: child must not be null");
        return;
    }
    child->name_ = name;
    insertChild(child, localZOrder);
}

bool Node::isAncestorOf(const Node* node) const {
    for (const Node* p = node ? node->parent_ : nullptr; p; p = p->parent_)
        if (p == this) return true;
    return false;
}

void Node::insertChild(Node* child, int z) {
    if (child->parent_) {
        ENGINE_ASSERT_LOG("addChild: child already has a parent");
        return;
    }
    // A loop in the tree would make every walk up the parents endless.
    if (child == this || child->isAncestorOf(this)) {
        ENGINE_ASSERT_LOG("addChild: a node can't be added to itself or below itself");
        return;
    }
    // This count belongs to the parent and is given back in detachChild or the destructor.
    child->retain();
    children_.push_back(child);
    child->parent_ = this;
    child->localZ_ = z;
    child->arrival_ = g_nextArrival++;
    child->markTransformDirty();
    childrenDirty_ = true;
    // A child joining a running parent enters at once. If the parent's transition is not finished
    // yet, the second hook reaches the child later through the parent's own
    // onEnterTransitionDidFinish.
    if (running_) {
        child->onEnter();
        if (transitionFinished_) child->onEnterTransitionDidFinish();
    }
}

void Node::detachChild(size_t index, bool cleanup) {
    RefPtr<Node> child(children_[index]);  // alive until we are done
    // The exit hooks run while parent_ is still set, so they can still reach the parent.
    if (child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // The exit hooks may have changed the list: find the child again.
    auto it = std::find(children_.begin(), children_.end(), child.get());
    // If a hook already removed the child, it is not found here and its count is not released a
    // second time.
    if (it != children_.end()) {
        child->parent_ = nullptr;
        children_.erase(it);
        child->release();  // the parent's count; `child` still holds one
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    detachChild(size_t(it - children_.begin()), cleanup);
}

// The parent may hold the last count, so the node can be gone when this returns.
void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) {
        removeChild(child, cleanup);
    } else {
        ENGINE_LOG("removeChildByTag(tag = %d): child not found", tag);
    }
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) {
        removeChild(child, cleanup);
    } else {
        ENGINE_LOG("removeChildByName(name = %s): child not found", name.c_str());
    }
}

void Node::removeAllChildren(bool cleanup) {
    // Sorting first makes the children leave in drawing order. The loop always takes the front one
    // and checks the list anew, because exit hooks may change it.
    sortAllChildren();
    while (!children_.empty()) detachChild(0, cleanup);
}

Node* Node::getChildByTag(int tag) const {
    // When several children share the tag, the first in drawing order is returned.
    for (Node* c : getChildren())
        if (c->tag_ == tag) return c;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* c : getChildren())
        if (c->name_ == name) return c;
    return nullptr;
}

// Under a parent the change must go through reorderChild, or the list would not be sorted again.
// Without one the value is just kept, and addChild(child) uses it later.
void Node::setLocalZOrder(int z) {
    if (parent_) {
        parent_->reorderChild(this, z);
    } else {
        localZ_ = z;
    }
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->parent_ != this) {
        ENGINE_ASSERT_LOG("reorderChild: not a child of this node");
        return;
    }
    child->localZ_ = localZOrder;
    // A fresh arrival number moves the child behind its siblings of equal z, even when z itself
    // stays the same.
    child->arrival_ = g_nextArrival++;
    childrenDirty_ = true;
}

// ---- life cycle ----

namespace {
// Children may be added or removed by the hooks: walk a counted copy.
template <class F>
void forEachChildCopy(const std::vector<Node*>& children, F f) {
    if (children.empty()) return;
    std::vector<RefPtr<Node>> copy(children.begin(), children.end());
    for (auto& c : copy) f(c.get());
}
}  // namespace

// running_ is set before the children are walked, so a child added by a hook is entered by
// insertChild. The checks skip children that have already entered or have moved to another parent.
// resume also undoes a pause made before the node entered.
void Node::onEnter() {
    transitionFinished_ = false;
    running_ = true;
    resume();
    forEachChildCopy(getChildren(), [this](Node* c) {
        if (c->parent_ == this && !c->running_) c->onEnter();
    });
}

void Node::onEnterTransitionDidFinish() {
    transitionFinished_ = true;
    forEachChildCopy(getChildren(), [this](Node* c) {
        if (c->parent_ == this) c->onEnterTransitionDidFinish();
    });
}

void Node::onExitTransitionDidStart() {
    forEachChildCopy(getChildren(), [this](Node* c) {
        if (c->parent_ == this) c->onExitTransitionDidStart();
    });
}

// The node is paused and marked as not running before its children hear of it, so a child added by
// their hooks is not entered.
void Node::onExit() {
    pause();
    running_ = false;
    forEachChildCopy(getChildren(), [this](Node* c) {
        if (c->parent_ == this && c->running_) c->onExit();
    });
}

// Covers the whole subtree. A node removed without cleanup keeps its actions and timers paused,
// and they go on when it enters the stage again.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    if (Director* d = Director::instanceIfAny()) d->eventDispatcher().removeListenersForNode(this);
    forEachChildCopy(getChildren(), [](Node* c) { c->cleanup(); });
}

// ---- actions ----

Action* Node::runAction(Action* action) {
    if (!action) {
        ENGINE_ASSERT_LOG("runAction: action must not be null");
        return nullptr;
    }
    // An action started off the stage waits paused until onEnter calls resume; the timers below
    // follow the same rule.
    Director::getInstance().actionManager().addAction(action, this, !running_ || paused_);
    return action;
}

void Node::stopAction(Action* action) {
    if (Director* d = Director::instanceIfAny()) d->actionManager().removeAction(action);
}

void Node::stopActionByTag(int tag) {
    if (Director* d = Director::instanceIfAny()) d->actionManager().removeActionByTag(tag, this);
}

void Node::stopAllActions() {
    if (Director* d = Director::instanceIfAny()) d->actionManager().removeAllActionsFromTarget(this);
}

Action* Node::getActionByTag(int tag) const {
    Director* d = Director::instanceIfAny();
    return d ? d->actionManager().getActionByTag(tag, this) : nullptr;
}

size_t Node::getNumberOfRunningActions() const {
    Director* d = Director::instanceIfAny();
    return d ? d->actionManager().numberOfRunningActions(this) : 0;
}

// ---- timers ----

void Node::schedule(Scheduler::Callback callback, const std::string& key, float interval, unsigned repeat,
                    float delay) {
    Director::getInstance().scheduler().schedule(std::move(callback), this, key, interval, repeat, delay,
                                                 !running_ || paused_);
}

void Node::scheduleOnce(Scheduler::Callback callback, float delay, const std::string& key) {
    Director::getInstance().scheduler().scheduleOnce(std::move(callback), this, key, delay, !running_ || paused_);
}

void Node::unschedule(const std::string& key) {
    if (Director* d = Director::instanceIfAny()) d->scheduler().unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    Director* d = Director::instanceIfAny();
    return d && d->scheduler().isScheduled(key, this);
}

void Node::scheduleUpdate(int priority) {
    // The callback holds a plain pointer to the node, so it must be unscheduled before the node is
    // gone; the destructor sees to that.
    Director::getInstance().scheduler().scheduleUpdate([this](float dt) { update(dt); }, this, priority,
                                                       !running_ || paused_);
}

void Node::unscheduleUpdate() {
    if (Director* d = Director::instanceIfAny()) d->scheduler().unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::unscheduleAllCallbacks() {
    if (Director* d = Director::instanceIfAny()) d->scheduler().unscheduleAllForTarget(this);
}

// Pauses this node only; its children go on running.
void Node::pause() {
    paused_ = true;
    if (Director* d = Director::instanceIfAny()) {
        d->scheduler().pauseTarget(this);
        d->actionManager().pauseTarget(this);
        d->eventDispatcher().pauseListenersForNode(this);
    }
}

void Node::resume() {
    paused_ = false;
    if (Director* d = Director::instanceIfAny()) {
        d->scheduler().resumeTarget(this);
        d->actionManager().resumeTarget(this);
        d->eventDispatcher().resumeListenersForNode(this);
    }
}

// ---- drawing ----

void Node::visit(DrawList& list, const AffineTransform& parentToWorld) {
    // A hidden node hides its whole subtree, as the children are not visited either.
    if (!visible_) return;
    const AffineTransform world = parentToWorld * getNodeToParentTransform();
    if (children_.empty()) {  // the usual case: a leaf
        draw(list, world);
        return;
    }
    sortAllChildren();
    size_t i = 0;
    const size_t n = children_.size();
    // Children with negative z are drawn behind the node itself, the rest in front: with z -1, 0
    // and 2 the order is -1, this node, 0, 2.
    for (; i < n && children_[i]->localZ_ < 0; ++i) children_[i]->visit(list, world);
    draw(list, world);
    for (; i < n && i < children_.size(); ++i) {
        // Children live apart on the heap and a drawing node spans about
        // five cache lines: ask for the one after next while this one draws
        // (a hint only; it never faults, whatever the node's size).
        if (i + 2 < children_.size()) {
            const char* next = reinterpret_cast<const char*>(children_[i + 2]);
            __builtin_prefetch(next);
            __builtin_prefetch(next + 64);
            __builtin_prefetch(next + 128);
            __builtin_prefetch(next + 192);
            __builtin_prefetch(next + 256);
        }
        children_[i]->visit(list, world);
    }
}

void Node::draw(DrawList&, const AffineTransform&) {}

}  // namespace engine
