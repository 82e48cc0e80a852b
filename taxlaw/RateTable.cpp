/*
 * Holds the law's annual and monthly bracket tables as constant arrays in fen, each served as one
 * static RateTable viewing its array. find walks the rows in order, so the bounds must rise row by
 * row; tax rounds rate times amount half up, then takes off the quick deduction.
 */
#include "taxlaw/RateTable.h"

#include <array>

namespace lanchou::taxlaw {
namespace {

constexpr Fen Yuan(Fen y) { return y * 100; }

constexpr std::array<Bracket, 7> kAnnual{{
    {Yuan(36'000), 3, Yuan(0)},
    {Yuan(144'000), 10, Yuan(2'520)},
    {Yuan(300'000), 20, Yuan(16'920)},
    {Yuan(420'000), 25, Yuan(31'920)},
    {Yuan(660'000), 30, Yuan(52'920)},
    {Yuan(960'000), 35, Yuan(85'920)},
    {Bracket::kNoBound, 45, Yuan(181'920)},
}};

constexpr std::array<Bracket, 7> kMonthly{{
    {Yuan(3'000), 3, Yuan(0)},
    {Yuan(12'000), 10, Yuan(210)},
    {Yuan(25'000), 20, Yuan(1'410)},
    {Yuan(35'000), 25, Yuan(2'660)},
    {Yuan(55'000), 30, Yuan(4'410)},
    {Yuan(80'000), 35, Yuan(7'160)},
    {Bracket::kNoBound, 45, Yuan(15'160)},
}};

}  // namespace

const RateTable& RateTable::annual() {
    static const RateTable table(kAnnual);
    return table;
}

const RateTable& RateTable::monthly() {
    static const RateTable table(kMonthly);
    return table;
}

// With scale 12, a 36,000-yuan bonus (3,600,000 fen) equals the monthly first bound 300,000 × 12
// and so takes the 3% row.
const Bracket& RateTable::find(Fen amount, Fen scale) const {
    for (const Bracket& row : rows_) {
        if (row.upTo == Bracket::kNoBound || amount <= row.upTo * scale) return row;
    }
    return rows_.back();
}

Fen RateTable::tax(Fen amount, const Bracket& row) {
    if (amount <= 0) return 0;
    // amount × rate% is a whole number of hundredths of a fen; half up.
    const Fen tax = (amount * row.ratePercent + 50) / 100 - row.quickDeduction;
    return tax > 0 ? tax : 0;
}

}  // namespace lanchou::taxlaw
