#pragma once

#include <array>
#include <string>

namespace lanchou::exporting {

// What the payroll window shows at the moment Save is pressed, as UTF-8: the
// 20 entries (the working-day count is not saved) and the 12 results, each
// in the window's reading order.
struct PayrollSnapshot {
    std::array<std::string, 20> entries;
    std::array<std::string, 12> results;
};

}  // namespace lanchou::exporting
