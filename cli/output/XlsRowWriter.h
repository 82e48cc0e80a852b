#pragma once

#include <string>
#include <vector>

#include "cli/io/ByteSink.h"
#include "cli/output/RowWriter.h"
#include "cli/output/StreamingWorkbook.h"

namespace lanchou::cli {

// The table as an Excel 97-2003 workbook of one sheet, which holds 65,536
// rows; a longer table is refused. Texts that read in full as plain decimals are
// stored as numbers, like the Save button's workbook. Everything is
// gathered and written in finish().
class XlsRowWriter : public RowWriter {
public:
    explicit XlsRowWriter(ByteSink& sink);

    // Throws BatchError for a table a workbook cannot hold (more than 256
    // columns, a cell over 32,767 characters); nothing is written then.
    void header(std::span<const std::string_view> cells) override;
    void row(std::span<const std::string_view> cells) override;
    void finish() override;

private:
    void startSheet();
    void put(int row, std::span<const std::string_view> cells, bool numbers);

    ByteSink& sink_;
    StreamingWorkbook book_;
    std::vector<std::string> header_;
    int sheet_ = -1;
    int nextRow_ = 0;
    long dataRows_ = 0;
};

}  // namespace lanchou::cli
