#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "payroll/LeadingNumber.h"

namespace lanchou::fuzz {

// The entry reading rules done the slow way: blanks dropped into a copy, the
// number picked out, and the C library's strtod to convert it.
payroll::LeadingNumber ReferenceLeadingNumber(std::string_view text);

// The converter's strict decimal: the grammar checked by hand, strtod for the
// value; nothing for other texts or beyond the double range.
std::optional<double> ReferenceReadDecimal(std::string_view text);

// strtod in the C locale on the whole text.
double StrToDouble(const std::string& text);

}  // namespace lanchou::fuzz
