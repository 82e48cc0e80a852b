/*
 * Collects the table in an in-memory StreamingWorkbook and writes it out as one .xls sheet only in
 * end(). begin() checks the column count, keeps the description, sets up RunTotals and has
 * startSheet() lay down the header. Each write() places a data row through put(), which also grows
 * the per-column widths, and feeds the row to the totals. end() adds the 合计 row from those totals,
 * applies the widths clamped to 6–60 and streams the workbook to the sink. A write() before any
 * header throws logic_error.
 */
#include "cli/output/XlsRowWriter.h"

#include <algorithm>
#include <stdexcept>

#include "cli/diag/BatchError.h"
#include "cli/diag/Messages.h"
#include "cli/output/CellValue.h"
#include "cli/output/FormatCode.h"
#include "xls/PlainNumber.h"

namespace lanchou::cli {
namespace {

constexpr const char* kTableSheet = "工资表";

// Width in characters as a spreadsheet shows the text: CJK and full-width
// characters take two.
double DisplayWidth(std::string_view s) {
    double width = 0;
    // The lead byte decides both step and width: ASCII is 1 byte of width 1, 0x80–0xDF steps 2
    // bytes with width 1, and three- and four-byte sequences count 2. For example, "工资" is 6 bytes
    // and has width 4.
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        width += c < 0xE0 ? 1 : 2;
        i += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    }
    return width;
}

}  // namespace

XlsRowWriter::XlsRowWriter(ByteSink& sink) : sink_(sink) {}

void XlsRowWriter::begin(const TableDescription& table) {
    // Refused before anything is stored, so a rejected table leaves the writer without a sheet.
    if (table.columns.size() > std::size_t(StreamingWorkbook::kMaxColumns))
        throw BatchError(Format(Tr("a workbook sheet holds at most 256 columns; the output would "
                                   "have %zu (write CSV instead)"),
                                table.columns.size()));
    description_ = table;
    totals_ = std::make_unique<RunTotals>(description_);
    // Decides whether a 合计 row follows the data, and so whether the last sheet row must stay free
    // in write().
    hasAmounts_ = std::any_of(table.columns.begin(), table.columns.end(),
                              [](const TableColumn& c) { return c.amount; });
    startSheet();
}

void XlsRowWriter::startSheet() {
    // Reset first so that a name addSheet rejects falls through to kTableSheet on the next line.
    sheet_ = -1;
    if (!description_.sheetName.empty()) {
        try {
            sheet_ = book_.addSheet(description_.sheetName);
        } catch (const std::invalid_argument&) {
            // a name .xls cannot hold (over 31 characters): ours instead
        }
    }
    if (sheet_ < 0) sheet_ = book_.addSheet(kTableSheet);
    book_.freezeRows(sheet_, 1);
    nextRow_ = 0;
    cells_.clear();
    // Headings go in as Text cells, so a heading that looks numeric stays text in put() instead of
    // being parsed.
    for (const TableColumn& c : description_.columns)
        cells_.push_back({c.heading, CellType::Text, {}});
    std::vector<OutputCell> header = cells_;
    put(nextRow_++, header, true);
}

void XlsRowWriter::write(std::span<const OutputCell> cells, RowKind kind) {
    // sheet_ stays -1 until startSheet() has run, so a row here means begin() was never called.
    if (sheet_ < 0) throw std::logic_error("row before header");
    if (cells.size() > std::size_t(StreamingWorkbook::kMaxColumns))
        throw BatchError(Format(Tr("a workbook sheet holds at most 256 columns; row %ld has %zu"),
                                dataRows_ + 1, cells.size()));
    // Totals rows are neither written nor counted in dataRows_.
    if (kind == RowKind::Totals) return;  // the 合计 row below holds the true totals
    // With amounts the limit is kMaxRows - 1: the header at row 0 and employees up to row kMaxRows
    // - 2 leave the last row for 合计. Without amounts, employees may fill the sheet to its last
    // row.
    if (nextRow_ == StreamingWorkbook::kMaxRows - (hasAmounts_ ? 1 : 0)) {
        // Spread over several sheets, the table would no longer sort or sum as one.
        throw BatchError(
            hasAmounts_
                ? Tr("an .xls sheet holds at most 65,536 rows (the header, 65,534 employees and "
                     "the 合计 row); the table has more. Write .xlsx instead (-o NAME.xlsx), "
                     "which holds 1,048,576 rows")
                : Tr("an .xls sheet holds at most 65,536 rows (the header and 65,535 "
                     "employees); the table has more. Write .xlsx instead (-o NAME.xlsx), "
                     "which holds 1,048,576 rows"));
    }
    // Counted before put(), so an over-long cell reports this row's own one-based number.
    ++dataRows_;
    put(nextRow_++, cells, false);
    totals_->add(cells, kind);
}

void XlsRowWriter::put(int row, std::span<const OutputCell> cells, bool header) {
    // widths_ grows to the widest row seen; cells past the earlier rows start at width 0.
    if (widths_.size() < cells.size()) widths_.resize(cells.size(), 0);
    for (std::size_t c = 0; c < cells.size(); ++c) {
        const OutputCell& cell = cells[c];
        const std::string_view text = cell.text;
        if (text.empty()) continue;
        // The header gets two extra characters and data one, so a 7-character "8353.44" asks for
        // 8.
        widths_[c] = std::max(widths_[c], DisplayWidth(text) + (header ? 2 : 1));
        // A text that does not parse as a plain decimal falls through to setText below.
        if (cell.type == CellType::Auto) {
            if (const std::optional<xls::PlainNumber::Decimal> n =
                    xls::PlainNumber::parseDecimal(text)) {
                // Shown as written: "8353.44" with two places, "0" and "5000" with none.
                const xls::NumberFormat format = n->fractionDigits == 2 ? xls::NumberFormat::Cents
                                                 : n->fractionDigits == 0
                                                     ? xls::NumberFormat::Whole
                                                     : xls::NumberFormat::General;
                book_.setDecimal(sheet_, row, int(c), *n, format);
                continue;
            }
        } else if (cell.type == CellType::Number || cell.type == CellType::Date) {
            // If CellValue::of yields no value, the cell is written as text below.
            if (const auto v = CellValue::of(cell)) {
                std::string code;
                if (cell.type == CellType::Date) {
                    // The flag passed is whether the text runs over 10 characters.
                    code = FormatCode::dateFormat(cell.format, text.size() > 10);
                } else if (FormatCode::isPlainNumber(cell.format)) {
                    code = cell.format;
                    // Grouping and signs can widen a plain number: a text of width 6 asks for 6 *
                    // 4 / 3 + 2 = 10. Any other format passes an empty code to numberFormat.
                    widths_[c] = std::max(widths_[c], DisplayWidth(text) * 4 / 3 + 2);
                }
                book_.setNumber(sheet_, row, int(c), v->number, book_.numberFormat(code));
                continue;
            }
        }
        // setText throws length_error for an over-long text; it becomes a BatchError naming the
        // header or the data row and the one-based column.
        try {
            book_.setText(sheet_, row, int(c), text);
        } catch (const std::length_error&) {
            const std::string where =
                header ? std::string(Tr("the header row")) : Format(Tr("row %ld"), dataRows_);
            throw BatchError(Format(Tr("%s, column %zu: text longer than 32,767 characters, the "
                                       "most a workbook cell holds (write CSV instead)"),
                                    where.c_str(), c + 1));
        }
    }
}

void XlsRowWriter::putTotals() {
    // With no amount columns or no data rows, no 合计 row is written.
    if (!hasAmounts_ || dataRows_ == 0) return;
    const auto& columns = description_.columns;
    // The label goes in the first non-amount column. If every column is an amount, label equals
    // columns.size() and no label is written.
    std::size_t label = 0;
    while (label < columns.size() && columns[label].amount) ++label;
    const int row = nextRow_++;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (c == label) {
            book_.setText(sheet_, row, int(c), "合计");
        } else if (columns[c].amount) {
            const AmountStats& a = totals_->column(c);
            // widths_ only covers columns some row reached, hence the bound check.
            if (c < widths_.size())
                widths_[c] =
                    std::max(widths_[c], DisplayWidth(CellValue::decimalText(a.units())) + 2);
            // An exact total is stored as the decimal parsed from its own text with two places.
            // Otherwise the double sum is stored.
            const auto exact =
                a.exact() ? xls::PlainNumber::parseDecimal(CellValue::decimalText(a.units()))
                          : std::nullopt;
            if (exact) {
                book_.setDecimal(sheet_, row, int(c), *exact, xls::NumberFormat::Cents);
            } else {
                book_.setNumber(sheet_, row, int(c), a.sum(), xls::NumberFormat::Cents);
            }
        }
    }
}

void XlsRowWriter::end(const RunSummary&) {
    if (sheet_ < 0) begin(TableDescription{});  // no header came: still a valid, empty workbook
    putTotals();
    std::vector<double> widths(widths_.size());
    // For example, 3 becomes 6 and 75 becomes 60.
    for (std::size_t c = 0; c < widths_.size(); ++c) widths[c] = std::clamp(widths_[c], 6.0, 60.0);
    book_.setColumnWidths(sheet_, widths);
    try {
        // The workbook reports its size problem before any byte reaches sink_, so a failed write
        // leaves the sink untouched.
        book_.write([this](const char* data, std::size_t n) { sink_.write(data, n); });
    } catch (const std::length_error&) {
        // The size is known before the first byte goes out.
        throw BatchError(
            Tr("the workbook would be larger than the 4 GB an .xls file can be "
               "(write CSV instead)"));
    }
    sink_.flush();
}

}  // namespace lanchou::cli
