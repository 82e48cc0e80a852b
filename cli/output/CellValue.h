#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cli/output/OutputCell.h"

namespace lanchou::cli {

// The number a writer stores for a cell, if any: Auto cells that read as
// plain decimals, Number cells, and dates as spreadsheet day numbers.
class CellValue {
public:
    // Exact sums work in billionths: a pay figure and any plain entry fit.
    static constexpr long long kUnitsPerOne = 1'000'000'000;

    double number = 0;
    // The value in billionths, when the text gives it exactly.
    std::optional<__int128> units;
    bool date = false;

    static std::optional<CellValue> of(const OutputCell& cell);

    // An ISO date, or date and time, as a day number counted from 1899-12-30
    // (the count spreadsheets use from March 1900 on).
    static std::optional<double> daySerial(std::string_view iso);

    // A number as a spreadsheet shows it in General format in a CSV export:
    // at most 15 significant digits, "110105199003071000" for an 18-digit
    // number, never digits beyond them.
    static std::string generalText(double v);

    // An exact sum in billionths as the shortest decimal ("1234.5").
    static std::string decimalText(__int128 units);
};

}  // namespace lanchou::cli
