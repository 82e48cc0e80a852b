#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "xls/ChunkedBuffer.h"
#include "xls/PlainNumber.h"
#include "xls/SharedStringIndex.h"

namespace lanchou::xls {

// An Excel 97-2003 workbook (BIFF8) held in memory: sheets of text and
// number cells, turned into the bytes of an .xls file by fileBytes().
//
// Records written, globals: BOF, CODEPAGE (1200), WINDOW1, HIDEOBJ, DATEMODE,
// FONT x5, XF x16 (15 style XFs, cell XF 15), STYLE (Normal), BOUNDSHEET per
// sheet, SST with CONTINUE, EXTSST, EOF. Each sheet: BOF, DEFAULTROWHEIGHT,
// WSBOOL, DIMENSIONS, LABELSST, RK, MULRK and NUMBER cells row by row,
// WINDOW2, EOF.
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
    // The same for a number read by PlainNumber: the same cell value, but a
    // value in whole hundredths is stored without floating-point arithmetic.
    void setDecimal(int sheet, int row, int column, const PlainNumber::Decimal& number);
    void clearCell(int sheet, int row, int column);

    // The whole .xls file, as one string or piece by piece to `sink` (which
    // saves holding a large file twice). A workbook without sheets is
    // written with one empty "Sheet1".
    using Sink = std::function<void(const char* data, std::size_t n)>;
    std::string fileBytes() const;
    void write(const Sink& sink) const;

private:
    enum class Kind : std::uint8_t { Empty, Text, Number };
    struct Cell {
        std::uint32_t position;  // row << 8 | column: sorts row by row
        Kind kind;
        std::uint32_t sst;  // for Text
        double number;      // for Number
    };
    // Cells set in reading order, the usual case, go straight into their
    // LABELSST/RK/MULRK/NUMBER records. The first cell set out of order turns the
    // records back into a list that is sorted when the file is written.
    struct Sheet {
        std::u16string name;
        ChunkedBuffer records;
        std::uint32_t firstPosition = 0;
        std::uint32_t lastPosition = 0;
        std::uint32_t minColumn = 0xFF;
        std::uint32_t maxColumn = 0;
        std::uint32_t textCells = 0;
        bool hasCells = false;
        // RK numbers side by side in one row, not yet written: they become
        // one MULRK record (6 bytes a cell instead of 14).
        std::uint32_t runPosition = 0;
        std::uint32_t runLength = 0;
        std::array<std::uint32_t, kMaxColumns> run{};
        bool unordered = false;
        std::vector<Cell> cells;  // only when unordered
    };

    void put(int sheet, int row, int column, Kind kind, std::uint32_t sst, double number);
    std::uint32_t intern(std::string_view utf8);
    static void appendRecord(Sheet& s, const Cell& cell);
    static void noteCell(Sheet& s, std::uint32_t position);
    static void appendRk(Sheet& s, std::uint32_t position, std::uint32_t rk);
    static void flushRun(Sheet& s);
    // A MULRK of a whole row: header, row, first column, 256 cells, last column.
    static constexpr std::size_t kMaxRunBytes = 4 + 4 + 6 * kMaxColumns + 2;
    static std::size_t encodeRunTo(const Sheet& s, unsigned char* out);
    static std::string encodeRun(const Sheet& s);
    static std::vector<Cell> decodeRecords(const std::string& records);

    std::vector<Sheet> sheets_;
    // The shared strings, as UTF-8 in an arena that never moves, so the index
    // can hold views of them. Each is turned into UTF-16 once, when the file
    // is written.
    ChunkedBuffer keyArena_;
    SharedStringIndex stringIndex_;  // UTF-8 text -> SST index
};

}  // namespace lanchou::xls
