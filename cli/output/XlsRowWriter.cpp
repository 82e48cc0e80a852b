#include "cli/output/XlsRowWriter.h"

#include <stdexcept>

#include "cli/diag/BatchError.h"
#include "cli/diag/Messages.h"
#include "xls/PlainNumber.h"

namespace lanchou::cli {

XlsRowWriter::XlsRowWriter(ByteSink& sink) : sink_(sink) {}

void XlsRowWriter::header(std::span<const std::string_view> cells) {
    if (cells.size() > std::size_t(StreamingWorkbook::kMaxColumns))
        throw BatchError(Format(Tr("a workbook sheet holds at most 256 columns; the output would "
                                   "have %zu (write CSV instead)"),
                                cells.size()));
    header_.assign(cells.begin(), cells.end());
    startSheet();
}

void XlsRowWriter::startSheet() {
    sheet_ = book_.addSheet("Sheet" + std::to_string(book_.sheetCount() + 1));
    nextRow_ = 0;
    std::vector<std::string_view> cells(header_.begin(), header_.end());
    put(nextRow_++, cells, false);
}

void XlsRowWriter::row(std::span<const std::string_view> cells) {
    if (sheet_ < 0) throw std::logic_error("row before header");
    if (cells.size() > std::size_t(StreamingWorkbook::kMaxColumns))
        throw BatchError(Format(Tr("a workbook sheet holds at most 256 columns; row %ld has %zu"),
                                dataRows_ + 1, cells.size()));
    if (nextRow_ == StreamingWorkbook::kMaxRows) {
        // Spread over several sheets, the table would no longer sort or sum as one.
        throw BatchError(
            Tr("an .xls sheet holds at most 65,536 rows (the header and 65,535 "
               "employees); the table has more. Write .xlsx instead (-o NAME.xlsx), "
               "which holds 1,048,576 rows"));
    }
    ++dataRows_;
    put(nextRow_++, cells, true);
}

void XlsRowWriter::put(int row, std::span<const std::string_view> cells, bool numbers) {
    for (std::size_t c = 0; c < cells.size(); ++c) {
        const std::string_view text = cells[c];
        if (text.empty()) continue;
        if (numbers) {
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
        }
        try {
            book_.setText(sheet_, row, int(c), text);
        } catch (const std::length_error&) {
            const std::string where =
                numbers ? Format(Tr("row %ld"), dataRows_) : std::string(Tr("the header row"));
            throw BatchError(Format(Tr("%s, column %zu: text longer than 32,767 characters, the "
                                       "most a workbook cell holds (write CSV instead)"),
                                    where.c_str(), c + 1));
        }
    }
}

void XlsRowWriter::finish() {
    if (sheet_ < 0) startSheet();  // no header came: still a valid, empty workbook
    try {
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
