#include "export/PlainNumber.h"

#include <charconv>
#include <string>

namespace lanchou::xls {

std::optional<double> PlainNumber::parse(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    // "007" is a code, not seven.
    if (i + 1 < text.size() && text[i] == '0' && text[i + 1] != '.') return std::nullopt;
    int digits = 0, significant = 0;
    bool seenNonZero = false, seenPoint = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' && !seenPoint) {
            seenPoint = true;
            continue;
        }
        if (c < '0' || c > '9') return std::nullopt;
        ++digits;
        if (c != '0') seenNonZero = true;
        if (seenNonZero) ++significant;
    }
    if (digits == 0 || significant > kMaxSignificantDigits) return std::nullopt;

    // from_chars takes no leading '+'; it reads the rest exactly as checked.
    std::string_view body = text.front() == '+' ? text.substr(1) : text;
    double value = 0;
    const auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
    if (ec != std::errc() || end != body.data() + body.size()) return std::nullopt;
    return value;
}

}  // namespace lanchou::xls
