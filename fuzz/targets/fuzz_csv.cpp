// The game's CSV tables (catalogue, strings, display names) from any bytes.
// Beyond the sanitizers: one row per line (a final LF starts none), no cell
// holds a line feed or more bytes than the file, and both ways of reading a
// cell agree.
#include <algorithm>

#include "FuzzSupport.h"
#include "utilities/CSVParse.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::text(data, size);
    auto table = CSVParse::createMemery(text.data(), text.size());
    if (size == 0) {
        FUZZ_CHECK(!table);
        return 0;
    }
    FUZZ_CHECK(table);
    const size_t lines = size_t(std::count(text.begin(), text.end(), '\n')) + (text.back() == '\n' ? 0 : 1);
    FUZZ_CHECK(table->getRows() == lines);
    size_t widest = 0;
    for (unsigned row = 0; row < table->getRows(); ++row) {
        const unsigned columns = table->getColumns(row);
        widest = std::max<size_t>(widest, columns);
        for (unsigned column = 0; column < columns; ++column) {
            const std::string_view cell = table->getCell(row, column);
            FUZZ_CHECK(cell.find('\n') == std::string_view::npos);
            FUZZ_CHECK(cell.size() <= size);
            const std::string_view asC(table->getData(row, column));
            FUZZ_CHECK(cell.substr(0, asC.size()) == asC);
        }
        FUZZ_CHECK(table->getCell(row, columns).empty());
        // The lookups by name run over the header row.
        table->getDataValues(row, std::string(table->getCell(0, 0)));
        table->getDataFloats(row, std::string(table->getCell(0, columns ? columns - 1 : 0)));
    }
    FUZZ_CHECK(widest == table->getMaxColumns());
    return 0;
}
