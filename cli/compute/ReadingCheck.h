#pragma once

#include <array>
#include <string_view>

namespace lanchou::cli {

// Why the window's lenient reading of an entry (payroll/LeadingNumber) does
// not use the whole text, in the words a clerk would look for.
enum class ReadingLoss {
    None,             // read in full (blanks are dropped by the rule itself)
    FullWidthDigits,  // "５０００" reads as 0
    CurrencySign,     // "￥5000" reads as 0, "5000元" ... see Unit
    Comma,            // "3,000" reads as 3
    SecondPoint,      // "1.2.3" reads as 1.2
    Unit,             // "5000元", "8小时" read the number only
    TextAfterNumber,  // "5000abc"
    NotANumber,       // "abc" reads as 0
};

// What each byte is to IsPlainDecimal: 1 a digit, 2 the point, 0 anything else.
inline constexpr std::array<unsigned char, 256> kPlainDecimalClass = [] {
    std::array<unsigned char, 256> t{};
    for (char c = '0'; c <= '9'; ++c) t[static_cast<unsigned char>(c)] = 1;
    t['.'] = 2;
    return t;
}();

// True for the common texts the reading uses in full: empty, or an optional
// sign and digits with at most one point. Inline and without branches in its
// loop, so that a batch pays next to nothing for cells that are fine.
inline bool IsPlainDecimal(std::string_view text) {
    std::size_t i = !text.empty() && (text[0] == '-' || text[0] == '+');
    unsigned others = 0, points = 0, digits = 0;
    for (; i < text.size(); ++i) {
        const unsigned k = kPlainDecimalClass[static_cast<unsigned char>(text[i])];
        others += k == 0;
        points += k == 2;
        digits += k == 1;
    }
    return others == 0 && points <= 1 && (digits > 0 || text.empty());
}

// Tells whether the reading uses all of `text`, and if not, why.
ReadingLoss CheckReading(std::string_view text);

}  // namespace lanchou::cli
