#pragma once

#include <string>
#include <vector>

#include "cli/input/RecordReader.h"

namespace lanchou::cli {

// The first sheet of an Excel 97-2003 workbook (.xls), read with libfreexl:
// text cells give their text, number cells the shortest decimal that reads
// back to the same double, dates and times their ISO text marked as dates.
// Empty rows are passed over, like empty lines of CSV.
class XlsReader : public RecordReader {
public:
    // Throws BatchError when the file is no workbook, is protected, or holds a
    // text libfreexl would read wrong (XlsSharedTextCheck).
    explicit XlsReader(const std::string& path);
    ~XlsReader() override;
    XlsReader(const XlsReader&) = delete;
    XlsReader& operator=(const XlsReader&) = delete;

    bool next(CsvRecord& record) override;
    double progress() const { return rows_ ? double(row_) / double(rows_) : 1.0; }

private:
    std::string path_;
    const void* handle_ = nullptr;
    unsigned rows_ = 0;
    unsigned short columns_ = 0;
    unsigned row_ = 0;
    std::vector<std::string> cells_;
};

}  // namespace lanchou::cli
