// The rating request: due 24 h after the last one while the player has never
// been asked, 72 h once asked; made on the fourth finished game of a run.

#include <gtest/gtest.h>

#include "ScenePlay.h"
#include "utilities/PersistentRecords.h"
#include "utilities/STUtility.h"

using scenetest::ScenePlay;

namespace {

// Ends the running game by time-out and replays it, `games` times.
void finishGames(ScenePlay& play, GameScene* game, int games) {
    for (int i = 0; i < games; ++i) {
        ASSERT_TRUE(play.runUntilLifeTime(game, 1));
        play.run.runSeconds(1.0);
        ASSERT_NE(play.finishPanel(), nullptr) << i;
        if (i + 1 < games) play.tapNode(play.finishButton(GameFinishLayer::REPLAY_TAG));
    }
}

size_t ratingPrompts(ScenePlay& play) {
    size_t n = 0;
    for (const auto& line : play.run.log().lines()) n += line.find("Rating prompt requested") != std::string::npos;
    return n;
}

}  // namespace

TEST(RateUs, TheFourthFinishedGameAsksOnceAndTheFifthDoesNot) {
    ScenePlay play;  // a fresh store: never asked, no time stored
    GameScene* game = play.start(0, SearchMode::Picture);
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->isRateUsDue());
    finishGames(play, game, 3);
    EXPECT_EQ(play.journal().count("rate_us"), 0u);
    EXPECT_EQ(ratingPrompts(play), 0u);

    const long before = namespaceST::STUtility::getCurrentTimeSeconds();
    play.tapNode(play.finishButton(GameFinishLayer::REPLAY_TAG));
    finishGames(play, game, 1);
    EXPECT_EQ(GameScene::s_PlayedLevels, 4);
    ASSERT_EQ(play.journal().count("rate_us"), 1u);
    EXPECT_EQ(scenetest::Journal::body(play.journal().of("rate_us")[0]), "\"value\":\"\"");
    EXPECT_EQ(ratingPrompts(play), 1u);
    EXPECT_FALSE(PersistentRecords::getRateUsNever());
    EXPECT_GE(PersistentRecords::getRateUsTimestamp(), before);
    EXPECT_FALSE(game->isRateUsDue());

    play.tapNode(play.finishButton(GameFinishLayer::REPLAY_TAG));
    finishGames(play, game, 1);
    EXPECT_EQ(GameScene::s_PlayedLevels, 5);
    EXPECT_EQ(play.journal().count("rate_us"), 1u);
    EXPECT_EQ(ratingPrompts(play), 1u);
}

TEST(RateUs, DueByTheHoursSinceTheLastRequest) {
    const long now = namespaceST::STUtility::getCurrentTimeSeconds();
    struct Case {
        long hoursAgo;
        bool neverAsked;
        bool due;
    } cases[] = {{23, true, false}, {25, true, true}, {25, false, false}, {71, false, false}, {73, false, true}};
    for (const Case& c : cases) {
        ScenePlay play;
        PersistentRecords::setRateUsTimestamp(now - c.hoursAgo * 3600);
        PersistentRecords::setRateUsNever(c.neverAsked);
        GameScene* game = play.start(0, SearchMode::Picture);
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->isRateUsDue(), c.due) << c.hoursAgo << " h, never asked " << c.neverAsked;
        if (c.due) continue;
        // Not due: the fourth game asks nothing.
        GameScene::s_PlayedLevels = 3;
        ASSERT_TRUE(play.runUntilLifeTime(game, 1));
        play.run.runSeconds(1.0);
        EXPECT_EQ(play.journal().count("rate_us"), 0u);
    }
}

TEST(RateUs, OnlyTheFourthGameOfTheRunCounts) {
    // A scene made after the fourth game (the count is past 4) never asks.
    ScenePlay play;
    GameScene::s_PlayedLevels = 4;
    GameScene* game = play.start(0, SearchMode::Picture);
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(game->isRateUsDue());
    finishGames(play, game, 1);
    EXPECT_EQ(play.journal().count("rate_us"), 0u);
}
