#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/compute/BatchJob.h"
#include "cli/input/CsvReader.h"
#include "cli/output/RowWriterFactory.h"

namespace lanchou::cli {

// Everything one run of the batch tool was asked to do, as the command line
// said it. Empty input or output names standard input or output.
struct BatchConfig {
    std::string input;
    std::string output;
    OutputKind outputKind = OutputKind::Csv;  // from the output's name
    std::string encoding;
    char delimiter = CsvReader::kDetectDelimiter;
    std::optional<HeaderStyle> headers;
    bool strict = false;
    bool quiet = false;
    // Which income-tax rule: the window's of version 2.23, or the law in
    // force since 2019 with earlier outputs carried on from.
    enum class Tax { Window, Law2019 };
    Tax tax = Tax::Window;
    std::vector<std::string> previous;
    bool tableOnly = false;  // --sheets table: no 汇总 or 工资条 sheet in an .xlsx
};

}  // namespace lanchou::cli
