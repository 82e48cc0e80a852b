#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lanchou::cli {

enum class ColumnRole : std::uint8_t {
    Identity,  // a carried column left of the first entry (工号, 姓名, 部门)
    Carried,   // any other column the tool does not read
    Entry,     // one of the 21 entries
    Result,    // one of the 12 results
    Working,   // a column the calculation adds after the results
};

struct TableColumn {
    std::string heading;
    ColumnRole role = ColumnRole::Carried;
    bool amount = false;  // money: summed in the 合计 row and the summary
};

// What a writer is told before the first row: the columns and what each is.
struct TableDescription {
    std::string sheetName;  // the input's sheet; empty for CSV input
    std::vector<TableColumn> columns;
    int department = -1;  // the 部门 column
    // The results the summary's charts are drawn from; -1 when absent.
    int grossPay = -1, netPay = -1, incomeTax = -1, socialInsurance = -1, housingFund = -1;

    std::size_t identityColumns() const;
    // Headings alone: every column carried, nothing an amount.
    static TableDescription carried(std::span<const std::string_view> headings);
};

// What the run says at its end.
struct RunSummary {
    long computed = 0;
    long refused = 0;
    long warnings = 0;
};

}  // namespace lanchou::cli
