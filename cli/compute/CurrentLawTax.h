#pragma once

#include <array>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/compute/EmployeeYears.h"
#include "cli/compute/FenText.h"
#include "cli/compute/ResultTexts.h"
#include "cli/compute/TaxCellReader.h"
#include "cli/compute/TaxColumns.h"
#include "cli/diag/ProgressLine.h"
#include "cli/input/RecordReader.h"
#include "cli/layout/HeaderMatcher.h"
#include "taxlaw/Fen.h"

namespace lanchou::cli {

// --tax 2019: the stage after the window's calculation. For each computed
// row it takes the window's gross, social insurance and housing fund (or the
// contributions the row gives), carries the employee's cumulative figures on
// by the law in force since 2019, puts the month's withholding and the net
// pay into the 12 results and writes the working after them.
class CurrentLawTax {
public:
    // `years` holds what --previous carried in; `undated` is the month of a
    // table without 月份.
    CurrentLawTax(EmployeeYears& years, std::FILE* diagnostics, TaxCellReader::YearMonth undated);

    // Finds the tax columns. Throws BatchError when employees cannot be told
    // apart, or when --previous was given and there is no 月份.
    void header(std::span<const std::string_view> cells, HeaderStyle style,
                const std::string& inputName, long line);
    bool usesColumn(std::size_t column) const;
    std::span<const std::string_view> headings() const { return headings_; }
    std::size_t width() const { return headings_.size(); }

    // The row's own tax. True with `results` amended and cells() filled;
    // false when the row is refused (the message given, nothing carried on).
    bool row(const CsvRecord& record, ResultTexts& results);
    std::span<const std::string_view> cells() const { return {cells_.data(), width()}; }

    long warnings() const { return warnings_; }
    // Wages and separate bonuses, all rows.
    taxlaw::Fen totalWithheld() const { return totalWithheld_; }
    void setProgress(ProgressLine* progress) { progress_ = progress; }

private:
    void report(long line, const std::string& message);
    std::string cellName(std::size_t input, long line) const;

    EmployeeYears& years_;
    std::FILE* diagnostics_;
    TaxCellReader::YearMonth undated_;
    ProgressLine* progress_ = nullptr;
    std::string inputName_;
    std::uint32_t source_ = 0;
    std::array<int, TaxColumns::kInputCount> columnOf_{};
    std::vector<std::string_view> headings_;
    std::array<std::array<char, FenText::kCapacity>, TaxColumns::kWorkingCount> text_{};
    std::array<std::string_view, TaxColumns::kWorkingCount> cells_{};
    long warnings_ = 0;
    bool warnedBonusRule_ = false;
    taxlaw::Fen totalWithheld_ = 0;
};

}  // namespace lanchou::cli
