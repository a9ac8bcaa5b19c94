// The object model: counts, the frame's autorelease pool, owning and weak
// references.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/headless/HeadlessRunner.h"

using namespace engine;

namespace {
// Counts how many of its instances are alive.
struct Tracked : Object {
    // One counter serves the whole process, so each test sets it to zero before making its own
    // objects.
    static inline int alive = 0;
    Tracked() { ++alive; }
    ~Tracked() override { --alive; }
    // The flag says whether initialisation succeeded. With true the object comes back holding one
    // count, which belongs to the current pool; with false it is destroyed and the caller gets
    // null.
    static Tracked* create() { return autoreleased(new Tracked(), true); }
};
}  // namespace

TEST(ObjectModel, FramePoolFreesUnownedObjectsAtFrameEnd) {
    HeadlessRunner run;
    Tracked::alive = 0;
    Tracked* loose = Tracked::create();
    Tracked* kept = Tracked::create();
    // The RefPtr adds its own count to the pool's, which makes the 2 checked below.
    RefPtr<Tracked> owner(kept);
    Node* child = Node::create();
    Scene* scene = Scene::create();
    scene->addChild(child);
    run.runScene(scene);
    EXPECT_EQ(loose->referenceCount(), 1u);
    EXPECT_EQ(kept->referenceCount(), 2u);
    EXPECT_EQ(Tracked::alive, 2);

    // After the frame the raw pointer to the loose object dangles, so only a weak reference can be
    // asked about it.
    WeakRef<Tracked> looseRef(loose);
    WeakRef<Node> childRef(child);
    run.runFrames(1);
    EXPECT_TRUE(looseRef.expired());  // nobody took it
    EXPECT_EQ(Tracked::alive, 1);
    EXPECT_EQ(kept->referenceCount(), 1u);  // only the RefPtr now
    ASSERT_TRUE(childRef);                  // owned by its parent
    // The pool's count is gone and the parent's is left.
    EXPECT_EQ(child->referenceCount(), 1u);
    owner = nullptr;
    EXPECT_EQ(Tracked::alive, 0);
}

TEST(ObjectModel, FailedInitDestroysTheHalfBuiltObject) {
    HeadlessRunner run;
    Tracked::alive = 0;
    EXPECT_EQ(autoreleased(new Tracked(), false), nullptr);
    EXPECT_EQ(Tracked::alive, 0);
    // A failed object must not leave an entry behind, or the next drain would release freed
    // memory.
    EXPECT_EQ(AutoreleasePool::current().size(), 0u);
}

TEST(ObjectModel, NestedPoolDrainsWhenItCloses) {
    HeadlessRunner run;
    Tracked::alive = 0;
    Tracked* outer = Tracked::create();
    {
        // While this pool is open it is the current one, so the two objects made here go into it
        // and the outer one stays in the frame pool.
        AutoreleasePool pool;
        Tracked::create();
        Tracked::create();
        EXPECT_EQ(&AutoreleasePool::current(), &pool);
        EXPECT_EQ(Tracked::alive, 3);
    }
    EXPECT_EQ(Tracked::alive, 1);
    EXPECT_TRUE(AutoreleasePool::framePool().contains(outer));
}

TEST(ObjectModel, AutoreleaseDuringDrainIsDrainedToo) {
    HeadlessRunner run;
    Tracked::alive = 0;
    // Destroying a Chain makes a new autoreleased object while the pool is being drained. A drain
    // that walked only the entries present at its start would leave one Tracked alive.
    struct Chain : Object {
        ~Chain() override { Tracked::create(); }
    };
    (new Chain())->autorelease();
    AutoreleasePool::framePool().drain();
    EXPECT_EQ(Tracked::alive, 0);
    EXPECT_EQ(AutoreleasePool::framePool().size(), 0u);
}

TEST(ObjectModel, WeakRefsReadNullOnceTheTargetDies) {
    HeadlessRunner run;
    Tracked::alive = 0;
    // Made with plain new and never put in a pool, each object has a single count, so one release
    // destroys it.
    auto* a = new Tracked();
    auto* b = new Tracked();
    WeakRef<Tracked> wa(a), wa2(a), wb(b), none;
    EXPECT_EQ(wa.get(), a);
    EXPECT_TRUE(wa == wa2);
    EXPECT_FALSE(wa == wb);
    EXPECT_TRUE(wa.refersTo(a));
    EXPECT_FALSE(wa.refersTo(b));

    a->release();
    EXPECT_TRUE(wa.expired());
    EXPECT_EQ(wa2.get(), nullptr);
    EXPECT_TRUE(wa == wa2);    // still the same (dead) object
    EXPECT_TRUE(wa == none);   // both read null
    EXPECT_FALSE(wb == none);  // b lives
    // Copying a weak reference adds no count, so the single release of b below still destroys it.
    WeakRef<Tracked> copy = wb;
    b->release();
    EXPECT_FALSE(copy);
    EXPECT_EQ(Tracked::alive, 0);
}

TEST(ObjectModel, RefPtrSelfAssignmentAndResetKeepCountsRight) {
    HeadlessRunner run;
    Tracked::alive = 0;
    RefPtr<Tracked> p(new Tracked());
    p->release();  // the RefPtr holds the only count
    // Assigning its own pointer back must not drop the count to zero on the way, as releasing the
    // old target before retaining the new one would.
    p = p.get();
    EXPECT_EQ(p->referenceCount(), 1u);
    RefPtr<Tracked> q = p;
    EXPECT_EQ(p->referenceCount(), 2u);
    // Both pointers hold the same object: q takes over p's count and gives up its own, so 2
    // becomes 1.
    q = std::move(p);
    EXPECT_EQ(q->referenceCount(), 1u);
    EXPECT_FALSE(p);
    q.reset();
    EXPECT_EQ(Tracked::alive, 0);
}

TEST(ObjectModel, ObjectDeletedByHandLeavesNoDanglingPoolEntry) {
    HeadlessRunner run;
    Tracked::alive = 0;
    Tracked* t = Tracked::create();
    t->retain();
    delete t;  // a programming error, logged; the pool must not touch it again
    EXPECT_TRUE(run.log().contains("still in an autorelease pool"));
    AutoreleasePool::framePool().drain();
    // A second destruction through the pool would bring the counter to -1.
    EXPECT_EQ(Tracked::alive, 0);
}
