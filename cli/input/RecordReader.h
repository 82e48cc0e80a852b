#pragma once

#include <string_view>
#include <vector>

namespace lanchou::cli {

struct CsvRecord {
    std::vector<std::string_view> cells;  // valid until the next call of next()
    long line = 0;                        // line (or sheet row) the record starts on
    // Workbook input: cells that held a date, given as its ISO text. A date
    // is no payroll figure; where it stands in an entry column the row is
    // refused.
    std::vector<std::size_t> dateColumns;
};

// Where the table comes from, one record at a time: CSV text or a workbook.
class RecordReader {
public:
    virtual ~RecordReader() = default;
    // False at the end. Throws BatchError when the input cannot be read on.
    virtual bool next(CsvRecord& record) = 0;
};

}  // namespace lanchou::cli
