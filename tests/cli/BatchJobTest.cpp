/*
 * Drives BatchJob over in-memory CSV text and checks the rows it writes and the exact messages it
 * prints, which go to a temporary file and are read back. Cases cover matching columns by entry
 * name or caption, unknown columns carried through, rows kept with empty results, strict mode, and
 * input refused with a BatchError.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "BatchTestSupport.h"
#include "cli/compute/BatchJob.h"
#include "cli/diag/BatchError.h"
#include "cli/diag/MessageCatalogue.h"
#include "cli/input/CsvReader.h"

namespace lanchou::cli {
namespace {

using testing::CollectingWriter;
using testing::Rows;
using testing::StringSource;

// The twelve result columns, in the order they are appended after every input column of the header
// row.
const std::vector<std::string> kResultHeader{
    "WeekdayOvertimePay",     "WeekendOvertimePay", "HolidayOvertimePay", "AbsenceDeduction",
    "PersonalLeaveDeduction", "SickLeaveDeduction", "LateEarlyDeduction", "GrossPayable",
    "SocialInsurance",        "HousingFund",        "IncomeTax",          "NetPay"};

// Taking the first vector by value leaves the caller's copy alone; tests build a whole expected
// row as input cells followed by results.
std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A row that cannot be computed gets twelve empty cells where the results would be.
const std::vector<std::string> kNoResults(12, "");

// Messages in Chinese for one test, then English again.
struct ChineseMessages {
    ChineseMessages() { MessageCatalogue::use(LANCHOU_MESSAGES_FOLDER, "zh_CN"); }
    // The destructor runs on any way out of the test, a failed ASSERT included, so later tests see
    // English messages again.
    ~ChineseMessages() { MessageCatalogue::use(LANCHOU_MESSAGES_FOLDER, "C"); }
};

// Runs a job over the text; messages go to a temporary file and come back.
struct JobRun {
    bool allComputed = false;
    Rows rows;
    std::string messages;
};

// Every message is prefixed with the file name passed here; job.run returns whether every row was
// computed.
JobRun RunJob(const std::string& csv, JobOptions options = {}) {
    StringSource source(csv, 5);
    CsvReader reader(source, "team.csv");
    CollectingWriter writer;
    std::FILE* diag = std::tmpfile();
    BatchJob job("team.csv", diag, options);
    JobRun r;
    r.allComputed = job.run(reader, writer);
    r.rows = writer.rows;
    // The job leaves the file position after what it wrote; without the rewind fread would return
    // nothing.
    std::rewind(diag);
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, diag)) > 0) r.messages.append(buf, n);
    std::fclose(diag);
    return r;
}

TEST(BatchJob, ColumnsByNameOrCaptionOthersCarriedThrough) {
    JobRun r = RunJob(
        "工号,basicsalary, 应付房补 ,AssessedPostAllowance,姓名,DutyAllowance,RegionalAllowance,"
        "PostAllowance,住宿津贴,MealAllowance,Bonus,WeekdayOvertimeHours,WeekendOvertimeHours,"
        "HolidayOvertimeHours,AbsenceDays,事假天数,SickLeaveDays,LateEarlyHours,"
        "LodgingServiceFee,OtherDeductions\r\n"
        "E01,5000,500,500,\"王, 五\",300,200,100,150,250,1000,10,8,4,1,2,1,2,100,50\r\n");
    EXPECT_TRUE(r.allComputed);
    EXPECT_EQ(r.messages,
              "lanchou-batch: team.csv:1: column 1 “工号” names no payroll entry; it is carried "
              "through unchanged\n"
              "lanchou-batch: team.csv:1: column 5 “姓名” names no payroll entry; it is carried "
              "through unchanged\n");
    ASSERT_EQ(r.rows.size(), 2u);
    // Header cells are written back as given, although basicsalary matched in lower case and the
    // spaces around the caption did not stop it matching.
    EXPECT_EQ(r.rows[0][1], "basicsalary");
    EXPECT_EQ(r.rows[0][2], " 应付房补 ");
    EXPECT_EQ(r.rows[0].size(), 20u + 12u);
    EXPECT_EQ(std::vector<std::string>(r.rows[0].begin() + 20, r.rows[0].end()), kResultHeader);
    EXPECT_EQ(r.rows[1],
              Concat({"E01",  "5000", "500", "500", "王, 五", "300", "200", "100", "150", "250",
                      "1000", "10",   "8",   "4",   "1",      "2",   "1",   "2",   "100", "50"},
                     {"517.24", "551.72", "413.79", "275.86", "551.72", "82.76", "68.97", "8353.44",
                      "480.00", "300.00", "531.02", "7042.42"}));
}

TEST(BatchJob, MissingWorkingDaysColumnMeansTheWindowsDefault) {
    JobRun r = RunJob("BasicSalary,WeekdayOvertimeHours\n3480,1\n");
    ASSERT_EQ(r.rows.size(), 2u);
    // 3480 / 21.75 / 8 = 20 an hour
    EXPECT_EQ(r.rows[1][2], "30.00");
    // 3200 / 20 / 8 is again 20 an hour; with three input columns the weekday overtime pay moves
    // to index 3.
    JobRun twenty = RunJob("BasicSalary,WeekdayOvertimeHours,实际工作天数\n3200,1,20\n");
    EXPECT_EQ(twenty.rows[1][3], "30.00");
}

TEST(BatchJob, BadRowsKeepTheirCellsGetNoResultsAndAreReported) {
    // In Chinese the calculation's messages are the window's own.
    ChineseMessages chinese;
    JobRun r = RunJob(
        "name,BasicSalary,WorkingDays\n"
        "ok,5000,21.75\n"
        "zero days,5000,0\n"
        "\"two\nlines\",1E999,21.75\n"
        "also ok,2500,\n"
        "short,100\n");
    EXPECT_FALSE(r.allComputed);
    ASSERT_EQ(r.rows.size(), 6u);
    // NetPay sits at index 14: three input columns plus its place 11 among the results.
    EXPECT_EQ(r.rows[1][14], "4265.00");
    EXPECT_EQ(r.rows[2], Concat({"zero days", "5000", "0"}, kNoResults));
    EXPECT_EQ(r.rows[3], Concat({"two\nlines", "1E999", "21.75"}, kNoResults));
    // An empty WorkingDays cell is the entry emptied, not the default.
    EXPECT_EQ(r.rows[4], Concat({"also ok", "2500", ""}, kNoResults));
    // A short row is padded; its missing WorkingDays cell is an empty entry.
    EXPECT_EQ(r.rows[5], Concat({"short", "100", ""}, kNoResults));
    EXPECT_EQ(r.messages,
              "lanchou-batch: team.csv:1：第 1 列“name”不是任何薪资项目；原样保留\n"
              "lanchou-batch: team.csv:3: “实际工作天数”读作 0，无法算出时薪。请在“实际工作天数”"
              "中填写不为 0 的天数。\n"
              "lanchou-batch: team.csv:4: “基本薪资”中的数字超出了可以计算的范围，请改正“基本薪资”"
              "。\n"
              "lanchou-batch: team.csv:6: “实际工作天数”读作 0，无法算出时薪。请在“实际工作天数”"
              "中填写不为 0 的天数。\n"
              "lanchou-batch: team.csv:7: “实际工作天数”读作 0，无法算出时薪。请在“实际工作天数”"
              "中填写不为 0 的天数。\n");
}

TEST(BatchJob, CellsReadInPartAreWarnedOnceEachAndStrictRefusesTheirRows) {
    const std::string csv =
        "BasicSalary,Bonus,WorkingDays\n"
        "\"3,000\",￥500,21.75\n"
        "5000,,22\n";
    JobRun lenient = RunJob(csv);
    EXPECT_TRUE(lenient.allComputed);
    // Computed exactly as the window would: 3 and 0.
    EXPECT_EQ(lenient.rows[1][3 + 7], "3.00");  // GrossPayable
    // Each partly read cell gets one warning naming its column, its text and the value taken.
    EXPECT_EQ(lenient.messages,
              "lanchou-batch: team.csv:2: column 1 (BasicSalary): “3,000” read as 3 (a comma "
              "ends the number)\n"
              "lanchou-batch: team.csv:2: column 2 (Bonus): “￥500” read as 0 (a currency sign "
              "ends the number)\n");

    JobOptions strict;
    strict.strict = true;
    // With strict set, the row with partly read cells keeps its cells, gets empty results and
    // makes the run report failure; the other row is still computed.
    JobRun refused = RunJob(csv, strict);
    EXPECT_FALSE(refused.allComputed);
    EXPECT_EQ(refused.rows[1], Concat({"3,000", "￥500", "21.75"}, kNoResults));
    EXPECT_EQ(refused.rows[2][3 + 11], "4265.00");  // NetPay of the row that reads in full
    EXPECT_NE(refused.messages.find("team.csv:2: the row is not computed (--strict)"),
              std::string::npos)
        << refused.messages;
}

TEST(BatchJob, ExtraCellsBeyondTheHeader) {
    // Row a's extra cells are empty and ignored; row b's non-empty extra cell refuses the row,
    // which keeps only its two header-width cells.
    JobRun r = RunJob("name,BasicSalary\na,1000,,\nb,1000,oops\n");
    EXPECT_FALSE(r.allComputed);
    ASSERT_EQ(r.rows.size(), 3u);
    EXPECT_EQ(r.rows[1][13], "870.00");  // empty trailing cells are harmless
    EXPECT_EQ(r.rows[2], Concat({"b", "1000"}, kNoResults));
    EXPECT_NE(r.messages.find("team.csv:3:"), std::string::npos);
}

struct UnusableCase {
    const char* title;
    std::string csv;
    std::string message;
};

// Failure output shows a case by its title rather than by its fields.
void PrintTo(const UnusableCase& c, std::ostream* os) { *os << c.title; }

class UnusableInput : public ::testing::TestWithParam<UnusableCase> {};

// Any exception other than BatchError escapes the catch and fails the test; a run that returns
// normally reaches FAIL.
TEST_P(UnusableInput, IsRefusedWithFileAndLine) {
    try {
        RunJob(GetParam().csv);
        FAIL() << "accepted";
    } catch (const BatchError& e) {
        EXPECT_EQ(e.what(), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnusableInput,
    ::testing::Values(UnusableCase{"empty", "", "team.csv:1: no header row (the input is empty)"},
                      UnusableCase{"only_blank_lines", "\r\n\r\n",
                                   "team.csv:1: no header row (the input is empty)"},
                      UnusableCase{"name_and_caption_for_one_entry",
                                   "BasicSalary,x,基本薪资\n1,2,3\n",
                                   "team.csv:1: columns 1 and 3 both hold BasicSalary (基本薪资)"},
                      UnusableCase{"same_name_twice_after_a_blank_line", "\nBonus,bonus\n",
                                   "team.csv:2: columns 1 and 2 both hold Bonus (奖金)"},
                      UnusableCase{"unclosed_quote", "BasicSalary,b\n1,\"2\n",
                                   "team.csv:2: a quoted field is never closed"}));

}  // namespace
}  // namespace lanchou::cli
