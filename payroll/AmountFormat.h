#pragma once

#include <cstddef>

namespace lanchou::payroll {

// Room for the longest amount text: "-", 310 integer digits, ".", 2 digits.
inline constexpr std::size_t kAmountTextCapacity = 320;

// Writes the "0.00" amount text of a finite value into out (kAmountTextCapacity
// chars at least) and returns its length. *shown receives the value of that text,
// the amount every later step works with; it is ±inf when rounding to 15 digits
// carries the value past the largest double. A negative value that rounds to
// nothing is written "0.00". A value that is not finite writes nothing.
std::size_t FormatAmountTo(double value, char* out, double* shown);

}  // namespace lanchou::payroll
