#pragma once

#include "taxlaw/Fen.h"

namespace lanchou::taxlaw {

// One row of a withholding table: amounts up to and including `upTo` (the
// last row has no bound) are taxed at `ratePercent` less `quickDeduction`.
struct Bracket {
    Fen upTo;  // kNoBound on the last row
    int ratePercent;
    Fen quickDeduction;

    static constexpr Fen kNoBound = -1;
};

}  // namespace lanchou::taxlaw
