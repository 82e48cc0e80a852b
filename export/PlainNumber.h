#pragma once

#include <optional>
#include <string_view>

namespace lanchou::xls {

// Decides whether a cell text is stored as a number: only a text that reads
// in full as a plain decimal ("1200", "-3.5", "0.00", ".5") and keeps all its
// digits in a double (at most 15 significant digits). Everything else, such
// as "12abc", " 12", "1e3", "1,000", an 18-digit identity number or a code
// with leading zeros like "007", stays text, so no characters are lost.
class PlainNumber {
public:
    static constexpr int kMaxSignificantDigits = 15;

    static std::optional<double> parse(std::string_view text);
};

}  // namespace lanchou::xls
