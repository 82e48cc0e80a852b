#pragma once

#include <string>
#include <vector>

#include "cli/compute/EmployeeYears.h"

namespace lanchou::cli {

// Opens each --previous file (CSV in the run's encoding or found, .xlsx,
// .xls by their content) and reads its rows into the employees' cumulative
// figures. Throws BatchError when a file cannot be opened or is no output of
// --tax 2019.
class PreviousRuns {
public:
    static void read(const std::vector<std::string>& paths, const std::string& encoding,
                     EmployeeYears& years);
};

}  // namespace lanchou::cli
