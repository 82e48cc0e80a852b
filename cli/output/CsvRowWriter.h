#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cli/io/ByteSink.h"
#include "cli/output/RowWriter.h"

namespace lanchou::cli {

// RFC 4180 CSV: CRLF line ends, a cell quoted only when it holds a comma, a
// quote or a line break, quotes doubled inside. A first cell that starts
// with U+FEFF is quoted too when it would start the file, so that readers
// keep it as text rather than take it for a byte-order mark. A number from a
// workbook is written as a spreadsheet shows it in General format.
class CsvRowWriter : public RowWriter {
public:
    // With byteOrderMark, the output starts with the UTF-8 mark (spreadsheet
    // programs then know the text is UTF-8).
    explicit CsvRowWriter(ByteSink& sink, bool byteOrderMark = false);

    void begin(const TableDescription& table) override;
    void write(std::span<const OutputCell> cells, RowKind kind) override;
    void end(const RunSummary& summary) override;

private:
    void writeTexts(std::span<const std::string_view> cells);
    void reserve(std::size_t more);
    void appendQuoted(std::string_view cell);

    ByteSink& sink_;
    std::unique_ptr<char[]> buffer_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    bool started_ = false;  // anything written (a mark counts)
    std::vector<std::string_view> texts_;
    std::vector<std::string> numbers_;  // General-format texts of this row's numbers
};

}  // namespace lanchou::cli
