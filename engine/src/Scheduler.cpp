#include "engine/Scheduler.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Object.h"

namespace engine {

namespace {
// Tolerance when comparing accumulated time against an interval: far below a
// frame, far above the rounding of float intervals and double sums.
double tolerance(double interval) { return 1e-6 * std::max(1.0, interval); }

// Keeps a counted target alive while its callback runs (the callback may
// remove the node from its parent).
struct HoldTarget {
    Object* o;
    explicit HoldTarget(Object* obj) : o(obj) {
        if (o) o->retain();
    }
    ~HoldTarget() {
        if (o) o->release();
    }
    HoldTarget(const HoldTarget&) = delete;
    HoldTarget& operator=(const HoldTarget&) = delete;
};
}  // namespace

struct Scheduler::Timer {
    Object* target = nullptr;
    std::string key;
    Callback callback;
    double interval = 0;
    double delay = 0;
    unsigned repeat = REPEAT_FOREVER;
    unsigned timesFired = 0;
    double elapsed = 0;  // since the last fire (or since scheduled)
    uint64_t createdFrame = 0;
    bool paused = false;
    bool dead = false;
};

struct Scheduler::Update {
    Object* target = nullptr;
    Callback callback;
    int priority = 0;
    uint64_t sequence = 0;
    uint64_t createdFrame = 0;
    bool paused = false;
    bool dead = false;
};

Scheduler::Scheduler() {
    timers_.reserve(64);
    updates_.reserve(16);
    updatesToAdd_.reserve(8);
}

Scheduler::~Scheduler() { unscheduleAll(); }

Scheduler::Timer* Scheduler::findTimer(const std::string& key, const Object* target) const {
    for (auto& t : timers_)
        if (!t->dead && t->target == target && t->key == key) return t.get();
    return nullptr;
}

void Scheduler::schedule(Callback callback, Object* target, const std::string& key, float interval, unsigned repeat,
                         float delay, bool paused) {
    if (!callback) {
        ENGINE_ASSERT_LOG("Scheduler::schedule without a callback");
        return;
    }
    if (interval < 0) interval = 0;
    if (delay < 0) delay = 0;
    double carried = 0;
    unsigned fired = 0;
    if (Timer* t = findTimer(key, target)) {
        // Same target and key: keep the phase, take the new numbers.
        if (t != firing_) {
            t->interval = interval;
            t->repeat = repeat;
            t->delay = delay;
            t->callback = std::move(callback);
            return;
        }
        // The timer is running its own callback: replace it by a new one
        // that carries its phase (its callback must outlive this call).
        t->dead = true;
        needsCompact_ = true;
        carried = t->elapsed;
        fired = t->timesFired;
    }
    auto t = std::make_unique<Timer>();
    t->elapsed = carried;
    t->timesFired = fired;
    t->target = target;
    t->key = key;
    t->callback = std::move(callback);
    t->interval = interval;
    t->delay = delay;
    t->repeat = repeat;
    t->createdFrame = frame_;
    t->paused = paused;
    timers_.push_back(std::move(t));
}

void Scheduler::scheduleOnce(Callback callback, Object* target, const std::string& key, float delay, bool paused) {
    schedule(std::move(callback), target, key, 0, 0, delay, paused);
    // A one-shot with delay 0 fires on the next frame.
}

void Scheduler::unschedule(const std::string& key, const Object* target) {
    if (Timer* t = findTimer(key, target)) {
        t->dead = true;
        needsCompact_ = true;
    }
}

bool Scheduler::isScheduled(const std::string& key, const Object* target) const {
    return findTimer(key, target) != nullptr;
}

void Scheduler::scheduleUpdate(Callback callback, Object* target, int priority, bool paused) {
    if (!callback) return;
    auto live = [target](const std::unique_ptr<Update>& u) { return !u->dead && u->target == target; };
    if (std::any_of(updates_.begin(), updates_.end(), live) ||
        std::any_of(updatesToAdd_.begin(), updatesToAdd_.end(), live)) {
        return;  // one update per target; the first one stays
    }
    auto u = std::make_unique<Update>();
    u->target = target;
    u->callback = std::move(callback);
    u->priority = priority;
    u->sequence = nextSequence_++;
    u->createdFrame = frame_;
    u->paused = paused;
    if (updating_) {
        updatesToAdd_.push_back(std::move(u));
        return;
    }
    auto pos = std::upper_bound(
        updates_.begin(), updates_.end(), u,
        [](const std::unique_ptr<Update>& a, const std::unique_ptr<Update>& b) { return a->priority < b->priority; });
    updates_.insert(pos, std::move(u));
}

void Scheduler::unscheduleUpdate(const Object* target) {
    if (!target) return;  // the null target is the scene runner's own
    for (auto* list : {&updates_, &updatesToAdd_})
        for (auto& u : *list)
            if (u->target == target && !u->dead) {
                u->dead = true;
                needsCompact_ = true;
            }
}

bool Scheduler::hasUpdate(const Object* target) const {
    for (auto* list : {&updates_, &updatesToAdd_})
        for (auto& u : *list)
            if (u->target == target && !u->dead) return true;
    return false;
}

void Scheduler::unscheduleAllForTarget(const Object* target) {
    if (!target) return;
    for (auto& t : timers_)
        if (t->target == target && !t->dead) {
            t->dead = true;
            needsCompact_ = true;
        }
    unscheduleUpdate(target);
}

void Scheduler::unscheduleAll() {
    // Callbacks may own objects whose destructors come back here: move
    // everything out first so that the lists are consistent meanwhile.
    if (updating_) {
        for (auto& t : timers_) t->dead = true;
        for (auto& u : updates_) u->dead = true;
        for (auto& u : updatesToAdd_) u->dead = true;
        needsCompact_ = true;
        return;
    }
    auto timers = std::move(timers_);
    auto updates = std::move(updates_);
    auto adds = std::move(updatesToAdd_);
    timers_.clear();
    updates_.clear();
    updatesToAdd_.clear();
    timers.clear();
    updates.clear();
    adds.clear();
}

void Scheduler::pauseTarget(const Object* target) {
    if (!target) return;
    for (auto& t : timers_)
        if (t->target == target) t->paused = true;
    for (auto* list : {&updates_, &updatesToAdd_})
        for (auto& u : *list)
            if (u->target == target) u->paused = true;
}

void Scheduler::resumeTarget(const Object* target) {
    if (!target) return;
    for (auto& t : timers_)
        if (t->target == target) t->paused = false;
    for (auto* list : {&updates_, &updatesToAdd_})
        for (auto& u : *list)
            if (u->target == target) u->paused = false;
}

bool Scheduler::isTargetPaused(const Object* target) const {
    for (auto& t : timers_)
        if (t->target == target && !t->dead) return t->paused;
    for (auto* list : {&updates_, &updatesToAdd_})
        for (auto& u : *list)
            if (u->target == target && !u->dead) return u->paused;
    return false;
}

size_t Scheduler::timerCount() const {
    return size_t(std::count_if(timers_.begin(), timers_.end(), [](auto& t) { return !t->dead; }));
}

void Scheduler::fireTimer(Timer& t, double dt) {
    t.elapsed += dt;
    const bool forever = t.repeat == REPEAT_FOREVER;
    // Bounded: a stalled frame can owe many fires of a short timer, but not
    // more than this in one frame.
    for (int guard = 0; guard < 10000 && !t.dead && !t.paused; ++guard) {
        const double due = t.timesFired == 0 && t.delay > 0 ? t.delay : t.interval;
        if (t.elapsed + tolerance(due) < due) break;
        const float since = float(t.elapsed);
        // Interval 0 fires once a frame: nothing is carried over.
        t.elapsed = due > 0 ? std::max(0.0, t.elapsed - due) : 0.0;
        ++t.timesFired;
        if (!forever && t.timesFired > t.repeat) {
            t.dead = true;  // before the call, so that it may schedule the key again
            needsCompact_ = true;
        }
        {
            // The callback stays alive while it runs: unscheduling only marks
            // the timer, and rescheduling it from inside makes a new one.
            HoldTarget hold(t.target);
            Timer* outer = firing_;
            firing_ = &t;
            t.callback(since);
            firing_ = outer;
        }
        if (due <= 0) break;  // interval 0: once per frame
    }
}

void Scheduler::update(double dt) {
    if (dt < 0) dt = 0;
    updating_ = true;

    const size_t updateCount = updates_.size();
    for (size_t i = 0; i < updateCount && i < updates_.size(); ++i) {
        Update& u = *updates_[i];
        if (u.dead || u.paused || u.createdFrame >= frame_) continue;
        HoldTarget hold(u.target);
        u.callback(float(dt));
    }

    const size_t timerCount = timers_.size();
    for (size_t i = 0; i < timerCount && i < timers_.size(); ++i) {
        Timer& t = *timers_[i];
        if (t.dead || t.paused || t.createdFrame >= frame_) continue;
        fireTimer(t, dt);
    }

    updating_ = false;
    for (auto& u : updatesToAdd_) {
        if (u->dead) continue;
        auto pos = std::upper_bound(updates_.begin(), updates_.end(), u,
                                    [](const std::unique_ptr<Update>& a, const std::unique_ptr<Update>& b) {
                                        return a->priority < b->priority;
                                    });
        updates_.insert(pos, std::move(u));
    }
    updatesToAdd_.clear();
    if (needsCompact_) compact();
}

void Scheduler::compact() {
    needsCompact_ = false;
    // Move the dead out before destroying them: a callback's captures may
    // hold the last count on a node whose destructor unschedules here.
    std::vector<std::unique_ptr<Timer>> deadTimers;
    std::vector<std::unique_ptr<Update>> deadUpdates;
    for (auto& t : timers_)
        if (t->dead) deadTimers.push_back(std::move(t));
    timers_.erase(std::remove(timers_.begin(), timers_.end(), nullptr), timers_.end());
    for (auto& u : updates_)
        if (u->dead) deadUpdates.push_back(std::move(u));
    updates_.erase(std::remove(updates_.begin(), updates_.end(), nullptr), updates_.end());
    deadTimers.clear();
    deadUpdates.clear();
}

}  // namespace engine
