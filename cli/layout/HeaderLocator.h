#pragma once

#include <cstddef>
#include <deque>
#include <string>

#include "cli/layout/BufferedRecords.h"
#include "cli/layout/HeaderWording.h"
#include "cli/layout/TableLayout.h"

namespace lanchou::cli {

struct LocatorOptions {
    const HeaderWording* wording = nullptr;  // nullptr: captions, field names and synonyms
    long headerRow = 0;                      // the header's (last) row as given, 0: find it
    // Workbook input: the table is as wide as its widest row, so cells under
    // an empty caption are carried; CSV keeps the header's width.
    bool workbook = false;
    std::string where;  // the input's name, for messages
    std::string sheet;  // the sheet's name, for cell references; empty for CSV
};

// Finds the header among the first rows of a table. The header is the row
// that names the most entries, together with the caption rows right above it
// (merged group captions such as 津贴 over 应付房补 and 考核岗位津贴): a
// column is named by its lowest caption that names an entry, or by a caption
// joined to the one above it (事假 › 天数), else it is carried under its
// lowest caption. Rows above the header (titles, dates, units) are no part
// of it. Ties go to the upper row, so no row of figures is ever a header.
class HeaderLocator {
public:
    static constexpr std::size_t kRowsLookedAt = 20;

    // Throws BatchError when no row names an entry, the given row is not
    // there, two columns name one entry, or no column names any of the
    // standard pay (the message names the captions that come close and the
    // --column that would map them).
    static TableLayout locate(const std::deque<HeldRecord>& rows, const LocatorOptions& options);

    // Whether any cell of the first rows names an entry: the sheet to read.
    static bool namesAnEntry(const std::deque<HeldRecord>& rows, const HeaderWording* wording);
};

}  // namespace lanchou::cli
