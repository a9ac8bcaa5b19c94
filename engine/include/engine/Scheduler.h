#pragma once
// Timers and per-frame updates, keyed by target object + key.
//
// Time rules (so that tests can count frames):
// - Frame N happens at time N * frame interval. Anything scheduled during
//   frame N (or between frame N and N+1) starts counting at frame N: its
//   first chance to fire is frame N+1, and a timer of interval I fires on the
//   frame where the accumulated time reaches I (a 1 s timer at 1/60 s fires
//   on frame N+60). Accumulation is in double precision with a tolerance of a
//   microsecond per second of interval, so rounding never slips a frame.
// - The remainder is carried over after each fire: no drift.
// - A timer whose interval is shorter than the frame fires as often as it is
//   due (several times in one frame); interval 0 means every frame.
// - Order within a frame: per-frame updates by priority (lower first; the
//   action manager runs first of all), then timers in the order they were
//   first scheduled.
// - Scheduling, unscheduling and pausing from inside a callback is safe; a
//   callback unscheduled during the frame does not run again.
// - Targets are not owned; a counted target is held alive while its
//   callback runs. A target must unschedule before it dies (Node does so
//   itself). The null target belongs to the scene runner (the action
//   manager's update): pausing or unscheduling "null" does nothing.

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Object;

class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned REPEAT_FOREVER = UINT_MAX;
    static constexpr int PRIORITY_SYSTEM = INT_MIN;  // the action manager's update

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // A timer on `target` named `key`: first fire after `delay` seconds (or
    // after `interval` when delay is 0), then every `interval` seconds;
    // `repeat` is the number of fires after the first (REPEAT_FOREVER: until
    // unscheduled). The callback receives the time since its previous fire.
    // Scheduling a key that is already scheduled on the target updates its
    // interval, repeat and delay and keeps its accumulated time.
    void schedule(Callback callback, Object* target, const std::string& key, float interval,
                  unsigned repeat = REPEAT_FOREVER, float delay = 0, bool paused = false);
    // One fire, `delay` seconds from now.
    void scheduleOnce(Callback callback, Object* target, const std::string& key, float delay, bool paused = false);
    void unschedule(const std::string& key, const Object* target);
    bool isScheduled(const std::string& key, const Object* target) const;

    // A per-frame callback (one per target); lower priority values run first.
    void scheduleUpdate(Callback callback, Object* target, int priority = 0, bool paused = false);
    void unscheduleUpdate(const Object* target);
    bool hasUpdate(const Object* target) const;

    // Timers and update of the target.
    void unscheduleAllForTarget(const Object* target);
    // Everything (used when the engine is torn down).
    void unscheduleAll();

    // Paused targets keep their timers but their time does not run.
    void pauseTarget(const Object* target);
    void resumeTarget(const Object* target);
    bool isTargetPaused(const Object* target) const;

    // Called by the scene runner: starts frame N+1 (before input dispatch).
    void beginFrame() { ++frame_; }
    uint64_t currentFrame() const { return frame_; }
    // Runs the updates and timers of the current frame.
    void update(double dt);

    size_t timerCount() const;  // live timers (not counting updates)

private:
    struct Timer;
    struct Update;
    Timer* findTimer(const std::string& key, const Object* target) const;
    void fireTimer(Timer& t, double dt);
    void compact();

    std::vector<std::unique_ptr<Timer>> timers_;
    std::vector<std::unique_ptr<Update>> updates_;       // sorted by priority, then arrival
    std::vector<std::unique_ptr<Update>> updatesToAdd_;  // scheduled while updating
    uint64_t frame_ = 0;
    uint64_t nextSequence_ = 0;
    Timer* firing_ = nullptr;
    bool updating_ = false;
    bool needsCompact_ = false;
};

// A stable key for a member function, so that `unschedule(&MyNode::tick)`
// finds the timer that `schedule(&MyNode::tick, ...)` made.
template <class M>
std::string memberKey(M member) {
    static_assert(std::is_member_function_pointer_v<M>);
    std::string key("\x01member:", 8);
    key.append(reinterpret_cast<const char*>(&member), sizeof(member));
    return key;
}

}  // namespace engine
