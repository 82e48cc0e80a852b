/*
 * Picks a row writer by the output path's ending: a workbook writer for ".xls" in any letter case,
 * and a CSV writer given the byte-order-mark option for every other path.
 */
#include "cli/RowWriterFactory.h"

#include "cli/CsvRowWriter.h"
#include "cli/XlsRowWriter.h"

namespace lanchou::cli {

bool IsWorkbookPath(std::string_view outputPath) {
    if (outputPath.size() < 4) return false;
    std::string_view end = outputPath.substr(outputPath.size() - 4);
    // OR-ing each letter with 0x20 lowers ASCII capitals, so ".XLS" and ".Xls" match. The dot is
    // compared as it stands, and a path under four characters never matches.
    return end[0] == '.' && (end[1] | 0x20) == 'x' && (end[2] | 0x20) == 'l' &&
           (end[3] | 0x20) == 's';
}

std::unique_ptr<RowWriter> CreateRowWriter(std::string_view outputPath, ByteSink& sink,
                                           const OutputOptions& options) {
    // Other formats are chosen here by the ending of outputPath.
    if (IsWorkbookPath(outputPath)) return std::make_unique<XlsRowWriter>(sink);
    return std::make_unique<CsvRowWriter>(sink, options.byteOrderMark);
}

}  // namespace lanchou::cli
