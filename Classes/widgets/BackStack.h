#pragma once
// The process-wide list of open covers, oldest first; the last entry is the
// top, and only the top cover answers the back key.
//
// Entries are weak handles: the stack never keeps a cover alive and never
// reaches one that has been destroyed. An entry whose cover has been
// destroyed is dropped as soon as the stack is read or pushed, so a cover
// that died without being dismissed (a dialog whose set-up failed, a panel
// freed with its scene) can't leave the back key dead for the covers beneath
// it. A cover that is still alive but off the stage stays in the list until
// it is dismissed.

#include <vector>

#include "engine/Node.h"
#include "engine/WeakRef.h"

class CoverLayer;

class BackStack {
public:
    // The instance, made empty on the first call.
    static BackStack* sharedBackStack();
    // Destroys the instance; the next sharedBackStack() makes a new one.
    static void destroy();

    virtual ~BackStack();

    // Appends the node unless it already is the top (entries further down
    // are not compared, so a node deeper in the list is added again).
    void pushBackLayer(engine::Node* node);
    // Removes the top and returns it; null when the list is empty.
    engine::Node* popBackLayer();
    // The top as a cover (null when the list is empty or the top is not a
    // cover); the list is unchanged.
    CoverLayer* getTopBackLayer();

    // Live entries, oldest first (for tests and diagnostics).
    size_t size();

private:
    BackStack() = default;
    void dropDestroyed();

    std::vector<engine::WeakRef<engine::Node>> layers_;
};
