// What the writers make of a row's cells: numbers as spreadsheets show them,
// which number formats are kept, exact totals and net-pay bands, and the
// table's roles as the job describes them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/compute/OutputTable.h"
#include "cli/output/CellValue.h"
#include "cli/output/FormatCode.h"
#include "cli/output/RunTotals.h"

namespace lanchou::cli {
namespace {

// generalText prints a double as a spreadsheet's General format shows it: at most fifteen
// significant digits, with the digits past the fifteenth given as zeros rather than binary noise.
// So the 18-digit ID ends in "000", 0.1 + 0.2 shows "0.3" and 123456789012345.6 rounds up to
// 123456789012346. Exponent form appears only at the extremes shown, 1.5E+21 and -2.5E-12, while
// 1e-7 still prints in full.
TEST(CellValue, GeneralTextHasAtMostFifteenDigitsAndNoneInvented) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {110105199003071200.0, "110105199003071000"},  // an ID typed as a number
        {6222021234567890000.0, "6222021234567890000"},
        {0.15, "0.15"},
        {0.1 + 0.2, "0.3"},
        {-8103.8, "-8103.8"},
        {5000, "5000"},
        {0, "0"},
        {1e-7, "0.0000001"},
        {1.5e21, "1.5E+21"},
        {-2.5e-12, "-2.5E-12"},
        {123456789012345.6, "123456789012346"},
    };
    for (const auto& c : cases) EXPECT_EQ(CellValue::generalText(c.value), c.text) << c.value;
}

// Day serials put 1900-03-01 at day 61 and 2026-03-01 at 46082. A time of day adds its fraction,
// so 12:00:00 adds 0.5 and 06:00 adds 0.25, with either a space or a T before the time.
TEST(CellValue, DatesAreDayNumbersAndNumbersKeepTheirDigits) {
    const struct {
        const char* iso;
        double serial;
    } dates[] = {{"2026-03-01", 46082},
                 {"1900-03-01", 61},
                 {"2026-03-01 12:00:00", 46082.5},
                 {"2026-03-01T06:00", 46082.25}};
    for (const auto& d : dates) EXPECT_EQ(CellValue::daySerial(d.iso), d.serial) << d.iso;
    // Month 13, slashes, a two-digit year and hour 25 each give no serial at all, not a wrong one.
    for (const char* bad : {"2026-13-01", "2026/03/01", "26-03-01", "2026-03-01 25"})
        EXPECT_FALSE(CellValue::daySerial(bad)) << bad;

    // An Auto cell of "8103.80" keeps exact decimal units, and decimalText prints them without the
    // trailing zero.
    const auto v = CellValue::of({"8103.80", CellType::Auto, {}});
    ASSERT_TRUE(v && v->units);
    EXPECT_EQ(CellValue::decimalText(*v->units), "8103.8");
    EXPECT_FALSE(CellValue::of({"5000", CellType::Text, {}}));  // a text stays one
    // A leading zero keeps "007" from becoming a number, so of gives no value and the cell stays
    // text.
    EXPECT_FALSE(CellValue::of({"007", CellType::Auto, {}}));   // a code
    // A Number-typed cell in exponent form reads straight into the double, here the same 18-digit
    // ID as above.
    const auto big = CellValue::of({"1.101051990030712e+17", CellType::Number, {}});
    ASSERT_TRUE(big);
    EXPECT_EQ(big->number, 110105199003071200.0);
}

// A number format is kept when it carries currency signs, locale tags, quoted units or a red
// negative section. A third section, the text code "@", a condition, scientific form or a fraction
// makes it neither kind. Date codes may carry locale tags and quoted literals, and the empty code
// is neither kind.
TEST(FormatCode, KeepsPlainNumberAndDateFormatsOnly) {
    const struct {
        const char* code;
        bool number, date;
    } cases[] = {
        {"#,##0.00", true, false},
        {"0%", true, false},
        {"0.000", true, false},
        {"¥#,##0.00;[Red]-¥#,##0.00", true, false},
        {"[$¥-804]#,##0", true, false},
        {"\"￥\"#,##0.00_);(\"￥\"#,##0.00)", true, false},
        {"#,##0.00\"元\"", true, false},
        {"0.00;-0.00;\"-\"", false, false},  // a third section shows zero as a dash
        {"@", false, false},
        {"[>1000]#,##0;0", false, false},
        {"0.00E+00", false, false},
        {"# ?/?", false, false},
        {"yyyy-mm-dd", false, true},
        {"yyyy/m/d", false, true},
        {"yyyy\"年\"m\"月\"d\"日\"", false, true},
        {"[$-804]yyyy/m/d hh:mm", false, true},
        {"", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatCode::isPlainNumber(c.code), c.number) << c.code;
        EXPECT_EQ(FormatCode::isPlainDate(c.code), c.date) << c.code;
    }
    // For "General", dateFormat gives the ISO date. For an empty code with the second argument
    // true, it gives the date-time form.
    EXPECT_EQ(FormatCode::dateFormat("General", false), "yyyy-mm-dd");
    EXPECT_EQ(FormatCode::dateFormat("", true), "yyyy-mm-dd hh:mm:ss");
}

// The third member of each column marks it as an amount, so overtime hours in column 2 are left
// out of the sums. The department is column 0 and net pay column 3.
TableDescription Table() {
    TableDescription t;
    t.columns = {{"部门", ColumnRole::Identity, false},
                 {"基本薪资", ColumnRole::Entry, true},
                 {"平时加班", ColumnRole::Entry, false},
                 {"实发薪资", ColumnRole::Result, true}};
    t.department = 0;
    t.netPay = 3;
    return t;
}

// Every text becomes an Auto cell, and the row counts as an employee unless another kind is given.
void Add(RunTotals& totals, std::vector<std::string> texts, RowKind kind = RowKind::Employee) {
    std::vector<OutputCell> cells;
    for (const std::string& s : texts) cells.push_back({s, CellType::Auto, {}});
    totals.add(cells, kind);
}

// Sums are kept in exact decimals: 0.10 plus 0.20 compares equal to the double 0.3.
TEST(RunTotals, SumsExactlyPerColumnAndDepartment) {
    const TableDescription table = Table();
    RunTotals totals(table);
    // 0.10 + 0.20 in doubles is 0.30000000000000004.
    Add(totals, {"销售部", "0.10", "8", "4999.99"});
    Add(totals, {"技术部", "0.20", "2", "5000.00"});
    // This row still counts as an employee of 销售部, as employees() of 3 and the department's count
    // of 2 show. Its empty cells add nothing to any column. The Other row counts only in rows().
    Add(totals, {"销售部", "", "", ""});  // refused: no figures
    Add(totals, {"制表：张会计", "", "", ""}, RowKind::Other);
    EXPECT_EQ(totals.employees(), 3);
    EXPECT_EQ(totals.rows(), 4);
    EXPECT_EQ(totals.column(1).sum(), 0.3);
    // Only filled cells are counted, so column 1 has two values even though three employee rows
    // were added.
    EXPECT_EQ(totals.column(1).count(), 2);
    EXPECT_EQ(totals.column(2).count(), 0);  // hours are no amount
    EXPECT_EQ(totals.column(3).least(), 4999.99);
    EXPECT_EQ(totals.column(3).greatest(), 5000.0);
    // Departments are listed in the order they are first seen, so 销售部 comes first.
    ASSERT_EQ(totals.departments().size(), 2u);
    EXPECT_EQ(totals.departments()[0].name, "销售部");
    EXPECT_EQ(totals.departments()[0].employees, 2);
    EXPECT_EQ(totals.departments()[0].columns[3].sum(), 4999.99);
}

TEST(RunTotals, NetPayInRoundBandsAndNoDepartmentsBeyondTheLimit) {
    const TableDescription table = Table();
    RunTotals totals(table);
    // kMaxDepartments + 1 rows, each in its own department, with net pay 3000.50 + 80·i.
    for (int i = 0; i <= int(RunTotals::kMaxDepartments); ++i)
        Add(totals, {"部门" + std::to_string(i), "1", "", std::to_string(3000 + 80 * i) + ".50"});
    // 3000.50 to 19000.50: bands of 2,000 from 2,000, nine of them.
    const auto bands = totals.netPayBands();
    ASSERT_EQ(bands.size(), 9u);
    EXPECT_EQ(bands.front().from, 2000);
    EXPECT_EQ(bands.front().width, 2000);
    long counted = 0;
    for (const auto& b : bands) counted += b.employees;
    EXPECT_EQ(counted, long(RunTotals::kMaxDepartments) + 1);
    // The band [2000, 4000) holds i = 0 to 12: 3000 + 80·12 = 3960, and the next value, 4040,
    // falls into the second band.
    EXPECT_EQ(bands.front().employees, 13);  // 3000.50 .. 3960.50
    // Once the count passes the limit, the flag is set and the department list is emptied rather
    // than cut short.
    EXPECT_TRUE(totals.tooManyDepartments());
    EXPECT_TRUE(totals.departments().empty());

    // Net pay of -120 and 80 gives bands 100 wide from -200: [-200,-100), [-100,0) and [0,100).
    // The empty middle band is still listed.
    RunTotals negative(table);
    Add(negative, {"", "", "", "-120.00"});
    Add(negative, {"", "", "", "80.00"});
    const auto three = negative.netPayBands();
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[0].from, -200);
    EXPECT_EQ(three[1].employees, 0);
    EXPECT_EQ(three[2].from, 0);
}

// columnOf maps a payroll field's index to its input column. Here field 0 is in column 2 and field
// 11 in column 4, and every other field is unmatched.
TEST(OutputTable, IdentityEntriesResultsAndTheDepartment) {
    const std::vector<std::string_view> input{"工号", "部 门", "基本薪资", "备注", "平时加班"};
    HeaderMatch match{};
    match.columnOf.fill(-1);
    match.columnOf[0] = 2;   // BasicSalary
    match.columnOf[11] = 4;  // WeekdayOvertimeHours
    std::vector<std::string_view> headings = input;
    // Twelve result headings follow the five input columns, so results start at column 5, and two
    // further headings come after them at 17 and 18.
    for (int r = 0; r < 12; ++r) headings.push_back("r");
    headings.push_back("税率");      // the current-law tax's rate: no amount
    headings.push_back("累计收入");  // its cumulative income: an amount
    const TableDescription t = OutputTable::describe(headings, match, input.size(), "三月");
    EXPECT_EQ(t.sheetName, "三月");
    EXPECT_EQ(t.identityColumns(), 2u);
    // "部 门" is found as the department despite the blank inside it. The unmatched 备注 in column 3
    // is carried.
    EXPECT_EQ(t.department, 1);
    EXPECT_EQ(t.columns[2].role, ColumnRole::Entry);
    EXPECT_TRUE(t.columns[2].amount);
    EXPECT_EQ(t.columns[3].role, ColumnRole::Carried);
    EXPECT_FALSE(t.columns[4].amount);  // hours
    EXPECT_EQ(t.columns[5].role, ColumnRole::Result);
    // Net pay is the result at offset 11 from the first result column.
    EXPECT_EQ(t.netPay, 5 + 11);
    EXPECT_FALSE(t.columns[17].amount);
    EXPECT_TRUE(t.columns[18].amount);

    // A workbook's kinds come through; CSV (no facts) and results by text.
    CsvRecord record;
    record.cells = {"007", "1.5", "2026-03-01", "#DIV/0!"};
    record.facts = {{CellKind::Text, false, {}},
                    {CellKind::Number, false, "0%"},
                    {CellKind::Date, false, "yyyy/m/d"},
                    {CellKind::Error, true, {}}};
    std::vector<std::string_view> row = record.cells;
    row.push_back("8103.80");
    std::vector<OutputCell> cells;
    // With facts, each workbook kind maps to a cell type: Text stays Text, Number keeps its
    // format, Date becomes Date and Error becomes Text. The appended result has no fact and comes
    // out Auto.
    OutputTable::cells(record, row, 4, cells);
    ASSERT_EQ(cells.size(), 5u);
    EXPECT_EQ(cells[0].type, CellType::Text);
    EXPECT_EQ(cells[1].type, CellType::Number);
    EXPECT_EQ(cells[1].format, "0%");
    EXPECT_EQ(cells[2].type, CellType::Date);
    EXPECT_EQ(cells[3].type, CellType::Text);
    EXPECT_EQ(cells[4].type, CellType::Auto);
    record.facts.clear();
    // The second call refills cells rather than appending, so cells[0] reflects the CSV case where
    // no facts are given.
    OutputTable::cells(record, row, 4, cells);
    EXPECT_EQ(cells[0].type, CellType::Auto);
}

}  // namespace
}  // namespace lanchou::cli
