#include "cli/input/XlsReader.h"

#include <freexl.h>

#include <charconv>
#include <fstream>
#include <iterator>
#include <optional>

#include "cli/diag/BatchError.h"
#include "cli/diag/Messages.h"
#include "cli/input/XlsSharedTextCheck.h"

namespace lanchou::cli {

XlsReader::XlsReader(const std::string& path) : path_(path) {
    {
        std::ifstream in(path, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
        std::optional<std::string> cell;
        try {
            cell = XlsSharedTextCheck::firstUnreadableCell(bytes);
        } catch (const XlsSharedTextCheck::Damaged&) {
            throw BatchError(Format(Tr("%s: this workbook cannot be read: it holds less than its "
                                       "records declare (a damaged or crafted file)"),
                                    path.c_str()));
        }
        if (cell) {
            throw BatchError(Format(Tr("%s: cell %s holds a text longer than an .xls file can be "
                                       "read with here (about 8,000 characters); save the "
                                       "workbook as .xlsx and give that instead"),
                                    path.c_str(), cell->c_str()));
        }
    }
    if (freexl_open(path.c_str(), &handle_) != FREEXL_OK) {
        handle_ = nullptr;
        throw BatchError(Format(Tr("%s: not an .xls workbook, or a damaged one"), path.c_str()));
    }
    unsigned info = 0;
    if (freexl_get_info(handle_, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK &&
        info == FREEXL_BIFF_OBFUSCATED) {
        throw BatchError(Format(Tr("%s: the workbook is protected by a password"), path.c_str()));
    }
    unsigned sheets = 0;
    freexl_get_info(handle_, FREEXL_BIFF_SHEET_COUNT, &sheets);
    if (sheets == 0 || freexl_select_active_worksheet(handle_, 0) != FREEXL_OK ||
        freexl_worksheet_dimensions(handle_, &rows_, &columns_) != FREEXL_OK || rows_ > 65536 ||
        columns_ > 256) {
        throw BatchError(Format(Tr("%s: the workbook's first sheet cannot be read"), path.c_str()));
    }
}

XlsReader::~XlsReader() {
    if (handle_) freexl_close(handle_);
}

bool XlsReader::next(CsvRecord& record) {
    while (row_ < rows_) {
        const unsigned row = row_++;
        cells_.assign(columns_, std::string());
        record.dateColumns.clear();
        bool blank = true;
        for (unsigned short c = 0; c < columns_; ++c) {
            FreeXL_CellValue v;
            if (freexl_get_cell_value(handle_, row, c, &v) != FREEXL_OK) {
                throw BatchError(Format(Tr("%s: the cell in row %u, column %u cannot be read"),
                                        path_.c_str(), row + 1, unsigned(c) + 1));
            }
            std::string& cell = cells_[c];
            char buf[64];
            switch (v.type) {
                case FREEXL_CELL_INT:
                    cell.assign(buf, std::to_chars(buf, buf + sizeof buf, v.value.int_value).ptr);
                    break;
                case FREEXL_CELL_DOUBLE:
                    // The shortest text that reads back to the same double.
                    cell.assign(buf,
                                std::to_chars(buf, buf + sizeof buf, v.value.double_value).ptr);
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                    cell = v.value.text_value ? v.value.text_value : "";
                    break;
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME:
                    cell = v.value.text_value ? v.value.text_value : "";
                    record.dateColumns.push_back(c);
                    break;
                default:
                    break;
            }
            blank = blank && cell.empty();
        }
        if (blank) continue;
        while (!cells_.empty() && cells_.back().empty()) cells_.pop_back();
        record.cells.assign(cells_.begin(), cells_.end());
        record.line = long(row) + 1;
        return true;
    }
    return false;
}

}  // namespace lanchou::cli
