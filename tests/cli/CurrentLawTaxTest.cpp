/*
 * Tests cumulative withholding end to end. RunTax reads any earlier outputs into an EmployeeYears
 * table through PreviousRunReader. It then hands that table to a CurrentLawTax attached to the
 * BatchJob's options and runs the job over CSV text into a CollectingWriter. The job and the tax
 * write their notices to one temporary file, which is read back after the run. Expected figures
 * are worked by hand from the inputs, with amounts in fen. EmployeeYears, FenText and
 * TaxCellReader are then tested on their own.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "BatchTestSupport.h"
#include "cli/compute/BatchJob.h"
#include "cli/compute/CurrentLawTax.h"
#include "cli/compute/EmployeeYears.h"
#include "cli/compute/FenText.h"
#include "cli/compute/PreviousRunReader.h"
#include "cli/compute/TaxCellReader.h"
#include "cli/diag/BatchError.h"
#include "cli/input/CsvReader.h"

namespace lanchou::cli {
namespace {

using testing::CollectingWriter;
using testing::Rows;
using testing::StringSource;

// What one run produced: the output rows with the header as row 0, the notices, the warning count,
// and the total withheld in fen.
struct TaxRun {
    bool allComputed = false;
    Rows rows;
    std::string messages;
    long warnings = 0;
    taxlaw::Fen withheld = 0;

    // The cell of `row` under the heading `name`.
    std::string at(std::size_t row, const std::string& name) const {
        // Scans the header row for name. A missing column records a failure and yields an empty
        // string, so the test carries on.
        for (std::size_t c = 0; c < rows[0].size(); ++c)
            if (rows[0][c] == name) return rows[row][c];
        ADD_FAILURE() << "no column " << name;
        return {};
    }
};

// Reads a temporary file from its start and then closes it, so the FILE must not be used
// afterwards.
std::string Drain(std::FILE* f) {
    std::string text;
    std::rewind(f);
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    std::fclose(f);
    return text;
}

// One run of --tax 2019 over `csv`, with earlier outputs carried in first.
TaxRun RunTax(const std::string& csv, const std::vector<std::string>& previous = {},
              JobOptions options = {}) {
    // Earlier outputs are read in order before the run, so each employee's year so far is known
    // when their first new row arrives.
    EmployeeYears years;
    for (std::size_t i = 0; i < previous.size(); ++i) {
        // Blocks of 7 here and 5 below split cells and records across reads.
        StringSource source(previous[i], 7);
        const std::string name = "prev" + std::to_string(i + 1) + ".csv";
        CsvReader reader(source, name);
        PreviousRunReader::read(reader, name, years);
    }
    std::FILE* diag = std::tmpfile();
    // {2026, 5} is the month given to rows when the input has no month column, as
    // WithoutIdentityOrMonth shows.
    CurrentLawTax tax(years, diag, {2026, 5});
    // options keeps a pointer to the local tax, which lives until RunTax returns, past the end of
    // the job's run.
    options.tax = &tax;
    StringSource source(csv, 5);
    CsvReader reader(source, "team.csv");
    CollectingWriter writer;
    BatchJob job("team.csv", diag, options);
    TaxRun r;
    // run returns false when any row was refused.
    r.allComputed = job.run(reader, writer);
    r.rows = writer.rows;
    r.warnings = job.warnings();
    r.withheld = tax.totalWithheld();
    // Drained last, after every notice from the job and the tax has been written. Drain closes
    // diag.
    r.messages = Drain(diag);
    return r;
}

// Joins cells with commas and no quoting, so it serves only for rows whose cells hold no comma,
// quote or line break.
std::string Csv(const Rows& rows) {
    std::string text;
    for (const auto& row : rows) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c) text += ',';
            text += row[c];
        }
        text += '\n';
    }
    return text;
}

// The published examples: contributions given, so the special deductions
// are exactly theirs.
const char kPublished[] =
    "工号,月份,基本薪资,养老保险,医疗保险,失业保险,公积金,子女教育,专项附加扣除\n"
    "A,2026-01,10000,800,200,0,500,1000,\n"
    "A,2026-02,10000,800,200,0,500,1000,\n"
    "A,2026-03,10000,800,200,0,500,1000,\n"
    "B,2026-01,30000,2400,600,300,1200,,2000\n"
    "B,2026-02,30000,2400,600,300,1200,,2000\n"
    "B,2026-03,30000,2400,600,300,1200,,2000\n";

TEST(CurrentLawTax, PublishedExamplesMonthByMonth) {
    const TaxRun r = RunTax(kPublished);
    EXPECT_TRUE(r.allComputed) << r.messages;
    ASSERT_EQ(r.rows.size(), 7u);
    // A: 10,000 − 5,000 − 1,000 insurance − 500 fund − 1,000 child education leaves 2,500 a month,
    // taxed at 3%, which is 75.00 every month. B: 30,000 − 5,000 − 4,500 − 2,000 leaves 18,500 a
    // month. Month 1 is 3%, 555.00. Month 2 reaches 37,000 cumulative; 10% − 2,520 gives 1,180,
    // less 555 is 625.00. Month 3 reaches 55,500, giving 3,030, less 1,180 is 1,850.00.
    const char* tax[] = {"75.00", "75.00", "75.00", "555.00", "625.00", "1850.00"};
    for (std::size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r.at(i + 1, "个人所得税"), tax[i]);
        EXPECT_EQ(r.at(i + 1, "社保代缴"), i < 3 ? "1000.00" : "3300.00");
        EXPECT_EQ(r.at(i + 1, "住房公积金"), i < 3 ? "500.00" : "1200.00");
    }
    // Net = gross − insurance − fund − tax; the working ends with the year so far.
    EXPECT_EQ(r.at(6, "实发薪资"), "23650.00");
    EXPECT_EQ(r.at(6, "累计收入"), "90000.00");
    EXPECT_EQ(r.at(6, "累计减除费用"), "15000.00");
    EXPECT_EQ(r.at(6, "累计专项扣除"), "13500.00");
    EXPECT_EQ(r.at(6, "累计专项附加扣除"), "6000.00");
    EXPECT_EQ(r.at(6, "累计应纳税所得额"), "55500.00");
    EXPECT_EQ(r.at(6, "税率"), "10%");
    EXPECT_EQ(r.at(6, "速算扣除数"), "2520.00");
    EXPECT_EQ(r.at(6, "累计应纳税额"), "3030.00");
    EXPECT_EQ(r.at(6, "累计已预扣税额"), "3030.00");
    // In fen: A's three months of 75.00, plus B's cumulative 3,030.00.
    EXPECT_EQ(r.withheld, 3 * 7500 + 303000);
    // The tax columns are used, not carried through with a notice; no bonus
    // column, so no bonus working.
    EXPECT_EQ(r.messages, "");
    // The nine input columns plus 24 columns added by the run.
    EXPECT_EQ(r.rows[0].size(), 9u + 12u + 12u);
}

TEST(CurrentLawTax, ContributionsGivenOrTheWindows) {
    // Basic pay 10,000: the window withholds 800.00 insurance, 500.00 fund.
    const TaxRun r = RunTax(
        // The header rules of the entries: units, blanks, the case of a name.
        "姓名,月份,基本薪资,养老保险（元）, 医疗保险 (元) ,unemploymentINSURANCE,公积金\n"
        "blank,2026-01,10000,,,,\n"
        "one given,2026-01,10000,,200,,\n"
        "all given,2026-01,10000,800,200,50,1200\n"
        "zeros given,2026-01,10000,0,0,0,0\n");
    EXPECT_TRUE(r.allComputed) << r.messages;
    struct Want {
        const char* insurance;
        const char* fund;
        const char* tax;
    };
    // Once any contribution cell is given, the window is not used at all. For "one given" that
    // means 200 insurance and 0 fund, so (10,000 − 5,000 − 200) × 3% = 144.00. The blank row uses
    // the window: (10,000 − 5,000 − 800 − 500) × 3% = 111.00. The zeros row leaves 5,000 × 3% =
    // 150.00.
    const Want want[] = {{"800.00", "500.00", "111.00"},
                         {"200.00", "0.00", "144.00"},
                         {"1050.00", "1200.00", "82.50"},
                         {"0.00", "0.00", "150.00"}};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(r.rows[i + 1][0]);
        EXPECT_EQ(r.at(i + 1, "社保代缴"), want[i].insurance);
        EXPECT_EQ(r.at(i + 1, "住房公积金"), want[i].fund);
        EXPECT_EQ(r.at(i + 1, "个人所得税"), want[i].tax);
    }
}

TEST(CurrentLawTax, BonusSeparateMergedAndAfter2027) {
    const TaxRun r = RunTax(
        "EmployeeId,Month,BasicSalary,AnnualBonus,BonusTaxation\n"
        "a,2026-01,0,36000,\n"
        "b,2026-01,0,36001,\n"
        "c,2026-01,0,144000,\n"
        "d,2026-01,0,144001,\n"
        "e,2026-01,10000,36000,merge\n"
        "f,2028-01,10000,36000,\n"
        "g,2028-01,10000,36000,\n");
    EXPECT_TRUE(r.allComputed) << r.messages;
    // Field names in, field names out.
    const char* bonusTax[] = {"1080.00", "3390.10", "14190.00", "27390.20", "0.00", "0.00", "0.00"};
    const char* wageTax[] = {"0.00", "0.00", "0.00", "0.00", "1450.00", "1450.00", "1450.00"};
    for (std::size_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(r.rows[i + 1][0]);
        EXPECT_EQ(r.at(i + 1, "AnnualBonusTax"), bonusTax[i]);
        EXPECT_EQ(r.at(i + 1, "IncomeTax"), wageTax[i]);
    }
    EXPECT_EQ(r.at(2, "AnnualBonusNet"), "32610.90");
    EXPECT_EQ(r.at(5, "AnnualBonusNet"), "36000.00");
    // Once, for the first row past the rule.
    EXPECT_EQ(r.messages,
              "lanchou-batch: team.csv:7: the annual bonus is taxed with the month's wages from "
              "2028 on: the separate rule ended with 2027 (2028-01)\n");
    EXPECT_EQ(r.warnings, 1);
}

TEST(CurrentLawTax, DeductionRulesAndMidYearHire) {
    const TaxRun r = RunTax(
        "工号,月份,基本薪资,按年减除,首次取得工资\n"
        "hire,2026-07,10000,,\n"
        "hire,2026-08,10000,否,N\n"
        "grad,2026-07,40000,,是\n"
        "grad,2026/8,10000,0,yes\n"
        "year,2026年1月,10000,Y,\n"
        "year,2026-02-01,60000,TRUE,\n");
    EXPECT_TRUE(r.allComputed) << r.messages;
    // The window's insurance and fund (13%) come off as well.
    const char* basic[] = {"5000.00", "10000.00", "35000.00", "40000.00", "60000.00", "60000.00"};
    // grad in August: 50,000 − 40,000 − 6,500 window = 3,500, and 3% is 105.00. year in February:
    // 70,000 − 60,000 − 9,100 window = 900, and 3% is 27.00.
    const char* tax[] = {"111.00", "111.00", "0.00", "105.00", "0.00", "27.00"};
    for (std::size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r.at(i + 1, "累计减除费用"), basic[i]);
        EXPECT_EQ(r.at(i + 1, "个人所得税"), tax[i]);
    }
}

TEST(CurrentLawTax, RefusedRowsNameTheProblemAndCarryNothingOn) {
    const TaxRun r = RunTax(
        "工号,月份,基本薪资,子女教育,按年减除\n"
        "a,2026-02,10000,,\n"
        "a,2026-02,10000,,\n"    // the same month again
        "a,2026-01,10000,,\n"    // back in time
        "a,2026-13,10000,,\n"    // no month
        "a,2026-03,10000,-1,\n"  // a negative deduction
        "a,2026-03,10000,1.005,\n"
        "a,2026-03,10000,,maybe\n"
        ",2026-03,10000,,\n"
        "a,2018-12,10000,,\n"
        "a,2026-03,10000,,\n");
    EXPECT_FALSE(r.allComputed);
    EXPECT_EQ(r.messages,
              "lanchou-batch: team.csv:3: a: month 2026-02 repeats the month of line 2; the row "
              "is not computed\n"
              "lanchou-batch: team.csv:4: a: month 2026-01 goes back before 2026-02 of line 2; "
              "an employee's months must come in order, so the row is not computed\n"
              "lanchou-batch: team.csv:5: cell B5 (月份): “2026-13” is not a month (2026-03, "
              "2026/3, 2026年3月 or a date); the row is not computed\n"
              "lanchou-batch: team.csv:6: cell D6 (子女教育): -1.00 is negative; a deduction "
              "cannot be, so the row is not computed\n"
              "lanchou-batch: team.csv:7: cell D7 (子女教育): “1.005” is not an amount in yuan "
              "and fen; the row is not computed\n"
              "lanchou-batch: team.csv:8: cell E8 (按年减除): “maybe” is not yes or no; the row "
              "is not computed\n"
              "lanchou-batch: team.csv:9: the row names no employee (工号); the row is not "
              "computed\n"
              "lanchou-batch: team.csv:10: a: month 2018-12 goes back before 2026-02 of line 2; "
              "an employee's months must come in order, so the row is not computed\n");
    ASSERT_EQ(r.rows.size(), 11u);
    // Refused rows keep their cells and nothing else; the last row goes on
    // from February as if the refused ones had never been.
    for (std::size_t i = 2; i <= 9; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r.rows[i].size(), r.rows[0].size());
        EXPECT_EQ(r.at(i, "应付总额"), "");
        EXPECT_EQ(r.at(i, "累计已预扣税额"), "");
    }
    EXPECT_EQ(r.at(10, "累计减除费用"), "10000.00");
    EXPECT_EQ(r.at(10, "累计已预扣税额"), "222.00");
}

TEST(CurrentLawTax, WithoutIdentityOrMonth) {
    // No 工号 column at all stops the whole run with a BatchError.
    EXPECT_THROW(RunTax("月份,基本薪资\n2026-01,10000\n"), BatchError);
    // No month: each row is the employee's first, in the month given, with
    // one warning; a second row of the same employee repeats that month.
    const TaxRun r = RunTax("工号,基本薪资\na,10000\nb,10000\na,10000\n");
    EXPECT_EQ(r.messages,
              "lanchou-batch: team.csv:1: no column 月份 (Month): each row is taken as the "
              "employee's first month of the tax year, 2026-05\n"
              "lanchou-batch: team.csv:4: a: month 2026-05 repeats the month of line 2; the "
              "row is not computed\n");
    // Row a is taken as its first month, 2026-05, so it gets one 5,000 deduction and 111.00 tax,
    // the same as a January.
    EXPECT_EQ(r.at(1, "累计减除费用"), "5000.00");
    EXPECT_EQ(r.at(2, "个人所得税"), "111.00");
    // With earlier runs a month must be named.
    const std::string earlier = Csv(RunTax("工号,月份,基本薪资\na,2026-01,10000\n").rows);
    // An earlier run has already given a its January, so a row with no month cannot be placed.
    EXPECT_THROW(RunTax("工号,基本薪资\na,10000\n", {earlier}), BatchError);
}

TEST(EmployeeYears, ManyEmployeesFoundAgainAfterGrowing) {
    EmployeeYears years;
    std::vector<EmployeeYears::Entry*> added;
    for (int i = 0; i < 5000; ++i) {
        // add returns a reference into the table. Its address is kept to check that the entry
        // stays put as the table grows.
        EmployeeYears::Entry& e = years.add("E" + std::to_string(i));
        e.line = i;
        added.push_back(&e);
    }
    EXPECT_EQ(years.size(), 5000u);
    for (int i = 0; i < 5000; ++i) {
        // Entries stay where they were as the table grows.
        ASSERT_EQ(years.find("E" + std::to_string(i)), added[std::size_t(i)]) << i;
        EXPECT_EQ(added[std::size_t(i)]->line, i);
    }
    EXPECT_EQ(years.find("E5000"), nullptr);
    // An empty name finds nothing.
    EXPECT_EQ(years.find(""), nullptr);
}

TEST(FenText, AmountTexts) {
    // Fen are hundredths of a yuan. For example, 909 prints as 9.09 with its inner zero kept, and
    // both ends of int64 print exactly.
    const std::pair<taxlaw::Fen, const char*> cases[] = {
        {0, "0.00"},
        {5, "0.05"},
        {-5, "-0.05"},
        {99, "0.99"},
        {100, "1.00"},
        {-100, "-1.00"},
        {123456, "1234.56"},
        {1000000, "10000.00"},
        {909, "9.09"},
        {10101, "101.01"},
        {taxlaw::kMaxYearAmount, "12000000000000.00"},
        {INT64_MIN, "-92233720368547758.08"},
        {INT64_MAX, "92233720368547758.07"}};
    for (const auto& [fen, text] : cases) EXPECT_EQ(FenText::text(fen), text);
}

TEST(TaxCellReader, CellsReadExactlyOrNotAtAll) {
    using YM = TaxCellReader::YearMonth;
    // A month may be written as year and month joined by -, / or ., in the 年月 form, or as a full
    // date whose day must still be valid. Partial, trailing or out-of-range text is refused, for
    // example 2026-003 and 2026-03-32.
    const std::map<std::string, std::optional<YM>> months{{"2026-03", YM{2026, 3}},
                                                          {"2026-3", YM{2026, 3}},
                                                          {"2026/3", YM{2026, 3}},
                                                          {"2026/03", YM{2026, 3}},
                                                          {"2026.12", YM{2026, 12}},
                                                          {"2026年3月", YM{2026, 3}},
                                                          {" 2026年03月 ", YM{2026, 3}},
                                                          {"2026-03-01", YM{2026, 3}},
                                                          {"2026-03-31T00:00:00", YM{2026, 3}},
                                                          {"2026/3/1", YM{2026, 3}},
                                                          {"2026年3月15日", YM{2026, 3}},
                                                          {"2026-03-01 12:00", YM{2026, 3}},
                                                          {"", std::nullopt},
                                                          {"2026", std::nullopt},
                                                          {"2026-13", std::nullopt},
                                                          {"2026-0", std::nullopt},
                                                          {"2026-003", std::nullopt},
                                                          {"26-03", std::nullopt},
                                                          {"2026-03x", std::nullopt},
                                                          {"2026-03/01", std::nullopt},
                                                          {"2026年3", std::nullopt},
                                                          {"2026-03-32", std::nullopt},
                                                          {"March 2026", std::nullopt}};
    for (const auto& [text, want] : months) EXPECT_EQ(TaxCellReader::month(text), want) << text;

    struct Amount {
        const char* text;
        CellKind kind;
        std::optional<taxlaw::Fen> fen;
    };
    // An amount becomes fen only when it is exact: 1.50000 gives 150, but 1.005 is refused, and an
    // empty cell is 0. A Number cell may carry float noise, so 0.30000000000000004 rounds to 30
    // there yet is refused as text. One fen above kMaxMonthAmount is refused.
    const Amount amounts[] = {
        {"", CellKind::Text, 0},
        {" 800 ", CellKind::Text, 80000},
        {"1234.5", CellKind::Text, 123450},
        {"-0.05", CellKind::Text, -5},
        {"+3", CellKind::Text, 300},
        {"1.50000", CellKind::Text, 150},
        {".5", CellKind::Text, 50},
        {"1.005", CellKind::Text, std::nullopt},
        {"1,000", CellKind::Text, std::nullopt},
        {"3e2", CellKind::Text, std::nullopt},
        {"abc", CellKind::Text, std::nullopt},
        {".", CellKind::Text, std::nullopt},
        {"-", CellKind::Text, std::nullopt},
        // A workbook number as a spreadsheet shows it.
        {"0.30000000000000004", CellKind::Number, 30},
        {"0.30000000000000004", CellKind::Text, std::nullopt},
        {"123.456", CellKind::Number, std::nullopt},
        {"1000000000000.01", CellKind::Text, std::nullopt},  // beyond the limit
        {"1000000000000", CellKind::Text, taxlaw::kMaxMonthAmount},
    };
    for (const Amount& a : amounts) {
        EXPECT_EQ(TaxCellReader::amount(a.text, a.kind, taxlaw::kMaxMonthAmount), a.fen) << a.text;
    }

    // Yes/no cells accept Chinese words, English words and letters, 1 and 0, and TRUE and FALSE,
    // in upper or lower case and with spaces trimmed. An empty cell means no.
    const std::map<std::string, std::optional<bool>> flags{
        {"", false},      {"否", false},  {"no", false},       {"N", false},        {"0", false},
        {"FALSE", false}, {"是", true},   {"YES", true},       {"y", true},         {"1", true},
        {"TRUE", true},   {" 是 ", true}, {"2", std::nullopt}, {"ok", std::nullopt}};
    for (const auto& [text, want] : flags) EXPECT_EQ(TaxCellReader::yesNo(text), want) << text;
    // mergeBonus gives true or false for the words it knows and nullopt for anything else, so 是 is
    // not taken as a choice.
    EXPECT_EQ(TaxCellReader::mergeBonus("合并"), true);
    EXPECT_EQ(TaxCellReader::mergeBonus("Merge"), true);
    EXPECT_EQ(TaxCellReader::mergeBonus(""), false);
    EXPECT_EQ(TaxCellReader::mergeBonus("单独"), false);
    EXPECT_EQ(TaxCellReader::mergeBonus("是"), std::nullopt);
}

}  // namespace
}  // namespace lanchou::cli
