#pragma once
// Runs the actions of every node. Owned by the scene runner and stepped once
// per frame before the other per-frame updates. Actions started during frame
// N get their first step in frame N+1 (see Scheduler for the time rules), so
// an action of duration D started at frame N ends on frame N + D / dt.
//
// Adding and removing actions from inside an action's step is safe: removed
// actions are stopped at once and dropped after the frame.

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/RefPtr.h"

namespace engine {

class Action;
class Node;
class Scheduler;

class ActionManager {
public:
    explicit ActionManager(const Scheduler& clock);
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts `action` on `target` (retaining the action). An action that is
    // already running somewhere is refused with a log line.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, const Node* target);
    void removeAllActionsFromTarget(const Node* target);
    void removeAllActions();

    Action* getActionByTag(int tag, const Node* target) const;
    size_t numberOfRunningActions(const Node* target) const;

    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);

    void update(double dt);

private:
    struct Slot {
        RefPtr<Action> action;
        uint64_t addedFrame = 0;
    };
    struct Entry {
        Node* target = nullptr;
        std::vector<Slot> actions;
        bool paused = false;
    };
    Entry* find(const Node* target) const;
    void stopSlot(Slot& slot);
    void compact();

    const Scheduler& clock_;
    std::vector<std::unique_ptr<Entry>> entries_;
    std::vector<std::unique_ptr<Entry>> spare_;        // emptied entries, reused
    std::vector<RefPtr<Action>> stoppedDuringUpdate_;  // alive until update() ends
    int updating_ = 0;
    bool needsCompact_ = false;
};

}  // namespace engine
