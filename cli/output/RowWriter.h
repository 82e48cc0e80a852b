#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "cli/output/OutputCell.h"
#include "cli/output/TableDescription.h"

namespace lanchou::cli {

// Where the batch run puts its table: begin() with the columns, then one
// row per employee (and per other row the input carries), then end(). Cells
// are UTF-8. A writer may stream (CSV) or gather and write everything at the
// end (a workbook); either way it writes to a ByteSink.
class RowWriter {
public:
    virtual ~RowWriter() = default;
    virtual void begin(const TableDescription& table) = 0;
    virtual void write(std::span<const OutputCell> cells, RowKind kind) = 0;
    // Writes what is left; the caller then commits the sink. Throws on failure.
    virtual void end(const RunSummary& summary) = 0;

    // For callers with texts alone: every column carried, every row an
    // employee's, each cell stored by its text.
    void header(std::span<const std::string_view> headings) {
        begin(TableDescription::carried(headings));
    }
    void row(std::span<const std::string_view> cells) {
        cells_.assign(cells.size(), OutputCell{});
        for (std::size_t i = 0; i < cells.size(); ++i) cells_[i].text = cells[i];
        write(cells_, RowKind::Employee);
    }
    void finish() { end(RunSummary{}); }

private:
    std::vector<OutputCell> cells_;
};

}  // namespace lanchou::cli
