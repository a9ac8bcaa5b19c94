#pragma once
// The game's comma-separated tables: the level catalogue, its configuration,
// the interface strings and the display names of hidden objects.
//
// Every line of the file is one row (blank lines too: a row with no cells);
// row 0 holds the column names. Cells are byte strings, never trimmed or
// decoded. A cell that starts with a double quote is quoted: "" inside it is
// one quote, the quote that closes it may be followed by more text up to the
// next separator, and an unclosed quote takes the rest of the line. A quoted
// cell can't span lines. The last carriage return of a line and everything
// after it is dropped, so CR LF files read like LF files.
//
// Tables are made by create()/createMemery(), read once, and dropped by
// their owner.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CSVParse {
public:
    // A table from a resource found along the search paths, or null when the
    // file is missing or empty.
    static std::unique_ptr<CSVParse> create(const std::string& path);
    // A table from bytes in memory, or null for a null or empty buffer.
    static std::unique_ptr<CSVParse> createMemery(const char* data, std::size_t length);

    explicit CSVParse(std::string separators = ",");

    // Filling (each appends rows; called once, right after construction).
    bool openFile2(const std::string& path);
    bool openMemery(const char* data, std::size_t length);
    // Reads the resolved file through a stream; false when it can't be opened.
    bool openFile(const std::string& path);

    unsigned int getRows() const { return unsigned(m_rows.size()); }
    // The cell's text, or "" when the row or the cell doesn't exist.
    const char* getData(unsigned int row, unsigned int column) const;
    // Index of the first cell of `row` equal to `name`, or -1.
    int findRowsData(unsigned int row, const std::string& name) const;
    // The cell of column `name` (found in row 0) in `row`, or "".
    const char* getDatas(unsigned int row, const std::string& name) const;
    // Index of the first row whose cell in `column` equals `value`, or -1.
    int findColsData(unsigned int column, const std::string& value) const;

    // Typed lookups: 0 for an empty or missing cell.
    int getDataValue(unsigned int row, unsigned int column) const;
    float getDataFloat(unsigned int row, unsigned int column) const;
    float getDataSecond(unsigned int row, unsigned int column) const;
    int getDataValues(unsigned int row, const std::string& name) const;
    float getDataFloats(unsigned int row, const std::string& name) const;
    float getDataSeconds(unsigned int row, const std::string& name) const;

    // The cell's bytes (NUL bytes included), empty when it doesn't exist.
    std::string_view getCell(unsigned int row, unsigned int column) const;
    // The number of cells of a row (0 for a blank line or a missing row).
    unsigned int getColumns(unsigned int row) const;

    // The longest row seen, in cells.
    std::size_t getMaxColumns() const { return m_maxColumns; }

    // Cuts one line into cells (the separator set of this table).
    void split(std::vector<std::string>& fields, const std::string& line) const;

private:
    std::size_t advquoted(const std::string& line, std::string& field, std::size_t start) const;
    std::size_t advplain(const std::string& line, std::string& field, std::size_t start) const;
    void readLines(const char* data, std::size_t length);

    std::string m_separators;
    std::vector<std::vector<std::string>> m_rows;
    std::size_t m_maxColumns = 0;
};
