#pragma once

#include <cstddef>
#include <map>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "cli/output/AmountStats.h"
#include "cli/output/OutputCell.h"
#include "cli/output/TableDescription.h"

namespace lanchou::cli {

// The figures a workbook's 合计 row and summary show, gathered from the
// rows as they pass: per amount column, per department, and how net pay is
// spread. Memory does not grow with the rows.
class RunTotals {
public:
    // More departments than this are no department column but something
    // else (a name, an ID); their block is left out.
    static constexpr std::size_t kMaxDepartments = 200;
    static constexpr int kMaxBands = 10;

    explicit RunTotals(const TableDescription& table);

    // A row written into the table: its numbers count in every total.
    void add(std::span<const OutputCell> cells, RowKind kind);

    long employees() const { return employees_; }
    long rows() const { return rows_; }
    const AmountStats& column(std::size_t c) const { return columns_[c]; }

    struct Department {
        std::string name;
        long employees = 0;
        std::vector<AmountStats> columns;
    };
    // In the order they first came; empty with no 部门 column or too many.
    const std::vector<Department>& departments() const { return departments_; }
    bool tooManyDepartments() const { return tooMany_; }

    // Net pay in round bands [from, from + width), at most kMaxBands of them.
    struct Band {
        double from = 0;
        double width = 0;
        long employees = 0;
    };
    std::vector<Band> netPayBands() const;

private:
    void addToHistogram(double netPay);

    const TableDescription& table_;
    std::vector<AmountStats> columns_;
    long employees_ = 0;
    long rows_ = 0;
    std::vector<Department> departments_;
    std::unordered_map<std::string, std::size_t> departmentIndex_;
    bool tooMany_ = false;
    // Net pay counted in bins of binWidth_ yuan, made coarser when there
    // are too many bins.
    double binWidth_ = 100;
    std::map<long long, long> bins_;
};

}  // namespace lanchou::cli
