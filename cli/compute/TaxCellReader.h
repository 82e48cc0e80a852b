#pragma once

#include <optional>
#include <string_view>

#include "cli/input/RecordReader.h"
#include "taxlaw/Fen.h"

namespace lanchou::cli {

// Reads the cells of the current-law tax exactly: amounts in yuan and fen,
// yes/no flags, months. Unlike the window's entries nothing is read in part:
// a cell that is not what its column holds gives nothing.
class TaxCellReader {
public:
    struct YearMonth {
        int year;
        int month;
        bool operator==(const YearMonth&) const = default;
        auto operator<=>(const YearMonth&) const = default;
    };

    // "1234.5", "-0.05", " 800 "; at most two decimals that are not 0; a blank
    // cell is 0. A workbook number is taken as a spreadsheet shows it with
    // 15 significant digits, so 0.1+0.2 is 0.30. Nothing beyond `limit`.
    static std::optional<taxlaw::Fen> amount(std::string_view text, CellKind kind,
                                             taxlaw::Fen limit);

    // 是/否, yes/no, y/n, true/false, 1/0 in any case; blank is no.
    static std::optional<bool> yesNo(std::string_view text);

    // 合并 or merge: true; blank, 单独 or separate: false.
    static std::optional<bool> mergeBonus(std::string_view text);

    // 2026-03, 2026-3, 2026/3, 2026.03, 2026年3月, or a date of that month
    // (2026-03-01 as a workbook date cell gives it, 2026/3/1, 2026年3月1日),
    // with or without a time after it.
    static std::optional<YearMonth> month(std::string_view text);

    static bool blank(std::string_view text);
};

}  // namespace lanchou::cli
