#pragma once

#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cli/compute/ResultTexts.h"
#include "cli/diag/ProgressLine.h"
#include "cli/input/RecordReader.h"
#include "cli/compute/CurrentLawTax.h"
#include "cli/layout/HeaderMatcher.h"
#include "cli/output/RowWriter.h"
#include "payroll/PayrollCalculator.h"

namespace lanchou::cli {

struct JobOptions {
    bool strict = false;                 // refuse rows whose entries do not read in full
    std::optional<HeaderStyle> headers;  // result headings; by default as the input's
    ProgressLine* progress = nullptr;
    CurrentLawTax* tax = nullptr;  // --tax 2019: the law since 2019 after the window's results
};

// One pass over a table of employees: the header row says which column holds
// which entry (HeaderMatcher); every row gets the twelve result texts the
// payroll window would show for its entries. Cells that the window's lenient
// reading does not use in full get a warning each (or, strict, refuse their
// row); columns naming no entry are carried through and named once.
class BatchJob {
public:
    BatchJob(std::string inputName, std::FILE* diagnostics, JobOptions options = {});

    // Reads every record and writes header and rows. Returns true when every
    // row could be computed; a row that could not keeps its cells, gets empty
    // results and a message naming its line. Throws BatchError when the input
    // cannot be used at all (no header, no entry named, two columns for one
    // entry, ...).
    bool run(RecordReader& reader, RowWriter& writer);

    long rowsWritten() const { return rows_; }
    long rowsComputed() const { return computed_; }
    long rowsRefused() const { return rows_ - computed_; }
    long warnings() const { return warnings_ + (options_.tax ? options_.tax->warnings() : 0); }

private:
    void report(long line, const std::string& message);
    bool checkEntries(const CsvRecord& record, const std::array<std::string_view, 21>& texts);
    std::string heading(std::size_t entry) const;

    std::string inputName_;
    std::FILE* diagnostics_;
    JobOptions options_;
    std::size_t width_ = 0;  // cells in the header
    HeaderMatch match_{};
    std::vector<std::string> header_;
    long rows_ = 0;
    long computed_ = 0;
    long warnings_ = 0;
    ResultTexts results_;
    std::vector<OutputCell> typed_;  // the row as the writer gets it
};

}  // namespace lanchou::cli
