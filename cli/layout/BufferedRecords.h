#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "cli/input/RecordReader.h"

namespace lanchou::cli {

// A record that outlives the next read: its own copy of the texts and facts.
struct HeldRecord {
    long line = 0;
    std::vector<std::string> cells;
    std::vector<CellKind> kinds;  // empty for CSV, where every cell is text
    std::vector<bool> formulas;
    std::vector<std::string> formats;
    std::vector<std::size_t> dateColumns;

    CellKind kind(std::size_t column) const {
        if (column < kinds.size()) return kinds[column];
        return column < cells.size() && !cells[column].empty() ? CellKind::Text : CellKind::Empty;
    }
};

// Reads ahead of a RecordReader: the first records are held so that the
// header can be looked for among them, then handed out again by next(), the
// rest straight from the reader.
class BufferedRecords : public RecordReader {
public:
    explicit BufferedRecords(RecordReader& source) : source_(source) {}

    // Reads until `count` records are held, or one at sheet row `line` or
    // beyond, or the end. Returns the records held.
    const std::deque<HeldRecord>& fill(std::size_t count, long line = 0);
    const std::deque<HeldRecord>& held() const { return held_; }
    // Passes over the first n records held (the header rows).
    void drop(std::size_t n);

    bool next(CsvRecord& record) override;
    std::string sheetName() const override { return source_.sheetName(); }

private:
    RecordReader& source_;
    std::deque<HeldRecord> held_;
    HeldRecord current_;  // the record next() handed out last from held_
    bool ended_ = false;
};

}  // namespace lanchou::cli
