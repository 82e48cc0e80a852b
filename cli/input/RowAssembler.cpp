/*
 * Assembles one sheet row from cells placed in order or at given columns. A merged cell that
 * reaches into later rows is kept as a span. startRow drops the spans that have ended, and every
 * placement steps past the columns a span still covers. put stores filled cells with their facts
 * while empty ones only move the column, and take hands out the row and clears it for the next.
 */
#include "cli/input/RowAssembler.h"

#include <algorithm>

#include "cli/diag/BatchError.h"
#include "cli/diag/CellReference.h"
#include "cli/diag/Messages.h"
#include "cli/input/ReadLimits.h"

namespace lanchou::cli {

void RowAssembler::startRow(long number) {
    row_ = number;
    column_ = 0;
    cells_.clear();
    facts_.clear();
    dates_.clear();
    // Spans ending before this row are dropped. Those still open mark columns of this row as
    // taken, from its first column on.
    std::erase_if(spans_, [&](const Span& s) { return s.untilRow < number; });
    passTaken();
}

void RowAssembler::beyond(std::size_t) const {
    throw BatchError(
        Format(Tr("%s: row %ld has a cell beyond the last column"), source_.c_str(), row_));
}

void RowAssembler::passTaken() {
    // The pass repeats until no span moves the column, because spans are not kept in column order.
    // With [2,3] listed before [0,1], column 0 goes to 2, and only the second pass moves it on to
    // 4.
    for (bool moved = true; moved;) {
        moved = false;
        for (const Span& s : spans_) {
            if (column_ >= s.first && column_ <= s.last) {
                column_ = s.last + 1;
                moved = true;
            }
        }
    }
}

void RowAssembler::takeBelow(std::size_t across, std::size_t down) {
    // More than kMaxColumns open spans are refused with the beyond-last-column error.
    if (spans_.size() >= kMaxColumns) beyond(column_);
    const long rows = static_cast<long>(std::min<std::size_t>(down, std::size_t(kMaxRows)));
    spans_.push_back({column_, column_ + across - 1, row_ + rows - 1});
}

void RowAssembler::moveTo(std::size_t column) { column_ = std::min(column, kMaxColumns); }

void RowAssembler::skip(std::size_t count) {
    column_ = std::min(column_ + std::min(count, kMaxColumns), kMaxColumns);
    passTaken();
}

void RowAssembler::put(std::string text, CellKind kind, bool formula, std::size_t repeat,
                       std::size_t across, std::size_t down, std::string_view format) {
    across = std::clamp<std::size_t>(across, 1, kMaxColumns);
    // The repeat is clamped to one past kMaxColumns, so a filled cell repeated too far reaches the
    // check below and throws, while an empty one only skips.
    repeat = std::clamp<std::size_t>(repeat, 1, kMaxColumns + 1);
    if (text.empty() && kind != CellKind::NoResult) {
        // An empty merged cell still takes the rows below it, so their cells start past its
        // columns.
        if (down > 1) {
            for (std::size_t i = 0; i < repeat && column_ < kMaxColumns; ++i) {
                takeBelow(across, down);
                column_ += across;
                passTaken();
            }
        } else {
            skip(repeat * across);
        }
        return;
    }
    for (std::size_t i = 0; i < repeat; ++i) {
        if (column_ >= kMaxColumns) beyond(column_);
        // Gaps left by skipped columns are filled with empty texts whose facts say Empty.
        if (cells_.size() <= column_) {
            cells_.resize(column_ + 1);
            facts_.resize(column_ + 1, CellFacts{CellKind::Empty, false, {}});
        }
        // The last copy takes the text by move; the earlier ones copy it.
        if (i + 1 == repeat) {
            cells_[column_] = std::move(text);
        } else {
            cells_[column_] = text;
        }
        facts_[column_] = CellFacts{kind, formula, format};
        if (kind == CellKind::Date) dates_.push_back(column_);
        if (down > 1) takeBelow(across, down);
        column_ += across;
        passTaken();
    }
}

AssembledRow RowAssembler::take() {
    const std::size_t width = cells_.size();
    AssembledRow row{row_, std::move(cells_), std::move(facts_), std::move(dates_)};
    cells_.clear();
    facts_.clear();
    dates_.clear();
    // The next row is most likely as wide: one allocation instead of a doubling series.
    cells_.reserve(width);
    facts_.reserve(width);
    return row;
}

}  // namespace lanchou::cli
