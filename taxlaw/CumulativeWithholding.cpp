#include "taxlaw/CumulativeWithholding.h"

#include <algorithm>
#include <stdexcept>

#include "taxlaw/RateTable.h"

namespace lanchou::taxlaw {
namespace {

bool Carried(Fen v) { return v >= 0 && v <= kMaxYearAmount; }

// The state this month builds on: nothing when the state is of an earlier
// year.
YearState Base(const YearState& before, int year) {
    if (before.year == year && before.month > 0) return before;
    YearState fresh;
    fresh.year = year;
    return fresh;
}

Fen BasicDeduction(const YearState& base, const MonthInput& in) {
    constexpr Fen kYear = 12 * CumulativeWithholding::kMonthlyBasicDeduction;
    // One month's deduction for every month with a row; twelve months of it
    // are the year's most, which a switch away from the yearly rule keeps.
    Fen basic =
        std::min(base.basicDeduction + CumulativeWithholding::kMonthlyBasicDeduction, kYear);
    if (in.firstWages)
        basic = std::max(basic, in.month * CumulativeWithholding::kMonthlyBasicDeduction);
    if (in.wholeYearDeduction) basic = kYear;
    // A cumulative deduction never goes down within the year.
    return std::max(basic, base.basicDeduction);
}

}  // namespace

MonthProblem CumulativeWithholding::check(const YearState& before, const MonthInput& in) {
    if (in.month < 1 || in.month > 12 || in.year < kFirstYear || in.year > 9999)
        return MonthProblem::MonthOutOfRange;
    if (before.year > in.year || (before.year == in.year && before.month >= in.month))
        return MonthProblem::NotAfterPrevious;
    for (Fen v :
         {in.taxFree, in.special, in.specialAdditional, in.other, in.relief, in.annualBonus}) {
        if (v < 0) return MonthProblem::NegativeAmount;
        if (v > kMaxMonthAmount) return MonthProblem::AmountOutOfRange;
    }
    if (in.income < -kMaxMonthAmount || in.income > kMaxMonthAmount)
        return MonthProblem::AmountOutOfRange;
    if (before.month < 0 || before.month > 12 || before.income < -kMaxYearAmount ||
        before.income > kMaxYearAmount || !Carried(before.taxFree) ||
        !Carried(before.basicDeduction) || !Carried(before.special) ||
        !Carried(before.specialAdditional) || !Carried(before.other) || !Carried(before.relief) ||
        !Carried(before.withheld))
        return MonthProblem::StateOutOfRange;
    return MonthProblem::None;
}

MonthFigures CumulativeWithholding::withhold(YearState& state, const MonthInput& in) {
    if (check(state, in) != MonthProblem::None)
        throw std::invalid_argument("month cannot be withheld on this state");
    const YearState base = Base(state, in.year);
    MonthFigures f;

    f.bonus = in.annualBonus;
    f.separateBonusRuleEnded =
        in.annualBonus > 0 && in.year > kLastSeparateBonusYear && !in.mergeBonus;
    f.bonusMerged = in.annualBonus > 0 && (in.mergeBonus || in.year > kLastSeparateBonusYear);
    if (f.bonusMerged) {
        f.bonusNet = in.annualBonus;
    } else {
        // A twelfth of the bonus finds the row of the monthly table; the
        // quick deduction is the monthly one, once.
        f.bonusTax = RateTable::tax(in.annualBonus, RateTable::monthly().find(in.annualBonus, 12));
        f.bonusNet = in.annualBonus - f.bonusTax;
    }

    f.cumulativeIncome = base.income + in.income + (f.bonusMerged ? in.annualBonus : 0);
    f.cumulativeTaxFree = base.taxFree + in.taxFree;
    f.cumulativeBasicDeduction = BasicDeduction(base, in);
    f.cumulativeSpecial = base.special + in.special;
    f.cumulativeSpecialAdditional = base.specialAdditional + in.specialAdditional;
    f.cumulativeOther = base.other + in.other;
    const Fen taxable = f.cumulativeIncome - f.cumulativeTaxFree - f.cumulativeBasicDeduction -
                        f.cumulativeSpecial - f.cumulativeSpecialAdditional - f.cumulativeOther;
    f.cumulativeTaxable = std::max<Fen>(taxable, 0);

    const Bracket& row = RateTable::annual().find(f.cumulativeTaxable);
    f.ratePercent = row.ratePercent;
    f.quickDeduction = row.quickDeduction;
    f.cumulativeTaxPayable = RateTable::tax(f.cumulativeTaxable, row);
    f.cumulativeRelief = base.relief + in.relief;
    // Nothing is refunded: a month whose cumulative tax is already covered
    // withholds 0, and what was withheld stays withheld.
    f.withheld = std::max<Fen>(f.cumulativeTaxPayable - f.cumulativeRelief - base.withheld, 0);
    f.cumulativeWithheld = base.withheld + f.withheld;

    state = YearState{in.year,
                      in.month,
                      f.cumulativeIncome,
                      f.cumulativeTaxFree,
                      f.cumulativeBasicDeduction,
                      f.cumulativeSpecial,
                      f.cumulativeSpecialAdditional,
                      f.cumulativeOther,
                      f.cumulativeRelief,
                      f.cumulativeWithheld};
    return f;
}

}  // namespace lanchou::taxlaw
