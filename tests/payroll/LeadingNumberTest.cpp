/*
 * Checks, through parameterised GoogleTest tables, how the number at the start of a text is read
 * by ParseLeadingNumber and ReadLeadingNumber. ReadingTable runs every ReadingCase through both
 * functions and demands the same value from each with the out-of-range flag clear, so the two
 * readers must agree wherever the number fits a double. OutOfRangeReading feeds texts whose number
 * cannot be held and expects the flag set and an infinite value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "payroll/LeadingNumber.h"
#include "payroll/PayrollCalculator.h"

namespace lanchou::payroll {
namespace {

struct ReadingCase {
    std::string text;
    double value;
};

// Prints a case as its quoted text, so a failing row shows the input rather than raw bytes.
void PrintTo(const ReadingCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class ReadingTable : public ::testing::TestWithParam<ReadingCase> {};

TEST_P(ReadingTable, ReadsTheLeadingNumber) {
    const ReadingCase& c = GetParam();
    // EXPECT_EQ compares doubles exactly, so each listed value must be the nearest double to what
    // the text spells; "0.1" and the longer decimal of the double 0.1 both give 0.1.
    EXPECT_EQ(ParseLeadingNumber(c.text), c.value);
    LeadingNumber n = ReadLeadingNumber(c.text);
    EXPECT_FALSE(n.outOfRange);
    EXPECT_EQ(n.value, c.value);
}

// Reading stops at the first character that cannot continue the number: "1,234.50" gives 1 and
// "1.2.3" gives 1.2. A text with no leading number, such as "abc" or "¥100", gives 0. Hex after &H
// is signed 16-bit while it fits four digits, so &HFFFF is -1 but &H10000 is 65536.
INSTANTIATE_TEST_SUITE_P(Documented, ReadingTable,
                         ::testing::Values(ReadingCase{"", 0}, ReadingCase{"1 500", 1500},
                                           ReadingCase{"- 5", -5}, ReadingCase{".5", 0.5},
                                           ReadingCase{"12.5元", 12.5}, ReadingCase{"1.2.3", 1.2},
                                           ReadingCase{"3e2", 300}, ReadingCase{"1,234.50", 1},
                                           ReadingCase{"¥100", 0}, ReadingCase{"abc", 0},
                                           ReadingCase{"&H10", 16}, ReadingCase{"&HFFFF", -1},
                                           ReadingCase{"&H10000", 65536}, ReadingCase{"5千", 5}));

INSTANTIATE_TEST_SUITE_P(Blanks, ReadingTable,
                         ::testing::Values(ReadingCase{" \t\n1 2\t3\n4 ", 1234},
                                           ReadingCase{"1 . 5", 1.5}, ReadingCase{"1 e 2", 100},
                                           ReadingCase{"& h 1 0", 16},
                                           // only blank, tab and line feed are dropped
                                           ReadingCase{"1\r2", 1}, ReadingCase{"1\u30002", 1},
                                           ReadingCase{"   ", 0}));

// D works as an exponent letter just as E does, so "2D3" is 2000. Underflow is not out of range:
// "1e-999" and a 1 four hundred places after the point read as 0 with the flag clear. The 30-digit
// integer rounds to its nearest double.
INSTANTIATE_TEST_SUITE_P(
    Decimals, ReadingTable,
    ::testing::Values(ReadingCase{"+7", 7}, ReadingCase{"+.5", 0.5}, ReadingCase{"5.", 5},
                      ReadingCase{"-0.25", -0.25}, ReadingCase{".", 0}, ReadingCase{"-", 0},
                      ReadingCase{"+-1", 0}, ReadingCase{"e5", 0}, ReadingCase{"2D3", 2000},
                      ReadingCase{"2d-1", 0.2}, ReadingCase{"1E+2", 100},
                      // an exponent letter without digits is not part of the number
                      ReadingCase{"5e", 5}, ReadingCase{"5e+", 5}, ReadingCase{"5Dx", 5},
                      ReadingCase{"1.5e2.5", 150}, ReadingCase{"0.1", 0.1},
                      ReadingCase{"0.1000000000000000055511151231257827", 0.1},
                      ReadingCase{"00012", 12}, ReadingCase{"1e-999", 0},
                      ReadingCase{"0." + std::string(400, '0') + "1", 0},
                      ReadingCase{"123456789012345678901234567890", 1.2345678901234568e29}));

// At most 32 significant bits are kept, and the top bit of a 16- or 32-bit value is a sign: &H8000
// is -32768 and &H80000000 is -2147483648, while &O200000, with 17 bits, is 65536. A digit invalid
// for the base ends the number, so "&O8" and "&H" give 0 and "&H1G" gives 1. A sign before & is
// not accepted.
INSTANTIATE_TEST_SUITE_P(
    HexAndOctal, ReadingTable,
    ::testing::Values(ReadingCase{"&h1f", 31}, ReadingCase{"&o17", 15}, ReadingCase{"&O8", 0},
                      ReadingCase{"&H7FFF", 32767}, ReadingCase{"&H8000", -32768},
                      ReadingCase{"&H7FFFFFFF", 2147483647},
                      ReadingCase{"&H80000000", -2147483648.0}, ReadingCase{"&HFFFFFFFF", -1},
                      ReadingCase{"&O177777", -1}, ReadingCase{"&O200000", 65536},
                      ReadingCase{"&H", 0}, ReadingCase{"&Hxyz", 0}, ReadingCase{"&X1", 0},
                      ReadingCase{"&", 0}, ReadingCase{"&H1G", 1},
                      // leading zeros do not count against the 32 bits
                      ReadingCase{"&H000000010", 16}, ReadingCase{"-&H10", 0}));

class OutOfRangeReading : public ::testing::TestWithParam<std::string> {};

TEST_P(OutOfRangeReading, IsReportedNotRead) {
    LeadingNumber n = ReadLeadingNumber(GetParam());
    EXPECT_TRUE(n.outOfRange);
    // The value is infinite, not the largest double, so the failure stays visible even where only
    // the value is looked at.
    EXPECT_TRUE(std::isinf(n.value));
}

// Too large a decimal exponent or too many integer digits overflows, as does hex or octal needing
// more than 32 bits: &H100000000 and &O40000000000 both need 33.
INSTANTIATE_TEST_SUITE_P(Entries, OutOfRangeReading,
                         ::testing::Values("1E999", "-1e999", "1D400", "1e99999999999999999999",
                                           "1" + std::string(400, '0'), "&H100000000",
                                           "&H123456789", "&O40000000000"));

}  // namespace
}  // namespace lanchou::payroll
