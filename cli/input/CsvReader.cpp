#include "cli/input/CsvReader.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "cli/diag/BatchError.h"
#include "cli/diag/Messages.h"
#include "cli/input/DelimiterDetector.h"

namespace lanchou::cli {
CsvReader::CsvReader(ByteSource& source, std::string sourceName, char delimiter, LeadingMark mark)
    : source_(source), sourceName_(std::move(sourceName)), buf_(256 * 1024) {
    while (end_ < 3 && refill()) {
    }
    if (mark == LeadingMark::Skip && end_ >= 3 &&
        std::memcmp(buf_.data(), "\xEF\xBB\xBF", 3) == 0) {
        hadBom_ = true;
        pos_ = 3;
    }
    if (delimiter == kDetectDelimiter) {
        // The header line decides; read until it is whole (or the buffer is full).
        while (end_ < buf_.size() &&
               std::memchr(buf_.data() + pos_, '\n', end_ - pos_) == nullptr && refill()) {
        }
        delimiter = DetectDelimiter(std::string_view(buf_.data() + pos_, end_ - pos_));
    }
    delimiter_ = delimiter;
    stops_[static_cast<unsigned char>(delimiter)] = true;
    stops_[static_cast<unsigned char>('\n')] = true;
    stops_[static_cast<unsigned char>('\r')] = true;
}

bool CsvReader::readPlainLine(CsvRecord& record) {
    // Most lines hold no quote and end in LF or CR LF: split them at the separators
    // without the state machine below.
    plainLineWasBlank_ = false;
    const char* b = buf_.data() + pos_;
    const std::size_t held = end_ - pos_;
    const char* lf = static_cast<const char*>(std::memchr(b, '\n', held));
    if (lf == nullptr) return false;
    const std::size_t length = static_cast<std::size_t>(lf - b);
    std::size_t content = length;
    if (content > 0 && b[content - 1] == '\r') --content;
    if (std::memchr(b, '"', content) != nullptr || std::memchr(b, '\r', content) != nullptr) {
        return false;
    }
    const std::size_t start = pos_;
    const long line = line_;
    pos_ += length + 1;
    ++line_;
    if (content == 0) {
        plainLineWasBlank_ = true;
        return false;
    }
    record.cells.clear();
    std::size_t cell = 0;
    for (std::size_t k = 0; k < content; ++k) {
        if (b[k] == delimiter_) {
            record.cells.emplace_back(buf_.data() + start + cell, k - cell);
            cell = k + 1;
        }
    }
    record.cells.emplace_back(buf_.data() + start + cell, content - cell);
    record.line = line;
    return true;
}

bool CsvReader::refill() {
    if (eof_) return false;
    // Move the record in progress to the front, or grow for a very long one.
    if (pos_ > 0) {
        std::memmove(buf_.data(), buf_.data() + pos_, end_ - pos_);
        end_ -= pos_;
        pos_ = 0;
    }
    if (end_ == buf_.size()) {
        if (buf_.size() >= kMaxRecordBytes) {
            throw BatchError(Format(Tr("%s:%ld: a record longer than 64 MiB; is this a CSV file?"),
                                    sourceName_.c_str(), recordLine_));
        }
        buf_.resize(std::min(buf_.size() * 2, kMaxRecordBytes));
    }
    std::size_t got = source_.read(buf_.data() + end_, buf_.size() - end_);
    if (got == 0) {
        eof_ = true;
        return false;
    }
    end_ += got;
    return true;
}

bool CsvReader::next(CsvRecord& record) {
    for (;;) {
        if (readPlainLine(record)) return true;
        if (plainLineWasBlank_) continue;
        // Offsets are relative to the record's start, so that a refill that
        // moves the record keeps them valid. Unquoting only ever shrinks the
        // text, so it is done in place: w never passes i.
        std::size_t i = 0;     // read position
        std::size_t w = 0;     // write position
        std::size_t cell = 0;  // where the current cell starts
        State state = State::FieldStart;
        const long line = line_;
        recordLine_ = line;
        long quoteLine = line_;
        bool anyQuote = false;
        spans_.clear();

        auto endCell = [&] {
            spans_.emplace_back(cell, w - cell);
            cell = w;
        };
        bool recordEnded = false;
        while (!recordEnded) {
            if (pos_ + i == end_) {
                if (refill()) continue;
                if (state == State::Quoted) {
                    throw BatchError(Format(Tr("%s:%ld: a quoted field is never closed"),
                                            sourceName_.c_str(), quoteLine));
                }
                if (i == 0) return false;
                endCell();
                break;
            }
            char* b = buf_.data() + pos_;
            const std::size_t held = end_ - pos_;
            char c = b[i];
            if (state == State::Quoted) {
                if (c == '"') {
                    state = State::QuoteInQuoted;
                    ++i;
                    continue;
                }
                if (c == '\r' && i + 1 == held && refill()) continue;  // CR LF or a lone CR?
                b = buf_.data() + pos_;
                if (c == '\n' || (c == '\r' && !(i + 1 < end_ - pos_ && b[i + 1] == '\n'))) {
                    ++line_;
                }
                b[w++] = c;
                ++i;
                continue;
            }
            if (state == State::FieldStart && c == '"') {
                state = State::Quoted;
                anyQuote = true;
                quoteLine = line_;
                ++i;
                continue;
            }
            if (state == State::QuoteInQuoted && c == '"') {
                // A doubled quote stands for one.
                state = State::Quoted;
                b[w++] = c;
                ++i;
                continue;
            }
            if (!stops_[static_cast<unsigned char>(c)]) {
                // Ordinary text, also after a closing quote: copy the whole run.
                state = state == State::QuoteInQuoted ? State::AfterQuoted
                        : state == State::FieldStart  ? State::Unquoted
                                                      : state;
                std::size_t j = i + 1;
                while (j < held && !stops_[static_cast<unsigned char>(b[j])]) ++j;
                if (w != i) std::memmove(b + w, b + i, j - i);
                w += j - i;
                i = j;
                continue;
            }
            if (c == delimiter_) {
                endCell();
                state = State::FieldStart;
                ++i;
                continue;
            }
            if (c == '\r') {
                if (i + 1 == held && refill()) continue;
                b = buf_.data() + pos_;
                if (i + 1 < end_ - pos_ && b[i + 1] == '\n') ++i;
            }
            ++i;
            ++line_;
            endCell();
            recordEnded = true;
        }
        const std::size_t start = pos_;
        pos_ += i;
        // A line with nothing on it is no record.
        if (spans_.size() == 1 && spans_[0].second == 0 && !anyQuote) continue;
        record.line = line;
        record.cells.clear();
        for (auto [off, len] : spans_) record.cells.emplace_back(buf_.data() + start + off, len);
        return true;
    }
}

}  // namespace lanchou::cli
