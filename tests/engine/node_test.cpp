// Nodes: transforms and space conversions, drawing order, the tree, looks
// that cascade, and the life cycle on the stage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestNodes.h"
#include "engine/Engine.h"
#include "engine/headless/HeadlessRunner.h"

using namespace engine;

namespace {
// Compares with a tolerance, since rotated points carry float rounding.
void expectNear(Vec2 actual, Vec2 expected, float tol = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
}

// The position places the anchor point, not the lower left corner, unless the node is told to
// ignore its anchor.
Node* makeNode(Size size, Vec2 position, Vec2 anchor) {
    Node* n = Node::create();
    n->setContentSize(size);
    n->setAnchorPoint(anchor);
    n->setPosition(position);
    return n;
}
}  // namespace

TEST(NodeTransform, AnchorScaleAndRotationMapPointsToTheParent) {
    HeadlessRunner run;
    struct Case {
        const char* name;
        Vec2 anchor;
        // When set, the position places the lower left corner, while scale and rotation still work
        // about the anchor. In the last case the anchor lies at (250, 325), and half a turn takes
        // the corner from (200, 300) to (300, 350).
        bool ignoreAnchor;
        // Rotation is in degrees, clockwise, with y upwards. Scale comes first, then rotation,
        // then the move: in the corner case (10, 0) becomes (20, 0), turns to (0, -20) and lands
        // at (200, 280).
        float sx, sy, rotation;
        Vec2 local, expectedInParent;
    };
    // Content 100 x 50 placed at (200, 300).
    const Case cases[] = {
        {"anchor lower left", {0, 0}, false, 1, 1, 0, {10, 20}, {210, 320}},
        {"anchor centre", {0.5f, 0.5f}, false, 1, 1, 0, {50, 25}, {200, 300}},
        {"anchor ignored", {0.5f, 0.5f}, true, 1, 1, 0, {0, 0}, {200, 300}},
        {"scale about the anchor", {0.5f, 0.5f}, false, 2, 3, 0, {100, 50}, {300, 375}},
        // Clockwise: the right-hand end of the node turns downwards.
        {"90 degrees clockwise", {0.5f, 0.5f}, false, 1, 1, 90, {100, 25}, {200, 250}},
        {"-90 degrees", {0.5f, 0.5f}, false, 1, 1, -90, {100, 25}, {200, 350}},
        {"rotate and scale, corner anchor", {0, 0}, false, 2, 2, 90, {10, 0}, {200, 280}},
        {"ignored anchor still rotates about it", {0.5f, 0.5f}, true, 1, 1, 180, {0, 0}, {300, 350}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = makeNode({100, 50}, {200, 300}, c.anchor);
        n->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
        n->setScale(c.sx, c.sy);
        n->setRotation(c.rotation);
        expectNear(n->getNodeToParentTransform().apply(c.local), c.expectedInParent);
        // The inverse transform must lead back to the same local point.
        expectNear(n->getParentToNodeTransform().apply(c.expectedInParent), c.local);
    }
}

// A move after the transform was built shifts it; the numbers are exactly
// those of a transform built afresh at the new place.
TEST(NodeTransform, AMovedNodeHasTheTransformOfOneBuiltThere) {
    HeadlessRunner run;
    struct Case {
        const char* name;
        Vec2 anchor;
        bool ignoreAnchor;
        float sx, sy, rotation;
    };
    const Case cases[] = {
        {"plain", {0, 0}, false, 1, 1, 0},
        {"anchor centre, scaled", {0.5f, 0.5f}, false, 0.4f, 1.7f, 0},
        {"rotated about a corner anchor", {0.3f, 0.9f}, false, 1, 1, 37},
        {"ignored anchor, rotated and scaled", {0.5f, 0.5f}, true, 0.75f, 0.75f, 211},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both nodes come from the same steps, so the position is the only thing that can differ.
        auto build = [&](Vec2 position) {
            Node* n = makeNode({128, 77}, position, c.anchor);
            n->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
            n->setScale(c.sx, c.sy);
            n->setRotation(c.rotation);
            return n;
        };
        Node* moved = build({10, 20});
        // Builds the transform before the moves. Without this call the first build would already
        // use the new place, and shifting a finished transform would go untested.
        moved->getNodeToParentTransform();
        moved->setPosition(1013.37f, -45.1f);
        // A second small move on top of the first, so an error that adds up from move to move
        // would show.
        moved->setPositionX(1013.38f);
        const AffineTransform got = moved->getNodeToParentTransform();
        const AffineTransform fresh = build({1013.38f, -45.1f})->getNodeToParentTransform();
        // Compared exactly, with no tolerance: a moved node must not drift from one built at its
        // place.
        EXPECT_EQ(got.a, fresh.a);
        EXPECT_EQ(got.b, fresh.b);
        EXPECT_EQ(got.c, fresh.c);
        EXPECT_EQ(got.d, fresh.d);
        EXPECT_EQ(got.tx, fresh.tx);
        EXPECT_EQ(got.ty, fresh.ty);
        // A move and a turn in one frame: everything is built again.
        moved->setPosition(5, 6);
        moved->setRotation(c.rotation + 90);
        // Scale and rotation leave the anchor where it is, so it maps to the position itself. With
        // the anchor ignored it lies its own offset further on: (5, 6) + (64, 38.5) = (69, 44.5).
        expectNear(moved->getNodeToParentTransform().apply(moved->getAnchorPointInPoints()),
                   c.ignoreAnchor ? Vec2(5, 6) + moved->getAnchorPointInPoints() : Vec2(5, 6));
    }
}

TEST(NodeTransform, WorldConversionsGoThroughEveryAncestor) {
    HeadlessRunner run;
    Scene* scene = Scene::create();
    Node* outer = makeNode({400, 400}, {100, 100}, {0, 0});
    // The outer node is anchored at its corner, so a point p in it lies at (100, 100) + 2p in the
    // world; (10, 10) gives (120, 120).
    outer->setScale(2);
    Node* inner = makeNode({50, 20}, {10, 10}, {0.5f, 0.5f});
    inner->setRotation(90);
    scene->addChild(outer);
    outer->addChild(inner);

    // inner's anchor sits at outer (10, 10) = world (120, 120).
    expectNear(inner->convertToWorldSpaceAR({0, 0}), {120, 120});
    expectNear(inner->convertToNodeSpaceAR({120, 120}), {0, 0});
    // The AR calls measure from the anchor and the plain ones from the lower left corner, so the
    // same world point is (25, 10) here, half of 50 x 20.
    expectNear(inner->convertToNodeSpace({120, 120}), {25, 10});
    // One unit right in inner is one unit down in outer, two in the world.
    expectNear(inner->convertToWorldSpaceAR({1, 0}), {120, 118});
    // Points at the corner, inside and outside the node must all survive the way to the world and
    // back.
    for (Vec2 p : {Vec2(0, 0), Vec2(3, 7), Vec2(-40, 12.5f)})
        expectNear(inner->convertToNodeSpace(inner->convertToWorldSpace(p)), p);
}

TEST(NodeTransform, BoundingBoxIsTheAxisAlignedBoxInTheParent) {
    HeadlessRunner run;
    Node* n = makeNode({100, 50}, {200, 300}, {0.5f, 0.5f});
    EXPECT_EQ(n->getBoundingBox(), Rect(150, 275, 100, 50));
    n->setRotation(90);
    const Rect r = n->getBoundingBox();
    // A quarter turn swaps the sides: the box now reaches 25 across and 50 upwards from (200,
    // 300), so it starts at (175, 250).
    EXPECT_NEAR(r.minX(), 175, 1e-3);
    EXPECT_NEAR(r.minY(), 250, 1e-3);
    EXPECT_NEAR(r.size.width, 50, 1e-3);
    EXPECT_NEAR(r.size.height, 100, 1e-3);
    n->setRotation(0);
    // The anchor is the centre, so the mirrored box covers the same place as the unturned one.
    n->setScale(-1, 1);  // mirrored: the box stays positive
    EXPECT_EQ(n->getBoundingBox(), Rect(150, 275, 100, 50));
}

TEST(NodeTree, ChildrenDrawByZThenArrival) {
    HeadlessRunner run;
    Node* parent = Node::create();
    auto add = [&](const char* name, int z) {
        Node* c = Node::create();
        parent->addChild(c, z, name);
        return c;
    };
    add("a", 0);
    Node* b = add("b", -1);
    add("c", 0);
    add("d", 2);
    add("e", -1);
    // getChildren returns the children in drawing order, back to front, so the joined names spell
    // that order.
    auto names = [&] {
        std::string s;
        for (auto& c : parent->getChildren()) s += c->getName();
        return s;
    };
    // Sorted by z: b and e at -1, a and c at 0, d at 2. Within one z the child added first is
    // drawn first.
    EXPECT_EQ(names(), "beacd");
    parent->reorderChild(b, -1);  // same z again: now behind e's arrival
    EXPECT_EQ(names(), "ebacd");
    // Changing z through the child itself must sort the parent's list too; 5 puts a in front of d
    // at 2.
    parent->getChildByName("a")->setLocalZOrder(5);
    EXPECT_EQ(names(), "ebcda");
}

TEST(NodeTree, LookupRemovalAndParentLinks) {
    HeadlessRunner run;
    Node* parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    // The third argument is a tag when it is a number and a name when it is a string.
    parent->addChild(a, 0, 7);
    parent->addChild(b, 0, "bee");
    EXPECT_EQ(parent->getChildByTag(7), a);
    EXPECT_EQ(parent->getChildByName("bee"), b);
    EXPECT_EQ(parent->getChildByTag(8), nullptr);
    EXPECT_EQ(a->getParent(), parent);

    // Removal drops the parent's reference, and the next checks still read a.
    RefPtr<Node> keep(a);
    parent->removeChildByTag(7);
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    parent->removeChildByTag(7);  // gone: a log line, nothing else
    EXPECT_TRUE(run.log().contains("removeChildByTag(tag = 7)"));

    // A node can't have two parents, nor be its own ancestor.
    Node* other = Node::create();
    // The second parent is refused with a log line, and b stays where it was.
    other->addChild(b);
    EXPECT_EQ(b->getParent(), parent);
    // parent already holds b, so this would close a loop in the tree, and walks up or down it
    // would not end.
    b->addChild(parent);
    EXPECT_EQ(parent->getParent(), nullptr);
    EXPECT_TRUE(run.log().contains("already has a parent"));
    EXPECT_TRUE(run.log().contains("below itself"));
}

TEST(NodeLook, OpacityAndColourCascadeOnlyWhereEnabled) {
    HeadlessRunner run;
    Node* root = Node::create();
    Node* mid = Node::create();
    Node* leaf = Node::create();
    root->addChild(mid);
    mid->addChild(leaf);
    // The cascade flag belongs to the node that passes its look on, not to the one that receives
    // it. Setting opacity or colour here therefore changes nothing below root and mid until their
    // own flags are set.
    root->setOpacity(128);
    mid->setOpacity(128);
    leaf->setOpacity(200);
    root->setColor({255, 0, 128});
    EXPECT_EQ(leaf->getDisplayedOpacity(), 200);  // cascading is off by default
    EXPECT_EQ(leaf->getDisplayedColor(), Color3B::white());

    mid->setCascadeOpacityEnabled(true);
    // Whole-number arithmetic: 25600 / 255 is cut to 100.
    EXPECT_EQ(leaf->getDisplayedOpacity(), 200 * 128 / 255);
    EXPECT_EQ(mid->getDisplayedOpacity(), 128);  // root does not cascade
    root->setCascadeOpacityEnabled(true);
    EXPECT_EQ(mid->getDisplayedOpacity(), 128 * 128 / 255);
    // Both ancestors count now: 200 becomes 100 through one factor of 128 and 50 through the
    // other. Turning the flag on at root must reach the leaf two levels down.
    EXPECT_EQ(leaf->getDisplayedOpacity(), 200 * 128 / 255 * 128 / 255);

    root->setCascadeColorEnabled(true);
    // mid has kept its default white, so it shows root's colour unchanged.
    EXPECT_EQ(mid->getDisplayedColor(), (Color3B{255, 0, 128}));
    EXPECT_EQ(leaf->getDisplayedColor(), Color3B::white());  // mid does not cascade colour
    mid->setCascadeColorEnabled(true);
    EXPECT_EQ(leaf->getDisplayedColor(), (Color3B{255, 0, 128}));
}

TEST(NodeLifeCycle, ChildrenAddedToARunningParentEnterAtOnce) {
    std::vector<std::string> log;  // outlives the runner
    HeadlessRunner run;
    Scene* scene = Scene::create();
    run.runScene(scene);
    auto* child = testnodes::LifeJournal::create("child", log);
    auto* grandchild = testnodes::LifeJournal::create("grandchild", log);
    // Joined before the scene gets the child, so a single addChild must bring both levels on
    // stage.
    child->addChild(grandchild);
    scene->addChild(child);
    EXPECT_TRUE(child->isRunning());
    EXPECT_TRUE(grandchild->isRunning());
    // Two passes, parent before child in each: the whole subtree gets enter before any node gets
    // entered.
    EXPECT_EQ(log,
              (std::vector<std::string>{"child.enter", "grandchild.enter", "child.entered", "grandchild.entered"}));
    log.clear();
    // Leaving has two passes as well: exitStart reaches the grandchild before the child gets exit.
    child->removeFromParent(false);
    EXPECT_EQ(log,
              (std::vector<std::string>{"child.exitStart", "grandchild.exitStart", "child.exit", "grandchild.exit"}));
}

TEST(NodeLifeCycle, CleanupStopsActionsTimersAndListeners) {
    HeadlessRunner run;
    Scene* scene = Scene::create();
    run.runScene(scene);
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    scene->addChild(parent);
    // The action, the timer and the listener all belong to the child, while the parent is what
    // gets removed, so cleanup has to go down the subtree.
    child->runAction(MoveBy::create(1, {10, 0}));
    child->schedule([](float) {}, "t", 1);
    run.director().eventDispatcher().addListener(TouchListener::create(), child);
    // Keeps the parent alive between its removal and its return to the scene.
    RefPtr<Node> keep(parent);

    parent->removeFromParent(false);  // without cleanup: everything only pauses
    EXPECT_EQ(child->getNumberOfRunningActions(), 1u);
    EXPECT_TRUE(child->isScheduled("t"));
    EXPECT_TRUE(run.director().eventDispatcher().hasListenersForNode(child));
    scene->addChild(parent);
    // Removed with cleanup this time, which must discard what the first removal only paused.
    parent->removeFromParent(true);
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(child->isScheduled("t"));
    EXPECT_FALSE(run.director().eventDispatcher().hasListenersForNode(child));
}

TEST(NodeLifeCycle, UserObjectIsOwnedByTheNode) {
    HeadlessRunner run;
    // Held by a reference of the test's own, since the node has no parent to keep it through the
    // frame below.
    RefPtr<Node> node(Node::create());
    Object* data = Node::create();
    // Watches the object without owning it, so the test can tell when it is destroyed.
    WeakRef<Object> weak(data);
    node->setUserObject(data);
    // A frame lets go of the reference that create left for automatic release. After it, the
    // node's reference is what keeps the object alive.
    run.runFrames(1);
    EXPECT_EQ(node->getUserObject(), weak.get());
    ASSERT_TRUE(weak);
    // Replacing the object with null drops the last reference, so it is destroyed at once, with no
    // further frame needed.
    node->setUserObject(nullptr);
    EXPECT_TRUE(weak.expired());
}
