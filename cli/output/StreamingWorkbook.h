#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/output/ChunkedBuffer.h"
#include "cli/output/SharedStringIndex.h"
#include "xls/PlainNumber.h"
#include "xls/SheetRecords.h"
#include "xls/WorkbookFile.h"

namespace lanchou::cli {

// The batch tool's workbook: sheets of millions of cells, each set once and
// in reading order (row by row, left to right), which lets every cell go
// straight into its record. Records and texts sit in chunked buffers that
// never move; the records around the cells come from WorkbookFile, like the
// Save button's small workbook.
class StreamingWorkbook {
public:
    static constexpr int kMaxRows = 65536;
    static constexpr int kMaxColumns = 256;
    static constexpr std::size_t kMaxTextLength = 32767;  // UTF-16 units per cell

    // Adds an empty sheet and returns its index. Throws std::invalid_argument
    // for a name Excel would refuse (empty, too long, []:*?/\, repeated).
    int addSheet(std::string_view name);
    int sheetCount() const { return int(sheets_.size()); }

    // Cell setters take a zero-based row and column, after every cell set so
    // far on that sheet (else std::logic_error). An empty text leaves the
    // cell empty. Throws std::out_of_range for a bad position,
    // std::length_error for a text over kMaxTextLength, std::invalid_argument
    // for NaN or infinity.
    void setText(int sheet, int row, int column, std::string_view utf8);
    // A number shows in `format`: General, "0" or "0.00".
    void setNumber(int sheet, int row, int column, double value,
                   xls::NumberFormat format = xls::NumberFormat::General);
    // The same for a number read by PlainNumber: the same cell value, but a
    // value in whole hundredths is stored without floating-point arithmetic.
    void setDecimal(int sheet, int row, int column, const xls::PlainNumber::Decimal& number,
                    xls::NumberFormat format = xls::NumberFormat::General);

    // The cell format that shows numbers in `code` ("0.00", "#,##0", "0%",
    // "yyyy-mm-dd"): a built-in one where there is one, else a new format.
    // Past the most a workbook keeps, General.
    xls::NumberFormat numberFormat(std::string_view code);

    // Column widths in characters, from column 0 on.
    void setColumnWidths(int sheet, const std::vector<double>& characters);
    // Keeps the first `rows` rows in view when scrolling.
    void freezeRows(int sheet, int rows);

    // The whole .xls file, piece by piece to `sink` (which saves holding a
    // large file twice). A workbook without sheets is written with one empty
    // "Sheet1".
    void write(const xls::WorkbookFile::Sink& sink) const;

private:
    struct Sheet {
        std::u16string name;
        xls::SheetRecords<ChunkedBuffer> records;
        std::vector<std::uint16_t> widths;
        std::uint32_t frozenRows = 0;
    };

    Sheet& sheetFor(int sheet, int row, int column);
    std::uint32_t intern(std::string_view utf8);

    std::vector<Sheet> sheets_;
    // The shared strings, as UTF-8 in an arena that never moves, so the index
    // can hold views of them. Each is turned into UTF-16 once, when the file
    // is written.
    ChunkedBuffer keyArena_;
    SharedStringIndex stringIndex_;  // UTF-8 text -> SST index
    std::vector<std::u16string> formatCodes_;
    std::vector<std::string> formatKeys_;  // the same, as given
};

}  // namespace lanchou::cli
