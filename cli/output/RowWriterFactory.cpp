/*
 * Maps an output path's ending to a kind of file, and builds the writer for that kind with the
 * options that writer uses.
 */
#include "cli/output/RowWriterFactory.h"

#include "cli/output/CsvRowWriter.h"
#include "cli/output/XlsRowWriter.h"
#include "cli/output/XlsxRowWriter.h"

namespace lanchou::cli {
namespace {

bool EndsWithNoCase(std::string_view path, std::string_view ending) {
    if (path.size() < ending.size()) return false;
    const std::string_view end = path.substr(path.size() - ending.size());
    for (std::size_t i = 0; i < end.size(); ++i) {
        char c = end[i];
        // Only ASCII capitals are lowered, so `ending` must be given in lower case; other bytes
        // compare as they are.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != ending[i]) return false;
    }
    return true;
}

}  // namespace

std::optional<OutputKind> OutputKindOf(std::string_view outputPath) {
    if (outputPath.empty()) return OutputKind::Csv;
    if (EndsWithNoCase(outputPath, ".csv") || EndsWithNoCase(outputPath, ".txt"))
        return OutputKind::Csv;
    // A ".xlsx" path fails this test, because its last four characters are "xlsx", so it goes on
    // to the next test.
    if (EndsWithNoCase(outputPath, ".xls")) return OutputKind::Xls;
    if (EndsWithNoCase(outputPath, ".xlsx")) return OutputKind::Xlsx;
    return std::nullopt;
}

std::unique_ptr<RowWriter> CreateRowWriter(OutputKind kind, ByteSink& sink,
                                           const OutputOptions& options) {
    switch (kind) {
        case OutputKind::Xls:
            return std::make_unique<XlsRowWriter>(sink);
        case OutputKind::Xlsx:
            return std::make_unique<XlsxRowWriter>(sink, options.tableOnly
                                                             ? XlsxRowWriter::Sheets::TableOnly
                                                             : XlsxRowWriter::Sheets::HandOut);
        case OutputKind::Csv:
            break;
    }
    // The Csv case breaks out of the switch and ends here.
    return std::make_unique<CsvRowWriter>(sink, options.byteOrderMark);
}

}  // namespace lanchou::cli
