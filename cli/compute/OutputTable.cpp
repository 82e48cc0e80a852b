/*
 * Describes the output table for the writers and gives each output cell its kind. describe() sorts
 * each column by where it stands. Past the input and the results it is working; after the input it
 * is a result; an input column matched to an entry is an entry. Any other input column is identity
 * or carried, by whether it stands left of the first entry. cells() keeps a workbook cell's number
 * or date kind and format for input columns, and leaves the rest to be judged by their text.
 */
#include "cli/compute/OutputTable.h"

#include <algorithm>

#include "cli/compute/TaxColumns.h"
#include "payroll/PayrollResults.h"

namespace lanchou::cli {
namespace {

// Entries counted in hours or days, not money (0-based, field order).
bool IsAmountEntry(int entry) { return !(entry >= 11 && entry <= 17) && entry != 20; }

// Blanks, tabs and line ends are dropped before comparing, so a heading with spaces between its
// characters still names a department.
bool NamesDepartment(std::string_view heading) {
    std::string h;
    for (char c : heading)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') h += c;
    return h == "部门" || h == "部门名称" || h == "所属部门";
}

// Result fields, by their place in kResultFields.
constexpr int kGrossPay = 7, kSocialInsurance = 8, kHousingFund = 9, kIncomeTax = 10, kNetPay = 11;

}  // namespace

TableDescription OutputTable::describe(std::span<const std::string_view> headings,
                                       const HeaderMatch& match, std::size_t inputWidth,
                                       std::string sheetName) {
    TableDescription table;
    table.sheetName = std::move(sheetName);
    // Maps each input column to the entry that claims it, or -1 where no entry does; if two
    // entries claim one column, the later one wins.
    std::vector<int> entryAt(inputWidth, -1);
    std::size_t firstEntry = inputWidth;
    for (std::size_t e = 0; e < match.columnOf.size(); ++e) {
        const int col = match.columnOf[e];
        // Unmatched entries (a negative column) and columns beyond the input are skipped.
        if (col < 0 || std::size_t(col) >= inputWidth) continue;
        entryAt[std::size_t(col)] = int(e);
        firstEntry = std::min(firstEntry, std::size_t(col));
    }
    const std::size_t results = payroll::kResultFields.size();
    for (std::size_t c = 0; c < headings.size(); ++c) {
        TableColumn column{std::string(headings[c]), ColumnRole::Carried, false};
        // With inputWidth 5 and entries at columns 2 and 4: columns 0 and 1 are identity, column 3
        // is carried, and columns from 5 up to 5 plus the result count are results. Anything
        // beyond that is working.
        if (c >= inputWidth + results) {
            column.role = ColumnRole::Working;
            column.amount = TaxColumns::workingNamed(column.heading) != TaxColumns::TaxRate;
        } else if (c >= inputWidth) {
            column.role = ColumnRole::Result;
            column.amount = true;
        } else if (entryAt[c] >= 0) {
            column.role = ColumnRole::Entry;
            column.amount = IsAmountEntry(entryAt[c]);
        } else {
            column.role = c < firstEntry ? ColumnRole::Identity : ColumnRole::Carried;
            // Only the first department heading among the non-entry input columns is kept.
            if (table.department < 0 && NamesDepartment(column.heading)) table.department = int(c);
        }
        table.columns.push_back(std::move(column));
    }
    // A heading list shorter than input plus results leaves the result positions as the
    // description starts them.
    if (headings.size() >= inputWidth + results) {
        const int base = int(inputWidth);
        table.grossPay = base + kGrossPay;
        table.netPay = base + kNetPay;
        table.incomeTax = base + kIncomeTax;
        table.socialInsurance = base + kSocialInsurance;
        table.housingFund = base + kHousingFund;
    }
    return table;
}

void OutputTable::cells(const CsvRecord& record, std::span<const std::string_view> row,
                        std::size_t inputWidth, std::vector<OutputCell>& out) {
    out.resize(row.size());
    for (std::size_t c = 0; c < row.size(); ++c) {
        OutputCell cell{row[c], CellType::Auto, {}};
        // Result and working columns, and input cells with no facts, stay Auto.
        if (c < inputWidth && c < record.facts.size()) {
            const CellFacts& f = record.facts[c];
            switch (f.kind) {
                case CellKind::Number:
                    cell.type = CellType::Number;
                    cell.format = f.format;
                    break;
                case CellKind::Date:
                    cell.type = CellType::Date;
                    cell.format = f.format;
                    break;
                default:  // texts, and a formula's text, truth or error result
                    cell.type = CellType::Text;
                    break;
            }
        }
        out[c] = cell;
    }
}

}  // namespace lanchou::cli
