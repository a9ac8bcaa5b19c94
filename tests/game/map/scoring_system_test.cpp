// The score and the clock of one game, as the game scene drives them.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/RefPtr.h"
#include "game/map/ScoringSystem.h"

namespace {

// One row of the table: `play` drives a fresh system, the rest is what its getters must then say.
// `clock` is the time left as mm:ss and `useTime` the plain seconds spent, so the two add up to
// 120: "01:40" goes with "20".
struct ScoringCase {
    const char* what;
    std::function<void(ScoringSystem&)> play;
    int score;
    std::string clock;
    std::string useTime;
};

// Runs `seconds` clock ticks; true when the last one ended the game.
bool tick(ScoringSystem& s, int seconds) {
    // Each tick overwrites the answer, so only the last one counts; with no ticks it stays false.
    bool up = false;
    for (int i = 0; i < seconds; ++i) up = s.updateLifetime();
    return up;
}

TEST(ScoringSystem, TableOfGames) {
    // The rows pin two formulas. A window with n > 0 finds pays 250 * (n + 1), so 3 finds pay
    // 1000, and n <= 0 pays nothing. The time bonus is 75 for each second left above 20.
    const ScoringCase cases[] = {
        {"a new game", [](ScoringSystem&) {}, 0, "02:00", "0"},
        {"three finds in one window", [](ScoringSystem& s) { s.hitBonus(3); }, 1000, "02:00", "0"},
        {"three finds in three windows",
         [](ScoringSystem& s) {
             // Three windows pay 500 each, where one window with the same three finds pays 1000.
             s.hitBonus(1);
             s.hitBonus(1);
             s.hitBonus(1);
         },
         1500, "02:00", "0"},
        {"a window closed with no find", [](ScoringSystem& s) { s.hitBonus(0); }, 0, "02:00", "0"},
        {"a negative count", [](ScoringSystem& s) { s.hitBonus(-4); }, 0, "02:00", "0"},
        {"one skill bonus", [](ScoringSystem& s) { s.skillBonus(); }, 1500, "02:00", "0"},
        {"completed with 100 s left",
         [](ScoringSystem& s) {
             // 120 - 20 = 100 s left, 80 of them above 20: 80 * 75 = 6000.
             tick(s, 20);
             s.timeBonus();
         },
         6000, "01:40", "20"},
        {"completed with 21 s left",
         [](ScoringSystem& s) {
             tick(s, 99);
             s.timeBonus();
         },
         75, "00:21", "99"},
        {"completed with 20 s left",
         [](ScoringSystem& s) {
             // The boundary: exactly 20 s left pays nothing, one second more pays 75.
             tick(s, 100);
             s.timeBonus();
         },
         0, "00:20", "100"},
        {"completed with 5 s left",
         [](ScoringSystem& s) {
             // Below 20 s the bonus stops at 0; the bare formula would take 15 * 75 off the score.
             tick(s, 115);
             s.timeBonus();
         },
         0, "00:05", "115"},
        {"61 s left", [](ScoringSystem& s) { tick(s, 59); }, 0, "01:01", "59"},
        {"9 s left", [](ScoringSystem& s) { tick(s, 111); }, 0, "00:09", "111"},
        {"time out", [](ScoringSystem& s) { tick(s, 120); }, 0, "00:00", "120"},
        {"ticks past the end read as 0", [](ScoringSystem& s) { tick(s, 125); }, 0, "00:00", "120"},
        {"a whole game: two windows, a skill find, 63 s left",
         [](ScoringSystem& s) {
             // 750 + 1500 + 1250 + 3225 = 6725; the last part is 63 - 20 = 43 seconds at 75.
             s.hitBonus(2);
             s.skillBonus();
             s.hitBonus(4);
             tick(s, 57);
             s.timeBonus();
         },
         750 + 1500 + 1250 + 75 * 43, "01:03", "57"},
    };
    for (const ScoringCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new system for each row, so no score or ticks carry over.
        engine::RefPtr<ScoringSystem> s(ScoringSystem::create());
        c.play(*s);
        EXPECT_EQ(s->getFinalScore(), c.score);
        EXPECT_EQ(s->getFinalScoreString(), std::to_string(c.score));
        EXPECT_EQ(s->getFinalScoreByString(), s->getFinalScoreString());
        EXPECT_EQ(s->getLifeTimeString(), c.clock);
        EXPECT_EQ(s->getUseTime(), c.useTime);
        // The same after every row, however many ticks or finds it had.
        EXPECT_FLOAT_EQ(s->getRechargeTime(), 30.0f);
    }
}

TEST(ScoringSystem, TheClockEndsTheGameAtThe120thTick) {
    engine::RefPtr<ScoringSystem> s(ScoringSystem::create());
    EXPECT_FALSE(tick(*s, 119));
    EXPECT_EQ(s->getLifeTime(), 1);
    EXPECT_TRUE(s->updateLifetime());
    EXPECT_EQ(s->getLifeTime(), 0);
    // No time bonus for a game that ran out.
    s->timeBonus();
    EXPECT_EQ(s->getFinalScore(), 0);
}

TEST(ScoringSystem, AResumedGameGoesOnFromWhereItWasLeft) {
    // The snapshot keeps the object itself: the same score and seconds.
    engine::RefPtr<ScoringSystem> s(ScoringSystem::create());
    // One window of five: 250 * 6 = 1500, the score expected at the end.
    s->hitBonus(5);
    tick(*s, 75);
    // A second reference to the same object, not a copy: 120 - 75 leaves the 45 s read below.
    engine::RefPtr<ScoringSystem> resumed(s.get());
    EXPECT_EQ(resumed->getLifeTimeString(), "00:45");
    EXPECT_FALSE(resumed->updateLifetime());
    EXPECT_EQ(resumed->getLifeTimeString(), "00:44");
    EXPECT_EQ(resumed->getFinalScore(), 1500);
}

}  // namespace
