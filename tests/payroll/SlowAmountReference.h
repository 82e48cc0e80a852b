#pragma once

#include <string>

namespace lanchou::payroll::testing {

// The "0.00" amount text worked out the long way: the exact decimal expansion
// of the double, rounded to 15 significant digits (ties to even), then to two
// places with a 5 going away from zero. Slow, but plainly right.
std::string SlowAmountReference(double value);

}  // namespace lanchou::payroll::testing
