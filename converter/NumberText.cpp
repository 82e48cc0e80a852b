#include "converter/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace lanchou::converter {

std::string FormatGeneral(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0) return "0";  // also for -0

    char buffer[40];
    const int n = std::snprintf(buffer, sizeof buffer, "%.15g", value);
    std::string text(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);

    // %g already drops trailing zeros; only the exponent's spelling differs.
    const std::size_t e = text.find('e');
    if (e != std::string::npos) text[e] = 'E';
    return text;
}

std::optional<double> ReadDecimal(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::string_view body = text.substr(i);
    int digits = 0;
    int points = 0;
    for (const char c : body) {
        if (c >= '0' && c <= '9') {
            ++digits;
        } else if (c == '.') {
            ++points;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0 || points > 1) return std::nullopt;

    // from_chars rounds correctly and ignores the locale; it takes no '+'.
    double value = 0;
    const auto [end, ec] =
        std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::fixed);
    if (end != body.data() + body.size()) return std::nullopt;
    if (ec == std::errc::result_out_of_range) {
        // Too small for a double, not too large: nearer to 0 than to the
        // smallest one, so 0 it is. Too large stays "not a number".
        const std::string_view whole = body.substr(0, body.find('.'));
        if (whole.find_first_not_of('0') != std::string_view::npos) return std::nullopt;
        value = 0;
    } else if (ec != std::errc()) {
        return std::nullopt;
    }
    if (!std::isfinite(value)) return std::nullopt;
    return negative ? -value : value;
}

}  // namespace lanchou::converter
