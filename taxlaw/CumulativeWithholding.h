#pragma once

#include "taxlaw/MonthFigures.h"
#include "taxlaw/MonthInput.h"
#include "taxlaw/MonthProblem.h"
#include "taxlaw/YearState.h"

namespace lanchou::taxlaw {

// Withholding on a resident employee's wages by the cumulative method in
// force since 2019, with the annual one-time bonus taxed on its own (merged
// with the wages after 2027, or when asked).
class CumulativeWithholding {
public:
    // The law starts with the 2019 tax year; the separate bonus rule ends
    // after 2027.
    static constexpr int kFirstYear = 2019;
    static constexpr int kLastSeparateBonusYear = 2027;
    static constexpr Fen kMonthlyBasicDeduction = 500'000;

    static MonthProblem check(const YearState& before, const MonthInput& month);

    // The month's figures; `state` moves on to this month. Throws
    // std::invalid_argument when check() finds a problem.
    static MonthFigures withhold(YearState& state, const MonthInput& month);
};

}  // namespace lanchou::taxlaw
