/*
 * Reads the tax columns' cells strictly: every reader first trims blanks with Trim, then accepts a
 * fixed set of forms and gives nullopt for the rest. amount() turns a decimal text into fen
 * through PlainAmount, which stops as soon as the value passes limit. Only for workbook Number
 * cells does it retry through the 15-digit text a spreadsheet shows. yesNo() and mergeBonus()
 * match Chinese words exactly and English words through HeaderMatcher::isFieldName; month() parses
 * a four-digit year followed by a separator form or a 年/月/日 form.
 */
#include "cli/compute/TaxCellReader.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "cli/layout/HeaderMatcher.h"

namespace lanchou::cli {
namespace {

using taxlaw::Fen;

bool Digit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trim(std::string_view s) {
    // The header's rules for blanks serve cells as well; no unit here.
    while (!s.empty() &&
           (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n'))
        s.remove_prefix(1);
    while (!s.empty() &&
           (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    // A three-byte blank at either end is peeled and Trim runs again, so ASCII and wide blanks may
    // be mixed in any order.
    if (s.size() >= 3 && s.substr(0, 3) == "\u3000") return Trim(s.substr(3));
    if (s.size() >= 3 && s.substr(s.size() - 3) == "\u3000") return Trim(s.substr(0, s.size() - 3));
    return s;
}

std::optional<Fen> PlainAmount(std::string_view s, Fen limit) {
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    Fen whole = 0;
    std::size_t i = 0;
    // A whole part above limit/100 + 1 already puts the value past limit, so digits stop there and
    // whole never grows with a long run of digits: with limit 100000 fen the bound is 1001.
    const Fen wholeLimit = limit / 100 + 1;
    for (; i < s.size() && Digit(s[i]); ++i) {
        whole = whole * 10 + (s[i] - '0');
        if (whole > wholeLimit) return std::nullopt;
    }
    const std::size_t wholeDigits = i;
    Fen fen = 0;
    std::size_t decimals = 0;
    if (i < s.size() && s[i] == '.') {
        for (++i; i < s.size() && Digit(s[i]); ++i, ++decimals) {
            // The first two decimals are fen; later ones must be 0: "1.230" is 123 fen, "1.235"
            // gives nothing.
            if (decimals < 2) {
                fen = fen * 10 + (s[i] - '0');
            } else if (s[i] != '0') {
                return std::nullopt;  // not a whole number of fen
            }
        }
    }
    // Trailing text fails, as does text with no digit at all ("", "-", "."); ".5" passes as 50
    // fen.
    if (i != s.size() || wholeDigits + decimals == 0) return std::nullopt;
    // Scales to two decimals: "1.5" has fen 5, which becomes 50, so 150 in all.
    for (; decimals < 2; ++decimals) fen *= 10;
    const Fen value = whole * 100 + fen;
    // The limit bounds the magnitude; the sign is applied after.
    if (value > limit) return std::nullopt;
    return negative ? -value : value;
}

// Reads a number of 1..4 digits at s[i], moving i past it.
int Number(std::string_view s, std::size_t& i, std::size_t most) {
    int v = 0;
    std::size_t n = 0;
    for (; i < s.size() && Digit(s[i]) && n < most; ++i, ++n) v = v * 10 + (s[i] - '0');
    // A digit right after the most allowed also fails, so a five-digit year is not read as its
    // first four.
    return n == 0 || (i < s.size() && Digit(s[i])) ? -1 : v;
}

bool Take(std::string_view s, std::size_t& i, std::string_view what) {
    if (s.substr(i, what.size()) != what) return false;
    i += what.size();
    return true;
}

bool SameNoCase(std::string_view a, std::string_view b) { return HeaderMatcher::isFieldName(a, b); }

}  // namespace

bool TaxCellReader::blank(std::string_view text) { return Trim(text).empty(); }

std::optional<Fen> TaxCellReader::amount(std::string_view text, CellKind kind, Fen limit) {
    const std::string_view s = Trim(text);
    // A blank cell is 0 fen, whatever its kind.
    if (s.empty()) return Fen{0};
    if (auto v = PlainAmount(s, limit)) return v;
    if (kind != CellKind::Number) return std::nullopt;
    // A double's shortest text may carry the binary rounding of a formula
    // (0.30000000000000004); a spreadsheet shows 15 digits.
    const double d = std::strtod(std::string(s).c_str(), nullptr);
    char shown[64];
    // 0.30000000000000004 prints as 0.3 and reads as 30 fen; values that %.15g writes with an
    // exponent (1e-05) are refused by PlainAmount and give nothing.
    std::snprintf(shown, sizeof shown, "%.15g", d);
    return PlainAmount(shown, limit);
}

std::optional<bool> TaxCellReader::yesNo(std::string_view text) {
    const std::string_view s = Trim(text);
    if (s.empty() || s == "否" || s == "0") return false;
    if (s == "是" || s == "1") return true;
    for (std::string_view no : {"no", "n", "false"})
        if (SameNoCase(s, no)) return false;
    for (std::string_view yes : {"yes", "y", "true"})
        if (SameNoCase(s, yes)) return true;
    return std::nullopt;
}

std::optional<bool> TaxCellReader::mergeBonus(std::string_view text) {
    const std::string_view s = Trim(text);
    if (s.empty() || s == "单独" || s == "单独计税" || SameNoCase(s, "separate")) return false;
    if (s == "合并" || s == "合并计税" || SameNoCase(s, "merge") || SameNoCase(s, "merged"))
        return true;
    return std::nullopt;
}

std::optional<TaxCellReader::YearMonth> TaxCellReader::month(std::string_view text) {
    const std::string_view s = Trim(text);
    std::size_t i = 0;
    const int year = Number(s, i, 4);
    if (year < 1000 || i != 4) return std::nullopt;
    if (Take(s, i, "-") || Take(s, i, "/") || Take(s, i, ".")) {
        // The separator is remembered so a day must use the same one: "2026-03/01" fails.
        const char sep = s[i - 1];
        const int month = Number(s, i, 2);
        if (month < 1 || month > 12) return std::nullopt;
        if (i < s.size() && s[i] == sep) {
            ++i;
            const int day = Number(s, i, 2);
            if (day < 1 || day > 31) return std::nullopt;
            // A date cell may carry a time of day.
            if (i < s.size() && s[i] != ' ' && s[i] != 'T') return std::nullopt;
            // Whatever follows the space or T is skipped unread, as in "2026-03-01 08:00:00".
            i = s.size();
        }
        if (i != s.size()) return std::nullopt;
        return YearMonth{year, month};
    }
    // Without a separator the form must be 年 then 月, with an optional day that must end the text
    // with 日.
    if (!Take(s, i, "年")) return std::nullopt;
    const int month = Number(s, i, 2);
    if (month < 1 || month > 12 || !Take(s, i, "月")) return std::nullopt;
    if (i < s.size()) {
        const int day = Number(s, i, 2);
        if (day < 1 || day > 31 || !Take(s, i, "日") || i != s.size()) return std::nullopt;
    }
    return YearMonth{year, month};
}

}  // namespace lanchou::cli
