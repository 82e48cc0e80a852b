#include "export/PlainNumber.h"

#include <charconv>
#include <cstdint>
#include <string>

namespace lanchou::xls {

std::optional<double> PlainNumber::parse(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // "007" is a code, not seven.
    if (i + 1 < n && text[i] == '0' && text[i + 1] != '.') return std::nullopt;
    std::uint64_t mantissa = 0;
    int digits = 0, significant = 0, fractionDigits = 0;
    bool seenPoint = false;
    for (; i < n; ++i) {
        const char c = text[i];
        if (c == '.' && !seenPoint) {
            seenPoint = true;
            continue;
        }
        if (c < '0' || c > '9') return std::nullopt;
        ++digits;
        if (seenPoint) ++fractionDigits;
        if (mantissa != 0 || c != '0') {
            if (++significant > kMaxSignificantDigits) return std::nullopt;
            mantissa = mantissa * 10 + std::uint64_t(c - '0');
        }
    }
    if (digits == 0) return std::nullopt;

    // Both the mantissa (under 10^15) and 10^k for k <= 22 are exact doubles,
    // so one division gives the correctly rounded value.
    static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                              1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (fractionDigits <= 22) {
        const double value = double(mantissa) / kPowersOfTen[fractionDigits];
        return negative ? -value : value;
    }
    // Many zeros after the point: let the library round it.
    std::string_view body = text.front() == '+' ? text.substr(1) : text;
    double value = 0;
    const auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
    if (ec != std::errc() || end != body.data() + body.size()) return std::nullopt;
    return value;
}

}  // namespace lanchou::xls
