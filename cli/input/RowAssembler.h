#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/input/RecordReader.h"

namespace lanchou::cli {

// One sheet row as the readers hand it out.
struct AssembledRow {
    long number = 0;
    std::vector<std::string> cells;
    std::vector<CellFacts> facts;
    std::vector<std::size_t> dates;
    // Points `record` at this row's texts (valid while the row lives) and
    // hands it the facts.
    void fill(CsvRecord& record) {
        record.cells.assign(cells.begin(), cells.end());
        record.facts.swap(facts);
        record.dateColumns.swap(dates);
        record.line = number;
    }
};

// Builds one sheet row from cells as markup gives them: at a position or at
// the next free one, spanning columns to the right and rows below (merged
// cells: the value stays in the first, the others are empty and taken).
// Columns and rows past the sheet's limits are refused with a BatchError
// when they hold something, and cost nothing when they are empty.
class RowAssembler {
public:
    explicit RowAssembler(std::string sourceName) : source_(std::move(sourceName)) {}

    // Starts sheet row `number` (from 1).
    void startRow(long number);
    long row() const { return row_; }
    // The next column a cell without a position goes to.
    std::size_t column() const { return column_; }
    // Moves to `column` (from 0); the next cell goes there.
    void moveTo(std::size_t column);
    // Passes over `count` columns (empty or covered cells).
    void skip(std::size_t count);
    // The cell at the current column, repeated `repeat` times, each spanning
    // `across` columns and `down` rows. An empty text moves on only.
    // `format` is the cell's number format code; it must outlive the row.
    void put(std::string text, CellKind kind, bool formula, std::size_t repeat = 1,
             std::size_t across = 1, std::size_t down = 1, std::string_view format = {});
    bool blank() const { return cells_.empty(); }
    // Hands the row out and forgets it.
    AssembledRow take();

private:
    struct Span {
        std::size_t first, last;  // columns taken
        long untilRow;            // last row taken
    };
    void passTaken();
    void takeBelow(std::size_t across, std::size_t down);
    [[noreturn]] void beyond(std::size_t column) const;

    std::string source_;
    long row_ = 0;
    std::size_t column_ = 0;
    std::vector<std::string> cells_;
    std::vector<CellFacts> facts_;
    std::vector<std::size_t> dates_;
    std::vector<Span> spans_;
};

}  // namespace lanchou::cli
