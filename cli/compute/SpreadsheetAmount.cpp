/*
 * Parses a spreadsheet-printed amount left to right on a shrinking view and appends to plain as it
 * goes. It takes blanks, a minus, then a currency sign with blanks and a second chance for the
 * minus. Then come the integer part with optional comma groups, a point and decimals, and finally
 * blanks and 元; the text must be used up. Full-width digits and point become ASCII on the way, so
 * "￥-5,000.00元" gives "-5000.00".
 */
#include "cli/compute/SpreadsheetAmount.h"

#include <array>

namespace lanchou::cli {
namespace {

bool Take(std::string_view& s, std::string_view p) {
    if (s.substr(0, p.size()) != p) return false;
    s.remove_prefix(p.size());
    return true;
}

void SkipBlanks(std::string_view& s) {
    while (Take(s, " ") || Take(s, "\t") || Take(s, "\u00A0") || Take(s, "\u3000")) {
    }
}

// A digit, ASCII or full-width (U+FF10..U+FF19, EF BC 90..99), as 0..9; -1 for none.
int DigitAt(std::string_view s, std::size_t* length) {
    if (!s.empty() && s[0] >= '0' && s[0] <= '9') {
        *length = 1;
        return s[0] - '0';
    }
    if (s.size() >= 3 && s[0] == '\xEF' && s[1] == '\xBC') {
        const auto b = static_cast<unsigned char>(s[2]);
        if (b >= 0x90 && b <= 0x99) {
            *length = 3;
            return b - 0x90;
        }
    }
    return -1;
}

// Digits into `out`; returns how many.
std::size_t TakeDigits(std::string_view& s, std::string& out) {
    std::size_t n = 0, length = 0;
    // DigitAt sets length to 1 or 3 bytes, so one loop takes ASCII and full-width digits alike.
    for (int d; (d = DigitAt(s, &length)) >= 0; ++n) {
        out += char('0' + d);
        s.remove_prefix(length);
    }
    return n;
}

bool TakeMinus(std::string_view& s) { return Take(s, "-") || Take(s, "\uFF0D"); }

bool TakeCurrency(std::string_view& s) {
    return Take(s, "\u00A5") || Take(s, "\uFFE5") || Take(s, "RMB");
}

}  // namespace

bool ReadSpreadsheetAmount(std::string_view s, std::string& plain) {
    plain.clear();
    SkipBlanks(s);
    bool negative = TakeMinus(s);
    SkipBlanks(s);
    if (TakeCurrency(s)) {
        SkipBlanks(s);
        // A minus after the currency sign is taken only when none came before: in "-￥-5" the
        // second minus is left, and the digits test then fails.
        if (!negative) negative = TakeMinus(s);
        SkipBlanks(s);
    }
    if (negative) plain += '-';
    // The integer part: digits, or 1 to 3 digits and groups of ",ddd".
    const std::size_t first = TakeDigits(s, plain);
    if (first == 0) return false;
    if (!s.empty() && s[0] == ',') {
        // Comma groups need 1 to 3 leading digits and exactly 3 after each comma: "1234,567",
        // "1,23" and "1,2345" all fail.
        if (first > 3) return false;
        while (Take(s, ",")) {
            if (TakeDigits(s, plain) != 3) return false;
        }
    }
    if (Take(s, ".") || Take(s, "\uFF0E")) {
        plain += '.';
        // "5." fails; on any failure plain keeps whatever part was already built.
        if (TakeDigits(s, plain) == 0) return false;
    }
    SkipBlanks(s);
    if (Take(s, "元")) SkipBlanks(s);
    return s.empty();
}

}  // namespace lanchou::cli
