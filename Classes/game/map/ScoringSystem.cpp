/*
 * Adds up the bonuses and counts down the remaining seconds, which also feed the time bonus and
 * the time used.
 */
#include "game/map/ScoringSystem.h"

#include <cstdio>

ScoringSystem* ScoringSystem::create() { return engine::autoreleased(new ScoringSystem(), true); }

void ScoringSystem::hitBonus(int n) {
    if (n < 1) return;
    // A run of 3 hits earns one first-hit bonus plus two next-hit bonuses.
    finalScore_ += NEXT_HIT_BONUS * (n - 1) + FIRST_HIT_BONUS;
}

void ScoringSystem::skillBonus() { finalScore_ += SKILL_BONUS; }

void ScoringSystem::timeBonus() {
    if (lifeTime_ > TIME_BONUS_FREE_SECONDS)
        finalScore_ += TIME_BONUS_PER_SECOND * (lifeTime_ - TIME_BONUS_FREE_SECONDS);
}

std::string ScoringSystem::getFinalScoreString() const { return std::to_string(finalScore_); }

std::string ScoringSystem::getFinalScoreByString() const { return getFinalScoreString(); }

int ScoringSystem::getLifeTime() {
    // The clamp is stored, not just returned, so this getter and those calling it can't be const.
    if (lifeTime_ < 0) lifeTime_ = 0;
    return lifeTime_;
}

std::string ScoringSystem::getLifeTimeString() {
    const int left = getLifeTime();
    char text[32];
    // 125 seconds reads as "02:05".
    std::snprintf(text, sizeof text, "%02d:%02d", left / 60, left % 60);
    return text;
}

bool ScoringSystem::updateLifetime() {
    --lifeTime_;
    // True on the tick that takes the count from 1 to 0, and on each later one.
    return lifeTime_ < 1;
}

std::string ScoringSystem::getUseTime() { return std::to_string(GAME_SECONDS - getLifeTime()); }
