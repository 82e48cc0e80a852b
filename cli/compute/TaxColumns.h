#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "cli/layout/HeaderMatcher.h"

namespace lanchou::cli {

// The columns of the current-law tax (--tax 2019): those it reads beside
// the 21 entries, and the working it writes after the 12 results. Each has
// a caption and an English field name; headings are matched by the batch
// tool's rules (blanks, a unit in brackets, the case of a name).
class TaxColumns {
public:
    enum Input : std::size_t {
        EmployeeId,
        Name,
        Month,
        Pension,
        Medical,
        Unemployment,
        HousingFund,
        TaxFree,
        ChildrenEducation,
        ContinuingEducation,
        HousingLoanInterest,
        HousingRent,
        ElderlySupport,
        InfantCare,
        SpecialAdditional,  // the month's special additional deductions in one
        OtherDeductions,
        Relief,
        YearlyDeduction,
        FirstWages,
        AnnualBonus,
        BonusTaxation,
        kInputCount
    };

    enum Working : std::size_t {
        CumulativeIncome,
        CumulativeTaxFree,
        CumulativeBasicDeduction,
        CumulativeSpecial,
        CumulativeSpecialAdditional,
        CumulativeOther,
        CumulativeTaxable,
        TaxRate,
        QuickDeduction,
        CumulativeTaxPayable,
        CumulativeRelief,
        CumulativeWithheld,
        BonusTax,  // only when the input has a bonus column
        BonusNet,
        kWorkingCount
    };

    struct Column {
        const char* name;
        const char* caption;
    };

    static const std::array<Column, kInputCount>& inputs();
    static const std::array<Column, kWorkingCount>& working();

    // The input column a heading names, or kInputCount.
    static std::size_t inputNamed(std::string_view heading);
    // The working column a heading names, or kWorkingCount.
    static std::size_t workingNamed(std::string_view heading);

    static std::string_view heading(Working w, HeaderStyle style) {
        return style == HeaderStyle::Names ? working()[w].name : working()[w].caption;
    }
    // "养老保险 (Pension)", for messages.
    static const Column& input(Input i) { return inputs()[i]; }
};

}  // namespace lanchou::cli
