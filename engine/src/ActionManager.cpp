#include "engine/ActionManager.h"

#include <algorithm>

#include "engine/Action.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scheduler.h"

namespace engine {

ActionManager::ActionManager(const Scheduler& clock) : clock_(clock) { entries_.reserve(32); }

ActionManager::~ActionManager() { removeAllActions(); }

ActionManager::Entry* ActionManager::find(const Node* target) const {
    for (auto& e : entries_)
        if (e->target == target) return e.get();
    return nullptr;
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
    Entry* e = find(target);
    if (!e) {
        std::unique_ptr<Entry> fresh;
        if (!spare_.empty()) {
            fresh = std::move(spare_.back());
            spare_.pop_back();
        } else {
            fresh = std::make_unique<Entry>();
        }
        fresh->target = target;
        fresh->paused = paused;
        e = fresh.get();
        entries_.push_back(std::move(fresh));
    }
    e->paused = paused;
    e->actions.push_back({RefPtr<Action>(action), clock_.currentFrame()});
    action->startWithTarget(target);
}

void ActionManager::stopSlot(Slot& slot) {
    // Keep the action alive through stop(), then drop it. During update()
    // it may be the action whose step is running (it removed itself, or a
    // callback removed it): that one is kept until the frame's steps are
    // over, so the step never holds a count of its own.
    RefPtr<Action> hold = std::move(slot.action);
    slot.action = nullptr;
    needsCompact_ = true;
    if (hold && hold->getTarget()) hold->stop();
    if (hold && updating_ > 0) stoppedDuringUpdate_.push_back(std::move(hold));
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (auto& e : entries_)
        for (auto& s : e->actions)
            if (s.action.get() == action) {
                stopSlot(s);
                compact();
                return;
            }
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    if (Entry* e = find(target)) {
        for (auto& s : e->actions)
            if (s.action && s.action->getTag() == tag) {
                stopSlot(s);
                break;
            }
        compact();
    }
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    if (Entry* e = find(target)) {
        for (auto& s : e->actions)
            if (s.action) stopSlot(s);
        // The node may be on its way out (destroyed during this frame's
        // steps): the entry must not name it any more.
        e->target = nullptr;
        needsCompact_ = true;
        compact();
    }
}

void ActionManager::removeAllActions() {
    for (auto& e : entries_)
        for (auto& s : e->actions)
            if (s.action) stopSlot(s);
    compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (Entry* e = find(target))
        for (auto& s : e->actions)
            if (s.action && s.action->getTag() == tag) return s.action.get();
    return nullptr;
}

size_t ActionManager::numberOfRunningActions(const Node* target) const {
    Entry* e = find(target);
    if (!e) return 0;
    return size_t(std::count_if(e->actions.begin(), e->actions.end(), [](const Slot& s) { return bool(s.action); }));
}

void ActionManager::pauseTarget(const Node* target) {
    if (Entry* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(const Node* target) {
    if (Entry* e = find(target)) e->paused = false;
}

void ActionManager::update(double dt) {
    const uint64_t frame = clock_.currentFrame();
    ++updating_;
    const size_t entryCount = entries_.size();
    for (size_t i = 0; i < entryCount && i < entries_.size(); ++i) {
        Entry* e = entries_[i].get();
        if (e->paused || !e->target) continue;
        RefPtr<Node> holdTarget(e->target);  // a step may remove the node
        for (size_t j = 0; j < e->actions.size(); ++j) {
            if (!e->actions[j].action || e->actions[j].addedFrame >= frame) continue;
            // Not counted here: an action stopped while the steps run is
            // kept alive by stopSlot() until they are over.
            Action* action = e->actions[j].action.get();
            action->step(float(dt));
            // The step may have stopped it, paused the node or added
            // actions (the list may have moved): look at the slot again.
            if (j < e->actions.size() && e->actions[j].action.get() == action && action->isDone()) {
                stopSlot(e->actions[j]);
            }
            if (e->paused || e->target == nullptr) break;
        }
    }
    if (--updating_ == 0) {
        // Dropping them may destroy nodes and so remove further actions:
        // take the list out first.
        std::vector<RefPtr<Action>> stopped;
        stopped.swap(stoppedDuringUpdate_);
        stopped.clear();
        if (stoppedDuringUpdate_.empty()) stoppedDuringUpdate_.swap(stopped);  // keep the capacity
    }
    compact();
}

void ActionManager::compact() {
    if (updating_ > 0 || !needsCompact_) return;
    needsCompact_ = false;
    for (auto& e : entries_) {
        auto& list = e->actions;
        list.erase(std::remove_if(list.begin(), list.end(), [](const Slot& s) { return !s.action; }), list.end());
        if (list.empty() || !e->target) {
            list.clear();
            e->target = nullptr;
            spare_.push_back(std::move(e));
        }
    }
    entries_.erase(std::remove(entries_.begin(), entries_.end(), nullptr), entries_.end());
    if (spare_.size() > 64) spare_.resize(64);
}

}  // namespace engine
