#pragma once

#include <string>
#include <string_view>

namespace lanchou::cli {

// Reads an amount as spreadsheets print it: "5,000.00" (thousands in groups
// of three, decimals optional), a leading ¥, ￥ or RMB, a trailing 元,
// full-width digits ("５０００"), blanks around any of these, and a minus
// sign before or after the currency sign. On success `plain` is the same
// amount as a plain decimal ("5000.00", "-1234.5"), digit for digit, with
// no rounding on the way; false for any other text.
bool ReadSpreadsheetAmount(std::string_view text, std::string& plain);

}  // namespace lanchou::cli
