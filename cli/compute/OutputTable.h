#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/input/RecordReader.h"
#include "cli/layout/HeaderMatcher.h"
#include "cli/output/OutputCell.h"
#include "cli/output/TableDescription.h"

namespace lanchou::cli {

// What the writers are told about the table the job writes: the input's
// columns, then the 12 results, then any working columns after them.
class OutputTable {
public:
    // `headings` are the output's, the first `inputWidth` of them the
    // input's own. Identity columns are the carried ones left of the first
    // entry; amounts are the entries that are money and every result and
    // working column.
    static TableDescription describe(std::span<const std::string_view> headings,
                                     const HeaderMatch& match, std::size_t inputWidth,
                                     std::string sheetName);

    // The output row's cells with their kinds: a workbook's numbers, dates
    // and texts keep theirs, CSV cells and results are told by their text.
    static void cells(const CsvRecord& record, std::span<const std::string_view> row,
                      std::size_t inputWidth, std::vector<OutputCell>& out);
};

}  // namespace lanchou::cli
