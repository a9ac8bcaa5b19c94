/*
 * Builds actions out of others: one after another, side by side, a number of times, without end or
 * at another speed. Sequence, Spawn and Repeat turn the fraction given to update() back into
 * seconds and hand each child its own fraction, with a start before its first update and a stop
 * after update(1). RepeatForever and Speed pass step() on instead. A call into a child may run
 * code that stops the composite, which is why target_ is compared with a local copy before going
 * on.
 */
#include "engine/CompositeActions.h"

#include <algorithm>
#include <utility>

#include "engine/Log.h"

namespace engine {

namespace {
// Takes a reference to each action, so that the composite keeps its children alive. On a null
// entry out still holds the actions before it, so callers must heed the result and not just look
// at the list.
bool collect(const std::vector<FiniteTimeAction*>& in, std::vector<RefPtr<FiniteTimeAction>>& out, const char* what) {
    if (in.empty()) {
        logLine("engine", "%s: no actions given", what);
        return false;
    }
    for (FiniteTimeAction* a : in) {
        if (!a) {
            logLine("engine", "%s: a null action in the list", what);
            return false;
        }
        out.emplace_back(a);
    }
    return true;
}
}  // namespace

DelayTime* DelayTime::create(float duration) {
    auto* a = new DelayTime();
    return autoreleased(a, a->initWithDuration(duration));
}

// ---- Sequence ----

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new Sequence();
    std::vector<RefPtr<FiniteTimeAction>> collected;
    bool ok = collect(actions, collected, "Sequence");
    double total = 0;
    s->steps_.reserve(collected.size());
    for (auto& a : collected) {
        // Read before the action is moved into its step. Durations of 1, 2 and 0.5 give starts of
        // 0, 1 and 3 and a total of 3.5.
        const double d = a->getDuration();
        s->steps_.push_back({std::move(a), total});
        total += d;
    }
    return autoreleased(s, ok && s->initWithDuration(float(total)));
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (Step& step : steps_) {
        const double duration = step.action->getDuration();
        step.end = step.start + duration;
        step.endTolerance = timeTolerance(step.end);
        // 0 marks a step without duration, for which fractionAt() answers 1 instead of dividing by
        // zero.
        step.inverseDuration = duration > 0 ? 1 / duration : 0;
    }
    current_ = -1;
    currentFinished_ = false;
    running_ = {};
    // Goes up whenever running_ is set or cleared. copyRunning() stores it in the Shortcut, so
    // that a copy taken before the change can be told from the present state.
    ++turns_;
}

void Sequence::stop() {
    if (current_ >= 0 && !currentFinished_) steps_[size_t(current_)].action->stop();
    current_ = -1;
    running_ = {};
    ++turns_;
    ActionInterval::stop();
}

// Inside another composite: only the fraction is known.
void Sequence::update(float t) { updateTime(t >= 1 ? double(duration_) : double(t) * duration_, t >= 1); }

float Sequence::fractionAt(double time, double start, double inverseDuration) {
    // At time 2, a step that starts at 1 and lasts 4 gets (2 - 1) * 0.25 = 0.25. The clamp keeps
    // rounding from leaving the range 0 to 1.
    return inverseDuration > 0 ? float(std::clamp((time - start) * inverseDuration, 0.0, 1.0)) : 1.f;
}

void Sequence::updateTime(double time, bool done) {
    // Most frames the running action goes on: kept short, so that it is a
    // jump to that action's update.
    const Running& r = running_;
    // The last action ends on done alone, so rounding in time can't end it before the sequence
    // itself. The others end once time is within endTolerance of their end.
    if (r.action && !(r.last ? done : time + r.endTolerance >= r.end)) {
        r.action->update(fractionAt(time, r.start, r.inverseDuration));
        return;
    }
    turn(time, done);
}

void Sequence::turn(double time, bool done) {
    Node* target = target_;
    if (!target) return;
    const int n = int(steps_.size());
    // One long frame may pass several steps: at 2.5 s in three steps of 1 s, the first two are
    // finished in order and the third is started and updated with 0.5.
    while (true) {
        if (current_ < 0 || currentFinished_) {
            // current_ stays on the last step once that is finished, so further calls return here.
            // An empty list does so at once.
            if (current_ + 1 >= n) return;  // all done
            ++current_;
            currentFinished_ = false;
            // Copied first: a start that stops the sequence clears it again.
            const Step& started = steps_[size_t(current_)];
            running_ = {started.action.get(), started.start,           started.end,
                        started.endTolerance, started.inverseDuration, &started == &steps_.back()};
            ++turns_;
            started.action->startWithTarget(target);
        }
        const Step& step = steps_[size_t(current_)];
        FiniteTimeAction* a = step.action.get();
        if (endsAt(step, time, done)) {
            // Settled before update(1), since code run by that call may look at or stop the
            // sequence and must not find this action still marked as running.
            currentFinished_ = true;
            running_ = {};
            ++turns_;
            a->update(1);
            if (target_ != target) return;  // stopped from inside the call
            a->stop();
            continue;
        }
        a->update(step.fraction(time));
        return;
    }
}

void Sequence::copyRunning(Shortcut& s) const {
    const Running& r = running_;
    // Nothing is running or the sequence was stopped: clear the caller's copy, so that no old
    // action pointer stays in it.
    if (!r.action || !target_) {
        s = {};
        return;
    }
    s = {const_cast<Sequence*>(this), r.action, r.start, r.inverseDuration, r.end, r.endTolerance, turns_, r.last};
}

// ---- Spawn ----

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new Spawn();
    bool ok = collect(actions, s->actions_, "Spawn");
    float longest = 0;
    // The children share one start, so the longest sets the duration: 1, 3 and 2 give 3.
    for (auto& a : s->actions_) longest = std::max(longest, a->getDuration());
    s->finished_.assign(s->actions_.size(), false);
    return autoreleased(s, ok && s->initWithDuration(longest));
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    std::fill(finished_.begin(), finished_.end(), false);
    for (auto& a : actions_) {
        a->startWithTarget(target);
        if (target_ != target) return;
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i)
        if (!finished_[i]) {
            // Marked before the call, so that a stop() that leads back here does not stop the same
            // child twice.
            finished_[i] = true;
            actions_[i]->stop();
        }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    Node* target = target_;
    if (!target) return;
    const double time = double(t) * duration_;
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (finished_[i]) continue;
        FiniteTimeAction* a = actions_[i].get();
        const double d = a->getDuration();
        // Each child is measured from the spawn's start. With durations of 1 and 4, t = 0.5 is 2
        // s: the first ends and the second gets 0.5. A child of no duration ends here, so the
        // division below is not reached with d = 0.
        if (t >= 1 || time + timeTolerance(d) >= d) {
            finished_[i] = true;
            a->update(1);
            if (target_ != target) return;
            a->stop();
        } else {
            a->update(float(time / d));
            if (target_ != target) return;
        }
    }
}

// ---- Repeat ----

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) {
        logLine("engine", "Repeat: the action must not be null");
        return nullptr;
    }
    auto* r = new Repeat();
    r->inner_ = action;
    r->times_ = times;
    return autoreleased(r, r->initWithDuration(action->getDuration() * float(times)));
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    innerRunning_ = false;
    // With times_ 0 the inner action is never started, and update() leaves it alone too.
    if (times_ > 0) {
        innerRunning_ = true;
        inner_->startWithTarget(target);
    }
}

void Repeat::stop() {
    if (innerRunning_) {
        innerRunning_ = false;
        inner_->stop();
    }
    ActionInterval::stop();
}

void Repeat::update(float t) {
    Node* target = target_;
    if (!target || times_ == 0) return;
    const double d = inner_->getDuration();
    const double time = double(t) * duration_;
    while (completed_ < times_) {
        const double end = d * (completed_ + 1);
        // The last round waits for t >= 1, so that it ends together with the repeat. With three
        // rounds of 2 s, time 4.5 closes two rounds and updates the third with (4.5 - 4) / 2 =
        // 0.25.
        const bool ends = (completed_ + 1 == times_) ? t >= 1 : time + timeTolerance(end) >= end;
        if (!ends) {
            inner_->update(d > 0 ? float(std::clamp((time - d * completed_) / d, 0.0, 1.0)) : 1.f);
            return;
        }
        inner_->update(1);
        // innerRunning_ is still true during update(1), so a stop from inside that call has
        // already stopped the inner action through stop(). It must not be stopped again here.
        if (target_ != target) return;
        inner_->stop();
        innerRunning_ = false;
        ++completed_;
        if (completed_ < times_) {
            // Set before the start, so that a stop() from inside it also reaches the inner action.
            innerRunning_ = true;
            inner_->startWithTarget(target);
            if (target_ != target) return;
        }
    }
}

// ---- RepeatForever ----

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) {
        logLine("engine", "RepeatForever: the action must not be null");
        return nullptr;
    }
    auto* r = new RepeatForever();
    r->inner_ = action;
    return autoreleased(r, true);
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    Node* target = target_;
    if (!target) return;
    inner_->step(dt);
    if (inner_->isDone() && target_ == target) nextRounds(target);
}

// Its step is the inner sequence's and, while that is not done, it is not
// done either.
Sequence* RepeatForever::steppedSequence() {
    Sequence* s = inner_->steppedSequence();
    // Only a sequence that is the inner action itself will do. One nested deeper has a wrapper
    // whose own step must not be passed over.
    return target_ && s == inner_.get() ? s : nullptr;
}

void RepeatForever::nextRounds(Node* target) {
    // Carry the time past the end into the next round; an inner action of
    // no duration runs once per frame.
    for (int guard = 0; guard < 1000 && target_ == target && inner_->isDone(); ++guard) {
        // Read before the restart, which sets the elapsed time to 0. With 2.3 s elapsed of 2, the
        // next round begins with a step of 0.3.
        const double over = inner_->getElapsed() - inner_->getDuration();
        inner_->stop();
        inner_->startWithTarget(target);
        // An action of no duration would be done again at once and spin until the guard ran out.
        if (target_ != target || inner_->getDuration() <= 0 || over <= 0) break;
        inner_->step(float(over));
    }
}

// ---- Speed ----

Speed* Speed::create(Action* action, float speed) {
    if (!action) {
        logLine("engine", "Speed: the action must not be null");
        return nullptr;
    }
    auto* s = new Speed();
    s->inner_ = action;
    s->speed_ = speed;
    return autoreleased(s, true);
}

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void Speed::stop() {
    inner_->stop();
    Action::stop();
}

// Only the time step is scaled: at speed 2, a dt of 0.1 moves the inner action on by 0.2. Its
// duration stays as it is, so isDone() can simply ask it.
void Speed::step(float dt) { inner_->step(dt * speed_); }

bool Speed::isDone() const { return inner_->isDone(); }

}  // namespace engine
