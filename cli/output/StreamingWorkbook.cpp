/*
 * Writes a large .xls workbook in one pass. Each setter checks the position and folds row and
 * column into a key that must grow in reading order, then appends the cell's record to its sheet
 * at once. Texts are interned into one shared-string table whose UTF-8 copies live in keyArena_,
 * and custom number formats are collected by code. write hands each sheet's records, the strings
 * and the formats to WorkbookFile, which streams the file to the sink.
 */
#include "cli/output/StreamingWorkbook.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "xls/Utf16.h"

namespace lanchou::cli {

int StreamingWorkbook::addSheet(std::string_view name) {
    // The names already taken go along, so that a repeated name can be refused.
    std::vector<std::u16string> taken;
    for (const Sheet& s : sheets_) taken.push_back(s.name);
    Sheet sheet;
    sheet.name = xls::WorkbookFile::sheetName(name, taken);
    sheets_.push_back(std::move(sheet));
    return int(sheets_.size()) - 1;
}

StreamingWorkbook::Sheet& StreamingWorkbook::sheetFor(int sheet, int row, int column) {
    if (sheet < 0 || sheet >= sheetCount()) throw std::out_of_range("no such sheet");
    if (row < 0 || row >= kMaxRows || column < 0 || column >= kMaxColumns)
        throw std::out_of_range("cell outside the sheet");
    Sheet& s = sheets_[std::size_t(sheet)];
    // The row sits in the high bits and the column in the low 8: row 2, column 3 gives 515, and
    // any later cell in reading order gives a larger key. The bounds checks come first, so the
    // shift cannot wrap.
    if (!s.records.comesAfterLast(std::uint32_t(row) << 8 | std::uint32_t(column)))
        throw std::logic_error("cells of a streamed sheet come in reading order");
    return s;
}

std::uint32_t StreamingWorkbook::intern(std::string_view utf8) {
    const std::uint64_t hash = SharedStringIndex::hashOf(utf8);
    if (const std::uint32_t found = stringIndex_.find(utf8, hash);
        found != SharedStringIndex::kNotFound)
        return found;
    // The index keeps only a view, so the text is first copied into the arena. A text seen before
    // keeps its first number, so the table holds it once.
    return stringIndex_.add(keyArena_.store(utf8), hash);
}

void StreamingWorkbook::setText(int sheet, int row, int column, std::string_view utf8) {
    // Quick bound first: UTF-8 never has fewer bytes than UTF-16 units.
    if (utf8.size() > kMaxTextLength && xls::utf16Length(utf8, kMaxTextLength) > kMaxTextLength)
        throw std::length_error("text longer than a cell holds");
    Sheet& s = sheetFor(sheet, row, column);
    if (utf8.empty()) return;  // an unset cell is empty already
    s.records.text(std::uint32_t(row) << 8 | std::uint32_t(column), intern(utf8));
}

void StreamingWorkbook::setNumber(int sheet, int row, int column, double value,
                                  xls::NumberFormat format) {
    if (!std::isfinite(value)) throw std::invalid_argument("a cell cannot hold NaN or infinity");
    sheetFor(sheet, row, column)
        .records.number(std::uint32_t(row) << 8 | std::uint32_t(column), value, format);
}

void StreamingWorkbook::setDecimal(int sheet, int row, int column,
                                   const xls::PlainNumber::Decimal& number,
                                   xls::NumberFormat format) {
    // Whole numbers and whole hundredths within RK range go to RK straight
    // from the digits. Exact: the cell's value is the correctly rounded
    // quotient cents / 100, and a reader computes just that from the RK.
    std::optional<std::uint32_t> rk;
    // The value must have at most two fraction digits, and a negative zero takes the
    // floating-point way. The mantissa bound keeps the scaling to hundredths inside int64.
    if (number.fractionDigits <= 2 && number.mantissa <= std::uint64_t(xls::kRkMax) + 1 &&
        (number.mantissa != 0 || !number.negative)) {
        const auto cents = std::int64_t(number.mantissa * (number.fractionDigits == 0   ? 100
                                                           : number.fractionDigits == 1 ? 10
                                                                                        : 1));
        const std::int64_t signedCents = number.negative ? -cents : cents;
        // In RK, bit 1 marks an integer and bit 0 a value divided by 100. "300" gives 30000 cents,
        // so whole is 300 and the RK is 300 << 2 | 2; "12.5" gives 1250 cents and 1250 << 2 | 3.
        if (signedCents % 100 == 0) {
            const std::int64_t whole = signedCents / 100;
            if (whole >= xls::kRkMin && whole <= xls::kRkMax)
                rk = std::uint32_t(std::int32_t(whole)) << 2 | 2;
        } else if (signedCents >= xls::kRkMin && signedCents <= xls::kRkMax) {
            rk = std::uint32_t(std::int32_t(signedCents)) << 2 | 3;
        }
    }
    // A value with three or more fraction digits, or one past RK range, is stored as a double.
    if (!rk) return setNumber(sheet, row, column, number.value(), format);
    sheetFor(sheet, row, column)
        .records.rk(std::uint32_t(row) << 8 | std::uint32_t(column), *rk, format);
}

xls::NumberFormat StreamingWorkbook::numberFormat(std::string_view code) {
    if (code.empty() || code == "General") return xls::NumberFormat::General;
    if (code == "0") return xls::NumberFormat::Whole;
    if (code == "0.00") return xls::NumberFormat::Cents;
    // Custom codes are matched by linear search, and kMaxCustomFormats caps their count. The first
    // new code gets kFirstCustomXf, the next kFirstCustomXf + 1, and a repeated code gets its
    // earlier format.
    std::size_t i = 0;
    while (i < formatKeys_.size() && formatKeys_[i] != code) ++i;
    if (i == formatKeys_.size()) {
        if (i == xls::WorkbookFile::kMaxCustomFormats) return xls::NumberFormat::General;
        formatKeys_.emplace_back(code);
        formatCodes_.push_back(xls::utf8ToUtf16(code));
    }
    return xls::NumberFormat(std::uint16_t(xls::WorkbookFile::kFirstCustomXf + i));
}

void StreamingWorkbook::setColumnWidths(int sheet, const std::vector<double>& characters) {
    if (sheet < 0 || sheet >= sheetCount()) throw std::out_of_range("no such sheet");
    std::vector<std::uint16_t>& w = sheets_[std::size_t(sheet)].widths;
    w.clear();
    // Widths are stored in 1/256 of a character after clamping to 1..255: 12.5 becomes 3200.
    for (double c : characters) w.push_back(std::uint16_t(std::clamp(c, 1.0, 255.0) * 256));
}

void StreamingWorkbook::freezeRows(int sheet, int rows) {
    if (sheet < 0 || sheet >= sheetCount()) throw std::out_of_range("no such sheet");
    sheets_[std::size_t(sheet)].frozenRows = std::uint32_t(std::clamp(rows, 0, kMaxRows - 1));
}

void StreamingWorkbook::write(const xls::WorkbookFile::Sink& sink) const {
    // Sized before the loop so that no string moves: the write callbacks keep references into it
    // and run later, inside WorkbookFile::write.
    std::vector<std::string> pending(sheets_.size());
    std::vector<xls::WorkbookFile::Sheet> parts;
    std::uint32_t textCells = 0;
    for (std::size_t i = 0; i < sheets_.size(); ++i) {
        const xls::SheetRecords<ChunkedBuffer>& r = sheets_[i].records;
        pending[i] = r.pendingRun();  // numbers still waiting at the end
        textCells += r.textCells();
        const std::string& tail = pending[i];
        parts.push_back({sheets_[i].name, r.hasCells(), r.firstRow(), r.lastRow(), r.minColumn(),
                         r.maxColumn(), r.records().size() + tail.size(),
                         [&r, &tail](const xls::WorkbookFile::Sink& out) {
                             r.records().forEachPiece(out);
                             out(tail.data(), tail.size());
                         },
                         sheets_[i].widths, sheets_[i].frozenRows});
    }
    const xls::WorkbookFile::Strings strings{
        stringIndex_.count(), keyArena_.size(),
        [this](std::size_t i) { return stringIndex_.key(std::uint32_t(i)); }};
    xls::WorkbookFile::write(parts, strings, textCells, sink, formatCodes_);
}

}  // namespace lanchou::cli
