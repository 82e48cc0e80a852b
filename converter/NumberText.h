#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lanchou::converter {

// General number form: rounded to 15 significant digits, '.' as the point,
// no grouping, no trailing zeros and no point for whole numbers. Numbers that
// need an exponent get one as "1.5E+15" / "1E-05".
std::string FormatGeneral(double value);

// Reads a text that is a decimal number in full: an optional sign, digits
// with at most one '.', at least one digit, nothing else (no blanks, no
// exponent). Returns nothing for any other text or when the number lies
// beyond the range of a double.
std::optional<double> ReadDecimal(std::string_view text);

}  // namespace lanchou::converter
