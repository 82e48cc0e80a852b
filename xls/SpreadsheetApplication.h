#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/AtomicFileWriter.h"
#include "xls/XlsWorkbook.h"

namespace lanchou::xls {

// Our stand-in for the spreadsheet program the Save button used to drive:
// the same steps in the same order (add a workbook, write cells by A1
// reference, save under a name, quit), backed by our own .xls writer.
class SpreadsheetApplication {
public:
    // A new workbook with one sheet, "Sheet1", which becomes the active sheet.
    void addWorkbook();

    // Writes one cell of the active sheet. A text that reads in full as a
    // plain decimal is stored as a number, an empty text leaves the cell
    // empty, anything else is stored as the text itself. Throws
    // std::invalid_argument for a malformed reference, std::logic_error
    // without a workbook, std::length_error for an over-long text.
    void setRange(std::string_view reference, std::string_view text);

    // Saves the workbook as an .xls file at exactly this path, atomically.
    platform::AtomicFileWriter::Result saveAs(const std::string& path) const;

    // Ends the session; the workbook is gone.
    void quit() { workbook_.reset(); }
    bool hasWorkbook() const { return workbook_ != nullptr; }

    // Splits "C12" into zero-based row 11, column 2; false if malformed or
    // outside a sheet.
    static bool parseReference(std::string_view reference, int& row, int& column);

private:
    std::unique_ptr<XlsWorkbook> workbook_;
};

}  // namespace lanchou::xls
