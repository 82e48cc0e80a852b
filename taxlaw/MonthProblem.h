#pragma once

namespace lanchou::taxlaw {

// Why a month cannot be withheld on a state.
enum class MonthProblem {
    None,
    MonthOutOfRange,   // not 1..12, or a year outside 2019..9999
    NotAfterPrevious,  // the same month again, or one before the state's
    NegativeAmount,    // a deduction, relief or bonus below 0
    AmountOutOfRange,  // an amount beyond kMaxMonthAmount
    StateOutOfRange,   // a carried figure beyond kMaxYearAmount or below 0
};

}  // namespace lanchou::taxlaw
