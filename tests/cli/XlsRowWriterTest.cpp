// The batch tool's workbook output: in-process through the row writer, and
// end to end through lanchou-batch -o FILE.xls.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "XlsReadBack.h"
#include "cli/diag/BatchError.h"
#include "cli/io/ByteSink.h"
#include "cli/output/XlsRowWriter.h"

using lanchou::cli::BatchError;
using lanchou::cli::XlsRowWriter;

namespace {

// Collects every byte in the order it is written, so that a test can save the workbook or check
// that nothing was written.
class StringSink : public lanchou::cli::ByteSink {
public:
    void write(const char* data, std::size_t n) override { bytes.append(data, n); }
    std::string bytes;
};

using Row = std::vector<std::string_view>;

}  // namespace

// The empty middle cell of the third row has no entry in the expected map. The whole-map
// comparison therefore also proves that an empty text produces no cell.
TEST(XlsRowWriter, HeaderThenRowsWithNumbersAndTexts) {
    StringSink sink;
    XlsRowWriter writer(sink);
    writer.header(Row{"姓名", "BasicSalary", "NetPay"});
    writer.row(Row{"张三", "5000", "4321.50"});
    writer.row(Row{"007", "", "abc"});
    // The writer holds everything back until finish().
    EXPECT_TRUE(sink.bytes.empty()) << "nothing is written before finish()";
    writer.finish();

    TempFolder dir;
    const std::string path = dir.file("rows.xls");
    TempFolder::writeAll(path, sink.bytes);
    // The keys are (sheet, row, column), as row 65535 and column 255 in the later tests show.
    const std::map<XlsReadBack::Key, XlsReadBack::Cell> want{
        {{0, 0, 0}, XlsReadBack::text("姓名")},   {{0, 0, 1}, XlsReadBack::text("BasicSalary")},
        {{0, 0, 2}, XlsReadBack::text("NetPay")}, {{0, 1, 0}, XlsReadBack::text("张三")},
        {{0, 1, 1}, XlsReadBack::number(5000)},   {{0, 1, 2}, XlsReadBack::number(4321.5)},
        {{0, 2, 0}, XlsReadBack::text("007")},    {{0, 2, 2}, XlsReadBack::text("abc")},
    };
    // Both readers must return exactly the same cells, so a quirk that only one of them tolerates
    // still fails.
    for (const XlsReadBack& read : {XlsReadBack::withFreexl(path), XlsReadBack::withXlrd(path)}) {
        ASSERT_TRUE(read.ok) << read.error;
        EXPECT_EQ(read.cells, want);
    }
}

// Numbers in whole hundredths are stored from their digits; each must read
// back as exactly the double the text denotes, at the RK limits as well.
TEST(XlsRowWriter, NumbersReadBackExactlyAsTheirTexts) {
    // The boundary pairs follow a 30-bit signed integer, whose range is -536870912 to 536870911.
    // The value 536870911 fits and 536870912 does not. In hundredths, 5368709.11 (536870911 / 100)
    // fits and 5368709.12 does not, and the same holds on the negative side at -5368709.12 and
    // -5368709.13. "0.001", "123456.789" and "1234567890.12" are not whole hundredths in that
    // range, so they take a different path.
    const std::vector<std::string> texts{
        "0.07",       "-0.07",      "1.1",         "8103.80",      "-5.00",     "0.5",
        "5368709.11", "5368709.12", "-5368709.12", "-5368709.13",  "536870911", "536870912",
        "-536870912", "-536870913", "0.01",        "99.99",        "0.10",      "-0",
        "-0.00",      "0.001",      "123456.789",  "1234567890.12"};
    StringSink sink;
    XlsRowWriter writer(sink);
    writer.header(Row{"n"});
    // The header has a single column, but each row carries two cells.
    for (const std::string& t : texts) writer.row(Row{t, t});  // a lone RK and a MULRK pair
    writer.finish();

    TempFolder dir;
    const std::string path = dir.file("numbers.xls");
    TempFolder::writeAll(path, sink.bytes);
    std::map<XlsReadBack::Key, XlsReadBack::Cell> want{{{0, 0, 0}, XlsReadBack::text("n")}};
    // Row i + 1 is expected to hold the double that strtod reads from the same text, in both
    // columns.
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (int c = 0; c < 2; ++c)
            want[{0, int(i) + 1, c}] = XlsReadBack::number(std::strtod(texts[i].c_str(), nullptr));
    for (const XlsReadBack& read : {XlsReadBack::withFreexl(path), XlsReadBack::withXlrd(path)}) {
        ASSERT_TRUE(read.ok) << read.error;
        for (const auto& [key, cell] : want) {
            const auto got = read.cells.find(key);
            // ASSERT ends this reader's check at the first missing cell, so the message names the
            // row that broke.
            ASSERT_NE(got, read.cells.end()) << "row " << std::get<1>(key);
            EXPECT_EQ(got->second, cell) << texts[std::size_t(std::get<1>(key) - 1)];
        }
        // The size check catches extra cells that the per-key loop would not notice.
        EXPECT_EQ(read.cells.size(), want.size());
    }
}

// The header is row 0 and the data takes rows 1 to 65535, so 65536 rows in all, which is the last
// row index 65535 checked below.
TEST(XlsRowWriter, AFullSheetIsWrittenAndOneRowMoreIsRefusedPointingToXlsx) {
    // The header and 65,535 rows fill the one sheet an .xls output has.
    constexpr int kRows = 65535;
    StringSink sink;
    XlsRowWriter writer(sink);
    writer.header(Row{"No", "Name"});
    for (int i = 1; i <= kRows; ++i) {
        const std::string n = std::to_string(i);
        const std::string name = "员工" + n;
        writer.row(Row{n, name});
    }
    try {
        // After this refusal the writer must still finish a valid file that holds only the rows
        // accepted before it.
        writer.row(Row{"65536", "one too many"});
        FAIL() << "a row beyond the sheet was accepted";
    } catch (const BatchError& e) {
        EXPECT_NE(std::string(e.what()).find(".xlsx"), std::string::npos) << e.what();
    }
    writer.finish();

    TempFolder dir;
    const std::string path = dir.file("many.xls");
    TempFolder::writeAll(path, sink.bytes);
    const XlsReadBack read = XlsReadBack::withXlrd(path);
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.sheetNames, (std::vector<std::string>{"工资表"}));
    // Two cells in each of 65536 rows gives 131072 cells, with nothing left over from the refused
    // row.
    EXPECT_EQ(read.cells.size(), std::size_t(2 * (kRows + 1)));
    EXPECT_EQ(read.cells.at({0, 0, 0}), XlsReadBack::text("No"));
    // The text "65535" comes back as a number, as every digit-only name column entry in this loop
    // is written.
    EXPECT_EQ(read.cells.at({0, 65535, 0}), XlsReadBack::number(kRows));
    EXPECT_EQ(read.cells.at({0, 65535, 1}), XlsReadBack::text("员工" + std::to_string(kRows)));
}

// Both writers share one sink and neither reaches finish(). After a refused header (257 columns)
// and a refused cell of 32768 characters, not one byte may have been written.
TEST(XlsRowWriter, RefusesWhatAWorkbookCannotHoldBeforeWritingAnything) {
    StringSink sink;
    {
        XlsRowWriter writer(sink);
        std::vector<std::string_view> wide(257, "x");
        EXPECT_THROW(writer.header(wide), BatchError);
    }
    {
        XlsRowWriter writer(sink);
        writer.header(Row{"a"});
        const std::string huge(32768, 'x');
        try {
            writer.row(Row{huge});
            FAIL() << "a 32,768-character cell was accepted";
        } catch (const BatchError& e) {
            EXPECT_NE(std::string(e.what()).find("32,767"), std::string::npos) << e.what();
        }
    }
    EXPECT_TRUE(sink.bytes.empty());
}

#ifdef LANCHOU_BATCH_TOOL
namespace {
// Stderr is discarded, so only the exit code is checked. The function returns -1 when the tool did
// not exit normally, for example when it was killed by a signal.
int runBatch(const std::string& args) {
    const std::string cmd = std::string("'") + LANCHOU_BATCH_TOOL + "' " + args + " 2>/dev/null";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}  // namespace

TEST(BatchToolXls, WritesAWorkbookAndKeepsTheOldOneOnBadInput) {
    TempFolder dir;
    // GBK input: the workbook's texts are Unicode whatever the input encoding.
    // "张三" in GBK is D5 C5 C8 FD.
    TempFolder::writeAll(dir.file("in.csv"),
                         "Name,BasicSalary,WorkingDays\r\n\xD5\xC5\xC8\xFD,5000,21.75\r\n");
    const std::string out = dir.file("out.xls");
    // --encoding gbk is required here; the read-back below shows the workbook holding the Unicode
    // text.
    ASSERT_EQ(runBatch("'" + dir.file("in.csv") + "' --encoding gbk -o '" + out + "'"), 0);
    const XlsReadBack read = XlsReadBack::withXlrd(out);
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.cells.at({0, 0, 0}), XlsReadBack::text("Name"));
    EXPECT_EQ(read.cells.at({0, 1, 0}), XlsReadBack::text("张三"));
    EXPECT_EQ(read.cells.at({0, 1, 1}), XlsReadBack::number(5000));
    // Column 3 lies past the three input columns, so this checks that the tool appends its
    // computed columns after the input.
    EXPECT_EQ(read.cells.at({0, 0, 3}), XlsReadBack::text("WeekdayOvertimePay"));

    const std::string before = TempFolder::readAll(out);
    // An unterminated quoted field makes the run fail with exit code 2. The existing out.xls must
    // be left byte-for-byte as it was.
    TempFolder::writeAll(dir.file("bad.csv"), "Name,\"unterminated\r\n");
    EXPECT_EQ(runBatch("'" + dir.file("bad.csv") + "' -o '" + out + "'"), 2);
    EXPECT_EQ(TempFolder::readAll(out), before);
}

// 244 columns in and 12 results make a workbook exactly as wide as a sheet:
// every row's numbers stay in that row, header and all.
TEST(BatchToolXls, TableAsWideAsASheetKeepsEveryRow) {
    TempFolder dir;
    std::string csv = "BasicSalary";
    // BasicSalary plus c1 to c243 gives 244 input columns. Adding the 12 results gives 256, with
    // the last result at column 255.
    for (int c = 1; c < 244; ++c) csv += ",c" + std::to_string(c);
    csv += "\r\n";
    // Row r holds r * 1000 in column 0 and r * 1000 + c in column c, so any shifted cell shows up
    // as a wrong number.
    for (int r = 1; r <= 2; ++r) {
        csv += std::to_string(r * 1000);
        for (int c = 1; c < 244; ++c) csv += "," + std::to_string(r * 1000 + c);
        csv += "\r\n";
    }
    TempFolder::writeAll(dir.file("wide.csv"), csv);
    const std::string out = dir.file("wide.xls");
    ASSERT_EQ(runBatch("'" + dir.file("wide.csv") + "' -o '" + out + "'"), 0);
    for (const XlsReadBack& read : {XlsReadBack::withXlrd(out), XlsReadBack::withFreexl(out)}) {
        ASSERT_TRUE(read.ok) << read.error;
        // Under the rows, the 合计 row: its label and the 13 amount columns.
        EXPECT_EQ(read.cells.size(), 3u * 256u + 14u);
        EXPECT_EQ(read.cells.at({0, 3, 1}), XlsReadBack::text("合计"));
        // Column 0 of the 合计 row is 1000 + 2000 = 3000, the sum of the two data rows.
        EXPECT_EQ(read.cells.at({0, 3, 0}), XlsReadBack::number(3000));
        EXPECT_EQ(read.cells.at({0, 0, 0}), XlsReadBack::text("BasicSalary"));
        EXPECT_EQ(read.cells.at({0, 0, 255}), XlsReadBack::text("NetPay"));
        for (int r = 1; r <= 2; ++r) {
            EXPECT_EQ(read.cells.at({0, r, 0}), XlsReadBack::number(r * 1000));
            EXPECT_EQ(read.cells.at({0, r, 243}), XlsReadBack::number(r * 1000 + 243));
            EXPECT_TRUE(read.cells.at({0, r, 255}).isNumber);
        }
    }
}
#endif
