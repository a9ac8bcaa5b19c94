#include "engine/ActionManager.h"

#include <algorithm>

#include "engine/Action.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scheduler.h"

namespace engine {

ActionManager::ActionManager(const Scheduler& clock) : clock_(clock) { slots_.reserve(64); }

ActionManager::~ActionManager() { removeAllActions(); }

size_t ActionManager::endOfTarget(const Node* target) const {
    // From the back: a node usually gets its actions one after another.
    for (size_t i = slots_.size(); i > 0; --i)
        if (slots_[i - 1].target == target) return i;
    return npos;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        ENGINE_ASSERT_LOG("ActionManager::addAction: action and target must not be null");
        return;
    }
    if (action->getTarget()) {
        ENGINE_ASSERT_LOG("ActionManager::addAction: the action is already running");
        return;
    }
    action->retain();
    const Slot slot{action, target, clock_.currentFrame(), paused, {}};
    const size_t end = endOfTarget(target);
    if (end == npos) {
        slots_.push_back(slot);
    } else {
        // The target's pause state is the one it was last given, for all of
        // its actions.
        for (size_t i = end; i > 0 && slots_[i - 1].target == target; --i) slots_[i - 1].paused = paused;
        slots_.insert(slots_.begin() + std::ptrdiff_t(end), slot);
        if (updating_ > 0 && end <= cursor_) ++cursor_;  // the running step keeps its slot
    }
    action->startWithTarget(target);
}

void ActionManager::stopSlot(Slot& slot) {
    // Keep the action alive through stop(), then drop it. During update()
    // it may be the action whose step is running (it removed itself, or a
    // callback removed it): that one is kept until the frame's steps are
    // over, so the step never holds a count of its own.
    Action* hold = slot.action;
    slot.action = nullptr;
    needsCompact_ = true;
    if (!hold) return;
    if (hold->getTarget()) hold->stop();
    if (updating_ > 0) {
        stoppedDuringUpdate_.push_back(hold);
    } else {
        hold->release();
    }
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (auto& s : slots_)
        if (s.action == action) {
            stopSlot(s);
            compact();
            return;
        }
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    for (auto& s : slots_)
        if (s.action && s.target == target && s.action->getTag() == tag) {
            stopSlot(s);
            break;
        }
    compact();
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    // The node may be on its way out (destroyed during this frame's steps):
    // no slot may name it any more, stopped or not.
    bool found = false;
    for (auto& s : slots_)
        if (s.target == target) {
            stopSlot(s);
            s.target = nullptr;
            found = true;
        }
    if (found) compact();
}

void ActionManager::removeAllActions() {
    for (auto& s : slots_)
        if (s.action) stopSlot(s);
    compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (const auto& s : slots_)
        if (s.action && s.target == target && s.action->getTag() == tag) return s.action;
    return nullptr;
}

size_t ActionManager::numberOfRunningActions(const Node* target) const {
    return size_t(
        std::count_if(slots_.begin(), slots_.end(), [&](const Slot& s) { return s.action && s.target == target; }));
}

void ActionManager::pauseTarget(const Node* target) {
    for (auto& s : slots_)
        if (s.target == target) s.paused = true;
}

void ActionManager::resumeTarget(const Node* target) {
    for (auto& s : slots_)
        if (s.target == target) s.paused = false;
}

void ActionManager::update(double dt) {
    const uint64_t frame = clock_.currentFrame();
    const float step = float(dt);
    const size_t outerCursor = cursor_;  // update() is not meant to nest, but may
    ++updating_;
    // Slots added during the steps are skipped by their frame; an insertion
    // before the cursor moves it along, so every slot is looked at once.
    for (cursor_ = 0; cursor_ < slots_.size(); ++cursor_) {
        const Slot& slot = slots_[cursor_];
        if (!slot.action || slot.paused || slot.addedFrame >= frame) continue;
        // Not counted here: an action stopped while the steps run is kept
        // alive by stopSlot() until they are over. The target is: a step
        // may remove the node, which must outlive the step's own code.
        Action* action = slot.action;
        Node* target = slot.target;
        target->retain();
        // Most frames a sequence (or a repeat of one) only goes on with its
        // running action: stepped from the slot's copy, neither is read.
        // Then it is not done, and so neither is the slot's action.
        Sequence* const sequence = slot.shortcut.sequence;
        const bool shortcut = Sequence::stepRunning(slot.shortcut, step);
        if (!shortcut) action->step(step);
        // The step may have stopped it or added actions (the array may
        // have moved): look at the slot again.
        Slot& after = slots_[cursor_];
        if (after.action == action) {
            if ((!shortcut || sequence->isDone()) && action->isDone()) {
                stopSlot(after);
            } else if (!shortcut) {
                Sequence* s = action->steppedSequence();
                if (s) {
                    s->copyRunning(after.shortcut);
                } else {
                    after.shortcut = {};
                }
            }
        }
        target->release();
    }
    cursor_ = outerCursor;
    if (--updating_ == 0) {
        // Dropping them may destroy nodes and so remove further actions:
        // take the list out first.
        std::vector<Action*> stopped;
        stopped.swap(stoppedDuringUpdate_);
        for (Action* a : stopped) a->release();
        stopped.clear();
        if (stoppedDuringUpdate_.empty()) stoppedDuringUpdate_.swap(stopped);  // keep the capacity
    }
    compact();
}

void ActionManager::compact() {
    if (updating_ > 0 || !needsCompact_) return;
    needsCompact_ = false;
    slots_.erase(std::remove_if(slots_.begin(), slots_.end(), [](const Slot& s) { return !s.action; }), slots_.end());
}

}  // namespace engine
