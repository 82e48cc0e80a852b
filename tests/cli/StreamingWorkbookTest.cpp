// The batch tool's workbook writer, read back by independent readers.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>

#include "TempFolder.h"
#include "XlsReadBack.h"
#include "cli/output/StreamingWorkbook.h"

using lanchou::cli::StreamingWorkbook;
using lanchou::xls::PlainNumber;

namespace {

std::string save(const StreamingWorkbook& book, const TempFolder& dir, const std::string& name) {
    std::string bytes;
    book.write([&](const char* data, std::size_t n) { bytes.append(data, n); });
    const std::string path = dir.file(name);
    TempFolder::writeAll(path, bytes);
    return path;
}

}  // namespace

// Rows as wide as a sheet, all numbers side by side: a row's run of numbers
// must end at column 255 and the next row start its own, whether the
// numbers come as doubles or as decimals read from text.
TEST(StreamingWorkbook, FullWidthRowsOfNumbersStayInTheirRows) {
    StreamingWorkbook book;
    const int byNumber = book.addSheet("Numbers");
    const int byDecimal = book.addSheet("Decimals");
    const int corner = book.addSheet("Corner");
    std::map<XlsReadBack::Key, XlsReadBack::Cell> want;
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < StreamingWorkbook::kMaxColumns; ++col) {
            const std::string text = std::to_string(row * 1000 + col) + (col % 2 ? ".25" : "");
            const double value = std::stod(text);
            book.setNumber(byNumber, row, col, value);
            book.setDecimal(byDecimal, row, col, *PlainNumber::parseDecimal(text));
            for (int sheet : {byNumber, byDecimal})
                want[{sheet, row, col}] = XlsReadBack::number(value);
        }
    }
    book.setNumber(corner, 0, 255, 1);
    book.setNumber(corner, 1, 0, 2);
    want[{corner, 0, 255}] = XlsReadBack::number(1);
    want[{corner, 1, 0}] = XlsReadBack::number(2);

    TempFolder dir;
    const std::string path = save(book, dir, "wide.xls");
    for (const XlsReadBack& read : {XlsReadBack::withFreexl(path), XlsReadBack::withXlrd(path)}) {
        ASSERT_TRUE(read.ok) << read.error;
        EXPECT_EQ(read.cells, want);
    }
}

// Each cell goes straight into its record, so a cell before one already set
// is refused rather than silently misplaced.
TEST(StreamingWorkbook, RefusesCellsOutOfReadingOrder) {
    StreamingWorkbook book;
    const int s = book.addSheet("Sheet1");
    book.setText(s, 1, 1, "x");
    EXPECT_THROW(book.setNumber(s, 1, 0, 1), std::logic_error);
    EXPECT_THROW(book.setText(s, 0, 5, "y"), std::logic_error);
    EXPECT_NO_THROW(book.setNumber(s, 1, 2, 1));
}
