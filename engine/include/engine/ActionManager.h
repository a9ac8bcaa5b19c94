#pragma once
// Runs the actions of every node. Owned by the scene runner and stepped once
// per frame before the other per-frame updates. Actions started during frame
// N get their first step in frame N+1 (see Scheduler for the time rules), so
// an action of duration D started at frame N ends on frame N + D / dt.
//
// Adding and removing actions from inside an action's step is safe: removed
// actions are stopped at once and dropped after the frame.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/CompositeActions.h"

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
    // One running action. Every action of the manager sits in one dense
    // array, each target's actions side by side (in the order they were
    // added) and the targets in the order their first action came: a frame
    // walks it front to back without a pointer chase per target.
    struct Slot {
        Action* action = nullptr;  // counted; null once stopped (dropped by compact())
        Node* target = nullptr;
        uint64_t addedFrame = 0;
        bool paused = false;
        // The running action of the slot's sequence (Action::steppedSequence),
        // taken after each step that went through the action itself.
        Sequence::Shortcut shortcut;
    };
    // The end of `target`'s run of slots, or npos.
    size_t endOfTarget(const Node* target) const;
    void stopSlot(Slot& slot);
    void compact();

    static constexpr size_t npos = size_t(-1);
    const Scheduler& clock_;
    std::vector<Slot> slots_;
    std::vector<Action*> stoppedDuringUpdate_;  // counted, alive until update() ends
    size_t cursor_ = 0;                         // the slot update() steps
    int updating_ = 0;
    bool needsCompact_ = false;
};

}  // namespace engine
