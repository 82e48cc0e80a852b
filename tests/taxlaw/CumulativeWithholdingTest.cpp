/*
 * Checks CumulativeWithholding against expected figures: month-by-month wage withholding over a
 * year, the separate tax on an annual bonus and when it merges with wages, every figure of one
 * month, how the basic deduction grows, which inputs are refused, and exactness at the largest
 * amounts. Amounts are in fen; Yuan converts the decimal yuan the cases are written in. withhold
 * advances a YearState one month at a time, so each case feeds one employee's months in order
 * through one state.
 */
#include "taxlaw/CumulativeWithholding.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "taxlaw/RateTable.h"

namespace lanchou::taxlaw {
namespace {

// Rounds half away from zero to the fen: 11880.20 becomes 1188020 and -0.5 becomes -50.
constexpr Fen Yuan(double y) { return Fen(y * 100 + (y >= 0 ? 0.5 : -0.5)); }

// A month of wages with the deductions of the law, all per month.
MonthInput Wages(int month, double income, double special = 0, double additional = 0) {
    MonthInput m;
    m.year = 2026;
    m.month = month;
    m.income = Yuan(income);
    m.special = Yuan(special);
    m.specialAdditional = Yuan(additional);
    return m;
}

// Changes a copy, so a case can tweak Wages inline; the lambdas have no captures and convert to
// the function pointer.
MonthInput With(MonthInput m, void (*change)(MonthInput&)) {
    change(m);
    return m;
}

struct YearCase {
    std::string name;
    std::vector<MonthInput> months;  // one employee, in order
    std::vector<double> withheld;    // what each month withholds, in yuan
};

void PrintTo(const YearCase& c, std::ostream* os) { *os << c.name; }

class YearCases : public testing::TestWithParam<YearCase> {};

// Worked on Published555: January 30,000 − 5,000 − 4,500 − 2,000 = 18,500 at 3% is 555; February's
// cumulative 37,000 at 10% less 2,520 is 1,180, so 625 more; March's 55,500 gives 3,030, so 1,850
// more.
TEST_P(YearCases, EachMonthWithholdsThePublishedFigure) {
    const YearCase& c = GetParam();
    ASSERT_EQ(c.months.size(), c.withheld.size());
    YearState state;
    Fen total = 0;
    for (std::size_t i = 0; i < c.months.size(); ++i) {
        // The expected running total restarts when the year changes, as the state's own does.
        if (i > 0 && c.months[i].year != c.months[i - 1].year) total = 0;
        const MonthFigures f = CumulativeWithholding::withhold(state, c.months[i]);
        EXPECT_EQ(f.withheld, Yuan(c.withheld[i])) << "month " << c.months[i].month;
        total += f.withheld;
        EXPECT_EQ(f.cumulativeWithheld, total);
        EXPECT_EQ(state.withheld, total);
        EXPECT_EQ(state.month, c.months[i].month);
    }
}

// NoRefund: January's 15,000 at 3% is 450; February's cumulative 10,000 gives 300, below 450, so 0
// rather than a refund; March's 25,000 gives 750, less the 450 withheld, 300. Relief is set in
// fen, so 5,000 is 50 yuan: 150 − 50 = 100, then February's 300 − 250 − 100 is negative and
// withholds 0. One yuan over 144,000 costs 0.20 and one over 36,000 costs 0.10, the rates of the
// next rows.
INSTANTIATE_TEST_SUITE_P(
    Law, YearCases,
    testing::Values(
        // Published: wages 10,000, insurance and fund 1,500, children 1,000.
        YearCase{
            "Published75",
            {Wages(1, 10000, 1500, 1000), Wages(2, 10000, 1500, 1000), Wages(3, 10000, 1500, 1000)},
            {75, 75, 75}},
        // Published: wages 30,000, 4,500, 2,000; February and March cross
        // into the 10% row of the annual table.
        YearCase{
            "Published555",
            {Wages(1, 30000, 4500, 2000), Wages(2, 30000, 4500, 2000), Wages(3, 30000, 4500, 2000)},
            {555, 625, 1850}},
        // Exactly at the top of the 10% row, and one yuan over.
        YearCase{"At144000", {Wages(1, 149000)}, {11880}},
        YearCase{"Over144001", {Wages(1, 149001)}, {11880.20}},
        YearCase{"At36000", {Wages(1, 41000)}, {1080}},
        YearCase{"Over36001", {Wages(1, 41001)}, {1080.10}},
        // Hired in July: one month's deduction, not seven.
        YearCase{"MidYearHire", {Wages(7, 10000), Wages(8, 10000)}, {150, 150}},
        // First wages ever, from July: seven months' deduction at once.
        YearCase{"FirstWagesMidYear",
                 {With(Wages(7, 40000), [](MonthInput& m) { m.firstWages = true; }),
                  With(Wages(8, 10000), [](MonthInput& m) { m.firstWages = true; })},
                 {150, 150}},
        // The whole year's 60,000 from January on.
        YearCase{"WholeYearDeduction",
                 {With(Wages(1, 10000), [](MonthInput& m) { m.wholeYearDeduction = true; }),
                  With(Wages(2, 60000), [](MonthInput& m) { m.wholeYearDeduction = true; })},
                 {0, 300}},
        // March off: April's deduction counts three months with a row.
        YearCase{"MonthOff", {Wages(1, 10000), Wages(2, 10000), Wages(4, 10000)}, {150, 150, 150}},
        // A month whose cumulative tax is already covered withholds 0, and
        // the next is reckoned on what was really withheld.
        YearCase{"NoRefund", {Wages(1, 20000), Wages(2, 0), Wages(3, 20000)}, {450, 0, 300}},
        // A negative gross lowers the cumulative income; the taxable income
        // stops at 0.
        YearCase{"NegativeIncome", {Wages(1, -3000), Wages(2, 14000)}, {0, 30}},
        // Relief comes off the cumulative tax.
        YearCase{"Relief",
                 {With(Wages(1, 10000), [](MonthInput& m) { m.relief = 5000; }),
                  With(Wages(2, 10000), [](MonthInput& m) { m.relief = 20000; })},
                 {100, 0}},
        // Tax-free income and other deductions come off the income.
        YearCase{"TaxFreeAndOther",
                 {With(Wages(1, 10000),
                       [](MonthInput& m) {
                           // Taxable is 10,000 − 1,000 − 5,000 − 1,000 = 3,000, which at 3% is 90.
                           m.taxFree = Yuan(1000);
                           m.other = Yuan(1000);
                       })},
                 {90}},
        // Half up to the fen: 16.67 × 3% = 0.5001, 16.50 × 3% = 0.495,
        // 16.49 × 3% = 0.4947.
        YearCase{"HalfUp", {Wages(1, 5016.67), Wages(2, 5000.00)}, {0.50, 0}},
        YearCase{"HalfUpAtHalf", {Wages(1, 5016.50)}, {0.50}},
        YearCase{"DownBelowHalf", {Wages(1, 5016.49)}, {0.49}},
        // A new year starts afresh.
        YearCase{"NewYear",
                 {With(Wages(12, 30000), [](MonthInput& m) { m.year = 2025; }), Wages(1, 30000)},
                 {750, 750}}),
    [](const auto& info) { return info.param.name; });

struct BonusCase {
    double bonus;
    double tax;
};

class BonusCases : public testing::TestWithParam<BonusCase> {};

TEST_P(BonusCases, SeparateTaxByTheMonthlyTable) {
    // No wages, so any cumulative income or withholding would have come from the bonus.
    MonthInput m = Wages(1, 0);
    m.annualBonus = Yuan(GetParam().bonus);
    YearState state;
    const MonthFigures f = CumulativeWithholding::withhold(state, m);
    EXPECT_EQ(f.bonusTax, Yuan(GetParam().tax));
    EXPECT_EQ(f.bonusNet, m.annualBonus - f.bonusTax);
    EXPECT_FALSE(f.bonusMerged);
    // Kept apart from the wages.
    EXPECT_EQ(f.cumulativeIncome, 0);
    EXPECT_EQ(f.withheld, 0);
}

// A twelfth of the bonus picks the row of the monthly table: 36,000 gives 3,000 and stays at 3%,
// 1,080; 36,001 moves to 10% less 210, 3,390.10; 960,001 reaches 45% less 15,160, 416,840.45.
INSTANTIATE_TEST_SUITE_P(Law, BonusCases,
                         testing::Values(BonusCase{36000, 1080}, BonusCase{36001, 3390.10},
                                         BonusCase{144000, 14190}, BonusCase{144001, 27390.20},
                                         BonusCase{960001, 416840.45}, BonusCase{0.01, 0},
                                         BonusCase{0, 0}));

TEST(Bonus, MergedWhenAskedOrAfter2027) {
    struct Case {
        int year;
        bool ask;
        bool merged;
        bool ended;
    };
    // 2027 merges only when asked; 2028 always merges, and separateBonusRuleEnded is set only when
    // the merge was not asked for.
    for (const Case c : {Case{2027, false, false, false}, Case{2027, true, true, false},
                         Case{2028, false, true, true}, Case{2028, true, true, false}}) {
        SCOPED_TRACE(std::to_string(c.year) + (c.ask ? " asked" : ""));
        MonthInput m = Wages(1, 10000);
        m.year = c.year;
        m.annualBonus = Yuan(36000);
        m.mergeBonus = c.ask;
        YearState state;
        const MonthFigures f = CumulativeWithholding::withhold(state, m);
        EXPECT_EQ(f.bonusMerged, c.merged);
        EXPECT_EQ(f.separateBonusRuleEnded, c.ended);
        if (c.merged) {
            // 46,000 − 5,000 at 10% less 2,520.
            EXPECT_EQ(f.cumulativeIncome, Yuan(46000));
            EXPECT_EQ(f.withheld, Yuan(1580));
            EXPECT_EQ(f.bonusTax, 0);
            EXPECT_EQ(f.bonusNet, Yuan(36000));
        } else {
            // Kept apart: wages 10,000 − 5,000 at 3% is 150, and the bonus 36,000 at 3% is 1,080.
            EXPECT_EQ(f.withheld, Yuan(150));
            EXPECT_EQ(f.bonusTax, Yuan(1080));
        }
    }
}

TEST(Working, EveryFigureOfTheSecondPublishedMonth) {
    YearState state;
    CumulativeWithholding::withhold(state, Wages(1, 30000, 4500, 2000));
    MonthInput feb = Wages(2, 30000, 4500, 2000);
    feb.taxFree = Yuan(100);
    feb.other = Yuan(200);
    feb.relief = Yuan(10);
    const MonthFigures f = CumulativeWithholding::withhold(state, feb);
    MonthFigures want;
    want.cumulativeIncome = Yuan(60000);
    want.cumulativeTaxFree = Yuan(100);
    want.cumulativeBasicDeduction = Yuan(10000);
    want.cumulativeSpecial = Yuan(9000);
    want.cumulativeSpecialAdditional = Yuan(4000);
    want.cumulativeOther = Yuan(200);
    // 60,000 − 100 − 10,000 − 9,000 − 4,000 − 200 = 36,700.
    want.cumulativeTaxable = Yuan(36700);
    want.ratePercent = 10;
    want.quickDeduction = Yuan(2520);
    want.cumulativeTaxPayable = Yuan(1150);
    want.cumulativeRelief = Yuan(10);
    // 36,700 at 10% less 2,520 is 1,150; less relief 10 and January's 555 leaves 585.
    want.withheld = Yuan(585);
    want.cumulativeWithheld = Yuan(1140);
    EXPECT_EQ(f, want);
    // YearState's fields run year, month, then the cumulative income, tax-free, basic deduction,
    // special, special additional, other, relief and withheld.
    EXPECT_EQ(state, (YearState{2026, 2, Yuan(60000), Yuan(100), Yuan(10000), Yuan(9000),
                                Yuan(4000), Yuan(200), Yuan(10), Yuan(1140)}));
}

TEST(Deduction, RulesNeverLowerTheCumulativeDeduction) {
    // The flags of one employee should agree all year; when they do not,
    // what was deducted stays deducted and a year never passes 60,000.
    YearState state;
    auto month = [&](int m, bool whole, bool first) {
        MonthInput in = Wages(m, 0);
        in.wholeYearDeduction = whole;
        in.firstWages = first;
        return CumulativeWithholding::withhold(state, in).cumulativeBasicDeduction;
    };
    EXPECT_EQ(month(1, true, false), Yuan(60000));
    // Without the flag February keeps the 60,000 already deducted.
    EXPECT_EQ(month(2, false, false), Yuan(60000));
    state = {};
    // First wages in March count January to March, 3 × 5,000; April adds one month; June with
    // first wages again counts all six months to date, May included; July's whole-year flag takes
    // the full 60,000.
    EXPECT_EQ(month(3, false, true), Yuan(15000));
    EXPECT_EQ(month(4, false, false), Yuan(20000));
    EXPECT_EQ(month(6, false, true), Yuan(30000));
    EXPECT_EQ(month(7, true, true), Yuan(60000));
}

TEST(Problems, RefusedMonthsLeaveTheStateAlone) {
    // March 2026 with 30,000 income, 15,000 deducted and 450 withheld; each case alters an April
    // month of 10,000.
    YearState march{2026, 3, Yuan(30000), 0, Yuan(15000), 0, 0, 0, 0, Yuan(450)};
    struct Case {
        const char* name;
        void (*change)(MonthInput&);
        MonthProblem problem;
    };
    const Case cases[] = {
        {"month 0", [](MonthInput& m) { m.month = 0; }, MonthProblem::MonthOutOfRange},
        {"month 13", [](MonthInput& m) { m.month = 13; }, MonthProblem::MonthOutOfRange},
        {"before the law", [](MonthInput& m) { m.year = 2018; }, MonthProblem::MonthOutOfRange},
        {"same month", [](MonthInput& m) { m.month = 3; }, MonthProblem::NotAfterPrevious},
        {"back in time", [](MonthInput& m) { m.month = 2; }, MonthProblem::NotAfterPrevious},
        {"earlier year",
         [](MonthInput& m) {
             m.year = 2025;
             m.month = 12;
         },
         MonthProblem::NotAfterPrevious},
        {"negative tax-free", [](MonthInput& m) { m.taxFree = -1; }, MonthProblem::NegativeAmount},
        {"negative special", [](MonthInput& m) { m.special = -1; }, MonthProblem::NegativeAmount},
        {"negative additional", [](MonthInput& m) { m.specialAdditional = -1; },
         MonthProblem::NegativeAmount},
        {"negative other", [](MonthInput& m) { m.other = -1; }, MonthProblem::NegativeAmount},
        {"negative relief", [](MonthInput& m) { m.relief = -1; }, MonthProblem::NegativeAmount},
        {"negative bonus", [](MonthInput& m) { m.annualBonus = -1; }, MonthProblem::NegativeAmount},
        {"huge income", [](MonthInput& m) { m.income = kMaxMonthAmount + 1; },
         MonthProblem::AmountOutOfRange},
        {"huge loss", [](MonthInput& m) { m.income = -kMaxMonthAmount - 1; },
         MonthProblem::AmountOutOfRange},
        {"huge bonus", [](MonthInput& m) { m.annualBonus = kMaxMonthAmount + 1; },
         MonthProblem::AmountOutOfRange},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MonthInput m = Wages(4, 10000);
        c.change(m);
        EXPECT_EQ(CumulativeWithholding::check(march, m), c.problem);
        YearState state = march;
        EXPECT_THROW(CumulativeWithholding::withhold(state, m), std::invalid_argument);
        EXPECT_EQ(state, march);
    }
    YearState bad = march;
    bad.withheld = -1;
    // A state holding a negative withheld total is refused in itself.
    EXPECT_EQ(CumulativeWithholding::check(bad, Wages(4, 0)), MonthProblem::StateOutOfRange);
}

TEST(Range, LargestAmountsStayExact) {
    // Twelve months at the largest amount: 45% less the quick deduction,
    // with nothing lost to overflow.
    YearState state;
    MonthFigures f;
    for (int m = 1; m <= 12; ++m) {
        // Each month's bonus is taxed apart, so f.bonusTax is December's alone.
        MonthInput in = Wages(m, 0);
        in.income = kMaxMonthAmount;
        in.annualBonus = kMaxMonthAmount;
        f = CumulativeWithholding::withhold(state, in);
    }
    // The test expects twelve months at kMaxMonthAmount to reach kMaxYearAmount; less the 60,000
    // deduction, all of it is taxable.
    const Fen taxable = kMaxYearAmount - Yuan(60000);
    EXPECT_EQ(f.cumulativeTaxable, taxable);
    // Both at the 45% rows: the annual quick deduction is 181,920 and the monthly one 15,160.
    EXPECT_EQ(f.cumulativeTaxPayable, taxable / 100 * 45 - Yuan(181920));
    EXPECT_EQ(f.bonusTax, kMaxMonthAmount / 100 * 45 - Yuan(15160));
}

}  // namespace
}  // namespace lanchou::taxlaw
