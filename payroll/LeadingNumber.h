#pragma once

#include <string_view>

namespace lanchou::payroll {

// What the lenient entry reading makes of one text.
struct LeadingNumber {
    double value = 0;         // ±inf when outOfRange
    bool outOfRange = false;  // the number lies beyond what a double (or &H/&O, 32 bits) holds
};

// Blanks, tabs and line feeds are dropped wherever they stand; then "&H"/"&O"
// digits (16-bit signed up to FFFF, 32-bit signed above), or the longest
// decimal beginning: sign, digits with at most one ".", optional E/D exponent.
// Anything else reads as 0. A decimal that underflows reads as 0.
LeadingNumber ReadLeadingNumber(std::string_view text);

}  // namespace lanchou::payroll
