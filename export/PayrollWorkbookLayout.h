#pragma once

#include <array>
#include <string>
#include <vector>

#include "payroll/PayrollInputs.h"
#include "payroll/PayrollResults.h"

namespace lanchou::exporting {

// Where the payroll window's texts go in the saved workbook: 57 cells of one
// sheet, A1 to A25 the fixed item names, B1 to B25 the entries (rows 21 to 25
// the totals), C12 to C18 the amounts derived from the entries beside them.
// The working-day count is not saved.
class PayrollWorkbookLayout {
public:
    enum class Source { Fixed, Entry, Result };

    struct Cell {
        const char* reference;  // A1 notation, e.g. "C12"
        int row;                // zero-based
        int column;             // zero-based
        Source source;
        const char* fixedText;  // for Fixed
        int control;            // n of `Textn` (Entry) or `Labeln` (Result)
    };

    static constexpr int kCellCount = 57;

    // In the order the cells are written: row by row, A then B then C.
    static const std::array<Cell, kCellCount>& cells();

    struct FilledCell {
        const Cell* cell;
        std::string text;
    };

    // The 57 texts taken from a payroll record, in writing order.
    static std::vector<FilledCell> fill(const payroll::PayrollInputs& inputs,
                                        const payroll::PayrollResults& results);
};

}  // namespace lanchou::exporting
