#pragma once

#include <memory>
#include <string>

#include "cli/io/ByteSink.h"
#include "cli/output/RowWriter.h"

namespace lanchou::cli {

// RFC 4180 CSV: CRLF line ends, a cell quoted only when it holds a comma, a
// quote or a line break, quotes doubled inside. A first cell that starts
// with U+FEFF is quoted too when it would start the file, so that readers
// keep it as text rather than take it for a byte-order mark.
class CsvRowWriter : public RowWriter {
public:
    // With byteOrderMark, the output starts with the UTF-8 mark (spreadsheet
    // programs then know the text is UTF-8).
    explicit CsvRowWriter(ByteSink& sink, bool byteOrderMark = false);

    void header(std::span<const std::string_view> cells) override { row(cells); }
    void row(std::span<const std::string_view> cells) override;
    void finish() override;

private:
    void reserve(std::size_t more);
    void appendQuoted(std::string_view cell);

    ByteSink& sink_;
    std::unique_ptr<char[]> buffer_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    bool started_ = false;  // anything written (a mark counts)
};

}  // namespace lanchou::cli
