// lanchou-batch end to end on files other programs made: LibreOffice saves the
// test's own table as GBK CSV, UTF-16 text, .xlsx and .xls; our .xlsx output
// is read back by openpyxl.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include "SpreadsheetPrograms.h"
#include "TempFolder.h"

namespace lanchou::cli {
namespace {

using testing::Capture;

struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

class BatchRealFiles : public ::testing::Test {
protected:
    void SetUp() override {
        soffice_ = testing::FindSoffice();
        if (soffice_.empty())
            GTEST_SKIP() << "LibreOffice (soffice) is not installed; files from it not made";
        TempFolder::writeAll(dir_.file("table.utf8"), kTable);
    }

    // LibreOffice reads table.utf8 as UTF-8 CSV and saves it as table.<kind of `to`>.
    void save(const std::string& to) {
        ASSERT_TRUE(testing::SofficeConvert(soffice_, dir_.path(), "table.utf8", to,
                                            "Text - txt - csv (StarCalc):44,34,76,1"));
    }

    ToolRun run(const std::string& args) {
        const std::string d = dir_.path().string();
        const int status = std::system(
            ("cd '" + d + "' && LC_ALL=C '" LANCHOU_BATCH_PROGRAM "' " + args + " >stdout 2>stderr")
                .c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                TempFolder::readAll(dir_.file("stdout")), TempFolder::readAll(dir_.file("stderr"))};
    }

    static constexpr char kTable[] =
        "姓名,基本薪资（元）,病假天数（天）,奖金\n"
        "李四,2500,2,\n"
        "张三,3480,,100.5\n";
    // The rows as the window computes them, captions in, captions out.
    static constexpr char kResult[] =
        "\xEF\xBB\xBF姓名,基本薪资（元）,病假天数（天）,奖金,平时加班费,周六日加班费,"
        "法定节假日加班费,"
        "旷工扣款,事假扣款,病假扣款,迟到早退扣款,应付总额,社保代缴,住房公积金,个人所得税,"
        "实发薪资\r\n"
        "李四,2500,2,,0.00,0.00,0.00,0.00,0.00,68.97,0.00,2431.03,200.00,125.00,0,2106.03\r\n"
        "张三,3480,,100.5,0.00,0.00,0.00,0.00,0.00,0.00,0.00,3580.50,278.40,174.00,0,3128.10\r\n";

    std::string soffice_;
    TempFolder dir_;
};

TEST_F(BatchRealFiles, GbkCsvIsFoundWithoutBeingNamed) {
    save("csv:Text - txt - csv (StarCalc):44,34,56");  // 56: Windows code page 936, GBK
    ASSERT_EQ(TempFolder::readAll(dir_.file("table.csv")).substr(0, 2), "\xD0\xD5");  // 姓
    const ToolRun r = run("table.csv -o out.csv");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(TempFolder::readAll(dir_.file("out.csv")), kResult);
}

TEST_F(BatchRealFiles, Utf16TextWithTabsIsFound) {
    save("txt:Text - txt - csv (StarCalc):9,34,65535");  // "Unicode text"
    const ToolRun r = run("table.txt -o out.csv");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(TempFolder::readAll(dir_.file("out.csv")), kResult);
}

TEST_F(BatchRealFiles, WorkbooksInGiveTheSameRows) {
    save("xlsx");
    save("xls");
    for (const char* in : {"table.xlsx", "table.xls"}) {
        const ToolRun r = run(std::string(in) + " -o out.csv");
        EXPECT_EQ(r.status, 0) << in << r.err;
        EXPECT_EQ(TempFolder::readAll(dir_.file("out.csv")), kResult) << in;
    }
}

TEST_F(BatchRealFiles, XlsxOutReadsBackInOpenpyxl) {
    TempFolder::writeAll(dir_.file("table.csv"), kTable);
    // By the name's ending, and by --to on standard output, which has none.
    for (const auto& [args, file] : {std::pair{"table.csv -o out.xlsx", "out.xlsx"},
                                     std::pair{"table.csv --to xlsx -o -", "stdout"}}) {
        const ToolRun r = run(args);
        ASSERT_EQ(r.status, 0) << args << ": " << r.err;
        std::string book = dir_.file(file);
        if (std::string_view(file) == "stdout") {  // openpyxl goes by the name's ending
            std::filesystem::rename(book, book + ".xlsx");
            book += ".xlsx";
        }
        const std::string facts =
            Capture("/usr/bin/python3 '" LANCHOU_XLSX_READER_SCRIPT "' '" + book + "'");
        for (const char* line :
             {"cell\tP1\ts\tGeneral\tbold\t实发薪资\n", "cell\tP2\tn\t0.00\tplain\t2106.03\n",
              "cell\tO3\tn\t0\tplain\t0.0\n",  // no tax: 0 shown as "0"
              "cell\tA3\ts\tGeneral\tplain\t张三\n",
              "freeze B2\n"}) {  // below the header, right of the names
            EXPECT_NE(facts.find(line), std::string::npos) << args << ": " << line << "in\n"
                                                           << facts;
        }
    }
}

TEST_F(BatchRealFiles, ADateInAnEntryColumnRefusesItsRowWithTheCell) {
    TempFolder::writeAll(
        dir_.file("table.utf8"),
        "姓名,基本薪资,奖金,入职日期\n李四,2500,2024-03-01,2020-05-06\n张三,3480,,\n");
    save("xlsx");
    const ToolRun r = run("table.xlsx -o out.csv");
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("table.xlsx:2: cell table!C2 holds a date (2024-03-01)"),
              std::string::npos)
        << r.err;
    // The date elsewhere is carried through as its date; the other row is computed.
    const std::string out = TempFolder::readAll(dir_.file("out.csv"));
    EXPECT_NE(out.find("\r\n李四,2500,2024-03-01,2020-05-06,,,,,,,,,,,,\r\n"), std::string::npos)
        << out;
    EXPECT_NE(out.find("\r\n张三,3480,,,0.00"), std::string::npos) << out;
}

}  // namespace
}  // namespace lanchou::cli
