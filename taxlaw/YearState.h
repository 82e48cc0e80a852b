#pragma once

#include "taxlaw/Fen.h"

namespace lanchou::taxlaw {

// What the law carries from one month of an employee's tax year to the next:
// the cumulative figures up to and including the last month withheld. A
// state of another (earlier) year counts as nothing: each year starts afresh.
struct YearState {
    int year = 0;   // the tax year of the figures; 0 before the first month
    int month = 0;  // the last month withheld, 1..12; 0 before the first
    Fen income = 0;
    Fen taxFree = 0;
    Fen basicDeduction = 0;
    Fen special = 0;            // own social insurance and housing fund
    Fen specialAdditional = 0;  // children, education, loan interest, rent, ...
    Fen other = 0;              // annuity, health insurance, private pension
    Fen relief = 0;
    Fen withheld = 0;

    bool operator==(const YearState&) const = default;
};

}  // namespace lanchou::taxlaw
