// lanchou-batch end to end on the same staff written by every program a clerk
// may get a file from: LibreOffice, openpyxl, libxlsxwriter, our own writers,
// and the JavaScript libraries web systems export with (SheetJS, exceljs).
// Each file must give the figures the plain CSV gives. Files the tool does not
// read are named for what they are.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <xlsxwriter.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "BatchTestSupport.h"
#include "SpreadsheetPrograms.h"
#include "TempFolder.h"
#include "cli/output/RowWriterFactory.h"
#include "xls/CompoundFile.h"

namespace lanchou::cli {
namespace {

// status is the program's exit code, or -1 when it did not exit normally. err is what it wrote to
// stderr.
struct ToolRun {
    int status;
    std::string err;
};

// The program runs inside the folder under the C locale, with --quiet. Its stderr goes to a file
// named "stderr" in that folder, which is read back afterwards.
ToolRun RunTool(const TempFolder& dir, const std::string& input, const std::string& output) {
    const std::string d = dir.path().string();
    const int status = std::system(("cd '" + d + "' && LC_ALL=C '" LANCHOU_BATCH_PROGRAM "' '" +
                                    input + "' -o '" + output + "' --quiet 2>stderr")
                                       .c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, TempFolder::readAll(dir.file("stderr"))};
}

// Six employees: decimals, empty cells, a figure below one.
constexpr char kPlain[] =
    "姓名,基本薪资（元）,病假天数（天）,奖金\n"
    "李四,2500,2,\n"
    "张三,3480,,100.5\n"
    "王五,12000.75,0.5,800\n"
    "赵六,8000,,1234.56\n"
    "钱七,0.1,1,0\n"
    "孙八,15000,3,3000\n";
// The same with a formula column; its values are the sums the formulas give.
constexpr char kFormula[] =
    "姓名,基本薪资（元）,病假天数（天）,奖金,合计\n"
    "李四,2500,2,,2502\n"
    "张三,3480,,100.5,3580.5\n"
    "王五,12000.75,0.5,800,12801.25\n"
    "赵六,8000,,1234.56,9234.56\n"
    "钱七,0.1,1,0,1.1\n"
    "孙八,15000,3,3000,18003\n";

// The table is split at newlines and commas without any quoting. An empty field stays an empty
// string, so "李四,2500,2," gives four cells with the last one empty. A final newline leaves no
// empty row, because the loop stops when nothing is left.
std::vector<std::vector<std::string>> Cells(std::string_view table) {
    std::vector<std::vector<std::string>> rows;
    while (!table.empty()) {
        const std::string_view line = table.substr(0, table.find('\n'));
        // On a last line without a newline, find gives npos and the line is the whole rest. The
        // min then keeps remove_prefix from going one past the end.
        table.remove_prefix(std::min(table.size(), line.size() + 1));
        std::vector<std::string> row;
        std::size_t at = 0;
        for (std::size_t comma; (comma = line.find(',', at)) != std::string_view::npos;
             at = comma + 1)
            row.emplace_back(line.substr(at, comma - at));
        row.emplace_back(line.substr(at));
        rows.push_back(std::move(row));
    }
    return rows;
}

// A cell is written as a number only when strtod consumes its whole text, and as a string
// otherwise, so headings stay text. Empty cells are not written at all, so they stay blank as in
// the CSV.
void WriteWithLibxlsxwriter(const std::string& file, std::string_view table) {
    lxw_workbook* book = workbook_new(file.c_str());
    lxw_worksheet* sheet = workbook_add_worksheet(book, "工资表");
    const auto rows = Cells(table);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            const std::string& v = rows[r][c];
            char* end = nullptr;
            const double d = std::strtod(v.c_str(), &end);
            if (v.empty()) continue;
            if (*end == '\0') {
                worksheet_write_number(sheet, lxw_row_t(r), lxw_col_t(c), d, nullptr);
            } else {
                worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), v.c_str(), nullptr);
            }
        }
    }
    // ASSERT in a void function only returns early; the failure is still recorded against the
    // calling test.
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
}

// The output kind comes from the file's extension, so the same helper writes both .xlsx and .xls.
// The first row goes in as the header and the rest as data rows. Bytes collect in the sink until
// finish, then go to the file.
void WriteWithOurWriter(const std::string& file, std::string_view table) {
    testing::StringSink sink;
    std::unique_ptr<RowWriter> writer = CreateRowWriter(*OutputKindOf(file), sink, {});
    const auto rows = Cells(table);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::vector<std::string_view> views(rows[r].begin(), rows[r].end());
        if (r == 0) {
            writer->header(views);
        } else {
            writer->row(views);
        }
    }
    writer->finish();
    TempFolder::writeAll(file, sink.text);
}

class ProducerMatrix : public ::testing::Test {
protected:
    // SetUp runs the tool on both CSVs to make want-plain.csv and want-formula.csv. Every other
    // file's output is compared byte for byte with these, so a failure here stops the test.
    void SetUp() override {
        TempFolder::writeAll(dir_.file("plain.csv"), kPlain);
        TempFolder::writeAll(dir_.file("formula.csv"), kFormula);
        for (const char* table : {"plain", "formula"}) {
            const ToolRun r =
                RunTool(dir_, std::string(table) + ".csv", std::string("want-") + table + ".csv");
            ASSERT_EQ(r.status, 0) << r.err;
        }
    }
    bool soffice(const std::string& file, const std::string& to, const std::string& filter = "") {
        return testing::SofficeConvert(soffice_, dir_.path(), file, to, filter);
    }

    // This is empty when no soffice was found, and every LibreOffice step is then skipped.
    std::string soffice_ = testing::FindSoffice();
    TempFolder dir_;
};

TEST_F(ProducerMatrix, EveryProducersFileGivesTheFiguresOfThePlainCsv) {
    const std::string d = dir_.path().string();
    // JavaScript writers, from the folder the test set-up installed them in.
    const bool js = std::filesystem::exists(LANCHOU_JS_MODULES "/xlsx/package.json") &&
                    std::filesystem::exists(LANCHOU_JS_MODULES "/exceljs/package.json");
    if (js) {
        for (const char* stem : {"plain", "formula"}) {
            // The script is run once per stem and writes its sheetjs-* and exceljs-* workbooks
            // into the folder. The case list below expects those names.
            ASSERT_EQ(std::system(("node '" LANCHOU_TEST_SCRIPTS
                                   "/make_js_workbooks.js' '" LANCHOU_JS_MODULES "' '" +
                                   d + "/" + stem + ".csv' '" + d + "' " + stem)
                                      .c_str()),
                      0);
        }
    }
    // openpyxl's file is always made, so python3 with openpyxl must be present even when the other
    // makers are not.
    ASSERT_EQ(std::system(("/usr/bin/python3 '" LANCHOU_TEST_SCRIPTS "/make_openpyxl.py' '" + d +
                           "/plain.csv' '" + d + "/openpyxl.xlsx'")
                              .c_str()),
              0);
    WriteWithLibxlsxwriter(dir_.file("libxlsxwriter.xlsx"), kPlain);
    WriteWithOurWriter(dir_.file("ours.xlsx"), kPlain);
    WriteWithOurWriter(dir_.file("ours.xls"), kPlain);
    if (!soffice_.empty()) {
        // LibreOffice reads the CSV as UTF-8 with commas and saves every kind;
        // its formula files come from SheetJS's .xlsx, saved again.
        const std::string csv = "Text - txt - csv (StarCalc):44,34,76,1";
        // LibreOffice names each output after plain.csv, so "xml:MS Excel 2003 XML" gives
        // plain.xml and the HTML filter gives plain.html.
        for (const char* to :
             {"xlsx", "xls", "ods", "xml:MS Excel 2003 XML", "html:HTML (StarCalc)"})
            ASSERT_TRUE(soffice("plain.csv", to, csv)) << to;
        if (js) {
            // The copy is converted under its own name. Converting sheetjs-formula.xlsx directly
            // would write sheetjs-formula.ods over the file SheetJS itself made.
            std::filesystem::copy_file(dir_.file("sheetjs-formula.xlsx"),
                                       dir_.file("lo-formula.xlsx"));
            ASSERT_TRUE(soffice("lo-formula.xlsx", "ods"));
            // (Its SpreadsheetML export fails on formulas: the plain table shows it.)
            ASSERT_TRUE(soffice("lo-formula.xlsx", "html:HTML (StarCalc)"));
        }
    }

    // needsJs and needsSoffice name the makers a file depends on, so cases whose files were never
    // made are passed over.
    struct Case {
        const char* file;
        const char* table;  // the CSV whose figures it must give
        bool needsJs;
        bool needsSoffice;
    };
    const Case cases[] = {
        {"plain.xlsx", "plain", false, true},
        {"plain.xls", "plain", false, true},
        {"plain.ods", "plain", false, true},
        {"plain.xml", "plain", false, true},
        {"plain.html", "plain", false, true},
        {"lo-formula.ods", "formula", true, true},
        {"lo-formula.html", "formula", true, true},
        {"openpyxl.xlsx", "plain", false, false},
        {"libxlsxwriter.xlsx", "plain", false, false},
        {"ours.xlsx", "plain", false, false},
        {"ours.xls", "plain", false, false},
        // 2 KB: its Workbook stream sits in the compound file's mini stream
        {"sheetjs-plain.xls", "plain", true, false},
        {"sheetjs-plain.ods", "plain", true, false},
        {"sheetjs-plain-xml.xls", "plain", true, false},
        {"sheetjs-plain-html.xls", "plain", true, false},
        {"sheetjs-plain.xlsx", "plain", true, false},
        {"sheetjs-formula.xls", "formula", true, false},
        {"sheetjs-formula.ods", "formula", true, false},
        {"sheetjs-formula-xml.xls", "formula", true, false},
        {"sheetjs-formula-html.xls", "formula", true, false},
        {"sheetjs-formula.xlsx", "formula", true, false},
        {"exceljs-plain.xlsx", "plain", true, false},
        {"exceljs-formula.xlsx", "formula", true, false},
        {"exceljs-stream-plain.xlsx", "plain", true, false},
        {"exceljs-stream-formula.xlsx", "formula", true, false},
    };
    // checked counts only the files actually compared; the skip message reports that number.
    int checked = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        if ((c.needsJs && !js) || (c.needsSoffice && soffice_.empty())) continue;
        const std::string out = std::string("out-") + c.file + ".csv";
        const ToolRun r = RunTool(dir_, c.file, out);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(TempFolder::readAll(dir_.file(out)),
                  TempFolder::readAll(dir_.file(std::string("want-") + c.table + ".csv")));
        ++checked;
    }
    // The test is marked skipped after checking what it could. When node is missing, the message
    // names node even if LibreOffice is missing too.
    if (!js || soffice_.empty())
        GTEST_SKIP() << "checked " << checked << " files; without "
                     << (js ? "LibreOffice" : "node and the npm writers") << " the rest not made";
}

// A compound file whose one stream is renamed: a Word file, an encrypted
// package, an Excel 95 workbook look like this to a reader.
std::string CompoundFileWith(const std::u16string& name) {
    // The compound file holds a single Workbook stream of 4096 zero bytes.
    std::string bytes = xls::CompoundFile::build(std::string(4096, '\0'));
    const std::u16string workbook = u"Workbook";
    // These are the 16 bytes of the eight-character UTF-16 name "Workbook", used to find its
    // directory entry.
    const std::string from(reinterpret_cast<const char*>(workbook.data()), 16);
    const std::size_t at = bytes.find(from);
    // The new 64-byte name field holds each character's low byte at the even positions. This fits
    // ASCII names only, and the zeros after the name end it.
    std::string to(64, '\0');
    for (std::size_t i = 0; i < name.size(); ++i) to[2 * i] = static_cast<char>(name[i]);
    bytes.replace(at, 64, to);
    // The name length counts the terminating null. "Book" gives 10, "WordDocument" 26 and
    // "EncryptionInfo" 30.
    bytes[at + 0x40] = static_cast<char>(2 * name.size() + 2);
    return bytes;
}

// Each file must end with exit status 2 and name what the file is on stderr. Its message must not
// point to --encoding, and no output file may be left.
TEST_F(ProducerMatrix, WhatTheToolDoesNotReadIsNamed) {
    struct Case {
        const char* file;
        const char* says;
    };
    std::vector<Case> cases = {
        {"word.doc", "Word 97-2003 document"},
        {"biff5.xls", "Excel 5.0/95"},
        {"locked.xlsx", "protected by a password"},
        {"old.xls", "Excel 5.0/95"},
        {"archive.zip", "ZIP archive without a workbook"},
        {"letter.docx", "Word document (.docx)"},
        {"picture.png", "picture (PNG)"},
        {"data.xml", "XML document that is no SpreadsheetML"},
    };
    TempFolder::writeAll(dir_.file("word.doc"), CompoundFileWith(u"WordDocument"));
    TempFolder::writeAll(dir_.file("locked.xlsx"), CompoundFileWith(u"EncryptionInfo"));
    TempFolder::writeAll(dir_.file("old.xls"), CompoundFileWith(u"Book"));
    // A Workbook stream whose BOF says BIFF5.
    std::string biff5 = xls::CompoundFile::build(
        std::string("\x09\x08\x08\x00\x00\x05\x05\x00", 8) + std::string(4088, '\0'));
    TempFolder::writeAll(dir_.file("biff5.xls"), biff5);
    // The file holds only the PNG signature, which is enough to name a picture.
    TempFolder::writeAll(dir_.file("picture.png"), "\x89PNG\r\n\x1a\n");
    // This is well-formed XML whose root is no spreadsheet.
    TempFolder::writeAll(dir_.file("data.xml"), "<?xml version=\"1.0\"?><staff><a/></staff>");
    // Archives written by Python's zipfile: one with a CSV in it, and the
    // parts of a Word document.
    ASSERT_EQ(
        std::system(("cd '" + dir_.path().string() +
                     "' && /usr/bin/python3 -c \"import zipfile\n"
                     "with zipfile.ZipFile('archive.zip','w') as z: z.writestr('pay.csv','a,b')\n"
                     "with zipfile.ZipFile('letter.docx','w') as z:\n"
                     " z.writestr('[Content_Types].xml','<Types/>')\n"
                     " z.writestr('word/document.xml','<w:document/>')\"")
                        .c_str()),
        0);
    if (!soffice_.empty()) {
        // LibreOffice's PDF of the table.
        ASSERT_TRUE(soffice("plain.csv", "pdf", "Text - txt - csv (StarCalc):44,34,76,1"));
        // The PDF case joins the list only when LibreOffice could make it.
        cases.push_back({"plain.pdf", "PDF document"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const ToolRun r = RunTool(dir_, c.file, "out.csv");
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("--encoding"), std::string::npos) << r.err;
        // Every case writes to the same out.csv, so an output left by one case would also fail the
        // checks of the cases after it.
        EXPECT_FALSE(std::filesystem::exists(dir_.file("out.csv")));
    }
}

}  // namespace
}  // namespace lanchou::cli
