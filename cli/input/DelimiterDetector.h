#pragma once

#include <string_view>

namespace lanchou::cli {

// The separator of a CSV file, told from its header line: whichever of
// comma, semicolon and TAB stands there most often outside quotes; a comma
// when none does or on a tie with it. Blank lines before the header are
// passed over; `start` need not hold the whole file, only the header line.
char DetectDelimiter(std::string_view start);

}  // namespace lanchou::cli
