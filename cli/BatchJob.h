#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/CsvReader.h"
#include "cli/RowWriter.h"
#include "payroll/PayrollCalculator.h"

namespace lanchou::cli {

// One pass over a CSV of employees: the header row says which column holds
// which entry (by field name or window caption); every row gets the twelve
// result texts the payroll window would show for its entries.
class BatchJob {
public:
    BatchJob(std::string inputName, std::FILE* diagnostics);

    // Reads every record and writes header and rows. Returns true when every
    // row could be computed; a row that could not keeps its cells, gets empty
    // results and a message naming its line. Throws BatchError when the input
    // cannot be used at all (no header, two columns for one entry, ...).
    bool run(CsvReader& reader, RowWriter& writer);

    long rowsWritten() const { return rows_; }

private:
    void mapHeader(const CsvRecord& header);
    void report(long line, const std::string& message);

    std::string inputName_;
    std::FILE* diagnostics_;
    std::size_t width_ = 0;           // cells in the header
    std::array<int, 21> columnOf_{};  // entry -> column, -1 when absent
    long rows_ = 0;
    payroll::ResultTexts results_;
};

}  // namespace lanchou::cli
