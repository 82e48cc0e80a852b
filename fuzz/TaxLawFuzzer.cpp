// The withholding law against a slow model of it. The input is a run of
// months of one employee (year steps, months out of order, flags, amounts
// from small to the largest allowed, negative ones, and exact bracket
// bounds). The model keeps the whole history and works every figure afresh
// from it in exact decimals of a yuan: sums of all months so far, the
// bracket by comparison, the bonus row by dividing by 12, rounding by floor.
// The library must agree on every figure, on every refusal, and must leave
// the state alone when it refuses.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "FuzzCheck.h"
#include "taxlaw/CumulativeWithholding.h"

namespace {

using namespace lanchou::taxlaw;
using Int = __int128;

// An exact decimal with a fixed denominator that every figure of the law
// divides without remainder: fen (1/100), the rates (1/100 of that) and a
// twelfth of a bonus. Every operation checks that it stays exact.
struct Q {
    static constexpr Int kDen = 120000;
    Int n = 0;  // the value is n / kDen

    static Q Make(Int num, Int den) {
        FUZZ_CHECK(num * kDen % den == 0, "inexact fraction");
        return {num * kDen / den};
    }
    friend Q operator+(Q a, Q b) { return {a.n + b.n}; }
    friend Q operator-(Q a, Q b) { return {a.n - b.n}; }
    friend Q operator*(Q a, Q b) {
        FUZZ_CHECK(a.n * b.n % kDen == 0, "inexact product");
        return {a.n * b.n / kDen};
    }
    friend Q operator/(Q a, Q b) {
        FUZZ_CHECK(a.n * kDen % b.n == 0, "inexact quotient");
        return {a.n * kDen / b.n};
    }
    friend bool operator<(Q a, Q b) { return a.n < b.n; }
    friend bool operator<=(Q a, Q b) { return a.n <= b.n; }
};

Q Yuan(Int y) { return Q::Make(y, 1); }
Q FromFen(Fen f) { return Q::Make(f, 100); }
Q Max(Q a, Q b) { return a < b ? b : a; }
Q Min(Q a, Q b) { return a < b ? a : b; }

Int Floor(Q q) {
    Int f = q.n / Q::kDen;
    if (q.n % Q::kDen != 0 && q.n < 0) --f;
    return f;
}

// Half up to the fen, as a number of fen.
Fen HalfUpFen(Q yuan) { return Fen(Floor(yuan * Yuan(100) + Q::Make(1, 2))); }

struct Row {
    Q upTo;
    bool last;
    Int rate;
    Q quick;
};

// The tables as the law prints them, in yuan.
const Row kAnnualRows[] = {
    {Yuan(36000), false, 3, Yuan(0)},       {Yuan(144000), false, 10, Yuan(2520)},
    {Yuan(300000), false, 20, Yuan(16920)}, {Yuan(420000), false, 25, Yuan(31920)},
    {Yuan(660000), false, 30, Yuan(52920)}, {Yuan(960000), false, 35, Yuan(85920)},
    {Yuan(0), true, 45, Yuan(181920)},
};
const Row kMonthlyRows[] = {
    {Yuan(3000), false, 3, Yuan(0)},      {Yuan(12000), false, 10, Yuan(210)},
    {Yuan(25000), false, 20, Yuan(1410)}, {Yuan(35000), false, 25, Yuan(2660)},
    {Yuan(55000), false, 30, Yuan(4410)}, {Yuan(80000), false, 35, Yuan(7160)},
    {Yuan(0), true, 45, Yuan(15160)},
};

template <std::size_t N>
const Row& Find(const Row (&rows)[N], Q amount) {
    for (const Row& r : rows)
        if (r.last || amount <= r.upTo) return r;
    return rows[N - 1];
}

// The model: the history of the year so far, every figure summed afresh.
struct Model {
    int year = 0;
    std::vector<MonthInput> months;  // accepted months of `year`
    std::vector<Fen> withheld;       // what each withheld
    Q basic;                         // the deduction after the last month

    MonthProblem check(const MonthInput& in) const {
        if (in.month < 1 || in.month > 12 || in.year < 2019 || in.year > 9999)
            return MonthProblem::MonthOutOfRange;
        const int lastMonth = months.empty() ? 0 : months.back().month;
        if (year > in.year || (year == in.year && lastMonth >= in.month))
            return MonthProblem::NotAfterPrevious;
        for (Fen v :
             {in.taxFree, in.special, in.specialAdditional, in.other, in.relief, in.annualBonus}) {
            if (v < 0) return MonthProblem::NegativeAmount;
            if (v > kMaxMonthAmount) return MonthProblem::AmountOutOfRange;
        }
        if (in.income < -kMaxMonthAmount || in.income > kMaxMonthAmount)
            return MonthProblem::AmountOutOfRange;
        return MonthProblem::None;
    }

    MonthFigures next(const MonthInput& in) {
        if (in.year != year) {
            year = in.year;
            months.clear();
            withheld.clear();
            basic = Yuan(0);
        }
        months.push_back(in);
        MonthFigures f;
        const bool merged = in.annualBonus > 0 && (in.mergeBonus || in.year > 2027);
        f.bonus = in.annualBonus;
        f.bonusMerged = merged;
        f.separateBonusRuleEnded = in.annualBonus > 0 && in.year > 2027 && !in.mergeBonus;
        if (merged) {
            f.bonusNet = in.annualBonus;
        } else if (in.annualBonus > 0) {
            const Q bonus = FromFen(in.annualBonus);
            const Row& r = Find(kMonthlyRows, bonus / Yuan(12));
            f.bonusTax = std::max<Fen>(HalfUpFen(bonus * Q::Make(r.rate, 100) - r.quick), 0);
            f.bonusNet = in.annualBonus - f.bonusTax;
        }
        Q income, taxFree, special, additional, other, relief;
        for (const MonthInput& m : months) {
            const bool mergedThen = m.annualBonus > 0 && (m.mergeBonus || m.year > 2027);
            income = income + FromFen(m.income) + (mergedThen ? FromFen(m.annualBonus) : Q{});
            taxFree = taxFree + FromFen(m.taxFree);
            special = special + FromFen(m.special);
            additional = additional + FromFen(m.specialAdditional);
            other = other + FromFen(m.other);
            relief = relief + FromFen(m.relief);
        }
        // 5,000 more for this month's row, the year at most 60,000; the two
        // rules raise it; it never falls.
        Q b = Min(basic + Yuan(5000), Yuan(60000));
        if (in.firstWages) b = Max(b, Yuan(5000 * in.month));
        if (in.wholeYearDeduction) b = Yuan(60000);
        basic = Max(b, basic);

        const Q taxable = Max(income - taxFree - basic - special - additional - other, Yuan(0));
        const Row& r = Find(kAnnualRows, taxable);
        const Fen payable = std::max<Fen>(HalfUpFen(taxable * Q::Make(r.rate, 100) - r.quick), 0);
        Fen before = 0;
        for (Fen w : withheld) before += w;
        const Fen due = payable - HalfUpFen(relief) - before;
        withheld.push_back(due > 0 ? due : 0);

        f.cumulativeIncome = HalfUpFen(income);
        f.cumulativeTaxFree = HalfUpFen(taxFree);
        f.cumulativeBasicDeduction = HalfUpFen(basic);
        f.cumulativeSpecial = HalfUpFen(special);
        f.cumulativeSpecialAdditional = HalfUpFen(additional);
        f.cumulativeOther = HalfUpFen(other);
        f.cumulativeTaxable = HalfUpFen(taxable);
        f.ratePercent = int(r.rate);
        f.quickDeduction = HalfUpFen(r.quick);
        f.cumulativeTaxPayable = payable;
        f.cumulativeRelief = HalfUpFen(relief);
        f.withheld = withheld.back();
        f.cumulativeWithheld = before + f.withheld;
        return f;
    }
};

class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : p_(data), end_(data + size) {}
    bool empty() const { return p_ == end_; }
    std::uint8_t byte() { return p_ < end_ ? *p_++ : 0; }
    std::uint64_t bits(int bytes) {
        std::uint64_t v = 0;
        for (int i = 0; i < bytes; ++i) v = v << 8 | byte();
        return v;
    }

    // Mostly everyday amounts, sometimes a bound of a table give or take a
    // fen, sometimes near the largest allowed, sometimes negative.
    Fen amount() {
        static constexpr Fen kBounds[] = {0,          3'600'000,  14'400'000, 30'000'000,
                                          42'000'000, 66'000'000, 96'000'000, 300'000,
                                          1'200'000,  2'500'000,  3'500'000,  5'500'000,
                                          8'000'000,  500'000,    6'000'000,  43'200'000};
        const std::uint8_t kind = byte();
        switch (kind % 8) {
            case 0:
                return 0;
            case 1:
            case 2:
            case 3:
                return Fen(bits(3));  // up to 167,772.15
            case 4: {
                const Fen bound = kBounds[(kind >> 3) % 16];
                return bound * ((kind >> 7) ? 12 : 1) + Fen(std::int8_t(byte()) % 3);
            }
            case 5:
                return Fen(bits(5) % std::uint64_t(kMaxMonthAmount));
            case 6:
                return kMaxMonthAmount - Fen(byte() % 2) + Fen((kind >> 3) & 1);
            default:
                return -Fen(bits(2));
        }
    }

private:
    const std::uint8_t* p_;
    const std::uint8_t* end_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Bytes in(data, size);
    YearState state;
    Model model;
    int year = 2019 + in.byte() % 12;
    while (!in.empty()) {
        const std::uint8_t head = in.byte();
        const std::uint8_t flags = in.byte();
        int monthYear = year;
        if (head >> 6 == 1) monthYear = ++year;
        // Now and then a year back, or one before the law.
        if (head >> 6 == 2 && (head & 0x20) != 0) monthYear = year - 1 - (head & 1) * 2010;
        MonthInput m;
        m.year = monthYear;
        m.month = head % 16 < 14 ? head % 14 : 1 + (head % 12);
        m.income = in.amount();
        m.taxFree = (flags & 1) ? in.amount() : 0;
        m.special = in.amount();
        m.specialAdditional = (flags & 2) ? in.amount() : 0;
        m.other = (flags & 4) ? in.amount() : 0;
        m.relief = (flags & 8) ? in.amount() : 0;
        m.annualBonus = (flags & 16) ? in.amount() : 0;
        m.mergeBonus = (flags & 32) != 0;
        m.wholeYearDeduction = (flags & 64) != 0 && (head & 2) != 0;
        m.firstWages = (flags & 128) != 0;

        const MonthProblem want = model.check(m);
        const MonthProblem got = CumulativeWithholding::check(state, m);
        FUZZ_CHECK(got == want, "problem %d, model says %d (%d-%02d)", int(got), int(want), m.year,
                   m.month);
        if (want != MonthProblem::None) {
            const YearState before = state;
            bool thrown = false;
            try {
                CumulativeWithholding::withhold(state, m);
            } catch (const std::invalid_argument&) {
                thrown = true;
            }
            FUZZ_CHECK(thrown && state == before, "a refused month was withheld");
            continue;
        }
        const MonthFigures f = CumulativeWithholding::withhold(state, m);
        const MonthFigures g = model.next(m);
#define SAME(field)                                                                              \
    FUZZ_CHECK(f.field == g.field, "%s: %lld, model %lld (%d-%02d)", #field, (long long)f.field, \
               (long long)g.field, m.year, m.month)
        SAME(cumulativeIncome);
        SAME(cumulativeTaxFree);
        SAME(cumulativeBasicDeduction);
        SAME(cumulativeSpecial);
        SAME(cumulativeSpecialAdditional);
        SAME(cumulativeOther);
        SAME(cumulativeTaxable);
        SAME(ratePercent);
        SAME(quickDeduction);
        SAME(cumulativeTaxPayable);
        SAME(cumulativeRelief);
        SAME(withheld);
        SAME(cumulativeWithheld);
        SAME(bonus);
        SAME(bonusTax);
        SAME(bonusNet);
        SAME(bonusMerged);
        SAME(separateBonusRuleEnded);
#undef SAME
        // The state is the month's cumulative figures, what --previous
        // carries on from an output row.
        FUZZ_CHECK(state.withheld == f.cumulativeWithheld && state.income == f.cumulativeIncome &&
                       state.basicDeduction == f.cumulativeBasicDeduction && state.year == m.year &&
                       state.month == m.month,
                   "state does not match the figures");
    }
    return 0;
}
