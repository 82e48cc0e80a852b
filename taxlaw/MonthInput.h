#pragma once

#include "taxlaw/Fen.h"

namespace lanchou::taxlaw {

// One month of one employee, as the law needs it. Every amount is this
// month's own; the deductions are never negative, the income may be.
struct MonthInput {
    int year = 0;
    int month = 0;  // 1..12
    Fen income = 0;
    Fen taxFree = 0;
    Fen special = 0;
    Fen specialAdditional = 0;
    Fen other = 0;
    Fen relief = 0;
    Fen annualBonus = 0;
    bool mergeBonus = false;  // tax the bonus with the month's wages
    // Wages in every month of last year, at most 60,000 in all: the basic
    // deduction is the year's 60,000 from January on.
    bool wholeYearDeduction = false;
    // The first year with wages at all: 5,000 for every month of the year
    // so far, employed or not.
    bool firstWages = false;
};

}  // namespace lanchou::taxlaw
