#include "cli/output/XlsxRowWriter.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "cli/diag/BatchError.h"
#include "cli/diag/Messages.h"
#include "xls/PlainNumber.h"

namespace lanchou::cli {
namespace {

// Width in character cells as a spreadsheet shows the text: CJK and
// full-width characters take two.
std::size_t DisplayWidth(std::string_view s) {
    std::size_t width = 0;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++width;
            ++i;
        } else if (c < 0xE0) {
            ++width;
            i += 2;
        } else {
            width += 2;
            i += c < 0xF0 ? 3 : 4;
        }
    }
    return width;
}

}  // namespace

XlsxRowWriter::XlsxRowWriter(ByteSink& sink) : sink_(sink) {
    if (!scratch_.ok()) {
        throw BatchError(Format(Tr("cannot make a temporary file for the workbook: %s"),
                                std::strerror(scratch_.error())));
    }
    // The library wants a file name; this one reaches the unnamed file, so
    // nothing is left behind whatever happens.
    const std::string name = scratch_.openablePath();
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    book_ = workbook_new_opt(name.c_str(), &options);
    if (book_ == nullptr) throw BatchError(Tr("cannot start the workbook"));
    sheet_ = workbook_add_worksheet(book_, nullptr);
    bold_ = workbook_add_format(book_);
    format_set_bold(bold_);
    cents_ = workbook_add_format(book_);
    format_set_num_format(cents_, "0.00");
    whole_ = workbook_add_format(book_);
    format_set_num_format(whole_, "0");
}

XlsxRowWriter::~XlsxRowWriter() {
    if (book_) lxw_workbook_free(book_);
}

void XlsxRowWriter::check(int error, std::size_t column) {
    if (error == LXW_NO_ERROR) return;
    if (error == LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED) {
        throw BatchError(Format(Tr("row %ld, column %zu: text longer than 32,767 characters, the "
                                   "most a workbook cell holds (write CSV instead)"),
                                nextRow_, column + 1));
    }
    throw BatchError(
        Format(Tr("cannot write the workbook: %s"), lxw_strerror(static_cast<lxw_error>(error))));
}

void XlsxRowWriter::header(std::span<const std::string_view> cells) {
    if (cells.size() > kMaxColumns) {
        throw BatchError(Format(Tr("a workbook sheet holds at most %zu columns; the output would "
                                   "have %zu (write CSV instead)"),
                                kMaxColumns, cells.size()));
    }
    header_.assign(cells.begin(), cells.end());
}

void XlsxRowWriter::row(std::span<const std::string_view> cells) {
    if (cells.size() > kMaxColumns) {
        throw BatchError(Format(Tr("a workbook sheet holds at most %zu columns; the output would "
                                   "have %zu (write CSV instead)"),
                                kMaxColumns, cells.size()));
    }
    if (!started_) {
        heldBack_.emplace_back(cells.begin(), cells.end());
        if (heldBack_.size() >= kRowsMeasured) startSheet();
        return;
    }
    put(cells);
}

void XlsxRowWriter::startSheet() {
    started_ = true;
    // Widths from the header and the rows held back, within sensible bounds.
    std::size_t columns = header_.size();
    for (const auto& r : heldBack_) columns = std::max(columns, r.size());
    std::vector<std::size_t> width(columns, 0);
    for (std::size_t c = 0; c < header_.size(); ++c) width[c] = DisplayWidth(header_[c]) + 2;
    for (const auto& r : heldBack_) {
        for (std::size_t c = 0; c < r.size(); ++c) {
            width[c] = std::max(width[c], DisplayWidth(r[c]) + 1);
        }
    }
    for (std::size_t c = 0; c < columns; ++c) {
        const double w = static_cast<double>(std::clamp<std::size_t>(width[c], 6, 60));
        check(worksheet_set_column(sheet_, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), w,
                                   nullptr),
              c);
    }
    worksheet_freeze_panes(sheet_, 1, 0);
    for (std::size_t c = 0; c < header_.size(); ++c) {
        text_.assign(header_[c]);
        check(worksheet_write_string(sheet_, 0, static_cast<lxw_col_t>(c), text_.c_str(), bold_),
              c);
    }
    nextRow_ = 1;
    std::vector<std::vector<std::string>> held;
    held.swap(heldBack_);
    std::vector<std::string_view> cells;
    for (const auto& r : held) {
        cells.assign(r.begin(), r.end());
        put(cells);
    }
}

void XlsxRowWriter::put(std::span<const std::string_view> cells) {
    if (nextRow_ >= kMaxRows) {
        throw BatchError(Format(Tr("a workbook sheet holds at most %ld rows; the table has more "
                                   "(write CSV instead)"),
                                kMaxRows));
    }
    const auto row = static_cast<lxw_row_t>(nextRow_);
    for (std::size_t c = 0; c < cells.size(); ++c) {
        const std::string_view cell = cells[c];
        if (cell.empty()) continue;
        const auto col = static_cast<lxw_col_t>(c);
        if (const auto n = xls::PlainNumber::parseDecimal(cell)) {
            // Shown as written: "8353.44" with two places, "0" and "5000" with none.
            lxw_format* f = n->fractionDigits == 2   ? cents_
                            : n->fractionDigits == 0 ? whole_
                                                     : nullptr;
            check(worksheet_write_number(sheet_, row, col, n->value(), f), c);
            continue;
        }
        text_.assign(cell);
        check(worksheet_write_string(sheet_, row, col, text_.c_str(), nullptr), c);
    }
    ++nextRow_;
}

void XlsxRowWriter::finish() {
    if (!started_) startSheet();
    lxw_workbook* book = book_;
    book_ = nullptr;  // workbook_close frees it, whatever it returns
    const lxw_error closed = workbook_close(book);
    if (closed != LXW_NO_ERROR) {
        throw BatchError(Format(Tr("cannot write the workbook: %s"), lxw_strerror(closed)));
    }
    std::vector<char> block(1 << 20);
    std::uint64_t at = 0;
    for (;;) {
        int error = 0;
        const long got = scratch_.readAt(at, block.data(), block.size(), error);
        if (got < 0)
            throw BatchError(Format(Tr("cannot read back the workbook: %s"), std::strerror(error)));
        if (got == 0) break;
        sink_.write(block.data(), static_cast<std::size_t>(got));
        at += std::uint64_t(got);
    }
    sink_.flush();
}

}  // namespace lanchou::cli
