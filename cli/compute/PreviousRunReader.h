#pragma once

#include <string>

#include "cli/compute/EmployeeYears.h"
#include "cli/input/RecordReader.h"

namespace lanchou::cli {

// Reads an earlier output of --tax 2019 (CSV or a workbook) into the
// employees' cumulative figures: for each employee, the row of the latest
// month among all the files read carries on.
class PreviousRunReader {
public:
    // Throws BatchError, naming file and line, when the table is no output of
    // --tax 2019 (no 工号 or 姓名, no 月份, a cumulative column missing),
    // when a figure cannot be read, or when two rows give one employee the
    // same month.
    static void read(RecordReader& reader, const std::string& name, EmployeeYears& years);
};

}  // namespace lanchou::cli
