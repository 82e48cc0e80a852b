#pragma once

#include <array>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cli/compute/CurrentLawTax.h"
#include "cli/compute/ResultTexts.h"
#include "cli/diag/ProgressLine.h"
#include "cli/input/RecordReader.h"
#include "cli/layout/HeaderMatcher.h"
#include "cli/layout/HeaderWording.h"
#include "cli/layout/TableLayout.h"
#include "cli/output/RowWriter.h"
#include "payroll/PayrollCalculator.h"

namespace lanchou::cli {

struct CellFinding;

struct JobOptions {
    bool strict = false;                 // refuse rows whose entries do not read in full
    std::optional<HeaderStyle> headers;  // result headings; by default as the input's
    ProgressLine* progress = nullptr;
    // Read every entry by the window's rule, amounts as spreadsheets print
    // them too ("5,000.00" as 5); such readings then warn but leave the exit
    // status alone, as the window would.
    bool windowReading = false;
    long headerRow = 0;                      // the header's (last) row as given; 0: find it
    const HeaderWording* wording = nullptr;  // with the user's --column mappings
    bool workbook = false;                   // the input is a workbook, not CSV
    bool quiet = false;                      // notes left out, warnings and errors kept
    CurrentLawTax* tax = nullptr;  // --tax 2019: the law since 2019 after the window's results
};

// One pass over a table of employees: HeaderLocator finds the header among
// the first rows and says which column holds which entry; RowMapper reads each
// row's entries; every employee gets the twelve result texts the payroll
// window would show for them. Totals rows and rows without figures are carried
// without results; columns naming no entry are carried through and named once.
class BatchJob {
public:
    BatchJob(std::string inputName, std::FILE* diagnostics, JobOptions options = {});

    // Reads every record and writes header and rows. Returns true when every
    // employee was computed from entries read in full (or by the window's
    // rule when asked); a row that could not be computed keeps its cells,
    // gets empty results and a message naming its cell or line. Throws
    // BatchError when the input cannot be used at all (no header, no
    // standard pay named, two columns for one entry, ...).
    bool run(RecordReader& reader, RowWriter& writer);

    long rowsWritten() const { return rows_; }
    long rowsComputed() const { return computed_; }
    long rowsRefused() const { return refused_; }
    long warnings() const { return warnings_ + (options_.tax ? options_.tax->warnings() : 0); }
    const TableLayout& layout() const { return layout_; }

private:
    void report(long line, const std::string& message);
    void note(const std::string& message);
    bool checkFindings(const CsvRecord& record, const std::vector<CellFinding>& findings);
    std::string cell(std::size_t column, long row, std::string_view text) const;
    TableDescription describe(std::span<const std::string_view> headings,
                              const std::array<std::size_t, 12>& resultAt,
                              std::span<const std::size_t> workingAt, std::size_t width,
                              std::size_t outWidth) const;

    std::string inputName_;
    std::FILE* diagnostics_;
    JobOptions options_;
    std::string sheet_;
    TableLayout layout_;
    std::vector<bool> amountNoted_;   // per column: amounts as printed, said once
    std::vector<bool> formulaNoted_;  // per column: formulas carried, said once
    long rows_ = 0;
    long computed_ = 0;
    long refused_ = 0;
    long warnings_ = 0;
    bool clean_ = true;
    ResultTexts results_;
    std::vector<OutputCell> typed_;  // the row as the writer gets it
};

}  // namespace lanchou::cli
