/*
 * Two small helpers of TableDescription that writers use when they learn their columns.
 */
#include "cli/output/TableDescription.h"

namespace lanchou::cli {

std::size_t TableDescription::identityColumns() const {
    // Only the unbroken run from column 0 counts; an identity column after any other column is
    // left out.
    std::size_t n = 0;
    while (n < columns.size() && columns[n].role == ColumnRole::Identity) ++n;
    return n;
}

TableDescription TableDescription::carried(std::span<const std::string_view> headings) {
    TableDescription table;
    for (std::string_view h : headings)
        table.columns.push_back({std::string(h), ColumnRole::Carried, false});
    return table;
}

}  // namespace lanchou::cli
