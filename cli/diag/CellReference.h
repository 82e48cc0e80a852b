#pragma once

#include <cctype>
#include <string>

namespace lanchou::cli {

// "B7" for column 1 (counted from 0) of sheet row 7 (counted from 1).
inline std::string CellReference(std::size_t column, long row) {
    std::string letters;
    for (std::size_t c = column + 1; c > 0; c = (c - 1) / 26) {
        letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
    }
    return letters + std::to_string(row);
}

}  // namespace lanchou::cli

namespace lanchou::cli {

// "工资表!E3", as a spreadsheet names a cell of another sheet; the name is
// quoted where it must be ('March 2026'!E3). Without a sheet, "E3".
inline std::string SheetCellReference(const std::string& sheet, std::size_t column, long row) {
    if (sheet.empty()) return CellReference(column, row);
    bool quote = sheet[0] >= '0' && sheet[0] <= '9';
    for (const char c : sheet) {
        const auto u = static_cast<unsigned char>(c);
        quote = quote || (u < 0x80 && !(std::isalnum(u) || c == '_'));
    }
    if (!quote) return sheet + "!" + CellReference(column, row);
    std::string q = "'";
    for (const char c : sheet) q += c == '\'' ? std::string("''") : std::string(1, c);
    return q + "'!" + CellReference(column, row);
}

}  // namespace lanchou::cli

namespace lanchou::cli {

// "E" for column 4 (counted from 0).
inline std::string ColumnLetters(std::size_t column) {
    std::string letters;
    for (std::size_t c = column + 1; c > 0; c = (c - 1) / 26) {
        letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
    }
    return letters;
}

}  // namespace lanchou::cli
