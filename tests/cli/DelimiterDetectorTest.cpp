#include "cli/input/DelimiterDetector.h"

#include <gtest/gtest.h>

namespace lanchou::cli {
namespace {

TEST(DelimiterDetector, CountsTheHeaderLineOutsideQuotes) {
    struct Case {
        const char* start;
        char expected;
    } cases[] = {
        {"姓名,基本薪资,奖金\n张三;5000;1\n", ','},
        {"姓名;基本薪资;奖金\r\n张三;5000;1\r\n", ';'},
        {"姓名\t基本薪资\t奖金\n", '\t'},
        {"\"a,b,c\";基本薪资\n", ';'},          // commas inside quotes do not count
        {"\"say \"\"x,y\"\"\"\t奖金\n", '\t'},  // nor inside doubled quotes
        {"\r\n\r\n姓名;奖金\n", ';'},           // blank lines before the header
        {"基本薪资\n1,2,3\n", ','},             // one column: the next line does not count
        {"a;b,c\n", ','},                       // a tie goes to the comma
        {"a;b\tc\n", ';'},
        {"", ','},
    };
    for (const Case& c : cases) EXPECT_EQ(DetectDelimiter(c.start), c.expected) << c.start;
}

}  // namespace
}  // namespace lanchou::cli
