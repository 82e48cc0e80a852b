#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "cli/compute/ReadingCheck.h"
#include "cli/input/RecordReader.h"
#include "cli/layout/TableLayout.h"

namespace lanchou::cli {

// What a row of the table is.
enum class RowRole {
    Employee,   // computed
    Totals,     // 合计/总计/小计, or entry cells that are sums of the rows above
    NoFigures,  // no number in any entry column: a signature line, a note
};

// Something to say about one cell of a row.
struct CellFinding {
    enum class What {
        Amount,          // an amount as spreadsheets print it, read in full
        PartialReading,  // read only in part, by the window's rule
        Date,            // a date in an entry column: the row is refused
        NoResult,        // a formula without a stored result in an entry column: refused
        ErrorResult,     // a formula whose result is an error in an entry column: refused
        CarriedFormula,  // a formula in a carried column, carried as it stands
    };
    What what;
    std::size_t column;
    int entry;  // -1 in a carried column
    ReadingLoss loss = ReadingLoss::None;
};

// Turns a record into the 21 entry texts the calculation reads. Cells that
// the window would read in full pass as they are; amounts as spreadsheets
// print them become their plain decimal (unless the window's reading is
// asked for); a blank working-day cell is the window's 21.75; everything
// else is read by the window's rule and found as a partial reading.
class RowMapper {
public:
    RowMapper(const TableLayout& layout, bool windowReading);

    // Maps one record; texts() and findings() hold until the next call.
    RowRole map(const CsvRecord& record);
    const std::array<std::string_view, 21>& texts() const { return texts_; }
    const std::vector<CellFinding>& findings() const { return findings_; }
    // True when a finding refuses the row whatever the options.
    bool refused() const { return refused_; }

private:
    bool totalsLabel(const CsvRecord& record) const;
    bool sumsOfRowsAbove(const CsvRecord& record);

    const TableLayout& layout_;
    bool windowReading_;
    std::vector<std::size_t> identity_;  // the columns that are no entry
    std::array<std::string_view, 21> texts_{};
    std::array<std::string, 21> plain_;
    std::vector<CellFinding> findings_;
    bool refused_ = false;
    // Sums of the entry columns over the employees since the last totals row.
    std::array<double, 21> sums_{};
    long summed_ = 0;
};

}  // namespace lanchou::cli
