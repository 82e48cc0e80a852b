// Where LibreOffice is installed, it converts one of our files to CSV and the
// texts must come back unchanged.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "TempFolder.h"
#include "xls/XlsWorkbook.h"

namespace {

// Looks only in these three fixed folders, not on PATH; an empty result makes the test skip rather
// than fail.
std::string findSoffice() {
    for (const char* dir : {"/usr/bin", "/usr/local/bin", "/opt/libreoffice/program"}) {
        const std::filesystem::path p = std::filesystem::path(dir) / "soffice";
        if (std::filesystem::exists(p)) return p.string();
    }
    return {};
}

}  // namespace

TEST(SofficeRoundTrip, CsvOfOurWorkbookHasTheSameTexts) {
    const std::string soffice = findSoffice();
    if (soffice.empty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed; round trip not run";

    std::string longText;
    // 32767 copies of one character, the longest text the writer accepts for a cell, so the round
    // trip covers its longest text.
    for (int i = 0; i < 32767; ++i) longText += "薪";
    lanchou::xls::XlsWorkbook book;
    const int s = book.addSheet("Sheet1");
    book.setText(s, 0, 0, "基本薪资");
    book.setNumber(s, 0, 1, 5000);
    book.setText(s, 1, 0, "实发\xEE\x9E\xAC薪资");
    book.setNumber(s, 1, 1, -12.5);
    book.setText(s, 2, 0, longText);

    TempFolder dir;
    const std::string xls = dir.file("round.xls");
    TempFolder::writeAll(xls, book.fileBytes());
    // Filter options: comma, double quote, UTF-8.
    const std::string cmd = "cd '" + dir.path().string() + "' && HOME='" + dir.path().string() +
                            "' '" + soffice +
                            "' --headless --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76' "
                            "--outdir '" +
                            dir.path().string() + "' round.xls >/dev/null 2>&1";
    // std::system gives 0 only when the whole shell line exits with 0; output is discarded, so a
    // failed conversion shows only as this status.
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const std::string csv = TempFolder::readAll(dir.file("round.csv"));
    // Each expected row has two fields, so the long text's row ends in a comma for its empty
    // second column.
    EXPECT_EQ(csv, "基本薪资,5000\n实发\xEE\x9E\xAC薪资,-12.5\n" + longText + ",\n");
}
