#pragma once

#include <cstdint>
#include <string_view>

namespace lanchou::cli {

// How a writer stores a cell.
enum class CellType : std::uint8_t {
    Auto,    // by its text: a plain decimal is a number, anything else text (CSV input, results)
    Text,    // always text, "007" and "5000" alike: the input held a text
    Number,  // the text is a decimal ("1.5", "1.101051990030712e+17"); `format` says how it shows
    Date,    // the text is an ISO date (2026-03-01) or date and time (2026-03-01 08:30:00)
};

// One cell of an output row; the views are valid for the call they are passed to.
struct OutputCell {
    std::string_view text;
    CellType type = CellType::Auto;
    std::string_view format;  // the input's number format code; empty for General
};

// What a row of the table is. Only employees get a payslip and a head in the
// count; a totals row of the input is left out of a workbook, whose own 合计
// row holds the true totals.
enum class RowKind : std::uint8_t { Employee, Other, Totals };

}  // namespace lanchou::cli
