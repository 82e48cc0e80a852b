// Knowing a file by its content, and the readers of .ods, XML Spreadsheet 2003
// and HTML tables on small hand-made files that hold what the producers write:
// repeats, merged cells, every kind of value, formulas, and the bounds.

#include <gtest/gtest.h>
#include <zip.h>

#include <string>
#include <vector>

#include "TempFolder.h"
#include "cli/diag/BatchError.h"
#include "cli/input/ContentSniffer.h"
#include "cli/input/HtmlTableReader.h"
#include "cli/input/OdsReader.h"
#include "cli/input/SpreadsheetMlReader.h"
#include "xls/XlsWorkbook.h"

namespace lanchou::cli {
namespace {

// A cell as the reader gave it: its text and a letter for its kind
// (T text, N number, D date, B boolean, E error, R formula without a result),
// "=" after the letter for a formula.
struct ReadRow {
    // The sheet row the reader reports for the record.
    long line;
    std::vector<std::string> cells;
    // Defaulted so that whole lists of rows compare in EXPECT_EQ.
    bool operator==(const ReadRow&) const = default;
};
// Lets gtest print a row as its line and bracketed cells when a comparison fails.
void PrintTo(const ReadRow& r, std::ostream* os) {
    *os << r.line << ":";
    for (const auto& c : r.cells) *os << " [" << c << "]";
}

// Indexes letters by the kind's integer value, so it depends on CellFacts kinds keeping the order
// listed above. Kind 0 gives no letter, and ReadAll shows such a cell as an empty string.
std::string Kind(const CellFacts& f) {
    static const char* letters[] = {"", "T", "N", "D", "B", "E", "R"};
    return std::string(letters[static_cast<int>(f.kind)]) + (f.formula ? "=" : "");
}

// A cell without facts shows as "?", which no expectation holds, so a reader that gives fewer
// facts than cells fails. A cell whose kind has no letter shows as "" whatever its text, which is
// how covered cells appear in the expectations.
std::vector<ReadRow> ReadAll(RecordReader& reader) {
    std::vector<ReadRow> rows;
    CsvRecord r;
    while (reader.next(r)) {
        ReadRow row{r.line, {}};
        for (std::size_t i = 0; i < r.cells.size(); ++i) {
            const std::string kind = i < r.facts.size() ? Kind(r.facts[i]) : "?";
            row.cells.push_back(kind.empty() ? "" : kind + ":" + std::string(r.cells[i]));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// The message of the BatchError `make` throws, or "" when it throws none.
template <typename F>
std::string ErrorOf(F make) {
    // Only BatchError is caught; any other exception escapes and fails the test.
    try {
        make();
    } catch (const BatchError& e) {
        return e.what();
    }
    return {};
}

// Creates or truncates the archive and adds members in the order given, so mimetype comes first in
// each OpenDocument package built here.
void WriteZip(const std::string& file,
              const std::vector<std::pair<std::string, std::string>>& members) {
    int error = 0;
    zip_t* z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(z, nullptr);
    for (const auto& [name, bytes] : members) {
        // With freep 0, libzip does not take ownership of the bytes. They stay alive in members
        // until zip_close writes them.
        zip_source_t* s = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
        ASSERT_GE(zip_file_add(z, name.c_str(), s, ZIP_FL_OVERWRITE), 0);
    }
    ASSERT_EQ(zip_close(z), 0);
}

// The content of the mimetype member that marks an OpenDocument spreadsheet.
constexpr char kMimetype[] = "application/vnd.oasis.opendocument.spreadsheet";

TEST(ContentSniffer, KnowsEachKindByItsBytesWhateverTheName) {
    TempFolder dir;
    // A one-cell .xls built in memory supplies the bytes of the Xls case.
    xls::XlsWorkbook book;
    book.setText(book.addSheet("Sheet1"), 0, 0, "姓名");
    // Each archive holds only the members that tell its kind apart. These are the ODS and ODT
    // mimetypes, the xlsx content types with a workbook, a Word document part, or a lone CSV.
    WriteZip(dir.file("ods"), {{"mimetype", kMimetype}, {"content.xml", "<x/>"}});
    WriteZip(dir.file("xlsx"), {{"[Content_Types].xml", "<x/>"}, {"xl/workbook.xml", "<x/>"}});
    WriteZip(dir.file("docx"), {{"word/document.xml", "<x/>"}});
    WriteZip(dir.file("odt"), {{"mimetype", "application/vnd.oasis.opendocument.text"}});
    WriteZip(dir.file("zip"), {{"pay.csv", "a,b"}});
    const std::string xmlSheet =
        "<?xml version=\"1.0\"?>\n<?mso-application progid=\"Excel.Sheet\"?>\n"
        "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
        "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">";
    // UTF-16LE of the all-ASCII xmlSheet: a byte order mark, then each character followed by a
    // zero byte.
    std::string utf16 = "\xFF\xFE";
    for (char c : xmlSheet) utf16 += std::string{c, '\0'};
    struct Case {
        std::string bytes;
        InputKind kind;
        const char* refusal;  // part of the message when the file is refused
    };
    // A CSV whose cells hold markup stays CSV. HTML is known after a mark and blank lines, from a
    // bare table tag, or behind an XML declaration. Other XML, PDF, old Excel files and archives
    // without a workbook are refused with a note of what they are.
    const std::vector<Case> cases = {
        {"姓名,基本薪资\n张三,5000\n", InputKind::Csv, nullptr},
        {"<b>not markup</b>,1\n", InputKind::Csv, nullptr},
        {"\xEF\xBB\xBF \r\n<!DOCTYPE html><html><body><table>", InputKind::Html, nullptr},
        {"<table border=1><tr><td>姓名</td></tr></table>", InputKind::Html, nullptr},
        {"<html xmlns:x=\"urn:schemas-microsoft-com:office:excel\"><table>", InputKind::Html,
         nullptr},
        {"<?xml version=\"1.0\"?><html xmlns=\"http://www.w3.org/1999/xhtml\"><table>",
         InputKind::Html, nullptr},
        {xmlSheet, InputKind::SpreadsheetMl, nullptr},
        {"\xEF\xBB\xBF" + xmlSheet, InputKind::SpreadsheetMl, nullptr},
        {utf16, InputKind::SpreadsheetMl, nullptr},
        {"<?xml version=\"1.0\"?><staff/>", InputKind::Csv, "XML document that is no"},
        {"%PDF-1.7\n", InputKind::Csv, "PDF document"},
        {std::string("\x09\x04\x06\x00\x00\x00\x10\x00", 8), InputKind::Csv, "Excel 4.0"},
        {book.fileBytes(), InputKind::Xls, nullptr},
        {TempFolder::readAll(dir.file("ods")), InputKind::Ods, nullptr},
        {TempFolder::readAll(dir.file("xlsx")), InputKind::Xlsx, nullptr},
        {TempFolder::readAll(dir.file("docx")), InputKind::Csv, "Word document (.docx)"},
        {TempFolder::readAll(dir.file("odt")), InputKind::Csv, "OpenDocument text"},
        {TempFolder::readAll(dir.file("zip")), InputKind::Csv, "ZIP archive without a workbook"},
        {"PK\x03\x04 cut short", InputKind::Csv, "damaged ZIP archive"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const Case& c = cases[i];
        // Each case is sniffed from its bytes and from a file, and the two must agree.
        for (bool fromFile : {false, true}) {
            // Every case overwrites the same file.
            const std::string file = dir.file("case");
            TempFolder::writeAll(file, c.bytes);
            // Read only when no error was thrown.
            InputKind kind{};
            const std::string error = ErrorOf([&] {
                kind = fromFile ? ContentSniffer::sniffFile(file)
                                : ContentSniffer::sniffBytes(c.bytes, "case");
            });
            if (c.refusal) {
                EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
            } else {
                EXPECT_EQ(error, "");
                EXPECT_EQ(kind, c.kind);
            }
        }
    }
}

// Wraps table markup in a content.xml body declaring the office, table and text namespaces the
// tables use.
std::string OdsContent(const std::string& tables) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
           "<office:document-content "
           "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
           "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
           "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\">"
           "<office:body><office:spreadsheet>" +
           tables + "</office:spreadsheet></office:body></office:document-content>";
}

// Always writes book.ods, so each call replaces the package written by the last.
std::string WriteOds(const TempFolder& dir, const std::string& tables) {
    const std::string file = dir.file("book.ods");
    WriteZip(file, {{"mimetype", kMimetype}, {"content.xml", OdsContent(tables)}});
    return file;
}

TEST(OdsReader, ReadsEveryKindOfCellWithRepeatsAndMergesAsLibreOfficeWritesThem) {
    TempFolder dir;
    const std::string file = WriteOds(
        dir,
        "<table:table table:name=\"说明\"><table:table-row><table:table-cell "
        "office:value-type=\"string\"><text:p>说明</text:p></table:table-cell>"
        "</table:table-row></table:table>"
        "<table:table table:name=\"工资表\">"
        "<table:table-column table:number-columns-repeated=\"4\"/>"
        // two paragraphs, spaces, a span, a comment that is no cell text
        "<table:table-row><table:table-cell office:value-type=\"string\">"
        "<office:annotation><text:p>批注</text:p></office:annotation>"
        "<text:p>基本<text:span>薪资</text:span></text:p><text:p>a<text:s text:c=\"3\"/>b"
        "<text:s/>c<text:tab/>d</text:p></table:table-cell>"
        "<table:table-cell table:number-columns-repeated=\"2\" office:value-type=\"string\">"
        "<text:p>x</text:p></table:table-cell>"
        "<table:table-cell table:number-columns-repeated=\"1020\"/></table:table-row>"
        // numbers from office:value whatever is shown; a merge; a formula
        "<table:table-row>"
        "<table:table-cell office:value-type=\"float\" office:value=\"5000\"><text:p>5,000.00"
        "</text:p></table:table-cell>"
        "<table:table-cell office:value-type=\"percentage\" office:value=\"0.15\"><text:p>15%"
        "</text:p></table:table-cell>"
        "<table:table-cell office:value-type=\"currency\" office:currency=\"CNY\" "
        "office:value=\"1234.5\"><text:p>¥1,234.50</text:p></table:table-cell>"
        "<table:table-cell table:number-columns-spanned=\"2\" office:value-type=\"date\" "
        "office:date-value=\"2026-03-01\"><text:p>03/01/26</text:p></table:table-cell>"
        "<table:covered-table-cell office:value-type=\"string\"><text:p>hidden</text:p>"
        "</table:covered-table-cell>"
        "<table:table-cell office:value-type=\"boolean\" office:boolean-value=\"true\">"
        "<text:p>TRUE</text:p></table:table-cell>"
        "<table:table-cell table:formula=\"of:=[.A2]*2\" office:value-type=\"float\" "
        "office:value=\"10000\"><text:p>10000</text:p></table:table-cell>"
        "<table:table-cell table:formula=\"of:=1/0\" office:value-type=\"string\" "
        "office:string-value=\"\"><text:p>#DIV/0!</text:p></table:table-cell>"
        "<table:table-cell table:formula=\"of:=X\"/>"
        "</table:table-row>"
        // a thousand empty rows, a row repeated, and the end LibreOffice writes
        "<table:table-row table:number-rows-repeated=\"1000\"><table:table-cell "
        "table:number-columns-repeated=\"16384\"/></table:table-row>"
        "<table:table-row table:number-rows-repeated=\"2\"><table:table-cell "
        "office:value-type=\"float\" office:value=\"1E-1\"/></table:table-row>"
        "<table:table-row table:number-rows-repeated=\"1048570\"><table:table-cell "
        "table:number-columns-repeated=\"16384\"/></table:table-row>"
        "</table:table>"
        "<table:table table:name=\"后面\"><table:table-row><table:table-cell "
        "office:value-type=\"string\"><text:p>never read</text:p></table:table-cell>"
        "</table:table-row></table:table>");
    // Index 1 is the second sheet, counting from 0. The later request for index 3 on three sheets
    // is refused as sheet 4, counting from 1.
    OdsReader reader(file, 1);
    EXPECT_EQ(reader.sheetName(), "工资表");
    EXPECT_EQ(reader.sheetNames(), (std::vector<std::string>{"说明", "工资表", "后面"}));
    const std::vector<ReadRow> want{
        {1, {"T:基本薪资\na   b c\td", "T:x", "T:x"}},
        {2,
         {"N:5000", "N:0.15", "N:1234.5", "D:2026-03-01", "", "B:TRUE", "N=:10000", "E=:#DIV/0!",
          "R=:"}},
        {1003, {"N:0.1"}},
        {1004, {"N:0.1"}},
    };
    EXPECT_EQ(ReadAll(reader), want);
    EXPECT_NE(ErrorOf([&] { OdsReader(file, 3); }).find("has no sheet 4; it has 3"),
              std::string::npos);
}

TEST(MarkupReaders, RefuseWhatWouldCostWithoutBound) {
    TempFolder dir;
    std::string deep;
    // Wraps the empty string in 300 nested spans to reach the depth limit.
    for (int i = 0; i < 300; ++i) deep = "<text:span>" + deep + "</text:span>";
    // The cases pass 16384 columns with 20000 repeats, row 1048576 with 2000000 repeats, the depth
    // limit, and the 32,767-character cell limit with 200000 spaces.
    const std::string ods[] = {
        // a figure repeated past the last column
        "<table:table table:name=\"a\"><table:table-row><table:table-cell "
        "table:number-columns-repeated=\"20000\" office:value-type=\"float\" office:value=\"1\"/>"
        "</table:table-row></table:table>",
        // a figure repeated past the last row
        "<table:table table:name=\"a\"><table:table-row table:number-rows-repeated=\"2000000\">"
        "<table:table-cell office:value-type=\"float\" office:value=\"1\"/>"
        "</table:table-row></table:table>",
        "<table:table table:name=\"a\"><table:table-row><table:table-cell><text:p>" + deep +
            "</text:p></table:table-cell></table:table-row></table:table>",
        // a text longer than a cell holds
        "<table:table table:name=\"a\"><table:table-row><table:table-cell><text:p>x<text:s "
        "text:c=\"200000\"/></text:p></table:table-cell></table:table-row></table:table>",
    };
    // Each fragment belongs to the case at the same index in ods.
    const char* says[] = {"beyond the last column", "beyond row 1048576", "nests deeper",
                          "longer than 32,767"};
    // Each file is read to its end, so a limit may trip while opening or while reading rows.
    for (std::size_t i = 0; i < std::size(ods); ++i) {
        SCOPED_TRACE(i);
        const std::string file = WriteOds(dir, ods[i]);
        const std::string error = ErrorOf([&] {
            OdsReader reader(file);
            CsvRecord r;
            while (reader.next(r)) {
            }
        });
        EXPECT_NE(error.find(says[i]), std::string::npos) << error;
    }
    // Entities a few lines of DTD would blow up to gigabytes are refused, in
    // every XML reader.
    const std::string bomb =
        "<?xml version=\"1.0\"?><!DOCTYPE Workbook [<!ENTITY a \"aaaaaaaaaa\">"
        "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]>";
    TempFolder::writeAll(dir.file("bomb.xml"),
                         bomb +
                             "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\">"
                             "<Worksheet><Table><Row><Cell><Data>&b;</Data></Cell></Row>"
                             "</Table></Worksheet></Workbook>");
    // Only the constructor runs here, so entities are refused while opening. Entity b expands to
    // just 100 characters, ten copies of ten, and even that is refused.
    EXPECT_NE(ErrorOf([&] { SpreadsheetMlReader(dir.file("bomb.xml")); }).find("entities"),
              std::string::npos);
    // The same declarations placed ahead of an ODS content.xml are refused by OdsReader too.
    WriteZip(dir.file("bomb.ods"),
             {{"mimetype", kMimetype}, {"content.xml", bomb + OdsContent("")}});
    EXPECT_NE(ErrorOf([&] { OdsReader(dir.file("bomb.ods")); }).find("entities"),
              std::string::npos);
}

TEST(SpreadsheetMlReader, ReadsGapsMergesKindsAndFormulaResults) {
    TempFolder dir;
    const std::string file = dir.file("web-export.xls");
    TempFolder::writeAll(
        file,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<?mso-application progid=\"Excel.Sheet\"?>\n"
        "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
        "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\" "
        "xmlns:html=\"http://www.w3.org/TR/REC-html40\">"
        "<Worksheet ss:Name=\"封面\"><Table><Row><Cell><Data ss:Type=\"String\">x</Data></Cell>"
        "</Row></Table></Worksheet>"
        "<Worksheet ss:Name=\"工资表\"><Table ss:ExpandedColumnCount=\"6\">"
        "<Column ss:Width=\"80\"/>"
        "<Row><Cell ss:MergeAcross=\"1\" ss:MergeDown=\"1\"><Data ss:Type=\"String\">姓名"
        "</Data></Cell><Cell><Data ss:Type=\"String\"><html:B>基本</html:B>薪资</Data>"
        "<Comment><Data>批注</Data></Comment></Cell>"
        "<Cell ss:Index=\"5\"><Data ss:Type=\"String\">a&#10;b</Data></Cell></Row>"
        "<Row><Cell><Data ss:Type=\"Number\">5000</Data></Cell>"
        "<Cell><Data ss:Type=\"DateTime\">2026-03-01T00:00:00.000</Data></Cell>"
        "<Cell><Data ss:Type=\"Boolean\">1</Data></Cell></Row>"
        "<Row ss:Index=\"5\"><Cell ss:Index=\"2\" ss:Formula=\"=RC[1]*2\">"
        "<Data ss:Type=\"Number\">1.5E3</Data></Cell>"
        "<Cell ss:Formula=\"=1/0\"><Data ss:Type=\"Error\">#DIV/0!</Data></Cell>"
        "<Cell ss:Formula=\"=X\"/>"
        "<Cell><Data ss:Type=\"DateTime\">2026-03-01T08:30:00.000</Data></Cell></Row>"
        "</Table></Worksheet></Workbook>");
    // Index 1, counting from 0, picks 工资表 after the cover sheet.
    SpreadsheetMlReader reader(file, 1);
    EXPECT_EQ(reader.sheetName(), "工资表");
    EXPECT_EQ(reader.sheetNames(), (std::vector<std::string>{"封面", "工资表"}));
    // In row 1 the merge over 姓名 leaves column 2 empty, HTML bold inside Data keeps its text, the
    // comment is dropped, and ss:Index=5 leaves column 4 empty. The merge also reaches down, so
    // row 2's cells start at column 3. Row 5 follows its ss:Index, rows 3 and 4 are absent, and
    // its first cell sits in column 2. 1.5E3 reads as 1500, a formula without Data has no result,
    // and a time of day is kept while midnight shows as the date alone. ExpandedColumnCount of 6
    // adds no trailing cells.
    const std::vector<ReadRow> want{
        {1, {"T:姓名", "", "T:基本薪资", "", "T:a\nb"}},
        {2, {"", "", "N:5000", "D:2026-03-01", "B:TRUE"}},
        {5, {"", "N=:1500", "E=:#DIV/0!", "R=:", "D:2026-03-01 08:30:00"}},
    };
    EXPECT_EQ(ReadAll(reader), want);
    // A row placed before one already read would be read out of place.
    TempFolder::writeAll(file,
                         "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\">"
                         "<Worksheet><Table><Row ss:Index=\"3\" xmlns:ss=\"x\"/>"
                         "<Row ss:Index=\"2\" xmlns:ss=\"x\"/></Table></Worksheet></Workbook>");
    EXPECT_NE(ErrorOf([&] {
                  SpreadsheetMlReader r(file);
                  ReadAll(r);
              }).find("row 2 comes after row 3"),
              std::string::npos);
}

// Web systems write XML Spreadsheet in GBK and say so in the declaration,
// which expat alone does not read.
TEST(SpreadsheetMlReader, ReadsTheEncodingItsDeclarationNames) {
    // 姓名, 基本薪资 and 张三 in GBK.
    const std::string body =
        "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
        "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">"
        "<Worksheet ss:Name=\"\xB9\xA4\xD7\xCA\xB1\xED\"><Table>"
        "<Row><Cell><Data ss:Type=\"String\">\xD0\xD5\xC3\xFB</Data></Cell>"
        "<Cell><Data ss:Type=\"String\">\xBB\xF9\xB1\xBE\xD0\xBD\xD7\xCA</Data></Cell></Row>"
        "<Row><Cell><Data ss:Type=\"String\">\xD5\xC5\xC8\xFD</Data></Cell>"
        "<Cell><Data ss:Type=\"Number\">5000</Data></Cell></Row>"
        "</Table></Worksheet></Workbook>";
    const std::vector<ReadRow> want{{1, {"T:姓名", "T:基本薪资"}}, {2, {"T:张三", "N:5000"}}};
    TempFolder dir;
    const std::string file = dir.file("export.xls");
    // The encoding is read from the declaration in double or single quotes, with blanks around
    // '=', and with standalone after it.
    for (const char* declaration :
         {"<?xml version=\"1.0\" encoding=\"GBK\"?>",
          "<?xml version=\"1.0\" encoding = 'gb2312' ?>\n",
          "<?xml version=\"1.0\" encoding=\"GB18030\" standalone=\"yes\"?>"}) {
        SCOPED_TRACE(declaration);
        TempFolder::writeAll(file, declaration + body);
        SpreadsheetMlReader reader(file);
        EXPECT_EQ(reader.sheetName(), "工资表");
        EXPECT_EQ(ReadAll(reader), want);
    }
    // An unknown declared encoding is refused while opening, with its name quoted.
    TempFolder::writeAll(file, "<?xml version=\"1.0\" encoding=\"x-no-such\"?>" + body);
    EXPECT_NE(ErrorOf([&] { SpreadsheetMlReader r(file); })
                  .find("declared in the encoding "
                        "\u201Cx-no-such\u201D"),
              std::string::npos);
}

// Each cell's number format code, by column, of every row read.
std::vector<std::vector<std::string>> FormatsOf(RecordReader& reader) {
    // Rows are built from r.facts, so each row holds one format per fact.
    std::vector<std::vector<std::string>> rows;
    CsvRecord r;
    while (reader.next(r)) {
        rows.emplace_back();
        for (const CellFacts& f : r.facts) rows.back().emplace_back(f.format);
    }
    return rows;
}

// LibreOffice keeps shared data styles in styles.xml and the rest among
// content.xml's automatic styles; a cell names its style, or takes its column's.
TEST(OdsReader, GivesEachCellTheNumberFormatItsStyleShows) {
    TempFolder dir;
    const std::string ns =
        "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
        "xmlns:number=\"urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0\" "
        "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"";
    // styles.xml holds the shared date style N144 and the cell styles Default and 日期; no cell
    // names 段落.
    const std::string styles =
        "<office:document-styles " + ns +
        "><office:styles>"
        "<number:date-style style:name=\"N144\"><number:year number:style=\"long\"/>"
        "<number:text>/</number:text><number:month/><number:text>/</number:text><number:day/>"
        "</number:date-style>"
        "<style:style style:name=\"Default\" style:family=\"table-cell\"/>"
        "<style:style style:name=\"日期\" style:family=\"table-cell\" "
        "style:data-style-name=\"N144\"/>"
        "<style:style style:name=\"段落\" style:family=\"paragraph\" "
        "style:data-style-name=\"N144\"/>"
        "</office:styles></office:document-styles>";
    // An empty style leaves out table:style-name, so the cell falls back to its column's default
    // style.
    auto cell = [](const char* style, const char* value) {
        return std::string("<table:table-cell") +
               (*style ? std::string(" table:style-name=\"") + style + "\"" : "") +
               " office:value-type=\"float\" office:value=\"" + value + "\"/>";
    };
    // The first ten columns default to Default, the eleventh to ce1 and the other 16373 to
    // Default, 16384 in all. So the unstyled cells in columns 10 and 11 get "" and #,##0.00. N5
    // maps values of 0 or more to N5P0, whose code is the one given. ce8 has no data style of its
    // own and inherits N144 through 日期 in styles.xml.
    const std::string content =
        "<office:document-content " + ns +
        "><office:automatic-styles>"
        "<number:number-style style:name=\"N4\"><number:number number:decimal-places=\"2\" "
        "number:min-decimal-places=\"2\" number:min-integer-digits=\"1\" "
        "number:grouping=\"true\"/></number:number-style>"
        "<number:percentage-style style:name=\"N10\"><number:number number:decimal-places=\"0\" "
        "number:min-integer-digits=\"1\"/><number:text>%</number:text></number:percentage-style>"
        // negatives in red through a map: the positive style is the format
        "<number:currency-style style:name=\"N5P0\" style:volatile=\"true\">"
        "<number:currency-symbol number:language=\"zh\" number:country=\"CN\">¥"
        "</number:currency-symbol><number:number number:decimal-places=\"2\" "
        "number:min-integer-digits=\"1\" number:grouping=\"true\"/></number:currency-style>"
        "<number:currency-style style:name=\"N5\"><style:text-properties fo:color=\"#ff0000\"/>"
        "<number:text>-</number:text><number:currency-symbol>¥</number:currency-symbol>"
        "<number:number number:decimal-places=\"2\" number:min-integer-digits=\"1\" "
        "number:grouping=\"true\"/><style:map style:condition=\"value()&gt;=0\" "
        "style:apply-style-name=\"N5P0\"/></number:currency-style>"
        "<number:date-style style:name=\"N79\"><number:year number:style=\"long\"/>"
        "<number:text>年</number:text><number:month/><number:text>月</number:text>"
        "<number:day/><number:text>日</number:text></number:date-style>"
        "<number:time-style style:name=\"N40\"><number:hours number:style=\"long\"/>"
        "<number:text>:</number:text><number:minutes number:style=\"long\"/></number:time-style>"
        "<number:number-style style:name=\"N3\"><number:number number:decimal-places=\"1\" "
        "number:min-integer-digits=\"1\"/><number:text> 元</number:text></number:number-style>"
        "<number:number-style style:name=\"N9\"><number:fraction number:min-numerator-digits=\"1\" "
        "number:min-denominator-digits=\"1\"/></number:number-style>"
        "<style:style style:name=\"ce1\" style:family=\"table-cell\" style:parent-style-name="
        "\"Default\" style:data-style-name=\"N4\"/>"
        "<style:style style:name=\"ce2\" style:family=\"table-cell\" "
        "style:data-style-name=\"N10\"/>"
        "<style:style style:name=\"ce3\" style:family=\"table-cell\" "
        "style:data-style-name=\"N5\"/>"
        "<style:style style:name=\"ce4\" style:family=\"table-cell\" "
        "style:data-style-name=\"N79\"/>"
        "<style:style style:name=\"ce5\" style:family=\"table-cell\" "
        "style:data-style-name=\"N40\"/>"
        "<style:style style:name=\"ce6\" style:family=\"table-cell\" "
        "style:data-style-name=\"N3\"/>"
        "<style:style style:name=\"ce7\" style:family=\"table-cell\" "
        "style:data-style-name=\"N9\"/>"
        "<style:style style:name=\"ce8\" style:family=\"table-cell\" "
        "style:parent-style-name=\"日期\"/>"
        "</office:automatic-styles><office:body><office:spreadsheet>"
        "<table:table table:name=\"工资表\">"
        "<table:table-column table:number-columns-repeated=\"10\" "
        "table:default-cell-style-name=\"Default\"/>"
        "<table:table-column table:default-cell-style-name=\"ce1\"/>"
        "<table:table-column table:number-columns-repeated=\"16373\" "
        "table:default-cell-style-name=\"Default\"/>"
        "<table:table-row>" +
        cell("ce1", "5000") + cell("ce2", "0.15") + cell("ce3", "-3") + cell("ce4", "46082") +
        cell("ce5", "0.5") + cell("ce6", "2.5") + cell("ce7", "0.5") + cell("ce8", "46082") +
        cell("日期", "46082") + cell("", "1") + cell("", "7") + cell("no-such", "8") +
        "</table:table-row></table:table></office:spreadsheet></office:body>"
        "</office:document-content>";
    const std::string file = dir.file("formats.ods");
    WriteZip(file, {{"mimetype", kMimetype}, {"styles.xml", styles}, {"content.xml", content}});
    // Given no index, the reader reads the one sheet.
    OdsReader reader(file);
    const std::vector<std::vector<std::string>> want{{
        "#,##0.00",                  // grouping and two places
        "0%",                        // a percentage
        "\"¥\"#,##0.00",             // the positive part of a red-negative currency
        "yyyy\"年\"m\"月\"d\"日\"",  // a Chinese date
        "hh:mm",                     // a time
        "0.0\" 元\"",                // text after the figure
        "",                          // a fraction: General
        "yyyy/m/d",                  // through the parent style, from styles.xml
        "yyyy/m/d",                  // a shared style named directly
        "",                          // the column's Default
        "#,##0.00",                  // the eleventh column's default style
        "",                          // a style no file defines
    }};
    EXPECT_EQ(FormatsOf(reader), want);
}

// Excel 2003 names its common formats and writes the others as codes; a cell
// takes its own style, else its row's, else Default, following ss:Parent.
TEST(SpreadsheetMlReader, GivesEachCellTheNumberFormatItsStyleShows) {
    TempFolder dir;
    const std::string file = dir.file("styled.xml");
    // Writes a numeric cell with the given ss:StyleID, or none when the style is empty.
    auto cell = [](const char* style) {
        return std::string("<Cell") + (*style ? std::string(" ss:StyleID=\"") + style + "\"" : "") +
               "><Data ss:Type=\"Number\">1</Data></Cell>";
    };
    // The styles cover named formats, a code quoted with &quot;, inheritance through ss:Parent, a
    // NumberFormat without Format and a second s1. Row 2 carries ss:StyleID s2.
    TempFolder::writeAll(
        file,
        "<?xml version=\"1.0\"?>\n<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
        "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\"><Styles>"
        "<Style ss:ID=\"Default\" ss:Name=\"Normal\"><NumberFormat ss:Format=\"0.0\"/></Style>"
        "<Style ss:ID=\"s1\"><NumberFormat ss:Format=\"Standard\"/></Style>"
        "<Style ss:ID=\"s2\"><NumberFormat ss:Format=\"Percent\"/></Style>"
        "<Style ss:ID=\"s3\"><NumberFormat ss:Format=\"Short Date\"/></Style>"
        "<Style ss:ID=\"s4\"><NumberFormat ss:Format=\"&quot;¥&quot;#,##0.00\"/></Style>"
        "<Style ss:ID=\"s5\" ss:Parent=\"s4\"><Font ss:Bold=\"1\"/></Style>"
        "<Style ss:ID=\"s6\"><NumberFormat/></Style>"
        "<Style ss:ID=\"s1\"><NumberFormat ss:Format=\"Fixed\"/></Style>"
        "</Styles><Worksheet ss:Name=\"工资表\"><Table>"
        "<Row>" +
            cell("s1") + cell("s2") + cell("s3") + cell("s4") + cell("s5") + cell("s6") + cell("") +
            cell("no-such") + "</Row><Row ss:StyleID=\"s2\">" + cell("") + cell("s1") +
            "</Row></Table></Worksheet></Workbook>");
    SpreadsheetMlReader reader(file);
    // Standard, Percent and Short Date become codes, and s5 inherits s4's code. s6's empty
    // NumberFormat gives "" rather than Default's 0.0, an unstyled cell takes Default's 0.0, and
    // an unknown style gives "". The second s1 does not replace the first. In row 2 the unstyled
    // cell takes the row's 0.00%, while s1 keeps its own code.
    const std::vector<std::vector<std::string>> want{
        {"#,##0.00", "0.00%", "yyyy/m/d", "\"¥\"#,##0.00", "\"¥\"#,##0.00", "", "0.0", ""},
        {"0.00%", "#,##0.00"},
    };
    EXPECT_EQ(FormatsOf(reader), want);
}

TEST(HtmlTableReader, TakesTheTableWithAHeaderInItsEncodingWithSpansAndRawValues) {
    // True once a cell reads 基本薪资; the reader uses it to choose among the page's tables.
    auto namesPay = [](const std::vector<std::string_view>& cells) {
        for (auto c : cells)
            if (c == "基本薪资") return true;
        return false;
    };
    // 姓名 and 基本薪资 in GBK, as a web system writes them.
    const std::string name = "\xD0\xD5\xC3\xFB", pay = "\xBB\xF9\xB1\xBE\xD0\xBD\xD7\xCA";
    // A layout table holding only 姓名 comes first and is passed over for the table whose header
    // names 基本薪资. That table's caption yields no row.
    const std::string body =
        "<body><table><tr><td>" + name +
        "</td></tr></table>"  // a layout table first
        "<table border=1><caption>" +
        pay +
        "</caption>"
        "<thead><tr><th rowspan=2>" +
        name + "</th><th colspan=2>" + pay +
        "</th>"
        "<th>a<br>b &amp; c&nbsp;d</th></tr>"
        "<tr><th>x</th><th>\n  y   z\n</th><td>&#x5F20;</td></tr></thead>"
        "<tr><td>\xD5\xC5\xC8\xFD</td>"
        "<td x:num=\"5000\">5,000.00</td><td sdval=\"0.1\" sdnum=\"2052;0;0.00\">0.10</td>"
        "<td data-t=\"n\" data-v=\"1234.5\">1,234.50</td><td data-t=\"b\" data-v=\"true\">TRUE"
        "</td><td x:num>300</td><td sdval=\"46082\" sdnum=\"2052;0;YYYY-MM-DD\">2026-03-01</td>"
        "<td><br></td><td>&nbsp;</td></tr>"
        "<tr><td colspan=3></td><td>7"
        "</table></body>";
    TempFolder dir;
    struct Case {
        std::string head;
        std::string encoding;
    };
    const Case cases[] = {
        {"<html><head><meta charset=\"gb2312\"></head>", ""},
        {"<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=GBK\">"
         "</head>",
         ""},
        {"<html>", ""},  // found by the decoder: no valid UTF-8
        {"<html><head><meta charset=\"utf-8\"></head>", "gbk"},  // the user's word wins
    };
    // Row 1: the colspan leaves column 3 empty, <br> becomes a newline, &amp; gives & and &nbsp; a
    // space. Row 2: column 1 lies under the rowspan, runs of blanks fold to one and are trimmed,
    // and the character reference gives 张. Row 3: x:num, sdval and data-v give the figure over the
    // shown text, an empty x:num keeps the shown 300 as a number, and sdval with a date sdnum
    // reads as a date. The trailing <br> and &nbsp; cells are dropped. Row 4: colspan=3 fills
    // three columns, and the table's end closes the unclosed last cell.
    const std::vector<ReadRow> want{
        {1, {"T:姓名", "T:基本薪资", "", "T:a\nb & c d"}},
        {2, {"", "T:x", "T:y z", "T:张"}},
        {3, {"T:张三", "N:5000", "N:0.1", "N:1234.5", "B:TRUE", "N:300", "D:2026-03-01"}},
        {4, {"", "", "", "T:7"}},
    };
    // Each head must give the same rows, whether the encoding comes from a meta charset, an
    // http-equiv content type, detection, or the given gbk over a utf-8 meta.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.head);
        TempFolder::writeAll(dir.file("export.xls"), c.head + body);
        HtmlTableReader reader(dir.file("export.xls"), c.encoding, namesPay);
        EXPECT_EQ(ReadAll(reader), want);
    }
    // Without a header the first table is read; without a table the page is refused.
    TempFolder::writeAll(dir.file("plain.html"),
                         "<table><tr><td>a</td></tr></table><table><tr><td>b</td></tr></table>");
    // namesPay is true for neither table, so the first one is read.
    HtmlTableReader first(dir.file("plain.html"), "", namesPay);
    EXPECT_EQ(ReadAll(first), (std::vector<ReadRow>{{1, {"T:a"}}}));
    TempFolder::writeAll(dir.file("none.html"), "<html><body><p>nothing</p></body></html>");
    // Only the constructor and one next run, so the refusal comes no later than the first read.
    EXPECT_NE(ErrorOf([&] {
                  HtmlTableReader reader(dir.file("none.html"));
                  CsvRecord r;
                  reader.next(r);
              }).find("holds no table"),
              std::string::npos);
}

}  // namespace
}  // namespace lanchou::cli
