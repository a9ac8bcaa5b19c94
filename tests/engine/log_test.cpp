#include <gtest/gtest.h>

#include "engine/Log.h"

using engine::LogCapture;

TEST(Log, CapturesFormattedLinesWithTag) {
    LogCapture capture;
    engine::logLine("csv", "Can't load CSV file: %s", "maps/Description.csv");
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0], "Can't load CSV file: maps/Description.csv");
    EXPECT_EQ(capture.tagged()[0], "[csv] Can't load CSV file: maps/Description.csv");
}

TEST(Log, AssertionLineNamesMessageFileFunctionAndLine) {
    LogCapture capture;
    engine::logAssert("Game Scene init error!", "Classes/scenes/GameScene", "replayGame", 447);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0],
              "Assertion failed: Game Scene init error! (Classes/scenes/GameScene, function replayGame, line 447)");
}
