/*
 * Slow reference readers that the fuzzers compare the production number readers against.
 * Hand-written loops decide the grammar, and strtod in the C locale gives the value. The
 * leading-number reader drops blanks, reads &H and &O literals as signed 16- or 32-bit values, and
 * otherwise takes a decimal prefix with an optional e, E, d or D exponent. The strict decimal
 * reader takes the whole text: a sign, digits, and at most one point.
 */
#include "ReferenceNumbers.h"

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace lanchou::fuzz {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int DigitValue(char c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // 99 is above any radix, so a non-digit ends the digit run.
    return 99;
}

}  // namespace

double StrToDouble(const std::string& text) {
    // The C locale is built once, so '.' is the decimal point whatever the process locale is.
    static locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    return strtod_l(text.c_str(), nullptr, c);
}

payroll::LeadingNumber ReferenceLeadingNumber(std::string_view text) {
    std::string s;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n') s += c;

    if (!s.empty() && s[0] == '&') {
        if (s.size() < 2) return {};
        const char kind = s[1];
        const int radix = kind == 'h' || kind == 'H' ? 16 : kind == 'o' || kind == 'O' ? 8 : 0;
        if (radix == 0) return {};
        std::string digits;
        for (std::size_t i = 2; i < s.size() && DigitValue(s[i]) < radix; ++i) digits += s[i];
        // Leading zeros are stripped before the length test, so "&H00000000FF" counts two digits.
        const std::size_t first = digits.find_first_not_of('0');
        digits = first == std::string::npos ? "" : digits.substr(first);
        // 32 bits: at most 8 hex or 11 octal digits, and then within 0xFFFFFFFF.
        if (digits.size() > (radix == 16 ? 8u : 11u))
            return {std::numeric_limits<double>::infinity(), true};
        std::uint64_t v = 0;
        for (char c : digits) v = v * std::uint64_t(radix) + std::uint64_t(DigitValue(c));
        if (v > 0xFFFFFFFFu) return {std::numeric_limits<double>::infinity(), true};
        std::int64_t signedValue = std::int64_t(v);
        // Values up to 0xFFFF wrap as 16-bit: &HFFFF gives -1 and &H8000 gives -32768. Larger
        // values wrap as 32-bit: &H10000 stays 65536 and &HFFFFFFFF gives -1.
        if (v <= 0xFFFF) {
            if (signedValue >= 0x8000) signedValue -= 0x10000;
        } else if (signedValue >= 0x80000000LL) {
            signedValue -= 0x100000000LL;
        }
        return {double(signedValue), false};
    }

    std::size_t i = 0;
    std::string number;
    // After an optional sign, digits and one point are taken; a second point ends the number.
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) number += s[i++];
    bool point = false, digit = false;
    for (; i < s.size(); ++i) {
        if (IsDigit(s[i])) {
            digit = true;
        } else if (s[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
        number += s[i];
    }
    // Only a sign or a point, with no digit, reads as no number.
    if (!digit) return {};
    // The exponent is joined only when a digit follows, so "1e+" reads as 1; d is rewritten as e,
    // so "1.5d2" reads as 150.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        std::size_t j = i + 1;
        std::string exponent = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) exponent += s[j++];
        if (j < s.size() && IsDigit(s[j])) {
            while (j < s.size() && IsDigit(s[j])) exponent += s[j++];
            number += exponent;
        }
    }
    const double v = StrToDouble(number);
    // An overflow to infinity is flagged.
    return {v, std::isinf(v)};
}

std::optional<double> ReferenceReadDecimal(std::string_view text) {
    std::size_t i = 0;
    // The text is not trimmed, so a blank or an exponent makes it no number.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    int digits = 0, points = 0;
    for (std::size_t k = i; k < text.size(); ++k) {
        if (IsDigit(text[k])) {
            ++digits;
        } else if (text[k] == '.') {
            ++points;
        } else {
            return std::nullopt;
        }
    }
    // "." and "1.2.3" are refused, while "5." and ".5" are accepted.
    if (digits == 0 || points > 1) return std::nullopt;
    const double v = StrToDouble(std::string(text));
    // A value beyond the double range, such as a 400-digit integer, comes back from strtod as
    // infinity and is refused.
    if (std::isinf(v)) return std::nullopt;
    return v;
}

}  // namespace lanchou::fuzz
