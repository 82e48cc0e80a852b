#include "xls/PlainNumber.h"

#include <charconv>
#include <cstdint>

namespace lanchou::xls {

namespace {

bool isDigit(char c) { return unsigned(c - '0') < 10u; }

}  // namespace

std::optional<double> PlainNumber::parse(std::string_view text) {
    const std::optional<Decimal> d = parseDecimal(text);
    if (!d) return std::nullopt;
    return d->value();
}

double PlainNumber::Decimal::value() const {
    // Both the mantissa (under 10^15) and 10^k for k <= 22 are exact doubles,
    // so one division gives the correctly rounded value.
    static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                              1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (fractionDigits > 22) return slowValue;
    const double v =
        fractionDigits == 0 ? double(mantissa) : double(mantissa) / kPowersOfTen[fractionDigits];
    return negative ? -v : v;
}

std::optional<PlainNumber::Decimal> PlainNumber::parseDecimal(std::string_view text) {
    // Called for every cell of a batch workbook: one pass, no per-character
    // state beyond the running mantissa.
    const char* p = text.data();
    const char* const end = p + text.size();
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) negative = *p++ == '-';
    // "007" is a code, not seven.
    if (end - p >= 2 && p[0] == '0' && p[1] != '.') return std::nullopt;
    std::uint64_t mantissa = 0;  // wraps only past 19 digits, which are refused below
    const char* const integerStart = p;
    while (p != end && isDigit(*p)) mantissa = mantissa * 10 + std::uint64_t(*p++ - '0');
    const char* const integerEnd = p;
    const char* fractionStart = p;
    if (p != end && *p == '.') {
        fractionStart = ++p;
        while (p != end && isDigit(*p)) mantissa = mantissa * 10 + std::uint64_t(*p++ - '0');
    }
    if (p != end) return std::nullopt;
    const long integerDigits = integerEnd - integerStart;
    const long fractionDigits = p - fractionStart;
    const long digits = integerDigits + fractionDigits;
    if (digits == 0) return std::nullopt;
    if (digits > kMaxSignificantDigits) {
        // Leading zeros are not significant; the integer part has at most one
        // ("0.000123"), the fraction may have more.
        long zeros = 0;
        for (const char* q = integerStart; q != end; ++q) {
            if (*q == '.') continue;
            if (*q != '0') break;
            ++zeros;
        }
        if (digits - zeros > kMaxSignificantDigits) return std::nullopt;
    }

    Decimal d{mantissa, int(fractionDigits), negative, 0};
    if (fractionDigits <= 22) return d;
    // Many zeros after the point: let the library round it.
    const char* const body = text.front() == '+' ? text.data() + 1 : text.data();
    const auto [stop, ec] = std::from_chars(body, end, d.slowValue);
    if (ec != std::errc() || stop != end) return std::nullopt;
    return d;
}

}  // namespace lanchou::xls
