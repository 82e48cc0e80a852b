// The workbook a clerk hands out, end to end: lanchou-batch over a staff list
// with departments writes the table with its 合计 row, the 汇总 sheet and the
// 工资条 sheet. openpyxl reads it back, LibreOffice prints it to PDF, and
// poppler's tools show the pages; the .xls output is read back by xlrd and
// libfreexl.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "SpreadsheetPrograms.h"
#include "TempFolder.h"
#include "XlsReadBack.h"

namespace lanchou::cli {
namespace {

using testing::Capture;

constexpr int kEmployees = 60;

// Sixty employees in three departments. Pay in odd cents, so that adding
// the figures up as doubles drifts from their exact sum.
std::string StaffList() {
    std::string csv = "工号,姓名,部门,基本薪资,应付房补,奖金,平时加班,事假天数\n";
    const char* const departments[] = {"销售部", "技术部", "行政部"};
    for (int i = 1; i <= kEmployees; ++i) {
        char line[160];
        std::snprintf(line, sizeof line, "E%03d,员工%d,%s,%d.%02d,%d.10,%s,%d,%s\n", i, i,
                      departments[i % 3], 3000 + 137 * i, (i * 37) % 100, 300 + i,
                      i % 4 ? "0.30" : "", i % 5, i % 7 ? "" : "1");
        csv += line;
    }
    return csv;
}

int RunTool(const TempFolder& dir, const std::string& args, std::string* err = nullptr) {
    const std::string d = dir.path().string();
    const int status = std::system(
        ("cd '" + d + "' && LC_ALL=C '" LANCHOU_BATCH_PROGRAM "' " + args + " >stdout 2>stderr")
            .c_str());
    if (err) *err = TempFolder::readAll(dir.file("stderr"));
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Check(const std::string& file) {
    return Capture("/usr/bin/python3 '" LANCHOU_TEST_SCRIPTS "/check_handout.py' '" + file +
                   "' 基本薪资 应付房补 奖金 平时加班费 事假扣款 应付总额 社保代缴 住房公积金 "
                   "个人所得税 实发薪资 -姓名 -平时加班 -事假天数 2>&1");
}

class HandOutWorkbook : public ::testing::Test {
protected:
    // One run of the tool (and one LibreOffice print) for the whole suite.
    static void SetUpTestSuite() {
        dir_ = new TempFolder;
        TempFolder::writeAll(dir_->file("staff.csv"), StaffList());
        status_ = RunTool(*dir_, "staff.csv -o pay.xlsx", &err_);
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    void SetUp() override { ASSERT_EQ(status_, 0) << err_; }

    static TempFolder* dir_;
    static int status_;
    static std::string err_;
};
TempFolder* HandOutWorkbook::dir_ = nullptr;
int HandOutWorkbook::status_ = -1;
std::string HandOutWorkbook::err_;

TEST_F(HandOutWorkbook, OpenpyxlFindsTheSheetsExactTotalsAndEverySlip) {
    const std::string facts = Check(dir_->file("pay.xlsx"));
    EXPECT_EQ(facts.find("FAULT"), std::string::npos) << facts;
    for (const char* line : {
             "sheets 工资表 汇总 工资条\n",
             // A4 landscape, one page wide, header repeated, frozen right of
             // who the row is about, filtered, page numbers at the foot.
             "setup\t工资表\tlandscape\t9\tfit\tNone\t0\tNone\t$1:$1\tD2\tA1:T61\t"
             "第 &P 页，共 &N 页\tbreaks\t0\n",
             "setup\t汇总\tlandscape\t9\tfit\tNone\t0\t",
             "setup\t工资条\tlandscape\t9\tnofit\t",
             "label 合计\n",
             "slips 60\n",
             "headcount 60\n",
             "summary 实发薪资 ",
         }) {
        EXPECT_NE(facts.find(line), std::string::npos) << line << "\nin\n" << facts;
    }
    // Slips over more than one page, broken between slips only (a break
    // inside a slip is a FAULT above).
    const auto slips = facts.find("setup\t工资条");
    ASSERT_NE(slips, std::string::npos) << facts;
    const auto breaks = facts.find("breaks\t", slips);
    ASSERT_NE(breaks, std::string::npos) << facts;
    EXPECT_GE(std::atoi(facts.c_str() + breaks + 7), 1) << facts;
}

TEST_F(HandOutWorkbook, SummaryCountsAndTotalsEachDepartment) {
    const std::string rows = Capture(
        "/usr/bin/python3 -c \"import openpyxl,sys\n"
        "b=openpyxl.load_workbook(sys.argv[1],data_only=True)\n"
        "for r in b['汇总'].iter_rows(values_only=True):\n"
        "  r=[v for v in r if v is not None]\n"
        "  if r and r[0] in ('销售部','技术部','行政部'): print(*r[:2])\n"
        "import zipfile,re\n"
        "z=zipfile.ZipFile(sys.argv[1])\n"
        "for n in sorted(x for x in z.namelist() if x.startswith('xl/charts/chart')):\n"
        "  print('chart', ''.join(re.findall(r'<a:t>([^<]*)</a:t>', z.read(n).decode())))\n\" '" +
        dir_->file("pay.xlsx") + "'");
    // Chinese titles and axis names on the three charts.
    EXPECT_EQ(rows,
              "技术部 20\n行政部 20\n销售部 20\n"
              "chart 应付总额去向\n"
              "chart 实发薪资分布实发薪资（元）人数\n"
              "chart 各部门实发薪资实发薪资（元）\n")
        << rows;
}

TEST_F(HandOutWorkbook, SheetsTableWritesTheTableAloneAndTheOtherSheetsAreXlsxOnly) {
    TempFolder dir;
    TempFolder::writeAll(dir.file("staff.csv"), StaffList());
    ASSERT_EQ(RunTool(dir, "staff.csv --sheets table -o t.xlsx"), 0);
    const std::string facts = Check(dir.file("t.xlsx"));
    EXPECT_EQ(facts.find("FAULT"), std::string::npos) << facts;
    EXPECT_NE(facts.find("sheets 工资表\n"), std::string::npos) << facts;
    EXPECT_NE(facts.find("total 实发薪资 "), std::string::npos) << facts;

    std::string err;
    EXPECT_EQ(RunTool(dir, "staff.csv --sheets all -o t.csv", &err), 2);
    EXPECT_NE(err.find(".xlsx only"), std::string::npos) << err;
    EXPECT_EQ(RunTool(dir, "staff.csv --sheets summary -o t.xlsx", &err), 2);
    EXPECT_NE(err.find("--sheets takes all or table"), std::string::npos) << err;
    EXPECT_EQ(RunTool(dir, "staff.csv --sheets table -o t.xls"), 0);
}

// A page of a PDF as poppler renders it: size and whether anything is on it.
struct Page {
    int width = 0, height = 0;
    bool inked = false;
};

Page Render(const std::string& pdf, int page, const std::string& prefix) {
    const std::string p = std::to_string(page);
    std::system(("pdftoppm -gray -r 20 -f " + p + " -l " + p + " -singlefile '" + pdf + "' '" +
                 prefix + "'")
                    .c_str());
    std::ifstream in(prefix + ".pgm", std::ios::binary);
    std::string magic;
    int maxValue = 0;
    Page out;
    in >> magic >> out.width >> out.height >> maxValue;
    in.get();
    for (char c; in.get(c);) out.inked = out.inked || static_cast<unsigned char>(c) < 128;
    return out;
}

TEST_F(HandOutWorkbook, LibreOfficePrintsLandscapePagesAndNoSlipAcrossTwo) {
    const std::string soffice = testing::FindSoffice();
    if (soffice.empty()) GTEST_SKIP() << "LibreOffice (soffice) is not installed; not printed";
    if (std::system("command -v pdftotext >/dev/null && command -v pdftoppm >/dev/null") != 0)
        GTEST_SKIP() << "poppler-utils are not installed; pages not looked at";
    ASSERT_TRUE(testing::SofficeConvert(soffice, dir_->path(), "pay.xlsx", "pdf"));
    const std::string pdf = dir_->file("pay.pdf");
    const int pages = std::atoi(Capture("pdfinfo '" + pdf + "' | sed -n 's/^Pages: *//p'").c_str());
    ASSERT_GE(pages, 3);

    // The table on one page with its footer, the summary on one, the
    // slips after them; every slip on a page of its own with its header.
    std::set<std::string> slipped;
    int slipPages = 0;
    for (int p = 1; p <= pages; ++p) {
        const std::string text = Capture("pdftotext -layout -f " + std::to_string(p) + " -l " +
                                         std::to_string(p) + " '" + pdf + "' -");
        if (p == 1) {
            EXPECT_NE(text.find("合计"), std::string::npos) << text;
            EXPECT_NE(text.find("第 1 页，共 "), std::string::npos) << text;
        }
        if (p == 2) {
            EXPECT_NE(text.find("工资汇总"), std::string::npos) << text;
        }
        if (p < 3) continue;
        ++slipPages;
        int headers = 0, ids = 0;
        for (std::size_t at = text.find("工号"); at != std::string::npos;
             at = text.find("工号", at + 1))
            ++headers;
        for (int i = 1; i <= kEmployees; ++i) {
            char id[8];
            std::snprintf(id, sizeof id, "E%03d", i);
            if (text.find(id) == std::string::npos) continue;
            ++ids;
            EXPECT_TRUE(slipped.insert(id).second) << id << " on two pages";
        }
        EXPECT_EQ(headers, ids) << "page " << p << ":\n" << text;
    }
    EXPECT_EQ(slipped.size(), std::size_t(kEmployees));
    EXPECT_GE(slipPages, 2);

    for (int p = 1; p <= pages; ++p) {
        const Page page = Render(pdf, p, dir_->file("page"));
        EXPECT_GT(page.width, page.height) << "page " << p << " is not landscape";
        EXPECT_TRUE(page.inked) << "page " << p << " is blank";
    }
}

// A sheet holds 1,048,576 rows, the slips of 349,525 employees; the slips of
// more go on to 工资条2 rather than the workbook failing half written.
TEST(HandOutWorkbookSlips, MoreThanASheetHoldsGoOnToTheNextSheet) {
    TempFolder dir;
    {
        std::ofstream csv(dir.file("many.csv"));
        csv << "姓名,基本薪资\n";
        for (int i = 1; i <= 349527; ++i) csv << 'E' << i << ",5000\n";
    }
    ASSERT_EQ(RunTool(dir, "many.csv --quiet -o many.xlsx"), 0);
    const std::string seen = Capture(
        "/usr/bin/python3 -c \"import openpyxl,sys\n"
        "b=openpyxl.load_workbook(sys.argv[1],read_only=True)\n"
        "print(b.sheetnames, b['工资条'].max_row)\n"
        "for r in b['工资条2'].iter_rows(values_only=True):\n"
        "  if any(v is not None for v in r): print(r[0], r[1])\" '" +
        dir.file("many.xlsx") + "'");
    EXPECT_EQ(seen,
              "['工资表', '汇总', '工资条', '工资条2'] 1048575\n"
              "姓名 基本薪资\nE349526 5000\n姓名 基本薪资\nE349527 5000\n");
}

TEST(HandOutXls, WidthsFrozenHeaderAndTotalsAsValuesForEveryReader) {
    TempFolder dir;
    TempFolder::writeAll(dir.file("staff.csv"),
                         "身份证号,姓名,基本薪资,奖金\n"
                         "110105199003071234,张三,5000.10,0.10\n"
                         "110105199205082345,李四,6000.20,0.20\n");
    ASSERT_EQ(RunTool(dir, "staff.csv -o pay.xls"), 0);
    const std::string facts =
        Capture("/usr/bin/python3 '" LANCHOU_TEST_SCRIPTS "/read_xls_formats.py' '" +
                dir.file("pay.xls") + "' 2>&1");
    for (const char* line : {"frozen 1\n", "A4\ts\tGeneral\t合计\n",
                             "C4\tn\t0.00\t11000.3\n",  // exact, not 11000.300000000001
                             "D4\tn\t0.00\t0.3\n"}) {
        EXPECT_NE(facts.find(line), std::string::npos) << line << "in\n" << facts;
    }
    // The 18-digit ID shows whole.
    const auto at = facts.find("width A ");
    ASSERT_NE(at, std::string::npos) << facts;
    EXPECT_GE(std::stod(facts.substr(at + 8)), 18.0) << facts;

    const XlsReadBack freexl = XlsReadBack::withFreexl(dir.file("pay.xls"));
    ASSERT_TRUE(freexl.ok) << freexl.error;
    EXPECT_EQ(freexl.cells.at({0, 3, 2}), XlsReadBack::number(11000.3));
    EXPECT_EQ(freexl.cells.at({0, 1, 0}), XlsReadBack::text("110105199003071234"));

    const std::string soffice = testing::FindSoffice();
    if (soffice.empty()) GTEST_SKIP() << "LibreOffice (soffice) is not installed; not checked";
    ASSERT_TRUE(testing::SofficeConvert(soffice, dir.path(), "pay.xls",
                                        "csv:Text - txt - csv (StarCalc):44,34,76"));
    const std::string csv = TempFolder::readAll(dir.file("pay.csv"));
    EXPECT_NE(csv.find("\n合计,,11000.30,0.30,"), std::string::npos) << csv;
}

}  // namespace
}  // namespace lanchou::cli

namespace lanchou::cli {
namespace {

// A workbook made by openpyxl whose carried cells are numbers, dates,
// percentages and texts: each output keeps what the spreadsheet showed.
TEST(CarriedCells, KeepTheirKindInEveryWriter) {
    TempFolder dir;
    const std::string make =
        "/usr/bin/python3 -c \"import openpyxl,datetime,sys\n"
        "b=openpyxl.Workbook(); s=b.active; s.title='三月'\n"
        "s.append(['工号','身份证号','卡号','入职日期','比例','基本薪资'])\n"
        "s.append(['007',110105199003071234,6222021234567890000,datetime.date(2026,3,1),0.15,"
        "5000.5])\n"
        "s['D2'].number_format='yyyy/m/d'; s['E2'].number_format='0%'\n"
        "s['F2'].number_format='#,##0.00'\n"
        "b.save(sys.argv[1])\" '" +
        dir.file("in.xlsx") + "'";
    ASSERT_EQ(std::system(make.c_str()), 0);
    for (const char* out : {"out.csv", "out.xlsx", "out.xls"})
        ASSERT_EQ(RunTool(dir, std::string("in.xlsx --quiet -o ") + out), 0) << out;

    // CSV: as a spreadsheet shows them in General format, never a digit the
    // file did not hold (openpyxl stores the ID as 1.101051990030712e+17).
    const std::string csv = TempFolder::readAll(dir.file("out.csv"));
    EXPECT_NE(csv.find("\n007,110105199003071000,6222021234567890000,2026-03-01,0.15,5000.5,"),
              std::string::npos)
        << csv;

    const std::string xlsx =
        Capture("/usr/bin/python3 '" LANCHOU_XLSX_READER_SCRIPT "' '" + dir.file("out.xlsx") + "'");
    const std::string xls =
        Capture("/usr/bin/python3 '" LANCHOU_TEST_SCRIPTS "/read_xls_formats.py' '" +
                dir.file("out.xls") + "'");
    const struct {
        const std::string& facts;
        const char* line;
    } cases[] = {
        {xlsx, "cell\tA2\ts\tGeneral\tplain\t007\n"},
        {xlsx, "cell\tB2\tn\tGeneral\tplain\t1.101051990030712e+17\n"},
        {xlsx, "cell\tD2\ts\tyyyy/m/d\tplain\t2026-03-01 00:00:00\n"},  // openpyxl: a date
        {xlsx, "cell\tE2\tn\t0%\tplain\t0.15\n"},
        {xlsx, "cell\tF2\tn\t#,##0.00\tplain\t5000.5\n"},
        {xls, "A2\ts\tGeneral\t007\n"},
        {xls, "B2\tn\tGeneral\t1.101051990030712e+17\n"},
        {xls, "C2\tn\tGeneral\t6.22202123456789e+18\n"},
        {xls, "D2\td\tyyyy/m/d\t46082.0\n"},
        {xls, "E2\tn\t0%\t0.15\n"},
        {xls, "F2\tn\t#,##0.00\t5000.5\n"},
    };
    for (const auto& c : cases)
        EXPECT_NE(c.facts.find(c.line), std::string::npos) << c.line << "in\n" << c.facts;

    // The same workbook saved by LibreOffice as .ods keeps its formats too.
    const std::string soffice = testing::FindSoffice();
    if (!soffice.empty()) {
        ASSERT_TRUE(testing::SofficeConvert(soffice, dir.path(), "in.xlsx", "ods"));
        ASSERT_EQ(RunTool(dir, "in.ods --quiet -o from-ods.xlsx"), 0);
        const std::string fromOds = Capture("/usr/bin/python3 '" LANCHOU_XLSX_READER_SCRIPT "' '" +
                                            dir.file("from-ods.xlsx") + "'");
        for (const char* line :
             {"cell\tD2\ts\tyyyy/m/d\tplain\t2026-03-01 00:00:00\n",
              "cell\tE2\tn\t0%\tplain\t0.15\n", "cell\tF2\tn\t#,##0.00\tplain\t5000.5\n"})
            EXPECT_NE(fromOds.find(line), std::string::npos) << line << "in\n" << fromOds;
    }
    // The table sheet carries the input's name.
    EXPECT_NE(Capture("/usr/bin/python3 -c \"import openpyxl,sys; "
                      "print(openpyxl.load_workbook(sys.argv[1]).sheetnames)\" '" +
                      dir.file("out.xlsx") + "'")
                  .find("['三月', '汇总', '工资条']"),
              std::string::npos);
}

}  // namespace
}  // namespace lanchou::cli
