// Our .xlsx output read back by openpyxl and, where installed, LibreOffice.

#include "cli/output/XlsxRowWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BatchTestSupport.h"
#include "SpreadsheetPrograms.h"
#include "TempFolder.h"
#include "cli/diag/BatchError.h"

namespace lanchou::cli {
namespace {

using testing::Capture;
using testing::StringSink;

// Writes the rows through XlsxRowWriter and returns the bytes of the .xlsx file.
std::string Write(const testing::Rows& rows) { return testing::WriteTable<XlsxRowWriter>(rows); }

// The table covers a private-use character inside a text, which must come back unchanged, and an
// 18-digit number that has to stay text.
const std::vector<std::vector<std::string>> kTable{
    {"工号", "姓名", "基本薪资", "应付总额", "个人所得税", "实发薪资"},
    {"007", "王五", "5000", "8353.44", "0", "8103.80"},
    {"E2", "社保\uE7AC代缴", "21.75", "-12.50", "35.10", "110101199001011234"},
};

TEST(XlsxRowWriter, OpenpyxlReadsNumbersFormatsTextsAndTheHeader) {
    TempFolder dir;
    const std::string file = dir.file("pay.xlsx");
    TempFolder::writeAll(file, Write(kTable));
    // The script prints facts line by line: the sheet count, the frozen cell, the row count, one
    // tab-separated line per cell (reference, type, format, weight, value) and the column widths.
    const std::string facts =
        Capture("/usr/bin/python3 '" LANCHOU_XLSX_READER_SCRIPT "' '" + file + "' 2>&1");
    EXPECT_NE(facts.find("sheets 1\n"), std::string::npos) << facts;
    // Freezing at A2 keeps the bold header row in view.
    EXPECT_NE(facts.find("freeze A2\n"), std::string::npos) << facts;
    EXPECT_NE(facts.find("rows 3\n"), std::string::npos) << facts;
    for (const char* line : {
             "cell\tA1\ts\tGeneral\tbold\t工号\n", "cell\tF1\ts\tGeneral\tbold\t实发薪资\n",
             "cell\tA2\ts\tGeneral\tplain\t007\n",  // leading zeros: text
             "cell\tC2\tn\t0\tplain\t5000.0\n", "cell\tD2\tn\t0.00\tplain\t8353.44\n",
             "cell\tE2\tn\t0\tplain\t0.0\n",  // no tax: the number 0 shown as "0"
             "cell\tF2\tn\t0.00\tplain\t8103.8\n", "cell\tB3\ts\tGeneral\tplain\t社保\uE7AC代缴\n",
             "cell\tC3\tn\t0.00\tplain\t21.75\n", "cell\tD3\tn\t0.00\tplain\t-12.5\n",
             "cell\tF3\ts\tGeneral\tplain\t110101199001011234\n",  // 18 digits: text
         }) {
        EXPECT_NE(facts.find(line), std::string::npos) << line << "in\n" << facts;
    }
    // Every column is at least as wide as its widest text.
    EXPECT_NE(facts.find("width F "), std::string::npos) << facts;
    const auto at = facts.find("width F ");
    // The width is parsed after the 8 characters of "width F ". The widest text in column F has 18
    // digits, so the width must be at least 18.
    EXPECT_GE(std::stod(facts.substr(at + 8)), 18.0) << facts;
}

TEST(XlsxRowWriter, LibreOfficeShowsTheWindowsTexts) {
    const std::string soffice = testing::FindSoffice();
    if (soffice.empty()) GTEST_SKIP() << "LibreOffice (soffice) is not installed; not checked";
    TempFolder dir;
    TempFolder::writeAll(dir.file("pay.xlsx"), Write(kTable));
    ASSERT_TRUE(testing::SofficeConvert(soffice, dir.path(), "pay.xlsx",
                                        "csv:Text - txt - csv (StarCalc):44,34,76"));
    // The CSV holds each cell as the spreadsheet shows it.
    EXPECT_EQ(TempFolder::readAll(dir.file("pay.csv")),
              "工号,姓名,基本薪资,应付总额,个人所得税,实发薪资\n"
              "007,王五,5000,8353.44,0,8103.80\n"
              "E2,社保\uE7AC代缴,21.75,-12.50,35.10,110101199001011234\n");
}

// 3000 data rows and a header make 3001 rows.
TEST(XlsxRowWriter, ManyRowsStreamAndComeBackWhole) {
    // More rows than are held back to measure the widths.
    std::vector<std::vector<std::string>> rows{{"n", "NetPay"}};
    for (int i = 0; i < 3000; ++i) rows.push_back({std::to_string(i), std::to_string(i) + ".25"});
    TempFolder dir;
    const std::string file = dir.file("many.xlsx");
    TempFolder::writeAll(file, Write(rows));
    const std::string facts =
        Capture("/usr/bin/python3 '" LANCHOU_XLSX_READER_SCRIPT "' '" + file + "'");
    EXPECT_NE(facts.find("rows 3001\n"), std::string::npos);
    // The last row, i = 2999, comes back as 2999.25 with format "0.00", so rows past the measured
    // ones are still written and formatted.
    EXPECT_NE(facts.find("cell\tB3001\tn\t0.00\tplain\t2999.25\n"), std::string::npos);
    // The first data row holds the text "0", written as the number 0 with format "0".
    EXPECT_NE(facts.find("cell\tA2\tn\t0\tplain\t0.0\n"), std::string::npos);
}

TEST(XlsxRowWriter, RefusesATextTooLongForACell) {
    StringSink sink;
    XlsxRowWriter writer(sink);
    std::vector<std::string_view> header{"a"};
    writer.header(header);
    const std::string longText(32768, 'x');
    std::vector<std::string_view> row{longText};
    try {
        // One row more than kRowsMeasured is written, and finish() sits inside the try, because
        // the refusal may come from either row() or finish(). Either way the sink must stay empty.
        for (std::size_t i = 0; i <= XlsxRowWriter::kRowsMeasured; ++i) writer.row(row);
        writer.finish();
        FAIL() << "accepted";
    } catch (const BatchError& e) {
        EXPECT_NE(std::string(e.what()).find("32,767"), std::string::npos) << e.what();
    }
    EXPECT_EQ(sink.text, "");
}

}  // namespace
}  // namespace lanchou::cli
