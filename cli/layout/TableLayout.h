#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "cli/layout/HeaderMatcher.h"

namespace lanchou::cli {

// What the header of a table says: where it stands, and which column is
// which entry, which holds an earlier run's results, and which is carried.
struct TableLayout {
    long headerTop = 0;             // sheet row (or line) of the header's first row
    long headerBottom = 0;          // ... and of its last: a header may span rows
    std::size_t headerRecords = 0;  // records from the start up to the header's last
    std::size_t width = 0;          // columns of the table

    // Per column: the caption the output heads it with (the one that names
    // its entry, else its lowest), and the whole path for messages
    // ("津贴 › 应付房补").
    std::vector<std::string> captions;
    std::vector<std::string> paths;

    std::array<int, 21> columnOf{};        // entry -> column, -1 when absent
    std::array<int, 12> resultColumnOf{};  // result -> column of an earlier run, -1
    std::vector<std::size_t> carried;      // columns with a caption that names nothing
    int byName = 0;
    int byCaption = 0;

    HeaderStyle style() const {
        return byName > byCaption ? HeaderStyle::Names : HeaderStyle::Captions;
    }
    // Column -> entry, -1 for none (width entries).
    std::vector<int> entryAt;
};

}  // namespace lanchou::cli
