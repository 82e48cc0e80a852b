/*
 * Drives one workbook through a spreadsheet session: addWorkbook creates it, setRange writes cells
 * of sheet 0 by A1 reference, and saveAs hands its bytes to an atomic file writer. setRange and
 * saveAs throw std::logic_error until addWorkbook has run, and again after quit. Cell text goes
 * through PlainNumber first, so only a plain decimal becomes a number.
 */
#include "xls/SpreadsheetApplication.h"

#include <stdexcept>

#include "xls/PlainNumber.h"

namespace lanchou::xls {

void SpreadsheetApplication::addWorkbook() {
    workbook_ = std::make_unique<XlsWorkbook>();
    workbook_->addSheet("Sheet1");
}

bool SpreadsheetApplication::parseReference(std::string_view ref, int& row, int& column) {
    std::size_t i = 0;
    int col = 0;
    // Takes at most three upper-case letters, base 26 from 1: "AB" gives 1*26+2 = 28, so column
    // 27.
    while (i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z' && i < 3) {
        col = col * 26 + (ref[i] - 'A' + 1);
        ++i;
    }
    // Rejects no letters, no digits, a row starting with '0' ("A0", "A012"), and columns past
    // kMaxColumns.
    if (i == 0 || i == ref.size() || ref[i] == '0' || col > XlsWorkbook::kMaxColumns) return false;
    long r = 0;
    for (; i < ref.size(); ++i) {
        if (ref[i] < '0' || ref[i] > '9') return false;
        r = r * 10 + (ref[i] - '0');
        // Checking inside the loop stops a long run of digits from overflowing r.
        if (r > XlsWorkbook::kMaxRows) return false;
    }
    row = int(r - 1);
    column = col - 1;
    return true;
}

void SpreadsheetApplication::setRange(std::string_view reference, std::string_view text) {
    if (!workbook_) throw std::logic_error("no workbook to write into");
    int row = 0, column = 0;
    if (!parseReference(reference, row, column))
        throw std::invalid_argument("bad cell reference: " + std::string(reference));
    if (const std::optional<double> number = PlainNumber::parse(text)) {
        workbook_->setNumber(0, row, column, *number);
    } else {
        workbook_->setText(0, row, column, text);
    }
}

platform::AtomicFileWriter::Result SpreadsheetApplication::saveAs(const std::string& path) const {
    if (!workbook_) throw std::logic_error("no workbook to save");
    return platform::AtomicFileWriter::write(path, workbook_->fileBytes());
}

}  // namespace lanchou::xls
