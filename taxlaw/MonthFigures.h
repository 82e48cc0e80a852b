#pragma once

#include "taxlaw/Fen.h"

namespace lanchou::taxlaw {

// The working of one month: every cumulative figure up to and including it,
// the row of the annual table, and what is withheld.
struct MonthFigures {
    Fen cumulativeIncome = 0;
    Fen cumulativeTaxFree = 0;
    Fen cumulativeBasicDeduction = 0;
    Fen cumulativeSpecial = 0;
    Fen cumulativeSpecialAdditional = 0;
    Fen cumulativeOther = 0;
    Fen cumulativeTaxable = 0;  // never below 0
    int ratePercent = 0;
    Fen quickDeduction = 0;
    Fen cumulativeTaxPayable = 0;
    Fen cumulativeRelief = 0;
    Fen cumulativeWithheld = 0;  // this month included
    Fen withheld = 0;            // this month, on wages (and a merged bonus)

    Fen bonus = 0;
    Fen bonusTax = 0;  // separate tax of the bonus; 0 when merged
    Fen bonusNet = 0;  // bonus less its separate tax
    bool bonusMerged = false;
    // The year is past the end of the separate bonus rule, so a bonus was
    // merged although the row did not ask for it.
    bool separateBonusRuleEnded = false;

    bool operator==(const MonthFigures&) const = default;
};

}  // namespace lanchou::taxlaw
