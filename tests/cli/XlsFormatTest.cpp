// The .xls output shows amounts as the window does: numbers in the formats
// "0.00" and "0", read back by xlrd and, where installed, LibreOffice.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BatchTestSupport.h"
#include "SpreadsheetPrograms.h"
#include "TempFolder.h"
#include "cli/output/XlsRowWriter.h"

namespace lanchou::cli {
namespace {

using testing::Capture;

// Runs the rows through XlsRowWriter using the shared test helper and returns the workbook bytes
// it produced.
std::string WriteXls(const testing::Rows& rows) { return testing::WriteTable<XlsRowWriter>(rows); }

// The expectations below pin which texts get which number format: whole numbers such as "5000" and
// "0" get "0", texts with exactly two decimals get "0.00", and other numbers such as "0.125" and
// "7.5" stay General. "007" keeps its leading zeros because it stays text.
const std::vector<std::vector<std::string>> kTable{
    {"工号", "基本薪资", "应付总额", "个人所得税", "实发薪资", "比率"},
    {"007", "5000", "8353.44", "0", "8103.80", "0.125"},
    {"E2", "21.75", "-12.50", "35.10", "1234567.00", "7.5"},
};

TEST(XlsFormat, XlrdFindsTheNumberFormats) {
    TempFolder dir;
    const std::string file = dir.file("pay.xls");
    TempFolder::writeAll(file, WriteXls(kTable));
    // The script prints one tab-separated line per cell, giving the reference, the type (s or n),
    // the format and the value. Stderr is merged in so that a script failure shows up in the
    // failure message.
    const std::string cells = Capture(
        "/usr/bin/python3 '" LANCHOU_TEST_SCRIPTS "/read_xls_formats.py' '" + file + "' 2>&1");
    for (const char* line :
         {"A2\ts\tGeneral\t007\n", "B2\tn\t0\t5000.0\n", "C2\tn\t0.00\t8353.44\n",
          "D2\tn\t0\t0.0\n", "E2\tn\t0.00\t8103.8\n", "F2\tn\tGeneral\t0.125\n",
          "B3\tn\t0.00\t21.75\n", "C3\tn\t0.00\t-12.5\n", "E3\tn\t0.00\t1234567.0\n",
          "F3\tn\tGeneral\t7.5\n"}) {
        // Each expected line is searched for anywhere in the output, so the order of cells and any
        // extra lines do not matter.
        EXPECT_NE(cells.find(line), std::string::npos) << line << "in\n" << cells;
    }
}

TEST(XlsFormat, LibreOfficeShowsTheWindowsTexts) {
    const std::string soffice = testing::FindSoffice();
    if (soffice.empty()) GTEST_SKIP() << "LibreOffice (soffice) is not installed; not checked";
    TempFolder dir;
    TempFolder::writeAll(dir.file("pay.xls"), WriteXls(kTable));
    ASSERT_TRUE(testing::SofficeConvert(soffice, dir.path(), "pay.xls",
                                        "csv:Text - txt - csv (StarCalc):44,34,76"));
    // The converted CSV holds each cell as LibreOffice displays it. The "0.00" format keeps the
    // trailing zero of 8103.80, and General shows 0.125 unchanged.
    EXPECT_EQ(TempFolder::readAll(dir.file("pay.csv")),
              "工号,基本薪资,应付总额,个人所得税,实发薪资,比率\n"
              "007,5000,8353.44,0,8103.80,0.125\n"
              "E2,21.75,-12.50,35.10,1234567.00,7.5\n");
}

}  // namespace
}  // namespace lanchou::cli
