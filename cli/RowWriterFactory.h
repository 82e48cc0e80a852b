#pragma once

#include <memory>
#include <string_view>

#include "cli/ByteSink.h"
#include "cli/RowWriter.h"

namespace lanchou::cli {

struct OutputOptions {
    bool byteOrderMark = false;  // CSV: start with the UTF-8 mark
};

// True when the output path ends in ".xls" (any case): a workbook, whose
// texts are Unicode, so no output encoding applies to it.
bool IsWorkbookPath(std::string_view outputPath);

// Picks the writer for an output path by its ending: ".xls" gets a workbook; an empty path
// (standard output) and any other name get CSV.
std::unique_ptr<RowWriter> CreateRowWriter(std::string_view outputPath, ByteSink& sink,
                                           const OutputOptions& options);

}  // namespace lanchou::cli
