// The tables' debug line echoes a file's content: an escape sequence in a
// cell is shown, not sent to the terminal, and a huge field is cut with a
// note of the file's length.

#include <gtest/gtest.h>

#include "../../support/TempDir.h"
#include "GameState.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "utilities/CSVParse.h"

TEST(TableEcho, ControlBytesAreShownAndLongFilesCut) {
    GameState::reset();
    testsupport::TempDir dir;
    dir.write("maps/Escape.csv", "id,Name\nbutton_ok,\x1b[2JOK\n");
    const std::string big = "id,Name\nbutton_ok," + std::string(200 * 1024, 'y') + "\n";
    dir.write("maps/Big.csv", big);
    engine::FileUtils::getInstance().setResourceRoot(dir.path());

    engine::setLogToStderr(false);
    engine::LogCapture log;
    auto escape = CSVParse::create("maps/Escape.csv");
    ASSERT_NE(escape, nullptr);
    EXPECT_STREQ(escape->getDatas(1, "Name"), "\x1b[2JOK");  // the table keeps its bytes
    EXPECT_TRUE(log.contains("pBuffer : id,Name\nbutton_ok,\\x1b[2JOK\n"));

    log.clear();
    auto table = CSVParse::create("maps/Big.csv");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(std::string(table->getDatas(1, "Name")).size(), 200u * 1024);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_LT(log.lines()[0].size(), engine::kLogEchoLimit + 100);
    EXPECT_NE(log.lines()[0].find(" ... (" + std::to_string(big.size()) + " bytes in all)"), std::string::npos);
    engine::setLogToStderr(true);
    GameState::reset();
}
