#include "cli/compute/ReadingCheck.h"

#include <gtest/gtest.h>

#include "payroll/PayrollCalculator.h"

namespace lanchou::cli {
namespace {

// Each text with what the window's reading makes of it and why that is not
// the whole text; the value column ties the check to the reading rule itself.
TEST(ReadingCheck, NamesWhatTheReadingLeavesOut) {
    struct Case {
        const char* text;
        ReadingLoss loss;
        double value;
    } cases[] = {
        {"", ReadingLoss::None, 0},
        {"5000", ReadingLoss::None, 5000},
        {"-12.5", ReadingLoss::None, -12.5},
        {".5", ReadingLoss::None, 0.5},
        {"5.", ReadingLoss::None, 5},
        {"1 500", ReadingLoss::None, 1500},  // blanks are dropped by the rule
        {" 3 000 . 5 ", ReadingLoss::None, 3000.5},
        {"   ", ReadingLoss::None, 0},
        {"1E3", ReadingLoss::None, 1000},
        {"2d2", ReadingLoss::None, 200},
        {"&H10", ReadingLoss::None, 16},
        {"&o17", ReadingLoss::None, 15},
        {"3,000", ReadingLoss::Comma, 3},
        {"12,345.50", ReadingLoss::Comma, 12},
        {"3，000", ReadingLoss::Comma, 3},
        {"￥5000", ReadingLoss::CurrencySign, 0},
        {"¥5000", ReadingLoss::CurrencySign, 0},
        {"$5000", ReadingLoss::CurrencySign, 0},
        {"5000 RMB", ReadingLoss::CurrencySign, 5000},
        {"５０００", ReadingLoss::FullWidthDigits, 0},
        {"5０00", ReadingLoss::FullWidthDigits, 5},
        {"1.2.3", ReadingLoss::SecondPoint, 1.2},
        {"5000元", ReadingLoss::Unit, 5000},
        {"8 小时", ReadingLoss::Unit, 8},
        {"2天", ReadingLoss::Unit, 2},
        {"8h", ReadingLoss::Unit, 8},
        {"5000abc", ReadingLoss::TextAfterNumber, 5000},
        {"5e", ReadingLoss::TextAfterNumber, 5},
        {"1e+", ReadingLoss::TextAfterNumber, 1},
        {"&H1G", ReadingLoss::TextAfterNumber, 1},
        {"&x1", ReadingLoss::NotANumber, 0},
        {"abc", ReadingLoss::NotANumber, 0},
        {"-", ReadingLoss::NotANumber, 0},
        {".", ReadingLoss::NotANumber, 0},
        {"约5000", ReadingLoss::NotANumber, 0},
        // A sign or wide digit in text that shows no amount: just text.
        {"c1$08", ReadingLoss::NotANumber, 0},
        {"$abc", ReadingLoss::NotANumber, 0},
        {"第５组", ReadingLoss::NotANumber, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CheckReading(c.text), c.loss) << c.text;
        EXPECT_EQ(payroll::ParseLeadingNumber(c.text), c.value) << c.text;
    }
}

// A text the check passes reads the same with anything appended after a
// separator the rule stops at, i.e. the check's idea of "the number" agrees
// with the reading's on where it ends.
TEST(ReadingCheck, AgreesWithTheReadingOnWhereTheNumberEnds) {
    const char* whole[] = {"0",      "7",      "-0.25",  "123456789012345678",
                           "1e-400", "4.5D+3", "&HFFFF", "&O777",
                           "+.5",    "9 9"};
    for (const char* t : whole) {
        EXPECT_EQ(CheckReading(t), ReadingLoss::None) << t;
        const std::string longer = std::string(t) + "x";
        EXPECT_EQ(CheckReading(longer), ReadingLoss::TextAfterNumber) << longer;
        EXPECT_EQ(payroll::ParseLeadingNumber(longer), payroll::ParseLeadingNumber(t)) << longer;
    }
}

}  // namespace
}  // namespace lanchou::cli
