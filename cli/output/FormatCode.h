#pragma once

#include <string>
#include <string_view>

namespace lanchou::cli {

// Which of the input's number formats an output keeps: plain ones only, so
// that a carried figure shows as the clerk typed it and nothing surprising
// (a hidden value, a text section, a condition) comes with it.
class FormatCode {
public:
    // Currency, thousands, percent and fixed decimals, with an optional
    // negative section: "#,##0.00", "0%", "¥#,##0.00;[Red]-¥#,##0.00",
    // "[$¥-804]#,##0", "0.000".
    static bool isPlainNumber(std::string_view code);
    // Days, months, years, hours, minutes and seconds with separators:
    // "yyyy-mm-dd", "yyyy/m/d", "yyyy\"年\"m\"月\"d\"日\"", "hh:mm".
    static bool isPlainDate(std::string_view code);
    // The format a date is written in: its own when plain, else ISO.
    static std::string dateFormat(std::string_view code, bool withTime);
};

}  // namespace lanchou::cli
