/*
 * Holds copies of the first records so the header search can inspect them, then replays them
 * through next() before reading the source directly. fill, drop and next all work on the same held
 * queue.
 */
#include "cli/layout/BufferedRecords.h"

namespace lanchou::cli {

const std::deque<HeldRecord>& BufferedRecords::fill(std::size_t count, long line) {
    CsvRecord r;
    // A read always happens while nothing is held. With line = 5, reading stops once a record from
    // sheet row 5 or later is held.
    while (!ended_ && held_.size() < count &&
           (line <= 0 || held_.empty() || held_.back().line < line)) {
        if (!source_.next(r)) {
            // ended_ keeps later fill calls from asking an exhausted source again.
            ended_ = true;
            break;
        }
        HeldRecord h;
        h.line = r.line;
        h.cells.assign(r.cells.begin(), r.cells.end());
        h.dateColumns = r.dateColumns;
        for (const CellFacts& f : r.facts) {
            h.kinds.push_back(f.kind);
            h.formulas.push_back(f.formula);
            h.formats.emplace_back(f.format);
        }
        held_.push_back(std::move(h));
    }
    return held_;
}

void BufferedRecords::drop(std::size_t n) {
    for (; n > 0 && !held_.empty(); --n) held_.pop_front();
}

bool BufferedRecords::next(CsvRecord& record) {
    // Once the held records are used up, records come straight from the source.
    if (held_.empty()) return source_.next(record);
    // current_ owns the data the returned record refers to, so that data lasts only until the next
    // call.
    current_ = std::move(held_.front());
    held_.pop_front();
    record.line = current_.line;
    record.cells.assign(current_.cells.begin(), current_.cells.end());
    record.dateColumns = current_.dateColumns;
    record.facts.clear();
    for (std::size_t c = 0; c < current_.kinds.size(); ++c) {
        // Facts are rebuilt per column from the held kinds. The format views point into
        // current_.formats.
        record.facts.push_back(
            {current_.kinds[c], bool(current_.formulas[c]), std::string_view(current_.formats[c])});
    }
    return true;
}

}  // namespace lanchou::cli
