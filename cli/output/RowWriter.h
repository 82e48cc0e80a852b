#pragma once

#include <span>
#include <string_view>

namespace lanchou::cli {

// Where the batch run puts its table: one header row, then one row per
// employee. Cells are UTF-8. A writer may stream (CSV) or gather and write
// everything in finish() (a workbook); either way it writes to a ByteSink.
class RowWriter {
public:
    virtual ~RowWriter() = default;
    virtual void header(std::span<const std::string_view> cells) = 0;
    virtual void row(std::span<const std::string_view> cells) = 0;
    // Writes what is left; the caller then commits the sink. Throws on failure.
    virtual void finish() = 0;
};

}  // namespace lanchou::cli
