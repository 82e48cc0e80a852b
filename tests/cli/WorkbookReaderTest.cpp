// .xlsx and .xls input: files made by LibreOffice from the test's own table
// (where installed), and a hand-made .xlsx with the features readers miss.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SpreadsheetPrograms.h"
#include "TempFolder.h"
#include "cli/diag/BatchError.h"
#include "cli/input/XlsReader.h"
#include "cli/input/XlsxReader.h"
#include "xls/XlsWorkbook.h"

namespace lanchou::cli {
namespace {

struct ReadRow {
    long line;
    std::vector<std::string> cells;
    std::vector<std::size_t> dates;
    bool operator==(const ReadRow&) const = default;
};

void PrintTo(const ReadRow& r, std::ostream* os) {
    *os << r.line << ":";
    for (const auto& c : r.cells) *os << " [" << c << "]";
    for (auto d : r.dates) *os << " date@" << d;
}

std::vector<ReadRow> ReadAll(RecordReader& reader) {
    std::vector<ReadRow> rows;
    CsvRecord r;
    while (reader.next(r)) {
        rows.push_back(
            {r.line, std::vector<std::string>(r.cells.begin(), r.cells.end()), r.dateColumns});
    }
    return rows;
}

TEST(XlsxReader, FollowsTheWorkbookToTheFirstSheetAndReadsEveryKindOfCell) {
    TempFolder dir;
    const std::string file = dir.file("hand.xlsx");
    ASSERT_EQ(
        std::system(
            ("/usr/bin/python3 '" LANCHOU_TEST_SCRIPTS "/make_xlsx.py' '" + file + "'").c_str()),
        0);
    XlsxReader reader(file);
    const std::vector<ReadRow> want{
        {1, {"姓名", "基本薪资 ", "奖金", "", "入职"}, {}},
        {3, {"a\rb_x0041_", "5000", "0.1", "", "2024-03-01"}, {4}},
        {4, {"王五", "2024-03-01 12:00:00", "TRUE", "#DIV/0!", "x"}, {1}},
        {5, {"", "8353.44", "0.001"}, {}},
    };
    EXPECT_EQ(ReadAll(reader), want);
}

TEST(XlsxReader, RefusesWhatIsNoWorkbook) {
    TempFolder dir;
    TempFolder::writeAll(dir.file("text.xlsx"), "基本薪资\n5000\n");
    EXPECT_THROW(XlsxReader(dir.file("text.xlsx")), BatchError);
}

// The table LibreOffice gets as CSV and saves as a workbook.
const char kCsv[] =
    "姓名,基本薪资,奖金,病假天数,入职日期\n"
    "张三,5000,1234.56,0.5,2024-03-01\n"
    "社保\uE7AC代缴,12345.678,-3,,\n"
    ",,,,\n"
    "李四,0.1,1E+20,2,\n";

TEST(WorkbookInput, FilesSavedByLibreOfficeReadAsTheirTable) {
    const std::string soffice = testing::FindSoffice();
    if (soffice.empty()) GTEST_SKIP() << "LibreOffice (soffice) is not installed; not checked";
    TempFolder dir;
    TempFolder::writeAll(dir.file("pay.csv"), kCsv);
    // Read as UTF-8 CSV: comma, double quote, UTF-8, from line 1.
    const std::string in = "pay.csv";
    const std::string utf8Csv = "CSV:44,34,76,1";
    ASSERT_TRUE(testing::SofficeConvert(soffice, dir.path(), in, "xlsx", utf8Csv));
    ASSERT_TRUE(testing::SofficeConvert(soffice, dir.path(), in, "xls", utf8Csv));
    const std::vector<ReadRow> want{
        {1, {"姓名", "基本薪资", "奖金", "病假天数", "入职日期"}, {}},
        {2, {"张三", "5000", "1234.56", "0.5", "2024-03-01"}, {4}},
        {3, {"社保\uE7AC代缴", "12345.678", "-3"}, {}},
        {5, {"李四", "0.1", "1e+20", "2"}, {}},
    };
    XlsxReader xlsx(dir.file("pay.xlsx"));
    EXPECT_EQ(ReadAll(xlsx), want) << "xlsx";
    XlsReader xls(dir.file("pay.xls"));
    EXPECT_EQ(ReadAll(xls), want) << "xls";
}

// Texts of every length come through whole, however many continuation
// records they run over (libfreexl cut them after the second).
TEST(XlsReader, LongTextsComeThroughWholeAcrossContinuations) {
    std::string longText;
    for (int i = 0; i < 9000; ++i) longText += "薪";
    std::string mixed;
    for (int i = 0; i < 4000; ++i) mixed += i % 3 ? "a" : "é";
    xls::XlsWorkbook book;
    const int s = book.addSheet("Sheet1");
    book.setText(s, 0, 0, "姓名");
    book.setText(s, 0, 1, "基本薪资");
    book.setText(s, 3, 1, longText);
    book.setText(s, 4, 0, mixed);
    book.setText(s, 4, 1, longText.substr(0, 3 * 8000));
    TempFolder dir;
    TempFolder::writeAll(dir.file("long.xls"), book.fileBytes());
    XlsReader reader(dir.file("long.xls"));
    EXPECT_EQ(ReadAll(reader),
              (std::vector<ReadRow>{{1, {"姓名", "基本薪资"}, {}},
                                    {4, {"", longText}, {}},
                                    {5, {mixed, longText.substr(0, 3 * 8000)}, {}}}));
}

}  // namespace
}  // namespace lanchou::cli
