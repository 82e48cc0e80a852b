#pragma once

#include <span>

#include "taxlaw/Bracket.h"
#include "taxlaw/Fen.h"

namespace lanchou::taxlaw {

// The two tables of the law for wages: the annual one for cumulative
// withholding, the monthly one for the annual one-time bonus.
class RateTable {
public:
    static const RateTable& annual();
    static const RateTable& monthly();

    // The first row whose bound `amount` does not exceed; `scale` multiplies
    // every bound (12 for a bonus looked up by a twelfth of itself, which
    // compares exactly where dividing would round).
    const Bracket& find(Fen amount, Fen scale = 1) const;

    // amount × rate − quick deduction, half up to the fen, for a
    // non-negative amount; never below 0.
    static Fen tax(Fen amount, const Bracket& row);

    std::span<const Bracket> rows() const { return rows_; }

private:
    explicit RateTable(std::span<const Bracket> rows) : rows_(rows) {}
    std::span<const Bracket> rows_;
};

}  // namespace lanchou::taxlaw
