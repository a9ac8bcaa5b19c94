/*
 * Checks the CSV table from whole files down to single cells and the numbers read out of them.
 * Text enters a table by resource name, as bytes with a length, or through the stream reader, and
 * comes back as rows of cells that are compared whole or looked up by index and header name. The
 * tests that read resources point the shared FileUtils at a folder of their own, so they reset the
 * game's state before and after. The others work in memory and need no such order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../support/TempDir.h"
#include "GameState.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "utilities/CSVParse.h"

using engine::LogCapture;
using Rows = std::vector<std::vector<std::string>>;

namespace {

// Rows may differ in length, so the column count is asked for row by row, and a blank line becomes
// an empty vector. Cells come from getCell with their full length: the one-byte NUL cell of
// null_byte.csv would compare as empty if it were read as a C string.
Rows rowsOf(const CSVParse& table) {
    Rows rows;
    for (unsigned r = 0; r < table.getRows(); ++r) {
        std::vector<std::string> cells;
        for (unsigned c = 0; c < table.getColumns(r); ++c) cells.emplace_back(table.getCell(r, c));
        rows.push_back(cells);
    }
    return rows;
}

// A refused text gives a marker row instead of a null dereference, so the failed comparison shows
// what happened.
Rows parse(const std::string& text) {
    auto table = CSVParse::createMemery(text.data(), text.size());
    return table ? rowsOf(*table) : Rows{{"<null>"}};
}

// The corpus files read by the table's own grammar: every line is a row, a
// quoted cell never spans lines, the last CR of a line cuts it, nothing is
// trimmed or decoded. Where the corpus's JSON answers differ (newlines in
// quotes, BOM, UTF-16), these rows are what the grammar gives.
TEST(CSVParse, CorpusFilesReadByTheGrammar) {
    GameState::reset();
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setResourceRoot(std::string(CORPUS_DIR) + "/csv");
    // The quote before "Once upon " is still open when its line ends, so the cell ends there too.
    // The next line starts afresh with a plain cell, which is why the quote after "a time" stays
    // in the text.
    const Rows newlines = {{"a", "b", "c"}, {"1", "2", "3"}, {"Once upon "}, {"a time\"", "5", "6"}, {"7", "8", "9"}};
    const Rows empty = {{"a", "b", "c"}, {"1", "", ""}, {"2", "3", "4"}};
    const Rows simple = {{"a", "b", "c"}, {"1", "2", "3"}};
    // Built by count, because a string made from the literal "\0" would stop at the NUL and be
    // empty.
    const std::string z(1, '\0');
    // Some literals are split after a hex escape because the next letter would be taken as another
    // hex digit, as in \xFE followed by "a". In the UTF-16 files the table splits at the single
    // bytes for comma and LF, so the zero half of each separator stays in a neighbouring cell:
    // little-endian "a,b" is a 00 2C 00 b 00, which gives "a" plus NUL, then NUL, "b", NUL.
    const struct {
        const char* file;
        Rows rows;
    } cases[] = {
        {"csv-spectrum/csvs/comma_in_quotes.csv",
         {{"first", "last", "address", "city", "zip"}, {"John", "Doe", "120 any st.", "Anytown, WW", "08123"}}},
        {"csv-spectrum/csvs/empty.csv", empty},
        {"csv-spectrum/csvs/empty_crlf.csv", empty},
        {"csv-spectrum/csvs/escaped_quotes.csv", {{"a", "b"}, {"1", "ha \"ha\" ha"}, {"3", "4"}}},
        {"csv-spectrum/csvs/json.csv", {{"key", "val"}, {"1", "{\"type\": \"Point\", \"coordinates\": [102.0, 0.5]}"}}},
        {"csv-spectrum/csvs/location_coordinates.csv",
         {{"Contact Phone Number", "Location Coordinates", "Cities", "Counties"},
          {"2095257564",
           "37\xEF\xBF\xBD"
           "36'37.8\"N 121\xEF\xBF\xBD"
           "2'17.9\"W",
           "Modesto", "Stanislaus"}}},
        {"csv-spectrum/csvs/newlines.csv", newlines},
        {"csv-spectrum/csvs/newlines_crlf.csv", newlines},
        {"csv-spectrum/csvs/quotes_and_newlines.csv", {{"a", "b"}, {"1", "ha "}, {"ha\"\" "}, {"ha\""}, {"3", "4"}}},
        {"csv-spectrum/csvs/simple.csv", simple},
        {"csv-spectrum/csvs/simple_crlf.csv", simple},
        {"csv-spectrum/csvs/utf8.csv", {{"a", "b", "c"}, {"1", "2", "3"}, {"4", "5", "\xCA\xA4"}}},
        {"csvkit/bad.csv",
         {{"column_a", "column_b", "column_c"},
          {"1", "27", "", "I'm too long!"},
          {"", "I'm too short!"},
          {"0", "mixed types.... uh oh", "17"}}},
        {"csvkit/blanks.csv", {{"a", "b", "c", "d", "e", "f"}, {"", "NA", "N/A", "NONE", "NULL", "."}}},
        {"csvkit/empty.csv", {{}}},  // one LF: one row without cells
        {"csvkit/mac_newlines.csv",
         {{"a", "b", "c\r1", "2", "3\r\"Once upon\ra time\"", "5", "6"}}},  // CR alone: one line
        {"csvkit/no_header_row.csv", {{"1", "2", "3"}}},
        {"csvkit/null_byte.csv", {{"a", "b", "c"}, {z, "2", "3"}}},
        {"csvkit/optional_quote_characters.csv", simple},
        {"csvkit/test_empty_columns_long_row.csv", {{"a", "b", "c"}, {"", "", "", ""}}},
        {"csvkit/test_empty_columns_short_row.csv", {{"a", "b", "c"}, {"", ""}}},
        {"csvkit/test_header_newline.csv", {{"\t"}, {"\v\f"}, {"\v\f"}, {"\v\f"}, {"d", "e", "f"}}},
        {"csvkit/test_latin1.csv", {{"a", "b", "c"}, {"1", "2", "3"}, {"4", "5", "\xA9"}}},
        {"csvkit/test_utf16_little.csv",
         {{"\xFF\xFE"
           "a" +
               z,
           z + "b" + z, z + "c" + z},
          {z + "1" + z, z + "2" + z, z + "3" + z},
          {z + "4" + z, z + "5" + z, z + "\xA4\x02"}}},
        {"csvkit/test_utf16_big.csv",
         {{"\xFE\xFF" + z + "a" + z, z + "b" + z, z + "c" + z},
          {z + "1" + z, z + "2" + z, z + "3" + z},
          {z + "4" + z, z + "5" + z, "\x02\xA4"}}},
        {"csvkit/test_utf8.csv", {{"foo", "bar", "baz"}, {"1", "2", "3"}, {"4", "5", "\xCA\xA4"}}},
        {"csvkit/test_utf8_bom.csv",
         {{"\xEF\xBB\xBF"
           "foo",
           "bar", "baz"},
          {"1", "2", "3"},
          {"4", "5", "\xCA\xA4"}}},
    };
    for (const auto& c : cases) {
        auto table = CSVParse::create(c.file);
        // Fatal, since the next line dereferences the table; the file name tells which case
        // failed.
        ASSERT_NE(table, nullptr) << c.file;
        EXPECT_EQ(rowsOf(*table), c.rows) << c.file;
    }
    // A byte-order mark stays in the first header cell: that column can't be found by name.
    auto bom = CSVParse::create("csvkit/test_utf8_bom.csv");
    // The header cell is the three mark bytes followed by "foo", which doesn't equal "foo". The
    // lookup by name then gives an empty string, not null, while the columns after it are found as
    // usual.
    EXPECT_EQ(bom->findRowsData(0, "foo"), -1);
    EXPECT_STREQ(bom->getDatas(1, "foo"), "");
    EXPECT_STREQ(bom->getDatas(1, "bar"), "2");
    GameState::reset();
}

TEST(CSVParse, CreateFromAResourceLogsTheTextAndRefusesMissingOrEmptyFiles) {
    testsupport::TempDir tmp;
    tmp.write("maps/Description.csv", "id,name\n1,first\n");
    tmp.write("maps/Empty.csv", "");
    GameState::reset();
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setResourceRoot(tmp.path());
    // The capture has to be in place before create runs, as the text is logged while the table is
    // being made.
    LogCapture log;
    auto table = CSVParse::create("maps/Description.csv");
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(log.contains("pBuffer : id,name\n1,first\n"));
    EXPECT_EQ(table->getRows(), 2u);
    EXPECT_EQ(CSVParse::create("maps/Missing.csv"), nullptr);
    // A file of no bytes gives no table at all, unlike the corpus file with a single LF, which
    // gives one row without cells.
    EXPECT_EQ(CSVParse::create("maps/Empty.csv"), nullptr);
    EXPECT_EQ(CSVParse::create("../outside.csv"), nullptr);
    EXPECT_EQ(CSVParse::createMemery(nullptr, 10), nullptr);
    EXPECT_EQ(CSVParse::createMemery("a", 0), nullptr);

    // The stream reader gives the same rows, and false for a missing file.
    CSVParse streamed;
    // openFile fills the table it is called on and reports success as a bool, where create returns
    // a new table or null.
    EXPECT_TRUE(streamed.openFile("maps/Description.csv"));
    EXPECT_EQ(rowsOf(streamed), rowsOf(*table));
    CSVParse missing;
    EXPECT_FALSE(missing.openFile("maps/Missing.csv"));
    EXPECT_EQ(missing.getRows(), 0u);
    GameState::reset();
}

TEST(CSVParse, LineEnds) {
    // The reference for the variants below; its last line has no line end either.
    const Rows lf = parse("id,name\n1,a\n2,b");
    EXPECT_EQ(lf, (Rows{{"id", "name"}, {"1", "a"}, {"2", "b"}}));
    EXPECT_EQ(parse("id,name\r\n1,a\r\n2,b"), lf);       // CR LF, last line without an end
    EXPECT_EQ(parse("id,name\r\n1,a\r\n2,b\r\n"), lf);   // a final line end adds no row
    EXPECT_EQ(parse("id,name\n1,a\r junk\n2,b\n"), lf);  // a lone CR cuts the rest of its line
    EXPECT_EQ(parse("a\r\rb\r"), (Rows{{"a\r\rb"}}));    // only the last CR counts
    EXPECT_EQ(parse("\n"), (Rows{{}}));
    // Each LF closes one row, so the three after "a" make the row "a" and two blank ones, and the
    // LF after "b" opens no fifth row.
    EXPECT_EQ(parse("a\n\n\nb\n"), (Rows{{"a"}, {}, {}, {"b"}}));
}

TEST(CSVParse, Cells) {
    // A cell is quoted only if the quote is its very first character. Inside it, a doubled quote
    // stands for one and a single quote closes it; whatever follows up to the comma is plain text.
    // So "ab"c"d" gives ab, then c"d" with its quotes kept, and four quotes in a row give one: the
    // first opens, the middle pair is a quote, the last closes.
    const struct {
        const char* line;
        std::vector<std::string> cells;
    } cases[] = {
        {"a,b", {"a", "b"}},
        {"a,,b", {"a", "", "b"}},
        {"a,b,", {"a", "b", ""}},
        {",", {"", ""}},
        {"Name,\"a, \"\"quoted\"\" b\",x", {"Name", "a, \"quoted\" b", "x"}},
        {"\"ab\"cd,e", {"abcd", "e"}},  // text after the closing quote is kept
        {"\"ab\"c\"d\",e", {"abc\"d\"", "e"}},
        {"\"never closed, at all", {"never closed, at all"}},
        {"\"\"", {""}},
        {"\"\"\"\"", {"\""}},
        {"x,\"\"", {"x", ""}},
        {"a\"b,c", {"a\"b", "c"}},      // a quote inside a plain cell is plain
        {" a , b\t", {" a ", " b\t"}},  // nothing is trimmed
        {" \"a\"", {" \"a\""}},         // a quote after a blank starts no quoted cell
    };
    for (const auto& c : cases) {
        CSVParse table;
        std::vector<std::string> fields;
        // Calls the cell splitter directly, without line handling. The table and the vector are
        // new for each case, so no cells carry over from the one before.
        table.split(fields, c.line);
        EXPECT_EQ(fields, c.cells) << c.line;
    }
}

TEST(CSVParse, Lookups) {
    // Row 0 is the header, row 2 the blank line and row 3 the "third" line. "name" heads two
    // columns, and the score "1,234" is quoted to stay one cell.
    const std::string text = "id,name,name,score\n1,first,dup,\"1,234\"\n\n3,third,x,12abc\n";
    auto table = CSVParse::createMemery(text.data(), text.size());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->getRows(), 4u);  // the blank line is a row
    EXPECT_EQ(table->getColumns(2), 0u);
    // A lookup that misses, whether by short row, row number, header or column number, gives an
    // empty string, so callers get no null from these.
    EXPECT_STREQ(table->getDatas(2, "id"), "");
    EXPECT_STREQ(table->getDatas(1, "name"), "first");  // the first header of a name wins
    EXPECT_STREQ(table->getDatas(5, "id"), "");
    EXPECT_STREQ(table->getDatas(1, "ID"), "");  // case matters
    EXPECT_STREQ(table->getDatas(1, "nothing"), "");
    EXPECT_STREQ(table->getData(1, 99), "");
    EXPECT_STREQ(table->getData(99, 0), "");
    // The two finders are easy to mix up: findRowsData searches along a given row and returns a
    // column, here 3 for "score", while findColsData searches down a given column and returns a
    // row. Both give -1 for no match.
    EXPECT_EQ(table->findRowsData(0, "score"), 3);
    EXPECT_EQ(table->findRowsData(0, "nothing"), -1);
    EXPECT_EQ(table->findRowsData(9, "id"), -1);
    EXPECT_EQ(table->findColsData(1, "third"), 3);
    EXPECT_EQ(table->findColsData(0, "id"), 0);  // the header row counts
    EXPECT_EQ(table->findColsData(1, "none"), -1);
    EXPECT_EQ(table->getMaxColumns(), 4u);

    // The comma is dropped before the number is read, which gives 1234. "12abc" below is read up
    // to its first letter, and an empty or missing cell counts as 0.
    EXPECT_EQ(table->getDataValues(1, "score"), 1234);
    EXPECT_EQ(table->getDataValues(3, "score"), 12);
    EXPECT_EQ(table->getDataValues(2, "score"), 0);
    EXPECT_EQ(table->getDataValues(1, "nothing"), 0);
    EXPECT_FLOAT_EQ(table->getDataFloats(1, "score"), 1234.f);
}

TEST(CSVParse, TypedConversions) {
    // Seconds follow rules of their own. Colons split hours, minutes and seconds, so 01:02:03 is
    // 3600 + 120 + 3 = 3723, while the plain number stops at the colon and gives 1. Commas are not
    // dropped here, so "1,234" is 1 second, and a negative number gives 0. An integer too large
    // for int stops at 2147483647, but the float keeps its size.
    const struct {
        const char* cell;
        int value;
        float real;
        float seconds;
    } cases[] = {
        {"", 0, 0.f, 0.f},
        {"1,234", 1234, 1234.f, 1.f},  // commas go before the number is read
        {"12abc", 12, 12.f, 12.f},
        {"  -7", -7, -7.f, 0.f},
        {"abc", 0, 0.f, 0.f},
        {"1,234.5", 1234, 1234.5f, 1.f},
        {"01:02:03", 1, 1.f, 3723.f},
        {"1:30", 1, 1.f, 90.f},  // fewer parts: the last is seconds
        {"45", 45, 45.f, 45.f},
        {"99999999999", 2147483647, 1e11f, 99999999999.f},
    };
    for (const auto& c : cases) {
        // The cell is wrapped in quotes so that a comma in it doesn't split it; it lands in row 1,
        // column 0, under the header "v".
        std::string text = std::string("v\n\"") + c.cell + "\"\n";
        auto table = CSVParse::createMemery(text.data(), text.size());
        ASSERT_NE(table, nullptr);
        // Makes sure the conversions below are given exactly the text of the case.
        ASSERT_STREQ(table->getData(1, 0), c.cell);
        EXPECT_EQ(table->getDataValue(1, 0), c.value) << c.cell;
        EXPECT_FLOAT_EQ(table->getDataFloat(1, 0), c.real) << c.cell;
        EXPECT_FLOAT_EQ(table->getDataSecond(1, 0), c.seconds) << c.cell;
        EXPECT_FLOAT_EQ(table->getDataSeconds(1, "v"), c.seconds) << c.cell;
    }
}

}  // namespace
