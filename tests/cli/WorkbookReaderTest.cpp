// .xlsx and .xls input: files made by LibreOffice from the test's own table
// (where installed), and a hand-made .xlsx with the features readers miss.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SpreadsheetPrograms.h"
#include "TempFolder.h"
#include "cli/diag/BatchError.h"
#include "cli/input/SharedTextPool.h"
#include "cli/input/XlsReader.h"
#include "cli/input/XlsxReader.h"
#include "xls/XlsWorkbook.h"

namespace lanchou::cli {
namespace {

// One record as read: line is its line in the sheet, so rows that do not come back leave gaps;
// dates holds the indices of cells read as dates.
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

// Reads to the end, copying each record out, since the same CsvRecord is handed to every next
// call.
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
    // A plain text named .xlsx fails already in the constructor, before any next.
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
    // Each conversion writes pay.xlsx or pay.xls beside pay.csv in the same folder.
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
    // The .xls reader must give the very same rows as the .xlsx one.
    XlsReader xls(dir.file("pay.xls"));
    EXPECT_EQ(ReadAll(xls), want) << "xls";
}

// Texts of every length come through whole, however many continuation
// records they run over (libfreexl cut them after the second).
TEST(XlsReader, LongTextsComeThroughWholeAcrossContinuations) {
    std::string longText;
    // 9000 characters of three bytes each, 27000 bytes in all.
    for (int i = 0; i < 9000; ++i) longText += "薪";
    std::string mixed;
    // Every third character, from i = 0, is é and the rest are a.
    for (int i = 0; i < 4000; ++i) mixed += i % 3 ? "a" : "é";
    xls::XlsWorkbook book;
    const int s = book.addSheet("Sheet1");
    book.setText(s, 0, 0, "姓名");
    book.setText(s, 0, 1, "基本薪资");
    book.setText(s, 3, 1, longText);
    book.setText(s, 4, 0, mixed);
    // 3 × 8000 bytes is exactly the first 8000 characters, cut at a character boundary.
    book.setText(s, 4, 1, longText.substr(0, 3 * 8000));
    TempFolder dir;
    TempFolder::writeAll(dir.file("long.xls"), book.fileBytes());
    XlsReader reader(dir.file("long.xls"));
    EXPECT_EQ(ReadAll(reader),
              (std::vector<ReadRow>{{1, {"姓名", "基本薪资"}, {}},
                                    {4, {"", longText}, {}},
                                    {5, {mixed, longText.substr(0, 3 * 8000)}, {}}}));
}

// Each cell as a reader gives it: text, kind, formula flag.
struct Typed {
    std::string text;
    CellKind kind;
    bool formula = false;
    bool operator==(const Typed&) const = default;
};

void PrintTo(const Typed& t, std::ostream* os) {
    *os << "[" << t.text << " kind " << int(t.kind) << (t.formula ? " formula" : "") << "]";
}

// Also checks one fact per cell; formats gathers every cell's number format across all rows, in
// read order.
std::vector<std::vector<Typed>> ReadTyped(RecordReader& reader,
                                          std::vector<std::string>* formats = nullptr) {
    std::vector<std::vector<Typed>> rows;
    CsvRecord r;
    while (reader.next(r)) {
        rows.emplace_back();
        EXPECT_EQ(r.facts.size(), r.cells.size());
        for (std::size_t c = 0; c < r.cells.size(); ++c) {
            rows.back().push_back({std::string(r.cells[c]), r.facts[c].kind, r.facts[c].formula});
            if (formats) formats->emplace_back(r.facts[c].format);
        }
    }
    return rows;
}

// Runs soffice in the folder with HOME set to it, converting pay.xlsx into outdir below the
// folder; true only when the command exited 0.
bool Convert(const std::string& soffice, const TempFolder& dir, const std::string& to,
             const std::string& outdir) {
    const std::string d = dir.path().string();
    return std::system(("cd '" + d + "' && HOME='" + d + "' '" + soffice +
                        "' --headless --convert-to '" + to + "' --outdir '" + d + "/" + outdir +
                        "' pay.xlsx >/dev/null 2>&1")
                           .c_str()) == 0;
}

// A pay sheet whose amounts are formulas, behind an instructions sheet, as
// openpyxl writes it (no stored results) and as LibreOffice saves it again
// as .xlsx and .xls.
TEST(WorkbookInput, FormulasGiveTheirStoredResultsAndNeverPassForBlank) {
    TempFolder dir;
    ASSERT_EQ(std::system(("/usr/bin/python3 '" LANCHOU_TEST_SCRIPTS "/make_formulas_xlsx.py' '" +
                           dir.file("pay.xlsx") + "'")
                              .c_str()),
              0);
    using K = CellKind;
    {
        // The second argument picks the sheet by index from 0: 1 is 工资表, the second of the two
        // names.
        XlsxReader openpyxl(dir.file("pay.xlsx"), 1);
        EXPECT_EQ(openpyxl.sheetNames(), (std::vector<std::string>{"说明", "工资表"}));
        EXPECT_EQ(openpyxl.sheetName(), "工资表");
        const auto rows = ReadTyped(openpyxl);
        ASSERT_EQ(rows.size(), 4u);
        // A formula without a stored result: empty text, kind NoResult, formula flag set.
        const Typed none{"", K::NoResult, true};
        EXPECT_EQ(rows[1], (std::vector<Typed>{{"张三", K::Text},
                                               {"5000", K::Number},
                                               {"915.6", K::Number},
                                               none,
                                               {"1.2", K::Number},
                                               none,
                                               none,
                                               none,
                                               none,
                                               none,
                                               {"2024-03-01", K::Date},
                                               {"5000", K::Number}}));
        // The last row holds only two cells, both formulas without results, and still comes back.
        EXPECT_EQ(rows[3], (std::vector<Typed>{none, none}));
        // There are two sheets, so index 2 is past the end and the constructor throws.
        EXPECT_THROW(XlsxReader(dir.file("pay.xlsx"), 2), BatchError);
    }

    const std::string soffice = testing::FindSoffice();
    if (soffice.empty()) GTEST_SKIP() << "LibreOffice (soffice) is not installed; not checked";
    // Both conversions save into the lo folder.
    ASSERT_TRUE(Convert(soffice, dir, "xls", "lo"));
    ASSERT_TRUE(Convert(soffice, dir, "xlsx", "lo"));
    const std::vector<Typed> want{
        {"张三", K::Text},           {"5000", K::Number},        {"915.6", K::Number},
        {"5915.6", K::Number, true}, {"1.2", K::Number},         {"6000", K::Number, true},
        {"张三", K::Text, true},     {"TRUE", K::Boolean, true}, {"#DIV/0!", K::Error, true},
        {"", K::Empty, true},        {"2024-03-01", K::Date},    {"5000", K::Number}};
    const std::vector<Typed> second{
        {"李四", K::Text}, {"3000", K::Number}, {"0", K::Number}, {"3000", K::Number, true}};
    XlsReader xls(dir.file("lo/pay.xls"), 1);
    XlsxReader xlsx(dir.file("lo/pay.xlsx"), 1);
    // Both readers go through the RecordReader base with the same expectations.
    for (RecordReader* reader : std::initializer_list<RecordReader*>{&xls, &xlsx}) {
        SCOPED_TRACE(reader == &xls ? "xls" : "xlsx");
        EXPECT_EQ(reader->sheetName(), "工资表");
        std::vector<std::string> formats;
        const auto rows = ReadTyped(*reader, &formats);
        // The openpyxl file gave four rows; after the conversions only three come back.
        ASSERT_EQ(rows.size(), 3u) << "the row of empty results is passed over";
        EXPECT_EQ(rows[1], want);
        EXPECT_EQ(rows[2], second);
        // formats is one flat list, so rows[0].size() + 11 is cell 11 of the second row, its last
        // 5000.
        EXPECT_EQ(formats.at(rows[0].size() + 11), "#,##0.00");
    }
    // The names of all sheets, not only of the one read.
    EXPECT_EQ(xls.sheetNames(), (std::vector<std::string>{"说明", "工资表"}));
}

// Files made to exhaust memory: a part that inflates hundreds of times over,
// a cell that holds more text than any cell can. Each is refused, naming the
// part, before it takes the memory it asks for.
TEST(XlsxReader, RefusesZipBombsNamingThePart) {
    TempFolder dir;
    struct Case {
        const char* kind;
        const char* mib;
        const char* says;
    };
    // mib goes to the script as the size; says is a part of the message the refusal must hold.
    for (const Case& c :
         {Case{"strings", "40", "xl/sharedStrings.xml inflates to more than 256 times"},
          Case{"cell", "2", "a text in xl/worksheets/sheet1.xml is longer than any cell"}}) {
        SCOPED_TRACE(c.kind);
        const std::string file = dir.file(std::string(c.kind) + ".xlsx");
        ASSERT_EQ(std::system(("/usr/bin/python3 '" LANCHOU_BENCH_SCRIPTS "/make-zip-bomb.py' '" +
                               file + "' " + c.mib + " " + c.kind)
                                  .c_str()),
                  0);
        // The refusal may come from the constructor or from any next; reaching ADD_FAILURE means
        // none came.
        try {
            XlsxReader reader(file);
            CsvRecord r;
            while (reader.next(r)) {
            }
            ADD_FAILURE() << "read without a word";
        } catch (const BatchError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

// The shared texts' budget counts what memory holds, and texts across its
// blocks come back whole.
TEST(SharedTextPool, KeepsTextsWholeAndRefusesPastItsBudget) {
    // 4u << 20 gives a budget of 4194304 bytes.
    SharedTextPool pool(4u << 20);
    std::vector<std::string> kept;
    for (std::size_t i = 0; i < 4000; ++i) {
        // Every seventh text, from i = 0, has 300000 bytes and the rest i % 50; fourteen long ones
        // alone, 4200000 bytes, pass the budget, so the loop stops early.
        std::string text(i % 7 == 0 ? 300000 : i % 50, char('a' + i % 26));
        if (!pool.add(text)) break;
        // Only texts the pool accepted are kept for the comparison.
        kept.push_back(std::move(text));
    }
    ASSERT_GT(kept.size(), 10u);
    ASSERT_LT(kept.size(), 4000u) << "the budget never ran out";
    ASSERT_EQ(pool.size(), kept.size());
    // Each kept text must come back whole, at the index of its adding.
    for (std::size_t i = 0; i < kept.size(); ++i) ASSERT_EQ(pool[i], kept[i]) << i;
    // Alone larger than the whole budget, so it is refused.
    EXPECT_FALSE(pool.add(std::string(5u << 20, 'x')));
    // A refused add leaves the pool's size unchanged.
    EXPECT_EQ(pool.size(), kept.size());
}

}  // namespace
}  // namespace lanchou::cli
