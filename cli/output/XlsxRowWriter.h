#pragma once

#include <string>
#include <vector>

#include "cli/io/ByteSink.h"
#include "cli/output/RowWriter.h"
#include "platform/UnnamedTemporaryFile.h"

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace lanchou::cli {

// The table as an Office Open XML workbook (.xlsx), written by libxlsxwriter
// in its constant-memory mode: rows go out as they come. Plain decimals are
// stored as numbers in a format that shows them as written ("8353.44" with
// 0.00, a tax of "0" with 0), every other cell as text; the header row is
// bold and frozen. Column widths must be fixed before the first row, so the
// first rows are held back to measure them. The finished file is handed to
// the sink in finish().
class XlsxRowWriter : public RowWriter {
public:
    static constexpr long kMaxRows = 1048576;  // of a sheet, header included
    static constexpr std::size_t kMaxColumns = 16384;
    static constexpr std::size_t kRowsMeasured = 500;

    // Throws BatchError when no temporary file can be made.
    explicit XlsxRowWriter(ByteSink& sink);
    ~XlsxRowWriter() override;
    XlsxRowWriter(const XlsxRowWriter&) = delete;
    XlsxRowWriter& operator=(const XlsxRowWriter&) = delete;

    // Throw BatchError for a table a sheet cannot hold (too many rows or
    // columns, a text over 32,767 characters).
    void header(std::span<const std::string_view> cells) override;
    void row(std::span<const std::string_view> cells) override;
    void finish() override;

private:
    void startSheet();
    void put(std::span<const std::string_view> cells);
    void check(int error, std::size_t column);

    ByteSink& sink_;
    platform::UnnamedTemporaryFile scratch_;  // where the library writes the workbook
    lxw_workbook* book_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;
    lxw_format* bold_ = nullptr;
    lxw_format* cents_ = nullptr;  // 0.00
    lxw_format* whole_ = nullptr;  // 0
    std::vector<std::string> header_;
    std::vector<std::vector<std::string>> heldBack_;  // rows before the widths are known
    bool started_ = false;
    long nextRow_ = 0;
    std::string text_;  // one cell, NUL-terminated for the library
};

}  // namespace lanchou::cli
