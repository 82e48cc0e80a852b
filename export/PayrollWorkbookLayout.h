#pragma once

#include <array>
#include <string>
#include <vector>

#include "export/PayrollSnapshot.h"
#include "xls/XlsWorkbook.h"

namespace lanchou::exporting {

// Where the payroll window's texts go in the saved workbook: 57 cells of one
// sheet, column A rows 1 to 25 the fixed item names, column B the entries
// (rows 21 to 25 the totals), column C rows 12 to 18 the amounts derived from
// the entries beside them. The working-day count is not saved.
class PayrollWorkbookLayout {
public:
    enum class Source { Fixed, Entry, Result };

    struct Cell {
        int row;     // zero-based
        int column;  // zero-based
        Source source;
        const char* fixedText;  // for Fixed
        int field;              // 1-based: entry 1..20, or result 1..12
    };

    static constexpr int kCellCount = 57;

    // In the order the cells are written: row by row, A then B then C.
    static const std::array<Cell, kCellCount>& cells();

    struct FilledCell {
        const Cell* cell;
        std::string text;
    };

    // The 57 texts taken from what the window shows, in writing order.
    static std::vector<FilledCell> fill(const PayrollSnapshot& snapshot);

    // The workbook Save writes: one sheet, "Sheet1", holding the 57 cells. A
    // text that reads in full as a plain decimal is stored as a number, an
    // empty one leaves its cell empty. Throws std::length_error for a text
    // longer than a cell holds.
    static xls::XlsWorkbook workbook(const PayrollSnapshot& snapshot);
};

}  // namespace lanchou::exporting
