/*
 * Splits CSV text from a ByteSource into records whose cells are views into one buffer, unquoting
 * in place. next scans byte by byte with a small state machine and refills when it reaches the end
 * of loaded data; refill moves the unfinished record to the front or doubles the buffer, so a
 * record's cells stay valid only until the next call. A leading UTF-8 byte order mark is skipped,
 * and line breaks inside quotes are counted in line_ too.
 */
#include "cli/CsvReader.h"

#include <cstring>

#include "cli/BatchError.h"

namespace lanchou::batch {

CsvReader::CsvReader(ByteSource& source, std::string sourceName)
    : source_(source), sourceName_(std::move(sourceName)), buf_(256 * 1024) {
    // Reads until three bytes are loaded or the input ends, so a mark split across reads is still
    // seen.
    while (end_ < 3 && refill()) {
    }
    if (end_ >= 3 && std::memcmp(buf_.data(), "\xEF\xBB\xBF", 3) == 0) {
        hadBom_ = true;
        pos_ = 3;
    }
}

bool CsvReader::refill() {
    if (eof_) return false;
    // Move the record in progress to the front, or grow for a very long one.
    if (pos_ > 0) {
        std::memmove(buf_.data(), buf_.data() + pos_, end_ - pos_);
        end_ -= pos_;
        pos_ = 0;
    }
    // Growth happens only when one record fills the whole buffer, which starts at 256 KiB.
    if (end_ == buf_.size()) buf_.resize(buf_.size() * 2);
    std::size_t got = source_.read(buf_.data() + end_, buf_.size() - end_);
    // Once a read returns nothing, refill is not tried again.
    if (got == 0) {
        eof_ = true;
        return false;
    }
    end_ += got;
    return true;
}

bool CsvReader::next(CsvRecord& record) {
    for (;;) {
        // Offsets below are relative to the record's start, so that a refill
        // that moves the record keeps them valid.
        std::size_t i = 0;     // read position
        std::size_t w = 0;     // write position: unquoting shrinks the text in place
        std::size_t cell = 0;  // where the current cell starts
        State state = State::FieldStart;
        long line = line_;
        long quoteLine = line_;
        bool anyQuote = false;
        spans_.clear();

        // Reaches buf_ through pos_ each time, as refill may move or reallocate it.
        auto at = [&](std::size_t k) -> char& { return buf_[pos_ + k]; };
        auto endCell = [&] {
            spans_.emplace_back(cell, w - cell);
            cell = w;
        };
        bool complete = false;
        std::size_t consumed = 0;
        while (!complete) {
            if (pos_ + i == end_) {
                if (refill()) continue;
                // End of input.
                if (state == State::Quoted) {
                    throw BatchError(sourceName_ + ":" + std::to_string(quoteLine) +
                                     ": a quoted field is never closed");
                }
                // Nothing after the last record means no more records; a last line without a line
                // break still ends its cell and is returned.
                if (i == 0) return false;
                endCell();
                consumed = i;
                complete = true;
                break;
            }
            char c = at(i);
            bool quoted = state == State::Quoted;
            if (!quoted && (c == ',' || c == '\n' || c == '\r')) {
                if (c == ',') {
                    endCell();
                    state = State::FieldStart;
                    ++i;
                    continue;
                }
                if (c == '\r') {
                    // A CR at the end of loaded data waits for more input so a CRLF split between
                    // reads counts as one break.
                    if (pos_ + i + 1 == end_ && refill()) continue;
                    if (pos_ + i + 1 < end_ && at(i + 1) == '\n') ++i;
                }
                ++i;
                ++line_;
                endCell();
                consumed = i;
                complete = true;
                break;
            }
            switch (state) {
                case State::FieldStart:
                    // The opening quote is not copied, so w falls behind i; this is how unquoting
                    // shrinks the text, e.g. "a""b" yields a"b.
                    if (c == '"') {
                        state = State::Quoted;
                        anyQuote = true;
                        quoteLine = line_;
                        ++i;
                        continue;
                    }
                    state = State::Unquoted;
                    break;
                case State::Quoted:
                    if (c == '"') {
                        state = State::QuoteInQuoted;
                        ++i;
                        continue;
                    }
                    if (c == '\n' || (c == '\r' && !(pos_ + i + 1 < end_ && at(i + 1) == '\n'))) {
                        ++line_;
                    }
                    break;
                case State::QuoteInQuoted:
                    // A doubled quote stands for one; anything else after the
                    // closing quote is kept as typed.
                    state = c == '"' ? State::Quoted : State::AfterQuoted;
                    break;
                case State::Unquoted:
                case State::AfterQuoted:
                    break;
            }
            at(w++) = c;
            ++i;
        }
        (void)line;
        std::size_t start = pos_;
        pos_ += consumed;
        // A line with nothing on it is no record.
        if (spans_.size() == 1 && spans_[0].second == 0 && !anyQuote) {
            if (eof_ && pos_ == end_ && consumed == 0) return false;
            continue;
        }
        record.line = line;
        record.cells.clear();
        for (auto [off, len] : spans_) record.cells.emplace_back(buf_.data() + start + off, len);
        return true;
    }
}

}  // namespace lanchou::batch
