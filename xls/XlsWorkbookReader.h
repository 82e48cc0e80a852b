#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lanchou::xls {

// An Excel 97-2003 workbook (BIFF8) read from its bytes, without I/O: the
// sheets' names, the number formats, the shared texts and each sheet's cells
// with formulas' stored results. Every record is checked against its size
// and the stream's; a file that holds less than it declares, an encrypted
// one, or one of an older Excel throws ReadError.
class XlsWorkbookReader {
public:
    enum class Value : std::uint8_t { Text, Number, Boolean, Error };

    struct Cell {
        std::uint16_t row = 0;
        std::uint16_t column = 0;
        Value value = Value::Number;
        bool formula = false;
        std::uint16_t xf = 0;
        double number = 0;                 // Number; Boolean as 0 or 1
        std::uint32_t shared = kNoShared;  // Text: index of a shared text, or
        std::string text;                  // the text itself; Error: "#DIV/0!"
    };
    static constexpr std::uint32_t kNoShared = 0xFFFFFFFFu;

    // The bytes of an .xls file (a compound file holding a Workbook stream).
    static XlsWorkbookReader fromFile(std::string_view file);
    // A Workbook stream's bytes.
    explicit XlsWorkbookReader(std::string stream);

    // The worksheets, in the workbook's order (chart sheets left out).
    std::size_t sheetCount() const { return sheets_.size(); }
    const std::string& sheetName(std::size_t sheet) const { return sheets_.at(sheet).name; }

    // A sheet holds cells in memory, so their number is bounded (a payroll
    // sheet has a few hundred thousand at most; a small file of MULRK
    // records could otherwise ask for gigabytes).
    static constexpr std::size_t kMaxCells = 4'000'000;

    // The cells of one sheet, by row and then column; where a place is given
    // twice, the later record wins. Blank cells are left out. Throws
    // ReadError (TooLarge) past kMaxCells.
    std::vector<Cell> cells(std::size_t sheet) const;

    std::string_view text(const Cell& cell) const;
    // The cell's number format code; empty for General.
    std::string_view formatCode(const Cell& cell) const;
    // Whether the cell's number is a date or time by its format.
    bool isDate(const Cell& cell) const;
    bool uses1904Dates() const { return date1904_; }

    // Excel's built-in number format of that index ("0.00" for 2); empty
    // for General and for indexes it has none for.
    static std::string_view builtInFormat(std::uint16_t index);

    // The date or time a serial number stands for, as ISO text:
    // "2024-03-01", "2024-03-01 12:00:00", or "12:00:00" under one day.
    static std::string dateText(double serial, bool date1904);

private:
    struct Sheet {
        std::string name;
        std::uint32_t offset;
    };
    struct Format {
        std::uint16_t index;
        std::string code;
        bool date;
    };

    const Format* formatOf(std::uint16_t xf) const;

    std::string stream_;
    std::vector<Sheet> sheets_;
    std::vector<std::string> shared_;
    std::vector<Format> formats_;          // as FORMAT records give them
    std::vector<std::uint16_t> xfFormat_;  // each XF's format index
    bool date1904_ = false;
};

}  // namespace lanchou::xls
