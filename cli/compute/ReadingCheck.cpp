/*
 * Tells why a cell's text does not read as a plain decimal amount. CheckReading() scans the text
 * with a Cursor that skips blanks anywhere. It accepts &H or &O numbers, or a signed decimal with
 * at most one point and an optional exponent. Text that is fully consumed gives None. Anything
 * left over goes to Classify(), which names the first cause in a fixed order: not a number, wide
 * digits, currency sign, comma, second point, unit, then any other trailing text.
 */
#include "cli/compute/ReadingCheck.h"

#include <array>

namespace lanchou::cli {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// Walks the text as the reading rule does: blanks, tabs and line feeds count
// for nothing wherever they stand.
class Cursor {
public:
    // A carriage return is no blank to the Cursor, so it ends a number like any other text.
    explicit Cursor(std::string_view t) : t_(t) { skip(); }
    bool atEnd() const { return i_ >= t_.size(); }
    char peek() const { return atEnd() ? '\0' : t_[i_]; }
    void advance() {
        ++i_;
        skip();
    }
    std::size_t mark() const { return i_; }
    void reset(std::size_t m) { i_ = m; }
    std::string_view rest() const { return t_.substr(i_); }

private:
    void skip() {
        while (i_ < t_.size() && IsBlank(t_[i_])) ++i_;
    }
    std::string_view t_;
    std::size_t i_ = 0;
};

bool ContainsFullWidthDigit(std::string_view s) {
    // U+FF10..U+FF19 are EF BC 90..99 in UTF-8.
    for (std::size_t i = 0; i + 2 < s.size(); ++i) {
        if (s[i] == '\xEF' && s[i + 1] == '\xBC' && static_cast<unsigned char>(s[i + 2]) >= 0x90 &&
            static_cast<unsigned char>(s[i + 2]) <= 0x99) {
            return true;
        }
    }
    return false;
}

constexpr std::array<std::string_view, 8> kCurrencySigns{"￥", "¥",   "$",   "€",
                                                         "£",  "RMB", "CNY", "＄"};
constexpr std::array<std::string_view, 13> kUnits{"元",     "圆", "块", "天", "日",  "小时", "时",
                                                  "个小时", "h",  "H",  "hr", "hrs", "%"};

bool ContainsCurrencySign(std::string_view s) {
    for (std::string_view sign : kCurrencySigns) {
        if (s.find(sign) != std::string_view::npos) return true;
    }
    return false;
}

// What follows the number is a unit and nothing else (blanks aside).
bool IsUnit(std::string_view rest) {
    std::string_view word;
    for (char c : rest) {
        if (!IsBlank(c)) {
            // rest.find(c) lands on the first non-blank, since c is the first non-blank. The word
            // then loses its trailing blanks and must equal a unit exactly, so "8 元" is Unit but
            // "8元整" is not.
            word = rest.substr(rest.find(c));
            break;
        }
    }
    while (!word.empty() && IsBlank(word.back())) word.remove_suffix(1);
    for (std::string_view unit : kUnits) {
        if (word == unit) return true;
    }
    return false;
}

// Without a number in front, a sign or a wide digit is the cause only where it
// leads the amount ("￥5000", "５０００"); in "c1$08" it is just text.
bool LeadsAnAmount(std::string_view s) {
    auto blanks = [&s] {
        while (!s.empty() && IsBlank(s[0])) s.remove_prefix(1);
    };
    blanks();
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) s.remove_prefix(1);
    blanks();
    for (std::string_view sign : kCurrencySigns) {
        if (StartsWith(s, sign)) {
            s.remove_prefix(sign.size());
            break;
        }
    }
    blanks();
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) s.remove_prefix(1);
    blanks();
    // Only the first three bytes are checked, that is, one wide character at the front.
    return (!s.empty() && IsDigit(s[0])) || ContainsFullWidthDigit(s.substr(0, 3));
}

// Wide digits and currency signs are reported even when no number was scanned, provided
// LeadsAnAmount accepts the text: "￥5000" gives CurrencySign, while "c1$08" gives NotANumber.
ReadingLoss Classify(std::string_view text, std::string_view rest, bool number, bool point) {
    if (!number && !LeadsAnAmount(text)) return ReadingLoss::NotANumber;
    if (ContainsFullWidthDigit(text)) return ReadingLoss::FullWidthDigits;
    if (ContainsCurrencySign(text)) return ReadingLoss::CurrencySign;
    if (!number) return ReadingLoss::NotANumber;
    // A comma right after the digits, as in "5,000", stops the scan at "5" and leaves ",000".
    if (StartsWith(rest, ",") || StartsWith(rest, "，")) return ReadingLoss::Comma;
    // For "1.2.3" the scan takes "1.2" and stops at the second point, leaving ".3".
    if (point && StartsWith(rest, ".")) return ReadingLoss::SecondPoint;
    if (IsUnit(rest)) return ReadingLoss::Unit;
    return ReadingLoss::TextAfterNumber;
}

}  // namespace

ReadingLoss CheckReading(std::string_view text) {
    if (IsPlainDecimal(text)) return ReadingLoss::None;

    Cursor in(text);
    if (in.atEnd()) return ReadingLoss::None;  // blanks only: an empty entry
    // &H and &O take hex or octal digits, so "&HFF" reads fully. An "&" followed by any other
    // character is reset and classified as not a number.
    if (in.peek() == '&') {
        const std::size_t m = in.mark();
        in.advance();
        const char kind = in.peek();
        if (kind == 'h' || kind == 'H' || kind == 'o' || kind == 'O') {
            in.advance();
            const bool hex = kind == 'h' || kind == 'H';
            while (!in.atEnd() &&
                   (hex ? IsHexDigit(in.peek()) : in.peek() >= '0' && in.peek() <= '7'))
                in.advance();
            if (in.atEnd()) return ReadingLoss::None;
            return Classify(text, in.rest(), true, false);
        }
        in.reset(m);
        return Classify(text, in.rest(), false, false);
    }
    // Blanks between digits vanish, so "5 000" reads fully as 5000.
    if (in.peek() == '+' || in.peek() == '-') in.advance();
    bool digit = false, point = false;
    while (!in.atEnd()) {
        const char c = in.peek();
        if (IsDigit(c)) {
            digit = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
        in.advance();
    }
    if (!digit) return Classify(text, in.rest(), false, false);
    const char e = in.peek();
    // An exponent letter needs digits after it: "1e5" reads fully, while "1e" is reset so that "e"
    // is left as trailing text.
    if (e == 'e' || e == 'E' || e == 'd' || e == 'D') {
        const std::size_t m = in.mark();
        in.advance();
        if (in.peek() == '+' || in.peek() == '-') in.advance();
        if (IsDigit(in.peek())) {
            while (IsDigit(in.peek())) in.advance();
        } else {
            in.reset(m);
        }
    }
    if (in.atEnd()) return ReadingLoss::None;
    return Classify(text, in.rest(), true, point);
}

}  // namespace lanchou::cli
