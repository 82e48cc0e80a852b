#pragma once

#include <cstdint>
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

    // The text's digits as written: value = ±mantissa / 10^fractionDigits.
    // A writer can store "8103.80" as 810380 hundredths without any
    // floating-point division.
    struct Decimal {
        std::uint64_t mantissa;  // under 10^15
        int fractionDigits;
        bool negative;
        double slowValue;  // only when fractionDigits > 22
        double value() const;
    };

    static std::optional<double> parse(std::string_view text);
    static std::optional<Decimal> parseDecimal(std::string_view text);
};

}  // namespace lanchou::xls
