#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "cli/io/ByteSink.h"
#include "cli/output/RowWriter.h"

namespace lanchou::cli {

struct OutputOptions {
    bool byteOrderMark = false;  // CSV: start with the UTF-8 mark
    bool tableOnly = false;      // .xlsx: the table without the 汇总 and 工资条 sheets
};

enum class OutputKind { Csv, Xls, Xlsx };

// The kind of file an output path asks for by its ending (any case): ".csv"
// and ".txt" CSV, ".xls" an Excel 97-2003 workbook, ".xlsx" an Office Open XML
// workbook; an empty path (standard output) CSV. Nothing for other names, so
// that "pay.ods" never gets CSV under a spreadsheet's name.
std::optional<OutputKind> OutputKindOf(std::string_view outputPath);

// The writer for a kind of output.
std::unique_ptr<RowWriter> CreateRowWriter(OutputKind kind, ByteSink& sink,
                                           const OutputOptions& options);

}  // namespace lanchou::cli
