/*
 * Checks HeaderMatcher on CSV headings. entryNamed maps one heading to an entry number and reports
 * whether it matched as a Chinese caption or an English field name. match maps a whole header row
 * to columnOf by entry, the unmatched columns and a HeaderStyle, and resultHeading gives the
 * heading written for each result. Columns are 0-based in the returned values and 1-based in
 * messages.
 */
#include "cli/layout/HeaderMatcher.h"

#include <gtest/gtest.h>

#include <vector>

#include "cli/diag/BatchError.h"

namespace lanchou::cli {
namespace {

TEST(HeaderMatcher, NamesCaptionsBlanksCaseAndUnits) {
    // Names ignore case and outer blanks, and captions also drop a unit in ASCII or full-width
    // brackets. An unclosed bracket, a unit alone, a partial caption, a name that is no entry, or
    // a name split by a space all match nothing.
    struct Case {
        const char* heading;
        int entry;
        bool byCaption;
    } cases[] = {
        {"BasicSalary", 0, false},
        {"basicsalary", 0, false},
        {"  WORKINGDAYS\t", 20, false},
        {"基本薪资", 0, true},
        {"\u3000基本薪资\u3000", 0, true},  // ideographic spaces
        {"基本薪资（元）", 0, true},
        {"基本薪资(元)", 0, true},
        {"病假天数 （天）", 16, true},
        {"平时加班(小时)", 11, true},
        {"Bonus (yuan)", 9, false},
        {"实际工作天数（天）  ", 20, true},
        {"基本薪资（元", -1, false},  // no closing bracket: not a unit
        {"（元）", -1, false},
        {"基本", -1, false},
        {"姓名", -1, false},
        {"Basic Salary", -1, false},
    };
    for (const Case& c : cases) {
        // Starts opposite to the expected value, so the check below passes only if entryNamed
        // wrote the flag.
        bool byCaption = !c.byCaption;
        EXPECT_EQ(HeaderMatcher::entryNamed(c.heading, &byCaption), c.entry) << c.heading;
        // On no match the flag is left unchecked.
        if (c.entry >= 0) {
            EXPECT_EQ(byCaption, c.byCaption) << c.heading;
        }
    }
}

TEST(HeaderMatcher, MatchFindsColumnsUnknownHeadingsAndStyle) {
    std::vector<std::string_view> header{"工号",  "基本薪资（元）", "",
                                         "bonus", "奖金率",         "病假天数"};
    // Column 1 names entry 0 through its unit, column 3 is bonus (entry 9) and column 5 is entry
    // 16; 工号 and 奖金率 stay unmatched.
    HeaderMatch m = HeaderMatcher::match(header, "in.csv:1");
    EXPECT_EQ(m.columnOf[0], 1);
    EXPECT_EQ(m.columnOf[9], 3);
    EXPECT_EQ(m.columnOf[16], 5);
    EXPECT_EQ(m.columnOf[20], -1);
    EXPECT_EQ(m.unmatched, (std::vector<std::size_t>{0, 4}));  // the empty heading is no name
    EXPECT_EQ(m.style(), HeaderStyle::Captions);

    // Two English names against one caption give Names; one of each gives Captions, as two
    // captions against one did above.
    std::vector<std::string_view> names{"BasicSalary", "Bonus", "病假天数"};
    EXPECT_EQ(HeaderMatcher::match(names, "x").style(), HeaderStyle::Names);
    std::vector<std::string_view> tie{"BasicSalary", "奖金"};
    EXPECT_EQ(HeaderMatcher::match(tie, "x").style(), HeaderStyle::Captions);
}

TEST(HeaderMatcher, ResultHeadingsAreDistinctFromEntryHeadings) {
    for (HeaderStyle style : {HeaderStyle::Names, HeaderStyle::Captions}) {
        for (std::size_t r = 0; r < 12; ++r) {
            const std::string_view h = HeaderMatcher::resultHeading(r, style);
            // Our own output read again must not take a result for an entry.
            EXPECT_EQ(HeaderMatcher::entryNamed(h), -1) << h;
        }
    }
    EXPECT_EQ(HeaderMatcher::resultHeading(7, HeaderStyle::Names), "GrossPayable");
    EXPECT_EQ(HeaderMatcher::resultHeading(7, HeaderStyle::Captions), "应付总额");
}

TEST(HeaderMatcher, RefusesAHeaderNamingNoEntryWithTheAcceptedNames) {
    // GBK bytes read as something else look like this: nothing matches.
    std::vector<std::string_view> header{"\xE5\x9F\xBA", "abc"};
    try {
        HeaderMatcher::match(header, "pay.csv:1");
        FAIL() << "accepted";
    } catch (const BatchError& e) {
        const std::string what = e.what();
        EXPECT_EQ(what.rfind("pay.csv:1: ", 0), 0u) << what;
        EXPECT_NE(what.find("BasicSalary (基本薪资)"), std::string::npos) << what;
        EXPECT_NE(what.find("WorkingDays (实际工作天数)"), std::string::npos) << what;
        EXPECT_NE(what.find("--encoding"), std::string::npos) << what;
    }
}

TEST(HeaderMatcher, RefusesTwoColumnsForOneEntryEvenWithUnits) {
    // 奖金（元） and BONUS both name entry 9 at 0-based columns 0 and 2, which the message gives as
    // columns 1 and 3.
    std::vector<std::string_view> header{"奖金（元）", "x", "BONUS"};
    try {
        HeaderMatcher::match(header, "pay.csv:3");
        FAIL() << "accepted";
    } catch (const BatchError& e) {
        EXPECT_STREQ(e.what(), "pay.csv:3: columns 1 and 3 both hold Bonus (奖金)");
    }
}

}  // namespace
}  // namespace lanchou::cli
