/*
 * Feeds each text to one Utf8Validator in two blocks, split at every offset from 0 to its length,
 * and checks that the fault offset, counted from the start of the whole text, and for valid texts
 * complete(), come out the same wherever the split falls. The cases run from valid ASCII, Chinese
 * and four-byte text to invalid byte runs, overlong forms, a surrogate, a value above the code
 * range, a lone continuation byte and a text cut off inside a character.
 */
#include "cli/text/Utf8Validator.h"

#include <gtest/gtest.h>

#include <string>

namespace lanchou::cli {
namespace {

struct Utf8Case {
    const char* title;
    std::string text;
    std::size_t fault;  // offset of the byte where the text stops being UTF-8, or kValid
    // Whether the text ends on a whole character; checked only for valid texts.
    bool complete;
};

// gtest names each case by its title in output instead of printing its bytes.
void PrintTo(const Utf8Case& c, std::ostream* os) { *os << c.title; }

class Utf8Check : public ::testing::TestWithParam<Utf8Case> {};

// Every split of the text into two blocks gives the same verdict.
TEST_P(Utf8Check, SameVerdictAtEverySplit) {
    const Utf8Case& c = GetParam();
    for (std::size_t split = 0; split <= c.text.size(); ++split) {
        // One validator for both blocks, so a character split between them carries over.
        Utf8Validator v;
        std::size_t fault = v.check(c.text.data(), split);
        if (fault == Utf8Validator::kValid) {
            // The second block counts from the split: lone_continuation split at 5 reports 3 here,
            // giving 8.
            fault = v.check(c.text.data() + split, c.text.size() - split);
            if (fault != Utf8Validator::kValid) fault += split;
        }
        EXPECT_EQ(fault, c.fault) << "split at " << split;
        if (c.fault == Utf8Validator::kValid) {
            EXPECT_EQ(v.complete(), c.complete) << "split at " << split;
        }
    }
}

constexpr std::size_t kValid = Utf8Validator::kValid;

INSTANTIATE_TEST_SUITE_P(
    Texts, Utf8Check,
    ::testing::Values(
        Utf8Case{"ascii_longer_than_a_word", "BasicSalary,Bonus,WorkingDays\r\n", kValid, true},
        Utf8Case{"chinese", "基本薪资,奖金\n张三,5000\n", kValid, true},
        Utf8Case{"private_use_and_four_bytes", "社保\uE7AC代缴 \U0001F600", kValid, true},
        Utf8Case{"gbk_caption", "\xBB\xF9\xB1\xBE\xD0\xBD\xD7\xCA", 0, true},
        Utf8Case{"gbk_after_ascii", "name,\xD5\xC5\xC8\xFD", 6, true},
        Utf8Case{"overlong_slash", "ab\xC0\xAF", 2, true},
        Utf8Case{"overlong_three_bytes", "\xE0\x80\xAF", 1, true},
        Utf8Case{"surrogate", "x\xED\xA0\x80", 2, true},
        Utf8Case{"above_10FFFF", "\xF4\x90\x80\x80", 1, true},
        Utf8Case{"lone_continuation", "12345678\x80", 8, true},
        Utf8Case{"truncated_at_end", "基\xE6\x9C", kValid, false},
        Utf8Case{"ff_byte", "\xFF", 0, true}));

}  // namespace
}  // namespace lanchou::cli
