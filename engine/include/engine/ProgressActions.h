#pragma once
// Timed changes of a progress timer's percentage. On a node that is not a
// progress timer they do nothing (logged).
//
//   ProgressTo      from the percentage when the action starts to `to`
//   ProgressFromTo  from `from` to `to`, whatever the timer showed before
//
//     // The hint button's recharge: full overlay shrinking to nothing in 30 s.
//     overlay->runAction(engine::Sequence::create(
//         {engine::ProgressFromTo::create(30, 100, 0), engine::CallFuncN::create(onFull)}));

#include "engine/Action.h"

namespace engine {

class ProgressTimer;

class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float percentage);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ProgressTimer* timer() const;
    float from_ = 0;
    float to_ = 0;
};

class ProgressFromTo : public ProgressTo {
public:
    static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);
    void startWithTarget(Node* target) override;

private:
    float start_ = 0;
};

}  // namespace engine
