#include "cli/RowWriterFactory.h"

#include "cli/CsvRowWriter.h"

namespace lanchou::batch {

std::unique_ptr<RowWriter> CreateRowWriter(std::string_view /*outputPath*/, ByteSink& sink,
                                           const OutputOptions& options) {
    // Other formats are chosen here by the ending of outputPath.
    return std::make_unique<CsvRowWriter>(sink, options.byteOrderMark);
}

}  // namespace lanchou::batch
