#pragma once

#include <cstdint>

namespace lanchou::taxlaw {

// Money in whole fen (0.01 yuan). Every figure of the law is a whole number
// of fen, so sums and differences stay exact; only a rate times an amount
// needs rounding, and that is done once, half up, to the fen.
using Fen = std::int64_t;

// The largest amount a single month's figure may have: 10^12 yuan. Twelve
// months of it, times the top rate, still fit in 64 bits many times over.
inline constexpr Fen kMaxMonthAmount = 100'000'000'000'000;

// The largest cumulative figure a state may carry (twelve months' worth).
inline constexpr Fen kMaxYearAmount = 12 * kMaxMonthAmount;

}  // namespace lanchou::taxlaw
