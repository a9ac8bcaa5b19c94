/*
 * Cuts delimited text into rows of string cells and answers lookups over them. The open methods
 * hand their bytes to readLines, which passes one line at a time to split; split picks advquoted
 * or advplain by a cell's first character, and both return where the cell ended so that split can
 * go on from there. Lookups by name find the column in row 0 and then use the lookups by number,
 * which treat an index outside the table as an empty cell. Only text is stored, so numbers and
 * times are parsed again at each call.
 */
#include "utilities/CSVParse.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/NumberChars.h"

namespace {

constexpr const char* kTag = "CSVParse";

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Lets a quoted cell such as "1,250" read as 1250. With the comma left in, the digit loop would
// stop there and give 1.
std::string withoutCommas(const char* text) {
    std::string s;
    for (const char* p = text; *p; ++p)
        if (*p != ',') s += *p;
    return s;
}

// Decimal integer prefix after blanks, with an optional sign; 0 without digits.
int integerPrefix(const std::string& s) {
    size_t i = 0;
    while (i < s.size() && isBlank(s[i])) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    // The value is held in a long long and cut to INT_MAX + 1 after each digit, so a digit string
    // of any length can't overflow it. The one step above INT_MAX is needed for "-2147483648":
    // 2147483648 is negated to exactly INT_MIN, while the same digits without the sign are cut to
    // INT_MAX below.
    long long v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        v = v * 10 + (s[i] - '0');
        if (v > (long long)INT_MAX + 1) v = (long long)INT_MAX + 1;  // saturate
    }
    if (negative) v = -v;
    if (v > INT_MAX) v = INT_MAX;
    if (v < INT_MIN) v = INT_MIN;
    return int(v);
}

// Decimal floating-point prefix after blanks; 0 when there is none.
float floatPrefix(const std::string& s) {
    size_t i = 0;
    while (i < s.size() && isBlank(s[i])) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    // One sign has been consumed already, so "--5" and "+-5" end here as 0 and fromChars never
    // sees a second one.
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) return 0.f;  // a second sign
    float v = 0;
    auto r = engine::fromChars(s.data() + i, s.data() + s.size(), v);
    if (r.ec == std::errc::result_out_of_range) {
        // Keep the sign of the overflow; underflow reads as 0.
        double d = 0;
        // The wider type tells overflow from underflow: "1e39" reads as a double above 1 and gives
        // infinity, while "1e-50" reads as far below 1 and gives 0. The sign taken off earlier is
        // put back at the end.
        engine::fromChars(s.data() + i, s.data() + s.size(), d);
        v = d > 1 ? HUGE_VALF : 0.f;
    } else if (r.ec != std::errc()) {
        return 0.f;
    }
    return negative ? -v : v;
}

// Unsigned decimal digits after blanks, saturating; 0 without digits.
unsigned long long unsignedPrefix(const std::string& s) {
    size_t i = 0;
    while (i < s.size() && isBlank(s[i])) ++i;
    // Only a plus is stepped over. A minus stops the digit loop at once, so "-5" gives 0.
    if (i < s.size() && s[i] == '+') ++i;
    unsigned long long v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        v = v * 10 + unsigned(s[i] - '0');
        // Cutting at 10^12 after each digit keeps the next multiplication by ten far from
        // overflow. It also leaves room for the hour weight in getDataSecond, as 3600 times 10^12
        // still fits easily in 64 bits.
        if (v > 1000000000000ULL) v = 1000000000000ULL;
    }
    return v;
}

}  // namespace

std::unique_ptr<CSVParse> CSVParse::create(const std::string& path) {
    auto table = std::make_unique<CSVParse>(",");
    // A table that is returned has at least one row, because openFile2 refuses empty text and
    // readLines makes a row from whatever comes first. On failure the unique_ptr frees the unused
    // table.
    if (!table->openFile2(path)) return nullptr;
    return table;
}

std::unique_ptr<CSVParse> CSVParse::createMemery(const char* data, std::size_t length) {
    auto table = std::make_unique<CSVParse>(",");
    if (!table->openMemery(data, length)) return nullptr;
    return table;
}

CSVParse::CSVParse(std::string separators) : m_separators(std::move(separators)) {}

// ---------------------------------------------------------------------------
// Reading

void CSVParse::readLines(const char* data, std::size_t length) {
    std::size_t pos = 0;
    std::vector<std::string> fields;
    // For example, "a,b", an empty line and "c" give three rows of 2, 0 and 1 cells, so row
    // indexes match line positions in the file.
    while (pos < length) {
        std::size_t end = pos;
        while (end < length && data[end] != '\n') ++end;
        std::string line(data + pos, end - pos);
        pos = end < length ? end + 1 : length;  // a final LF starts no new row
        std::size_t cr = line.rfind('\r');
        if (cr != std::string::npos) line.erase(cr);
        // The vector is reused from line to line and split only appends to it. Without the clear
        // each row would also carry the cells of the rows before it, and a blank line would repeat
        // them.
        fields.clear();
        split(fields, line);
        if (fields.size() > m_maxColumns) m_maxColumns = fields.size();
        m_rows.push_back(fields);
    }
}

bool CSVParse::openFile2(const std::string& path) {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    std::string full = files.fullPathForFilename(path);
    if (full.empty() || !files.isFileExist(full)) return false;
    auto data = files.getDataFromFile(full);
    if (!data) return false;
    std::string text(data->begin(), data->end());
    engine::logLine(kTag, "pBuffer : %s", engine::echoForLog(text).c_str());
    if (text.empty()) return false;
    readLines(text.data(), text.size());
    return true;
}

bool CSVParse::openMemery(const char* data, std::size_t length) {
    if (!data || length == 0) return false;
    readLines(data, length);
    return true;
}

// Unlike openFile2 it accepts an empty file: the result is true and no rows are added.
bool CSVParse::openFile(const std::string& path) {
    std::string full = engine::FileUtils::getInstance().fullPathForFilename(path);
    if (full.empty()) return false;
    std::ifstream in(full, std::ios::binary);
    if (!in) return false;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    readLines(text.data(), text.size());
    return true;
}

// ---------------------------------------------------------------------------
// Splitting

void CSVParse::split(std::vector<std::string>& fields, const std::string& line) const {
    // Without this return the loop below, which runs at least once, would give a blank line one
    // empty cell.
    if (line.empty()) return;
    std::string field;
    std::size_t i = 0, j = 0;
    // The test is on j, the end of the last cell, not on i. For "a," the first cell ends at j = 1,
    // so the loop runs again with i = 2 and adds an empty last cell; then j = 2 equals the length
    // and it stops. As i is only carried on when j is inside the line, it never passes the length.
    do {
        if (i < line.size() && line[i] == '"') j = advquoted(line, field, ++i);
        else j = advplain(line, field, i);
        fields.push_back(field);
        i = j + 1;
    } while (j < line.size());
}

// Expects start just after the opening quote. The text "a ""b"" c"x gives the cell a "b" cx: each
// doubled quote adds one, and the x after the closing quote is appended.
std::size_t CSVParse::advquoted(const std::string& line, std::string& field, std::size_t start) const {
    field.clear();
    std::size_t j = start;
    for (; j < line.size(); ++j) {
        if (line[j] == '"') {
            // Looks one character ahead to tell a doubled quote from a closing one. For a doubled
            // quote, the loop's own increment then steps over the second.
            ++j;
            if (j < line.size() && line[j] == '"') {  // "" is one quote
                field += '"';
                continue;
            }
            // The quoted part is over: copy up to the next separator.
            std::size_t k = line.find_first_of(m_separators, j);
            if (k == std::string::npos) k = line.size();
            field.append(line, j, k - j);
            return k;
        }
        field += line[j];
    }
    return j;  // never closed: the rest of the line
}

// A quote inside an unquoted cell is ordinary text. A start equal to the line's length is valid
// and gives an empty cell.
std::size_t CSVParse::advplain(const std::string& line, std::string& field, std::size_t start) const {
    std::size_t j = line.find_first_of(m_separators, start);
    if (j == std::string::npos) j = line.size();
    field.assign(line, start, j - start);
    return j;
}

// ---------------------------------------------------------------------------
// Lookups

const char* CSVParse::getData(unsigned int row, unsigned int column) const {
    // The row test has to come first, because the column test reads m_rows[row]. The pointer
    // returned for an existing cell belongs to the table and must not outlive it.
    if (row >= m_rows.size() || column >= m_rows[row].size()) return "";
    return m_rows[row][column].c_str();
}

std::string_view CSVParse::getCell(unsigned int row, unsigned int column) const {
    if (row >= m_rows.size() || column >= m_rows[row].size()) return {};
    return m_rows[row][column];
}

unsigned int CSVParse::getColumns(unsigned int row) const {
    return row < m_rows.size() ? unsigned(m_rows[row].size()) : 0u;
}

// Names are compared byte for byte, so a stray blank or a different case in a heading means no
// match.
int CSVParse::findRowsData(unsigned int row, const std::string& name) const {
    if (row >= m_rows.size()) return -1;
    const auto& cells = m_rows[row];
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (cells[i] == name) return int(i);
    return -1;
}

const char* CSVParse::getDatas(unsigned int row, const std::string& name) const {
    return getData(row, unsigned(findRowsData(0, name)));  // -1 is out of range
}

// The search starts at row 0, so a column heading can match too. Rows too short to have the column
// are passed over.
int CSVParse::findColsData(unsigned int column, const std::string& value) const {
    for (std::size_t r = 0; r < m_rows.size(); ++r)
        if (column < m_rows[r].size() && m_rows[r][column] == value) return int(r);
    return -1;
}

int CSVParse::getDataValue(unsigned int row, unsigned int column) const {
    const char* text = getData(row, column);
    if (!*text) return 0;
    // Parsing stops at the first character that isn't a digit, so "1,250.75" gives 1250.
    return integerPrefix(withoutCommas(text));
}

float CSVParse::getDataFloat(unsigned int row, unsigned int column) const {
    const char* text = getData(row, column);
    if (!*text) return 0.f;
    return floatPrefix(withoutCommas(text));
}

float CSVParse::getDataSecond(unsigned int row, unsigned int column) const {
    std::string text = getData(row, column);
    if (text.empty()) return 0.f;
    // H:M:S; with fewer parts the last is seconds and the one before it
    // minutes ("1:30" is 90), parts past the third are ignored.
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (parts.size() < 3) {
        std::size_t colon = text.find(':', start);
        parts.push_back(text.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    // The row of weights is chosen by the number of parts: "1:02:03" has three, so it gives 3600 +
    // 2 * 60 + 3 = 3723. Each part is cut to its leading digits, so "12.5" counts as 12 seconds.
    static const unsigned long long weights[3][3] = {{1, 0, 0}, {60, 1, 0}, {3600, 60, 1}};
    unsigned long long total = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) total += weights[parts.size() - 1][i] * unsignedPrefix(parts[i]);
    return float(total);
}

int CSVParse::getDataValues(unsigned int row, const std::string& name) const {
    // For an unknown name, -1 turns into the largest unsigned value, which getData treats as a
    // missing cell, so the result is 0.
    return getDataValue(row, unsigned(findRowsData(0, name)));
}

float CSVParse::getDataFloats(unsigned int row, const std::string& name) const {
    return getDataFloat(row, unsigned(findRowsData(0, name)));
}

float CSVParse::getDataSeconds(unsigned int row, const std::string& name) const {
    return getDataSecond(row, unsigned(findRowsData(0, name)));
}
