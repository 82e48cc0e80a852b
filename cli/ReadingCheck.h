#pragma once

#include <string_view>

namespace lanchou::batch {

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

// Tells whether the reading uses all of `text`, and if not, why. Free of cost
// for the common case of a plain decimal or an empty cell.
ReadingLoss CheckReading(std::string_view text);

}  // namespace lanchou::batch
