/*
 * Writes CSV rows into one growable byte array and passes them to the sink once 192 KB have
 * gathered, and at end. begin writes the column headings as a row; write replaces the text of each
 * Number cell with General-format text. writeTexts copies each cell and, when it holds a comma,
 * quote or line break, writes it again in quotes with its quotes doubled. An optional UTF-8 byte
 * order mark is placed before the first row.
 */
#include "cli/output/CsvRowWriter.h"

#include <array>
#include <cstring>

#include "cli/output/CellValue.h"

namespace lanchou::cli {
namespace {

// The initial capacity is 64 KB above this mark, so a row that starts below it usually fits
// without growing the array.
constexpr std::size_t kFlushAt = 192 * 1024;

constexpr std::array<bool, 256> kNeedsQuotes = [] {
    std::array<bool, 256> t{};
    for (char c : {',', '"', '\n', '\r'}) t[static_cast<unsigned char>(c)] = true;
    return t;
}();

}  // namespace

CsvRowWriter::CsvRowWriter(ByteSink& sink, bool byteOrderMark)
    : sink_(sink), buffer_(new char[kFlushAt + 64 * 1024]), capacity_(kFlushAt + 64 * 1024) {
    // started_ records that the file already has a start, so a first cell beginning with the mark
    // is no longer treated specially.
    if (byteOrderMark) {
        std::memcpy(buffer_.get(), "\xEF\xBB\xBF", 3);
        size_ = 3;
        started_ = true;
    }
}

// Grows to twice the size needed. Every pointer into buffer_ is invalid afterwards.
void CsvRowWriter::reserve(std::size_t more) {
    if (size_ + more <= capacity_) return;
    std::size_t capacity = (size_ + more) * 2;
    std::unique_ptr<char[]> bigger(new char[capacity]);
    std::memcpy(bigger.get(), buffer_.get(), size_);
    buffer_ = std::move(bigger);
    capacity_ = capacity;
}

void CsvRowWriter::appendQuoted(std::string_view cell) {
    // The worst case: every byte a quote, doubled, plus the two enclosing quotes.
    reserve(cell.size() * 2 + 2);
    char* out = buffer_.get() + size_;
    *out++ = '"';
    for (char c : cell) {
        if (c == '"') *out++ = '"';
        *out++ = c;
    }
    *out++ = '"';
    size_ = static_cast<std::size_t>(out - buffer_.get());
}

void CsvRowWriter::begin(const TableDescription& table) {
    texts_.clear();
    for (const TableColumn& c : table.columns) texts_.push_back(c.heading);
    writeTexts(texts_);
}

void CsvRowWriter::write(std::span<const OutputCell> cells, RowKind) {
    texts_.resize(cells.size());
    std::size_t numbers = 0;
    // texts_ holds views into numbers_. Reserving a slot for every cell means emplace_back never
    // reallocates, which would move short strings and leave those views dangling. numbers_ keeps
    // its strings from row to row and reuses them.
    numbers_.reserve(cells.size());  // the views below must not move
    for (std::size_t i = 0; i < cells.size(); ++i) {
        texts_[i] = cells[i].text;
        // Only Number cells are rewritten. One whose text does not convert keeps its text, as do
        // Auto and Date cells.
        if (cells[i].type != CellType::Number) continue;
        if (const auto v = CellValue::of(cells[i])) {
            if (numbers == numbers_.size()) numbers_.emplace_back();
            numbers_[numbers] = CellValue::generalText(v->number);
            texts_[i] = numbers_[numbers++];
        }
    }
    writeTexts(texts_);
}

void CsvRowWriter::writeTexts(std::span<const std::string_view> cells) {
    // Room for every cell copied once, the commas and CRLF. This is the bound a plain row needs.
    std::size_t room = cells.size() + 2;
    for (std::string_view cell : cells) room += cell.size();
    reserve(room);
    // Locals, not members, in the loop: stores through char* could alias them.
    const bool markAtStart = !started_ && !cells.empty() && cells[0].starts_with("\xEF\xBB\xBF");
    started_ = true;
    char* out = buffer_.get() + size_;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) *out++ = ',';
        // Copy and look for characters that need quoting in the same pass;
        // plain cells, the usual case, are done then.
        const std::string_view cell = cells[i];
        char* cellStart = out;
        bool plain = !(i == 0 && markAtStart);
        // A cell already known to need quotes skips the copy by looping over an empty view.
        for (char c : plain ? cell : std::string_view()) {
            if (kNeedsQuotes[static_cast<unsigned char>(c)]) {
                plain = false;
                break;
            }
            *out++ = c;
        }
        if (!plain) {
            // Rewinds to the start of the cell, dropping the part already copied, before
            // appendQuoted writes it again.
            size_ = static_cast<std::size_t>(cellStart - buffer_.get());
            appendQuoted(cell);
            // appendQuoted may have replaced the array, so room is reserved again and out is
            // recomputed from the new buffer.
            reserve(room);
            out = buffer_.get() + size_;
        }
    }
    *out++ = '\r';
    *out++ = '\n';
    size_ = static_cast<std::size_t>(out - buffer_.get());
    // Flushes only at the end of a row, so each sink write holds whole rows.
    if (size_ >= kFlushAt) {
        sink_.write(buffer_.get(), size_);
        size_ = 0;
    }
}

void CsvRowWriter::end(const RunSummary&) {
    // Writes whatever remains, even nothing, and then flushes the sink.
    sink_.write(buffer_.get(), size_);
    size_ = 0;
    sink_.flush();
}

}  // namespace lanchou::cli
