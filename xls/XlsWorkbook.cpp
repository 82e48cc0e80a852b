/*
 * Keeps each sheet's cells in a map keyed by row << 8 | column, so walking the map goes row by
 * row, and keeps every distinct text once in strings_, with stringIndex_ giving its SST index. The
 * setters check the sheet and position through cellsAt before anything is stored. write() replays
 * each sheet's cells into a SheetRecords, then passes the resulting bytes, bounds, text-cell count
 * and shared strings to WorkbookFile::write. fileBytes() collects that same output into one
 * string.
 */
#include "xls/XlsWorkbook.h"

#include <cmath>
#include <stdexcept>

#include "xls/SheetRecords.h"
#include "xls/Utf16.h"

namespace lanchou::xls {

int XlsWorkbook::addSheet(std::string_view name) {
    std::vector<std::u16string> taken;
    // Names are checked against the sheets already present before anything is added, so a name
    // that sheetName rejects leaves sheets_ unchanged.
    for (const Sheet& s : sheets_) taken.push_back(s.name);
    sheets_.push_back({WorkbookFile::sheetName(name, taken), {}});
    return int(sheets_.size()) - 1;
}

std::map<std::uint32_t, XlsWorkbook::Cell>& XlsWorkbook::cellsAt(int sheet, int row, int column) {
    if (sheet < 0 || sheet >= sheetCount()) throw std::out_of_range("no such sheet");
    if (row < 0 || row >= kMaxRows || column < 0 || column >= kMaxColumns)
        throw std::out_of_range("cell outside the sheet");
    return sheets_[std::size_t(sheet)].cells;
}

void XlsWorkbook::setText(int sheet, int row, int column, std::string_view utf8) {
    // A UTF-16 text never has more units than its UTF-8 form has bytes, so only a text over
    // kMaxTextLength bytes needs its UTF-16 length counted.
    if (utf8.size() > kMaxTextLength && utf16Length(utf8, kMaxTextLength) > kMaxTextLength)
        throw std::length_error("text longer than a cell holds");
    auto& cells = cellsAt(sheet, row, column);
    // The column takes the low 8 bits and the row the bits above them, so map order is row-major.
    // For example, row 2, column 3 gives 2 << 8 | 3 = 515.
    const std::uint32_t position = std::uint32_t(row) << 8 | std::uint32_t(column);
    // An empty text removes the cell, but any string interned earlier stays in strings_.
    if (utf8.empty()) {
        cells.erase(position);
        return;
    }
    // A repeated text reuses its SST index, and a new one takes the next index, strings_.size().
    auto [at, added] = stringIndex_.try_emplace(std::string(utf8), std::uint32_t(strings_.size()));
    if (added) {
        strings_.push_back(at->first);
        // Each distinct string is counted once, which is the total that Strings.utf8Bytes needs to
        // size the globals.
        stringBytes_ += utf8.size();
    }
    cells[position] = {true, at->second, 0};
}

void XlsWorkbook::setNumber(int sheet, int row, int column, double value) {
    if (!std::isfinite(value)) throw std::invalid_argument("a cell cannot hold NaN or infinity");
    cellsAt(sheet, row, column)[std::uint32_t(row) << 8 | std::uint32_t(column)] = {false, 0,
                                                                                    value};
}

std::string XlsWorkbook::fileBytes() const {
    std::string file;
    write([&](const char* data, std::size_t n) { file.append(data, n); });
    return file;
}

void XlsWorkbook::write(const WorkbookFile::Sink& sink) const {
    // records and pending are sized up front and outlive the loop because each writeRecords lambda
    // keeps references to their strings until WorkbookFile::write returns.
    std::vector<SheetRecords<StringBytes>> records(sheets_.size());
    std::vector<std::string> pending(sheets_.size());
    std::vector<WorkbookFile::Sheet> parts;
    std::uint32_t textCells = 0;
    for (std::size_t i = 0; i < sheets_.size(); ++i) {
        SheetRecords<StringBytes>& r = records[i];
        for (const auto& [position, cell] : sheets_[i].cells) {
            if (cell.isText) {
                r.text(position, cell.sst);
            } else {
                r.number(position, cell.number);
            }
        }
        // The bytes SheetRecords still holds back are taken apart from its records, and
        // writeRecords writes them after those records.
        pending[i] = r.pendingRun();
        textCells += r.textCells();
        const std::string& bytes = r.records().bytes;
        const std::string& tail = pending[i];
        parts.push_back({sheets_[i].name,
                         r.hasCells(),
                         r.firstRow(),
                         r.lastRow(),
                         r.minColumn(),
                         r.maxColumn(),
                         bytes.size() + tail.size(),
                         [&bytes, &tail](const WorkbookFile::Sink& out) {
                             out(bytes.data(), bytes.size());
                             out(tail.data(), tail.size());
                         },
                         {},
                         0});
    }
    // The text callback reads strings_ through this, so it is valid only during the write call
    // below.
    const WorkbookFile::Strings strings{
        strings_.size(), stringBytes_,
        [this](std::size_t i) -> std::string_view { return strings_[i]; }};
    WorkbookFile::write(parts, strings, textCells, sink);
}

}  // namespace lanchou::xls
