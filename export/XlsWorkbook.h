#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lanchou::xls {

// An Excel 97-2003 workbook (BIFF8) held in memory: sheets of text and
// number cells, turned into the bytes of an .xls file by fileBytes().
//
// Records written, globals: BOF, CODEPAGE (1200), WINDOW1, HIDEOBJ, DATEMODE,
// FONT x5, XF x16 (15 style XFs, cell XF 15), STYLE (Normal), BOUNDSHEET per
// sheet, SST with CONTINUE, EXTSST, EOF. Each sheet: BOF, DEFAULTROWHEIGHT,
// WSBOOL, DIMENSIONS, LABELSST and NUMBER cells row by row, WINDOW2, EOF.
// Texts are shared strings, so a text of any allowed length can continue
// across records (LABEL records could not).
class XlsWorkbook {
public:
    static constexpr int kMaxRows = 65536;
    static constexpr int kMaxColumns = 256;
    static constexpr std::size_t kMaxTextLength = 32767;  // UTF-16 units per cell
    static constexpr std::size_t kMaxSheetNameLength = 31;

    // Adds an empty sheet and returns its index. Throws std::invalid_argument
    // for a name Excel would refuse (empty, too long, []:*?/\, repeated).
    int addSheet(std::string_view name);
    int sheetCount() const { return int(sheets_.size()); }

    // Cell setters take a zero-based row and column; setting a cell again
    // replaces it. An empty text leaves the cell empty. Throws
    // std::out_of_range for a bad position, std::length_error for a text
    // over kMaxTextLength, std::invalid_argument for NaN or infinity.
    void setText(int sheet, int row, int column, std::string_view utf8);
    void setNumber(int sheet, int row, int column, double value);
    void clearCell(int sheet, int row, int column);

    // The BIFF8 "Workbook" stream, and the whole compound file around it.
    // A workbook without sheets is written with one empty "Sheet1".
    std::string workbookStream() const;
    std::string fileBytes() const;

private:
    enum class Kind : std::uint8_t { Empty, Text, Number };
    struct Cell {
        std::uint32_t position;  // row << 8 | column: sorts row by row
        Kind kind;
        std::uint32_t sst;  // for Text
        double number;      // for Number
    };
    struct Sheet {
        std::u16string name;
        std::vector<Cell> cells;  // in the order set; sorted when written
    };

    void put(int sheet, int row, int column, Kind kind, std::uint32_t sst, double number);
    std::uint32_t intern(std::u16string text);

    std::vector<Sheet> sheets_;
    std::vector<std::u16string> strings_;
    std::unordered_map<std::u16string, std::uint32_t> stringIndex_;
};

}  // namespace lanchou::xls
