#pragma once
// Actions change a node over time. The action manager steps every running
// action once per frame with the frame's dt.
//
// Class tree:
//   Action                      step(dt), isDone(), stop()
//     FiniteTimeAction          has a duration
//       ActionInterval          elapsed time -> update(t), t from 0 to 1
//       ActionInstant           does its work once, in update(1)
//
// Writing a new timed action (an animation, a progress bar's fill): derive
// from ActionInterval, call initWithDuration() in the factory, read the start
// state in startWithTarget() (call the base first) and apply the state for
// the fraction t in update(t). update(1) is always the last call, so the end
// state is exact. Composite actions (Sequence, Spawn, Repeat) drive their
// children through startWithTarget / update / stop the same way.
//
// An action instance runs on one node at a time; the target is not counted
// (the node owns its actions through the action manager, which stops them
// when the node is cleaned up or destroyed).

#include "engine/Object.h"

namespace engine {

class Node;
class Sequence;

class Action : public Object {
public:
    static constexpr int INVALID_TAG = -1;

    // Binds the action to its node and reads the start state.
    virtual void startWithTarget(Node* target);
    // Ends the action where it is; the target is cleared.
    virtual void stop();
    virtual bool isDone() const;
    // Advances by dt seconds.
    virtual void step(float dt);
    // Applies the state at fraction t (0..1) of the action.
    virtual void update(float t);
    // The sequence whose step() this action's step() is, and whose
    // isDone() its isDone() is while the sequence is not done (a sequence
    // itself, a repeat of one), or null. The action manager steps such a
    // sequence's running action straight from its own array
    // (Sequence::Shortcut).
    virtual Sequence* steppedSequence() { return nullptr; }

    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;
    Node* target_ = nullptr;
    int tag_ = INVALID_TAG;
};

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float duration) {
        duration_ = duration < 0 ? 0 : duration;
        durationTolerance_ = timeTolerance(duration_);
    }

    // Time comparisons of actions use this tolerance (seconds) so that
    // rounding of float durations never costs a frame.
    static double timeTolerance(double duration) { return 1e-6 * (1.0 < duration ? duration : 1.0); }

protected:
    float duration_ = 0;
    double durationTolerance_ = timeTolerance(0);  // timeTolerance(duration_), kept with it
};

class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float duration);
    void startWithTarget(Node* target) override;
    // step() and isDone() are final and inline: a timed action differs only
    // in update(t) (a sequence in updateTime), so the composites that drive
    // one (RepeatForever) and the step itself call them directly instead of
    // through the vtable, which is most of the per-frame cost of a moving
    // sprite.
    void step(float dt) final {
        elapsed_ += dt > 0 ? dt : 0.f;
        const bool done = isDone();
        updateTime(done ? double(duration_) : elapsed_, done);
    }
    bool isDone() const final { return elapsed_ + durationTolerance_ >= duration_; }
    double getElapsed() const { return elapsed_; }

protected:
    // What step() does with the elapsed seconds (`done`: the action has
    // ended): update(t) with the fraction. An action that shares its time
    // among parts (Sequence) takes the seconds themselves, so that a
    // part's fraction comes straight from the time, not from the whole's
    // float fraction scaled back up, which rounds and costs a division.
    virtual void updateTime(double /*time*/, bool done) { update(done ? 1.f : fraction()); }
    double elapsed_ = 0;

private:
    // elapsed / duration within 0..1 (a zero duration is done at once and
    // never gets here).
    float fraction() const {
        const double f = elapsed_ / duration_;
        return float(f < 0 ? 0.0 : f > 1 ? 1.0 : f);
    }
};

class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }

private:
    bool done_ = false;
};

}  // namespace engine
