#include "cli/output/AmountStats.h"

#include <cstdlib>

namespace lanchou::cli {

double AmountStats::sum() const {
    if (!exact_) return approximate_;
    // The decimal, rounded once to the nearest double.
    return std::strtod(CellValue::decimalText(units_).c_str(), nullptr);
}

}  // namespace lanchou::cli
