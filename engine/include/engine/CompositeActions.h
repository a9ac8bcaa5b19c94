#pragma once
// Actions made of actions, and the plain wait:
//   DelayTime      waits
//   Sequence       one after the other (callbacks land on the exact frame
//                  their turn comes)
//   Spawn          all at once; lasts as long as the longest
//   Repeat         the inner action n times
//   RepeatForever  the inner timed action until stopped
//   Speed          runs the inner action at a multiple of real time

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/Action.h"
#include "engine/RefPtr.h"

namespace engine {

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    void update(float) override {}
};

class Sequence : public ActionInterval {
public:
    // Null if the list is empty or holds a null action (logged).
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Sequence* steppedSequence() override { return this; }

    // The running action and its times, copied by the action manager into
    // its array of running actions: most frames only go on with that
    // action, and the manager then reads it from there instead of through
    // the repeat and the sequence, each address waiting on the one before.
    // Valid while the sequence's running action is the one copied (the
    // sequence counts every change of it).
    struct Shortcut {
        Sequence* sequence = nullptr;  // none
        FiniteTimeAction* action = nullptr;
        double start = 0, inverseDuration = 0, end = 0, endTolerance = 0;
        uint32_t turns = 0;
        bool last = false;
    };
    // Copies the running action into `s` (s.sequence null while none runs).
    void copyRunning(Shortcut& s) const;
    // step(dt) when it only goes on with the running action copied in `s`,
    // with the same arithmetic; false, having done nothing, otherwise.
    static bool stepRunning(const Shortcut& s, float dt) {
        Sequence* q = s.sequence;
        if (!q || q->turns_ != s.turns) return false;
        const double time = q->elapsed_ + (dt > 0 ? dt : 0.f);
        if (time + q->durationTolerance_ >= q->duration_ || (!s.last && time + s.endTolerance >= s.end)) return false;
        q->elapsed_ = time;
        s.action->update(fractionAt(time, s.start, s.inverseDuration));
        return true;
    }

protected:
    void updateTime(double time, bool done) override;

private:
    // Each action with its start time, and (taken when the sequence
    // starts) its end, the end's tolerance and 1 / its duration (0 for
    // none): a frame reads them side by side instead of working them out
    // again.
    struct Step {
        RefPtr<FiniteTimeAction> action;
        double start = 0;
        double end = 0, endTolerance = 0, inverseDuration = 0;
        // The action's fraction at the sequence's `time`.
        float fraction(double time) const { return fractionAt(time, start, inverseDuration); }
    };
    static float fractionAt(double time, double start, double inverseDuration);
    // The running step's action and times, copied when it starts (action
    // null while none runs): a frame that goes on with it reads the
    // sequence alone, not the array of steps too, one load and often a
    // cache line less in the chain of every frame's step.
    struct Running {
        FiniteTimeAction* action = nullptr;  // counted in steps_
        double start = 0, end = 0, endTolerance = 0, inverseDuration = 0;
        bool last = false;  // ends with the sequence
    };
    // Whether `step` has ended at `time` (`done`: the sequence has): the
    // last one ends with the sequence, the others when their share of time
    // has passed.
    bool endsAt(const Step& step, double time, bool done) const {
        return &step == &steps_.back() ? done : time + step.endTolerance >= step.end;
    }
    // Ends the running action and starts the next ones, as far as `time`.
    void turn(double time, bool done);
    std::vector<Step> steps_;
    int current_ = -1;  // the action started last
    bool currentFinished_ = false;
    Running running_;     // steps_[current_] while it runs (!currentFinished_)
    uint32_t turns_ = 0;  // counts the changes of running_ (see Shortcut)
};

class Spawn : public ActionInterval {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<bool> finished_;
};

class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    RefPtr<FiniteTimeAction> inner_;
    unsigned times_ = 1;
    unsigned completed_ = 0;
    bool innerRunning_ = false;
};

class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    Sequence* steppedSequence() override;

private:
    void nextRounds(Node* target);
    RefPtr<ActionInterval> inner_;
};

class Speed : public Action {
public:
    static Speed* create(Action* action, float speed);
    void setSpeed(float speed) { speed_ = speed; }
    float getSpeed() const { return speed_; }
    Action* getInnerAction() const { return inner_.get(); }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override;

private:
    RefPtr<Action> inner_;
    float speed_ = 1;
};

}  // namespace engine
