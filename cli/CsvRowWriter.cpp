/*
 * Formats rows as CSV with CRLF endings into a string buffer, handed to the sink whenever it
 * passes 192 KiB after a row and once more in finish, which also flushes the sink.
 */
#include "cli/CsvRowWriter.h"

namespace lanchou::batch {
namespace {
constexpr std::size_t kFlushAt = 192 * 1024;
}

CsvRowWriter::CsvRowWriter(ByteSink& sink, bool byteOrderMark) : sink_(sink) {
    // Room past the flush mark lets the row that crosses it usually fit without reallocating.
    buffer_.reserve(kFlushAt + 64 * 1024);
    if (byteOrderMark) buffer_ = "\xEF\xBB\xBF";
}

void CsvRowWriter::append(std::string_view cell) {
    bool plain = true;
    for (char c : cell) {
        // Only these four bytes force quoting; e.g. a"b is written as "a""b".
        if (c == ',' || c == '"' || c == '\n' || c == '\r') {
            plain = false;
            break;
        }
    }
    if (plain) {
        buffer_.append(cell);
        return;
    }
    buffer_.push_back('"');
    for (char c : cell) {
        if (c == '"') buffer_.push_back('"');
        buffer_.push_back(c);
    }
    buffer_.push_back('"');
}

void CsvRowWriter::row(std::span<const std::string_view> cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) buffer_.push_back(',');
        append(cells[i]);
    }
    buffer_.append("\r\n");
    if (buffer_.size() >= kFlushAt) {
        sink_.write(buffer_.data(), buffer_.size());
        buffer_.clear();
    }
}

void CsvRowWriter::finish() {
    sink_.write(buffer_.data(), buffer_.size());
    buffer_.clear();
    sink_.flush();
}

}  // namespace lanchou::batch
