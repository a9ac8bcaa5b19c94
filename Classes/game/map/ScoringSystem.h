#pragma once
// The two numbers of one game: the score and the seconds left on the clock,
// plus the hint's recharge time. It has no timers of its own: the game scene
// calls updateLifetime() once a second and pays each closed hit window
// through hitBonus(). One object per game; a resumed game goes on with the
// object the snapshot kept.
//
//     engine::RefPtr<ScoringSystem> scoring(ScoringSystem::create());
//     scoring->hitBonus(3);                       // three finds in one window: 1000
//     if (scoring->updateLifetime()) finishGame(false);
//     bar->updateGameTime(scoring->getLifeTimeString());   // "01:59"

#include <string>

#include "engine/Object.h"

class ScoringSystem : public engine::Object {
public:
    static constexpr int GAME_SECONDS = 120;
    static constexpr int FIRST_HIT_BONUS = 500;  // the first find of a window
    static constexpr int NEXT_HIT_BONUS = 250;   // every further find in it
    static constexpr int SKILL_BONUS = 1500;
    static constexpr int TIME_BONUS_PER_SECOND = 75;
    static constexpr int TIME_BONUS_FREE_SECONDS = 20;  // seconds left that earn nothing
    static constexpr float HINT_RECHARGE_SECONDS = 30.0f;

    // Score 0, 120 s left (autoreleased).
    static ScoringSystem* create();

    // n finds in one window: 250 * (n - 1) + 500; nothing for n < 1.
    void hitBonus(int n);
    // The highlighted item found in time: 1500.
    void skillBonus();
    // At completion: 75 for each second left beyond the first 20.
    void timeBonus();

    int getFinalScore() const { return finalScore_; }
    // The score in decimal; the two give the same text.
    std::string getFinalScoreString() const;
    std::string getFinalScoreByString() const;

    // Seconds left; a negative count is set to 0 first.
    int getLifeTime();
    // "mm:ss" of getLifeTime(): "02:00" at the start.
    std::string getLifeTimeString();
    // One second less; true when the time is up (below 1).
    bool updateLifetime();
    // Seconds played: 120 - getLifeTime(), in decimal.
    std::string getUseTime();

    float getRechargeTime() const { return rechargeTime_; }

private:
    ScoringSystem() = default;

    int finalScore_ = 0;
    int lifeTime_ = GAME_SECONDS;
    float rechargeTime_ = HINT_RECHARGE_SECONDS;
};
