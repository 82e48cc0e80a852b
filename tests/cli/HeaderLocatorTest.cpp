/*
 * Checks that HeaderLocator finds where a sheet's header starts and ends and maps its captions to
 * entry and result columns, and that HeaderWording turns a caption into an entry number. Sheet
 * builds held records from rows of strings, and Locate calls HeaderLocator::locate with fixed
 * options, so each test states only cell text. Each test then reads back the TableLayout:
 * headerTop and headerBottom as 1-based sheet rows, captions, columnOf by entry, resultColumnOf by
 * result, paths, carried and width. Refusals arrive as BatchError, whose text is searched for the
 * near-matching cells and the advice it gives.
 */
#include "cli/layout/HeaderLocator.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "cli/diag/BatchError.h"
#include "cli/layout/HeaderWording.h"

namespace lanchou::cli {
namespace {

// Rows of text from sheet row 1 on; "#" marks a number cell of a workbook.
std::deque<HeldRecord> Sheet(const std::vector<std::vector<std::string>>& rows,
                             bool workbook = true) {
    std::deque<HeldRecord> held;
    long line = 0;
    for (const auto& cells : rows) {
        HeldRecord r;
        r.line = ++line;
        for (const std::string& c : cells) {
            // A leading '#' marks a number and is cut off, so "#5000" is held as "5000" of kind
            // Number.
            const bool number = !c.empty() && c[0] == '#';
            r.cells.push_back(number ? c.substr(1) : c);
            // Only workbook rows get kinds, formulas and formats, each as long as cells. CSV rows
            // leave them empty, and Locate reads that to tell the two apart.
            if (workbook) {
                r.kinds.push_back(number      ? CellKind::Number
                                  : c.empty() ? CellKind::Empty
                                              : CellKind::Text);
                r.formulas.push_back(false);
                r.formats.emplace_back();
            }
        }
        held.push_back(std::move(r));
    }
    return held;
}

// A headerRow of 0 leaves the choice to the locator; a positive value names the row.
TableLayout Locate(const std::deque<HeldRecord>& rows, long headerRow = 0,
                   const HeaderWording* wording = nullptr) {
    LocatorOptions o;
    o.wording = wording;
    o.headerRow = headerRow;
    o.workbook = !rows.front().kinds.empty();
    // Messages cite cells as sheet!cell, such as 工资表!B2.
    o.where = "pay.xlsx";
    o.sheet = "工资表";
    return HeaderLocator::locate(rows, o);
}

TEST(HeaderLocator, FindsTheHeaderUnderTitlesAndAcrossMergedCaptionRows) {
    struct Case {
        const char* title;
        std::vector<std::vector<std::string>> rows;
        long top, bottom;
        std::vector<std::string> captions;
        std::array<int, 3> columnsOfFirstEntries;  // 基本薪资, 应付房补, 考核岗位津贴
    } cases[] = {
        {"plain",
         {{"姓名", "基本薪资", "应付房补"}, {"张三", "#5000", "#500"}},
         1,
         1,
         {"姓名", "基本薪资", "应付房补"},
         {1, 2, -1}},
        {"title and date rows above",
         {{"某某公司2026年3月工资表"},
          {"2026年3月", "", "单位：元"},
          {"姓名", "基本薪资", "应付房补"},
          {"张三", "#5000", "#500"}},
         3,
         3,
         {"姓名", "基本薪资", "应付房补"},
         {1, 2, -1}},
        {"group caption merged over two sub-captions",
         {{"某某公司工资表"},
          {"姓名", "基本薪资", "津贴", ""},
          {"", "", "应付房补", "考核岗位\n津贴"},
          {"张三", "#5000", "#500", "#500"}},
         2,
         3,
         {"姓名", "基本薪资", "应付房补", "考核岗位\n津贴"},
         {1, 2, 3}},
        {"three levels, the lowest joined to the one above",
         {{"姓名", "基本工资", "其他应扣", "", ""},
          {"", "", "缺勤扣款", "事假", "病假"},
          {"", "", "天数", "天数", "天数"},
          {"张三", "#5000", "#1", "#2", "#3"}},
         1,
         3,
         {"姓名", "基本工资", "天数", "事假天数", "病假天数"},
         {1, -1, -1}},
        {"a row of figures never heads the table, even naming as much",
         {{"BasicSalary", "Bonus"}, {"#1", "#2"}, {"BasicSalary", "Bonus"}},
         1,
         1,
         {"BasicSalary", "Bonus"},
         {0, -1, -1}},
    };
    for (const Case& c : cases) {
        const TableLayout t = Locate(Sheet(c.rows));
        EXPECT_EQ(t.headerTop, c.top) << c.title;
        EXPECT_EQ(t.headerBottom, c.bottom) << c.title;
        EXPECT_EQ(t.captions, c.captions) << c.title;
        // Every case compares entries 0 to 2 only; the three-level case gets more checks below.
        for (std::size_t e = 0; e < 3; ++e)
            EXPECT_EQ(t.columnOf[e], c.columnsOfFirstEntries[e]) << c.title << e;
    }
    // Columns D and E join the lowest caption to the one above, giving entries 15 and 16. Column C
    // keeps a path through all three rows but only 天数 as its caption; that names no entry, so it
    // is carried with 姓名.
    const TableLayout three = Locate(Sheet(cases[3].rows));
    EXPECT_EQ(three.columnOf[15], 3);  // 事假天数
    EXPECT_EQ(three.columnOf[16], 4);  // 病假天数
    EXPECT_EQ(three.paths[2], "其他应扣 › 缺勤扣款 › 天数");
    EXPECT_EQ(three.carried, (std::vector<std::size_t>{0, 2}));
}

TEST(HeaderLocator, CarriesColumnsUnderEmptyCaptionsAndFindsEarlierResults) {
    // 实发薪资 in column 3 and NetPay in column 4 both name result 11. Column 3 becomes the result's
    // column and column 4 is carried with 姓名, while the blank caption in column 2 is not carried.
    const TableLayout t = Locate(Sheet({{"姓名", "基本薪资", "", "实发薪资", "NetPay"},
                                        {"张三", "#5000", "a@b.c", "#1", "#2", "", "extra"}}));
    EXPECT_EQ(t.width, 7u);  // as wide as the widest row of a workbook
    EXPECT_EQ(t.resultColumnOf[11], 3);
    EXPECT_EQ(t.carried, (std::vector<std::size_t>{0, 4}));  // one column per result
    const TableLayout csv = Locate(Sheet({{"姓名", "基本薪资"}, {"张三", "5000", "x"}}, false));
    EXPECT_EQ(csv.width, 2u);  // CSV keeps the header's width
    // A caption of blanks only names nothing and is written back as it was.
    const TableLayout blanks = Locate(Sheet({{"基本薪资", "\u3000", " "}, {"#1", "", ""}}, false));
    EXPECT_EQ(blanks.captions, (std::vector<std::string>{"基本薪资", "\u3000", " "}));
}

TEST(HeaderLocator, TheRowAsGivenAndTheUsersWording) {
    // Row 1 holds English names and an unknown x, and row 2 holds captions known only through a
    // mapping. Left to itself, the locator heads the table with row 1.
    const auto rows = Sheet({{"BasicSalary", "Bonus", "x"}, {"底薪", "奖金"}, {"#1", "#2"}});
    EXPECT_EQ(Locate(rows).headerBottom, 1);
    HeaderWording wording;
    // The blank inside the mapping's left side does not stop it matching 底薪 in row 2. That gives
    // entry 0 at column 0, beside 奖金 as entry 9 at column 1.
    wording.addMapping("底 薪=基本薪资");
    const TableLayout t = Locate(rows, 2, &wording);
    EXPECT_EQ(t.headerBottom, 2);
    EXPECT_EQ(t.columnOf[0], 0);
    EXPECT_EQ(t.columnOf[9], 1);
    // Row 9 lies past the sheet's three rows.
    EXPECT_THROW(Locate(rows, 9), BatchError);
    // A mapping without '=' is refused, and so is 底薪=工资 once 底薪 is already mapped.
    EXPECT_THROW(wording.addMapping("底薪"), BatchError);
    EXPECT_THROW(wording.addMapping("底薪=工资"), BatchError);
}

TEST(HeaderLocator, RefusesATableWithoutStandardPayNamingTheCaptionsThatComeClose) {
    // No caption in row 2 names the standard pay. The message cites the near ones by cell with a
    // ready --column option, and leaves out both 电话 and any --encoding advice.
    try {
        Locate(Sheet({{"工资表"},
                      {"姓名", "底薪", "岗位工资", "奖金", "电话"},
                      {"张三", "#1", "#2", "#3"}}));
        FAIL() << "accepted";
    } catch (const BatchError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("no column names the standard pay"), std::string::npos) << what;
        EXPECT_NE(what.find("工资表!B2 “底薪”: --column \"底薪=BasicSalary\""), std::string::npos)
            << what;
        EXPECT_NE(what.find("工资表!C2 “岗位工资”: --column \"岗位工资="), std::string::npos)
            << what;
        EXPECT_EQ(what.find("电话"), std::string::npos) << what;
        EXPECT_EQ(what.find("--encoding"), std::string::npos) << what;
    }
    try {
        Locate(Sheet({{"title"}, {"a", "b"}}));
        FAIL() << "accepted";
    } catch (const BatchError& e) {
        // A workbook is no text in an unknown encoding.
        EXPECT_EQ(std::string(e.what()).find("--encoding"), std::string::npos) << e.what();
    }
}

// Blanks inside, a full-width unit and a line break are ignored, and synonyms are known. Result
// captions and an English name with a space give -1.
TEST(HeaderWording, SynonymsBlanksInsideAndResults) {
    HeaderWording w;
    struct Case {
        const char* caption;
        int entry;
    } cases[] = {
        {"基本工资", 0},       {"基 本 工 资（元）", 0}, {"住房补贴", 1},    {"房补", 1},
        {"考核岗位\n津贴", 2}, {"工作日加班", 11},       {"休息日加班", 12}, {"周末加班", 12},
        {"节假日加班", 13},    {"计薪天数", 20},         {"应发工资", -1},   {"实发薪资", -1},
        {"Basic Salary", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(w.entryNamed(c.caption), c.entry) << c.caption;
    // resultNamed ignores case and a unit: netpay and 实发薪资 give 11, 应付总额（元） gives 7, and 实发工资
    // names nothing.
    EXPECT_EQ(HeaderWording::resultNamed("实发薪资"), 11);
    EXPECT_EQ(HeaderWording::resultNamed("netpay"), 11);
    EXPECT_EQ(HeaderWording::resultNamed("应付总额（元）"), 7);
    EXPECT_EQ(HeaderWording::resultNamed("实发工资"), -1);
}

}  // namespace
}  // namespace lanchou::cli
