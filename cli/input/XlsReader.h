#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "cli/input/RecordReader.h"
#include "xls/XlsWorkbookReader.h"

namespace lanchou::cli {

// One sheet of an Excel 97-2003 workbook (.xls), read by our own BIFF8
// reader (xls::XlsWorkbookReader): text cells give their text, number cells
// the shortest decimal that reads back to the same double, dates and times
// their ISO text marked as dates, formulas their stored result. Each cell's
// facts (kind, formula, number format) come beside its text. Empty rows are
// passed over, like empty lines of CSV.
class XlsReader : public RecordReader {
public:
    // `sheet` counts worksheets from 0. Throws BatchError when the file is
    // no workbook, is damaged, protected or of an older Excel, or has no
    // such sheet.
    explicit XlsReader(const std::string& path, std::size_t sheet = 0);
    // The same from the file's bytes; `name` stands for the file in messages.
    static std::unique_ptr<XlsReader> fromBytes(std::string bytes, const std::string& name,
                                                std::size_t sheet = 0);

    std::size_t sheetCount() const { return book_->sheetCount(); }
    std::vector<std::string> sheetNames() const;
    std::string sheetName() const override { return book_->sheetName(sheet_); }

    bool next(CsvRecord& record) override;
    double progress() const { return cells_.empty() ? 1.0 : double(at_) / double(cells_.size()); }

private:
    XlsReader(std::string bytes, const std::string& name, std::size_t sheet, int);

    std::string name_;
    std::unique_ptr<xls::XlsWorkbookReader> book_;
    std::size_t sheet_ = 0;
    std::vector<xls::XlsWorkbookReader::Cell> cells_;
    std::size_t at_ = 0;  // the next cell to give
    std::vector<std::string> texts_;
};

}  // namespace lanchou::cli
