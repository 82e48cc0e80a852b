#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cli/io/ByteSink.h"
#include "cli/output/RowWriter.h"
#include "cli/output/RunTotals.h"
#include "cli/output/StreamingWorkbook.h"

namespace lanchou::cli {

// The table as an Excel 97-2003 workbook of one sheet, named after the
// input's sheet (工资表 for CSV), which holds 65,536 rows; a longer table is
// refused. Texts that read in full as plain decimals are stored as numbers,
// like the Save button's workbook; workbook numbers and dates keep their kind
// and plain formats. The header stays in view, every column is as wide as
// its contents, and a 合计 row under the table holds the exact totals of the
// amount columns as values. Everything is gathered and written in end().
class XlsRowWriter : public RowWriter {
public:
    explicit XlsRowWriter(ByteSink& sink);

    // Throws BatchError for a table a workbook cannot hold (more than 256
    // columns, a cell over 32,767 characters); nothing is written then.
    void begin(const TableDescription& table) override;
    void write(std::span<const OutputCell> cells, RowKind kind) override;
    void end(const RunSummary& summary) override;

private:
    void startSheet();
    void put(int row, std::span<const OutputCell> cells, bool header);
    void putTotals();

    ByteSink& sink_;
    StreamingWorkbook book_;
    TableDescription description_;
    std::unique_ptr<RunTotals> totals_;
    bool hasAmounts_ = false;
    std::vector<double> widths_;
    int sheet_ = -1;
    int nextRow_ = 0;
    long dataRows_ = 0;
    std::vector<OutputCell> cells_;
};

}  // namespace lanchou::cli
