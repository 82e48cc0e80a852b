/*
 * Reads a whole .xls file into memory, hands its bytes to xls::XlsWorkbookReader, and keeps the
 * cell list of one sheet. next() then turns the cells of each row into one CsvRecord of texts and
 * per-cell facts. Refusal turns each xls::ReadError kind into a BatchError worded for the user.
 * next() groups only consecutive cells with the same row and takes the width from the last of
 * them, so it relies on cells_ coming sorted by row, then column.
 */
#include "cli/input/XlsReader.h"

#include <charconv>
#include <fstream>
#include <iterator>

#include "cli/diag/BatchError.h"
#include "cli/diag/Messages.h"
#include "xls/ReadError.h"

namespace lanchou::cli {
namespace {

using Book = xls::XlsWorkbookReader;

// A file that cannot be opened gets the same message as one that is no workbook; the whole file is
// read into one string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw BatchError(Format(Tr("%s: not an .xls workbook, or a damaged one"), path.c_str()));
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The reader's refusal in the user's words.
BatchError Refusal(const xls::ReadError& e, const std::string& name) {
    using Kind = xls::ReadError::Kind;
    // Damaged, and any kind not listed, falls through to the generic message, which carries the
    // reader's own detail from e.what().
    switch (e.kind()) {
        case Kind::NotCompoundFile:
        case Kind::NoWorkbook:
            return BatchError(
                Format(Tr("%s: not an .xls workbook, or a damaged one"), name.c_str()));
        case Kind::OldVersion:
            return BatchError(Format(Tr("%s: the workbook was saved in the format of %s, which is "
                                        "not read here; open it in a spreadsheet program, save "
                                        "it as .xlsx and give that instead"),
                                     name.c_str(), e.version()));
        case Kind::Encrypted:
            return BatchError(
                Format(Tr("%s: the workbook is protected by a password"), name.c_str()));
        case Kind::TooLarge:
            return BatchError(Format(Tr("%s: a sheet of the workbook holds more than %zu cells, "
                                        "more than is read here; save it as .xlsx or CSV and "
                                        "give that instead"),
                                     name.c_str(), xls::XlsWorkbookReader::kMaxCells));
        case Kind::Damaged:
            break;
    }
    return BatchError(Format(Tr("%s: this workbook cannot be read: it is damaged, or made to "
                                "deceive a reader (%s)"),
                             name.c_str(), e.what()));
}

}  // namespace

// Delegates to the private constructor; its trailing int only sets that constructor apart from the
// public ones.
XlsReader::XlsReader(const std::string& path, std::size_t sheet)
    : XlsReader(ReadFile(path), path, sheet, 0) {}

std::unique_ptr<XlsReader> XlsReader::fromBytes(std::string bytes, const std::string& name,
                                                std::size_t sheet) {
    return std::unique_ptr<XlsReader>(new XlsReader(std::move(bytes), name, sheet, 0));
}

// Only xls::ReadError is caught and reworded; the BatchErrors thrown inside the try pass through
// unchanged.
XlsReader::XlsReader(std::string bytes, const std::string& name, std::size_t sheet, int)
    : name_(name), sheet_(sheet) {
    try {
        book_ = std::make_unique<Book>(Book::fromFile(bytes));
        bytes = std::string();  // the stream is copied out; the file is not needed
        if (book_->sheetCount() == 0) {
            throw BatchError(Format(Tr("%s: the workbook has no sheet"), name.c_str()));
        }
        // The message counts sheets from 1: asking for sheet 3 of a three-sheet book reads "no
        // sheet 4; it has 3".
        if (sheet >= book_->sheetCount()) {
            throw BatchError(Format(Tr("%s: the workbook has no sheet %zu; it has %zu"),
                                    name.c_str(), sheet + 1, book_->sheetCount()));
        }
        // The sheet's cells are taken once; at_ walks them and progress() divides at_ by their
        // count.
        cells_ = book_->cells(sheet);
    } catch (const xls::ReadError& e) {
        throw Refusal(e, name);
    }
}

std::vector<std::string> XlsReader::sheetNames() const {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < book_->sheetCount(); ++i) names.push_back(book_->sheetName(i));
    return names;
}

bool XlsReader::next(CsvRecord& record) {
    while (at_ < cells_.size()) {
        const std::uint16_t row = cells_[at_].row;
        std::size_t end = at_;
        while (end < cells_.size() && cells_[end].row == row) ++end;
        // Width runs to the row's last cell, so cells in columns 0 and 4 give width 5, with
        // columns 1 to 3 left as empty texts and Empty facts.
        const std::size_t width = std::size_t(cells_[end - 1].column) + 1;
        texts_.assign(width, std::string());
        record.facts.assign(width, CellFacts{CellKind::Empty, false, {}});
        record.dateColumns.clear();
        bool blank = true;
        for (; at_ < end; ++at_) {
            const Book::Cell& cell = cells_[at_];
            std::string& text = texts_[cell.column];
            CellFacts& facts = record.facts[cell.column];
            facts.formula = cell.formula;
            facts.format = book_->formatCode(cell);
            switch (cell.value) {
                case Book::Value::Text:
                    text = book_->text(cell);
                    facts.kind = CellKind::Text;
                    break;
                case Book::Value::Number:
                    // When dateText gives nothing, the break is not reached and control falls into
                    // the number block, so the cell is kept as a plain number.
                    if (book_->isDate(cell)) {
                        text = Book::dateText(cell.number, book_->uses1904Dates());
                        if (!text.empty()) {
                            facts.kind = CellKind::Date;
                            record.dateColumns.push_back(cell.column);
                            break;
                        }
                    }
                    {
                        // The shortest text that reads back to the same double.
                        char buf[64];
                        text.assign(buf, std::to_chars(buf, buf + sizeof buf, cell.number).ptr);
                        facts.kind = CellKind::Number;
                    }
                    break;
                case Book::Value::Boolean:
                    // Any nonzero stored value reads as TRUE.
                    text = cell.number != 0 ? "TRUE" : "FALSE";
                    facts.kind = CellKind::Boolean;
                    break;
                case Book::Value::Error:
                    text = cell.text;
                    facts.kind = CellKind::Error;
                    break;
            }
            // A formula's empty text shows as an empty cell.
            if (text.empty() && facts.kind == CellKind::Text) facts.kind = CellKind::Empty;
            blank = blank && text.empty();
        }
        // A row of formulas whose results are all empty looks blank, and is
        // passed over as blank rows are.
        if (blank) continue;
        std::size_t used = width;
        while (used > 0 && texts_[used - 1].empty()) --used;
        texts_.resize(used);
        record.facts.resize(used);
        record.cells.assign(texts_.begin(), texts_.end());
        // Rows count from 0 in the book and from 1 in records.
        record.line = long(row) + 1;
        return true;
    }
    // Reached once every cell has been given; further calls keep returning false.
    return false;
}

}  // namespace lanchou::cli
