/*
 * ReadSpreadsheetAmount turns an amount printed the way spreadsheets print it into plain digits,
 * keeping the digits after the point exactly as shown. Thousands grouping in threes, a ¥, ￥ or RMB
 * before the number or the sign, a trailing 元, full-width digits and surrounding blanks are all
 * taken off. A comma group other than three digits, a full-width comma, a trailing point, a second
 * point, a dollar sign, a multiplier such as 千, a sign or unit alone, or text after 元 makes it
 * refuse.
 */
#include "cli/compute/SpreadsheetAmount.h"

#include <gtest/gtest.h>

namespace lanchou::cli {
namespace {

TEST(SpreadsheetAmount, ReadsAmountsAsPrintedDigitForDigit) {
    struct Case {
        const char* text;
        const char* plain;  // nullptr: not an amount as spreadsheets print it
    } cases[] = {
        {"5,000.00", "5000.00"},
        {"1,234,567.891", "1234567.891"},
        {"999", "999"},
        {"-5,000", "-5000"},
        {"¥5,000.00", "5000.00"},
        {"￥ 5000", "5000"},
        {"RMB1,000", "1000"},
        {"￥-1,000.5", "-1000.5"},
        {"-￥1,000.5", "-1000.5"},
        {"5000元", "5000"},
        {" 5,000.00 元 ", "5000.00"},
        {"５，０００", nullptr},  // a full-width comma is no grouping
        {"５０００．５", "5000.5"},
        {"\u3000１２,３４５\u3000", "12345"},
        {"5,00", nullptr},
        {"50,000,00", nullptr},
        {"1234,567", nullptr},
        {",500", nullptr},
        {"5,000.", nullptr},
        {"5.000.00", nullptr},
        {"$5,000", nullptr},
        {"5千", nullptr},
        {"元", nullptr},
        {"￥", nullptr},
        {"5000元整", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        std::string plain;
        const bool read = ReadSpreadsheetAmount(c.text, plain);
        EXPECT_EQ(read, c.plain != nullptr) << c.text;
        // On a refusal, whatever ended up in plain is not checked.
        if (c.plain && read) {
            EXPECT_EQ(plain, c.plain) << c.text;
        }
    }
}

}  // namespace
}  // namespace lanchou::cli
