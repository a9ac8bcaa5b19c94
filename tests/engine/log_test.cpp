/*
 * Reads back what the engine logs. Each test sets up a LogCapture, logs through logLine or
 * logAssert, and compares the captured text; lines() gives the text without the tag and tagged()
 * the same text with it. echoForLog returns its shortened, escaped string directly, so that one is
 * compared without a capture.
 */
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

// Outside text reaches the terminal as text: control bytes are shown, not
// obeyed, and a long echo is cut with a note of its length.
TEST(Log, ControlBytesAreShownNotSent) {
    const struct {
        std::string raw, shown;
    } cases[] = {
        {"plain text", "plain text"},
        {std::string("clear\x1b[2J screen"), "clear\\x1b[2J screen"},
        {"bell\a and back\b", "bell\\x07 and back\\x08"},
        {"carriage\rreturn", "carriage\\rreturn"},
        {"del\x7f", "del\\x7f"},
        {"lines\nand\ttabs stay", "lines\nand\ttabs stay"},
        {"caf\xc3\xa9 \xe6\x97\xa5", "caf\xc3\xa9 \xe6\x97\xa5"},
    };
    for (const auto& c : cases) {
        // A capture made anew for each case holds that case's line alone, so the count stays 1 and
        // index 0 is the right line.
        engine::LogCapture log;
        engine::logLine("csv", "cell %s", c.raw.c_str());
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0], "cell " + c.shown);
    }
}

TEST(Log, LongEchoesAreCutWithTheirLength) {
    const std::string field(1024u * 1024, 'x');
    const std::string echo = engine::echoForLog(field);
    EXPECT_EQ(echo, std::string(engine::kLogEchoLimit, 'x') + " ... (1048576 bytes in all)");
    EXPECT_EQ(engine::echoForLog("short"), "short");
    // The explicit length 3 keeps the zero byte in the string; built from the literal alone it
    // would end after the a.
    EXPECT_EQ(engine::echoForLog(std::string("a\0b", 3)), "a\\x00b");

    // Any line, echo or not, stops at the line limit.
    engine::LogCapture log;
    engine::logLine("csv", "%s", field.c_str());
    ASSERT_EQ(log.lines().size(), 1u);
    // The note is added after the cut, so the stored line is longer than the limit by the note's
    // length. The note gives the uncut size, 1024 * 1024 = 1048576.
    EXPECT_EQ(log.lines()[0].size(), engine::kLogLineLimit + std::string(" ... (1048576 bytes in all)").size());
}
