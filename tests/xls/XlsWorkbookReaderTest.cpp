// Our BIFF8 reader against files others read: the writer's workbooks and
// hand-made record shapes, each checked against xlrd where it reads them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "BiffBuilder.h"
#include "MiniCompoundFile.h"
#include "TempFolder.h"
#include "XlsReadBack.h"
#include "xls/CompoundFile.h"
#include "xls/ReadError.h"
#include "xls/XlsWorkbook.h"
#include "xls/XlsWorkbookReader.h"

namespace {

using namespace lanchou::testing;
using lanchou::xls::ReadError;
using lanchou::xls::XlsWorkbook;
using Reader = lanchou::xls::XlsWorkbookReader;

// Every sheet and cell as XlsReadBack holds them, so that ours and xlrd's
// readings compare as one value.
XlsReadBack ReadOurs(const std::string& file) {
    XlsReadBack out;
    // fromFile throws ReadError on any file it refuses, so reaching the end of this function means
    // the whole file was read.
    const Reader book = Reader::fromFile(file);
    for (std::size_t s = 0; s < book.sheetCount(); ++s) {
        out.sheetNames.push_back(book.sheetName(s));
        for (const Reader::Cell& c : book.cells(s)) {
            const XlsReadBack::Key key{int(s), c.row, c.column};
            // Text cells with an empty text are left out of the map; every other kind is kept,
            // numbers by c.number.
            if (c.value == Reader::Value::Text) {
                if (!book.text(c).empty())
                    out.cells[key] = XlsReadBack::text(std::string(book.text(c)));
            } else {
                out.cells[key] = XlsReadBack::number(c.number);
            }
        }
    }
    out.ok = true;
    return out;
}

// The bytes go to a file first because xlrd reads a path, while our reader is handed the bytes
// themselves.
void ExpectSameAsXlrd(const std::string& file, const TempFolder& dir) {
    TempFolder::writeAll(dir.file("book.xls"), file);
    const XlsReadBack xlrd = XlsReadBack::withXlrd(dir.file("book.xls"));
    ASSERT_TRUE(xlrd.ok) << xlrd.error;
    const XlsReadBack ours = ReadOurs(file);
    EXPECT_EQ(ours.sheetNames, xlrd.sheetNames);
    // Equal sizes plus every xlrd key found below means both readings hold exactly the same set of
    // cells.
    EXPECT_EQ(ours.cells.size(), xlrd.cells.size());
    for (const auto& [key, cell] : xlrd.cells) {
        const auto it = ours.cells.find(key);
        ASSERT_NE(it, ours.cells.end())
            << "missing " << std::get<1>(key) << "/" << std::get<2>(key);
        EXPECT_TRUE(it->second == cell) << "cell " << std::get<1>(key) << "/" << std::get<2>(key)
                                        << ": " << it->second.text << " / " << cell.text;
    }
}

TEST(XlsWorkbookReader, ReadsTheWritersWorkbooksAsXlrdDoes) {
    std::string chinese, mixed;
    // A sheet with no cells, row 65535 and column 255 test the edges; r % 3 spreads the numbers
    // over columns 1 to 3.
    for (int i = 0; i < 9000; ++i) chinese += "薪";  // over three records of the table
    // i % 7 == 0 picks the multi-byte pair, so 715 of the 5000 units are that pair and the rest
    // are "a".
    for (int i = 0; i < 5000; ++i) mixed += i % 7 ? "a" : "\xEE\x9E\xAC\xF0\x9F\x98\x80";
    XlsWorkbook book;
    const int pay = book.addSheet("工资表");
    const int notes = book.addSheet("说明");
    book.addSheet("Empty");
    book.setText(pay, 0, 0, "姓名");
    book.setText(pay, 0, 1, "基本薪资");
    const double numbers[] = {5000, 1234.56, -3, 0.1, 1e20, 8353.44, -0.5, 123456789012.0};
    for (int r = 0; r < 8; ++r) {
        book.setText(pay, r + 1, 0, "员工" + std::to_string(r));
        book.setNumber(pay, r + 1, 1 + r % 3, numbers[r]);
    }
    book.setText(pay, 12, 255, chinese);
    book.setText(notes, 3, 2, mixed);
    book.setText(notes, 65535, 0, "最后一行");
    TempFolder dir;
    ExpectSameAsXlrd(book.fileBytes(), dir);
}

// A short stream in the mini stream, as script libraries write it.
std::string SmallStream() {
    // SST with 2 total and 2 unique strings: "ab" with flags 0, one byte a character, then two
    // UTF-16 units with flags 1, four bytes.
    const std::string sst = Record(0x00FC, Le32(2) + Le32(2) + Le16(2) + '\0' + "ab" + Le16(2) +
                                               '\1' + std::string("\xAA\x85\x44\x8D", 4));
    // The LABELSST at row 0, column 1 names string 1; a NUMBER and an RK fill row 1. The RK (1234
    // << 2) | 2 sets bit 1, an integer, and clears bit 0, so it reads as 1234, not 12.34.
    const std::string cells =
        LabelSst(0, 0, 0) + LabelSst(0, 1, 1) +
        Record(0x0203,
               Le16(1) + Le16(0) + Le16(15) + std::string("\x00\x00\x00\x00\x00\x88\xB3\x40", 8)) +
        Record(0x027E, Le16(1) + Le16(1) + Le16(15) + Le32((1234 << 2) | 2));
    // xlrd wants every XF a number cell names.
    std::string xfs;
    // Sixteen XFs so that index 15, the one every cell here names, exists.
    for (int i = 0; i < 16; ++i) xfs += Record(0x00E0, Le16(0) + Le16(0) + std::string(16, '\0'));
    return WorkbookStream(xfs + sst, cells, "Sheet1");
}

TEST(XlsWorkbookReader, ReadsAWorkbookKeptInTheMiniStream) {
    TempFolder dir;
    const std::string file = MiniCompoundFile(SmallStream());
    ExpectSameAsXlrd(file, dir);
    const XlsReadBack ours = ReadOurs(file);
    EXPECT_EQ(ours.cells.at({0, 0, 1}), XlsReadBack::text("薪资"));
    EXPECT_EQ(ours.cells.at({0, 1, 0}), XlsReadBack::number(5000));
    EXPECT_EQ(ours.cells.at({0, 1, 1}), XlsReadBack::number(1234));
    // The same stream in regular sectors reads the same.
    std::string padded = SmallStream();
    padded.resize(4096, '\0');
    EXPECT_EQ(ReadOurs(lanchou::xls::CompoundFile::build(padded)).cells, ours.cells);

    // Mini chains are checked as regular ones: one that loops, one that
    // leaves the mini stream. The mini FAT is sector 2, at 512 * 3.
    std::string loops = file;
    // Offset 4 into the mini FAT is the entry for mini sector 1; 0 points it back to sector 0, a
    // loop, and 4000 points past the mini stream.
    loops.replace(512 * 3 + 4, 4, Le32(0));
    std::string leaves = file;
    leaves.replace(512 * 3 + 4, 4, Le32(4000));
    for (const std::string& bad : {loops, leaves}) {
        try {
            Reader::fromFile(bad);
            ADD_FAILURE() << "read a broken mini chain";
        } catch (const ReadError& e) {
            EXPECT_EQ(e.kind(), ReadError::Kind::Damaged) << e.what();
        }
    }
}

std::string Cell(unsigned id, unsigned row, unsigned col, const std::string& rest,
                 unsigned xf = 15) {
    // Every cell record starts with row, column and XF index; the XF defaults to 15, General in
    // the tests below.
    return Record(id, Le16(row) + Le16(col) + Le16(xf) + rest);
}
std::string Double(double v) {
    std::string s(8, '\0');
    std::memcpy(s.data(), &v, 8);
    return s;
}
// A FORMULA record's stored result that is no number.
std::string Special(unsigned kind, unsigned value) {
    // The last two bytes 0xFFFF mark the stored result as no number; the first byte picks what it
    // is: 0 a text from the following STRING record, 1 a boolean, 2 an error code, 3 an empty
    // text, as the expected cells below show.
    return std::string{char(kind), 0, char(value), 0, 0, 0, '\xFF', '\xFF'};
}
std::string Formula(unsigned row, unsigned col, const std::string& result) {
    // The result's eight bytes are followed by option flags, four unused bytes, and a formula of 3
    // bytes.
    return Cell(0x0006, row, col, result + Le16(0) + Le32(0) + Le16(3) + "\x1E\x01\x00");
}

TEST(XlsWorkbookReader, ReadsEveryKindOfCellRecordWithFormulasStoredResults) {
    // Formats: 164 a custom date, 165 amounts; XF 15 General, 16 the date,
    // 17 the amounts, 18 built-in 14 (a date no FORMAT spells out).
    auto xf = [](unsigned format) {
        // The XF's second field is the format index; 0 is General.
        return Record(0x00E0, Le16(0) + Le16(format) + std::string(16, '\0'));
    };
    std::string globals = Record(0x041E, Le16(164) + Le16(10) + '\0' + "yyyy-mm-dd") +
                          Record(0x041E, Le16(165) + Le16(8) + '\0' + "#,##0.00");
    // XFs 0 to 15 use General, so 16, 17 and 18 map to formats 164, 165 and built-in 14.
    for (int i = 0; i < 15; ++i) globals += xf(0);
    globals += xf(0) + xf(164) + xf(165) + xf(14);
    // A long text result continues into a CONTINUE with its own flags byte.
    const std::string longResult =
        Record(0x0207, Le16(300) + '\0' + std::string(200, 'x')) +
        Record(0x003C, '\1' + std::string(200, '\0').replace(0, 2, "y\0", 2));
    // The chart between BOF 0x0020 and its EOF is skipped, and reading goes on after it. The MULRK
    // covers row 2, columns 1 to 2: (7 << 2) | 2 is the integer 7, (12345 << 2) | 3 is 12345
    // divided by 100, so 123.45.
    const std::string sheet =
        Cell(0x0203, 0, 0, Double(45352), 16) +         // a date
        Cell(0x0203, 0, 1, Double(45352.5), 18) +       // with a time
        Cell(0x0203, 0, 2, Double(5000), 17) +          // an amount
        Cell(0x0205, 1, 0, std::string("\1\0", 2)) +    // TRUE
        Cell(0x0205, 1, 1, std::string("\x07\1", 2)) +  // #DIV/0!
        Cell(0x0204, 1, 2, Le16(3) + '\1' + std::string("\x20\x5F\x09\x4E\x00\x4E", 6)) +  // LABEL
        Record(0x00BD, Le16(2) + Le16(1) + Le16(15) + Le32((7 << 2) | 2) + Le16(15) +
                           Le32((12345 << 2) | 3) + Le16(2)) +  // MULRK
        Formula(3, 0, Double(5915.6)) +
        Formula(3, 1, Special(0, 0)) + Record(0x0207, Le16(2) + '\0' + "ok") +
        Formula(3, 2, Special(1, 1)) + Formula(3, 3, Special(2, 0x2A)) +
        Formula(3, 4, Special(3, 0)) + Formula(3, 5, Special(0, 0)) + longResult + Bof(0x0020) +
        Cell(0x0203, 9, 9, Double(1)) + Eof() +                         // a chart: not cells
        Cell(0x0203, 4, 0, Double(1)) + Cell(0x0203, 4, 0, Double(2));  // the later wins
    const Reader book(WorkbookStream(globals, sheet));
    // Cells come in row, then column, order, and the two records at 4/0 give one cell.
    const std::vector<Reader::Cell> cells = book.cells(0);

    struct Want {
        unsigned row, col;
        Reader::Value value;
        bool formula;
        std::string text;  // the text, or the number as %.17g
        std::string format;
        bool date;
    };
    using V = Reader::Value;
    // The long result at 3/5 has 300 units: 200 one-byte 'x' in the STRING, then the CONTINUE's
    // flags byte 1 makes the rest two-byte, 200 bytes, 100 units: 'y' and 99 zero units. XF 18
    // with format 14 reports "m/d/yy" though no FORMAT record spells it out.
    const std::vector<Want> want{
        {0, 0, V::Number, false, "45352", "yyyy-mm-dd", true},
        {0, 1, V::Number, false, "45352.5", "m/d/yy", true},
        {0, 2, V::Number, false, "5000", "#,##0.00", false},
        {1, 0, V::Boolean, false, "1", "", false},
        {1, 1, V::Error, false, "#DIV/0!", "", false},
        {1, 2, V::Text, false, "张三一", "", false},
        {2, 1, V::Number, false, "7", "", false},
        {2, 2, V::Number, false, "123.45", "", false},
        {3, 0, V::Number, true, "5915.6000000000004", "", false},
        {3, 1, V::Text, true, "ok", "", false},
        {3, 2, V::Boolean, true, "1", "", false},
        {3, 3, V::Error, true, "#N/A", "", false},
        {3, 4, V::Text, true, "", "", false},
        {3, 5, V::Text, true, std::string(200, 'x') + "y" + std::string(99, '\0'), "", false},
        {4, 0, V::Number, false, "2", "", false},
    };
    // ASSERT, not EXPECT, so the indexing below stays within both vectors.
    ASSERT_EQ(cells.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        const Reader::Cell& c = cells[i];
        const Want& w = want[i];
        SCOPED_TRACE(std::to_string(w.row) + "/" + std::to_string(w.col));
        EXPECT_EQ(c.row, w.row);
        EXPECT_EQ(c.column, w.col);
        EXPECT_EQ(c.value, w.value);
        EXPECT_EQ(c.formula, w.formula);
        char buf[40];
        // %.17g prints the double exactly, which is why 5915.6 is expected as 5915.6000000000004.
        std::snprintf(buf, sizeof buf, "%.17g", c.number);
        // Errors carry their text, such as #DIV/0!, so they are compared as text; booleans compare
        // as the number 1.
        const bool textual = c.value == V::Text || c.value == V::Error;
        EXPECT_EQ(textual ? std::string(book.text(c)) : std::string(buf), w.text);
        EXPECT_EQ(book.formatCode(c), w.format);
        EXPECT_EQ(book.isDate(c), w.date);
    }
}

TEST(XlsWorkbookReader, DatesAsIsoText) {
    struct Case {
        double serial;
        bool date1904;
        const char* text;
    };
    // Serial 45352 is 2024-03-01; 1461 days back, 43891 is 2020-03-01, so 43890.99999999 rounds up
    // to it instead of a time just before midnight. Serials 59 and 61 are adjacent days, with 60
    // left out of the cases. -1, 3e6 and NaN give an empty text.
    for (const Case& c : std::vector<Case>{{45352, false, "2024-03-01"},
                                           {45352.5, false, "2024-03-01 12:00:00"},
                                           {0.75, false, "18:00:00"},
                                           {1, false, "1900-01-01"},
                                           {59, false, "1900-02-28"},
                                           {61, false, "1900-03-01"},
                                           {0, true, "1904-01-01"},
                                           {43890.99999999, false, "2020-03-01"},
                                           {-1, false, ""},
                                           {3e6, false, ""},
                                           {NAN, false, ""}}) {
        EXPECT_EQ(Reader::dateText(c.serial, c.date1904), c.text) << c.serial;
    }
}

TEST(XlsWorkbookReader, RefusesWhatItCannotReadByKind) {
    using K = ReadError::Kind;
    auto file = [](const std::string& globals, const std::string& sheet = "") {
        std::string s = WorkbookStream(globals, sheet);
        // Padding to at least 4096 bytes puts the stream in regular sectors, as at the padded read
        // above.
        s.resize(std::max<std::size_t>(s.size(), 4096), '\0');
        return lanchou::xls::CompoundFile::build(s);
    };
    std::string biff5 = WorkbookStream("", "");
    // Bytes 4 and 5 follow the BOF's four-byte record header and hold its version, little-endian.
    biff5[4] = 0x00;
    biff5[5] = 0x05;  // BOF version 0x0500
    std::string wrongOffset = WorkbookStream("", LabelSst(0, 0, 0));
    // Adding 4 moves the offset past the BOF, so the reader lands on some other record.
    wrongOffset[8 + 16] += 4;  // the BOUNDSHEET's offset, past the sheet's BOF
    std::string noEnd = WorkbookStream("", "");
    // Removing the last four bytes, the size of an EOF record with no body, leaves the last sheet
    // without its EOF.
    noEnd.resize(noEnd.size() - 4);
    // Whole rows of MULRK, six bytes a cell, past the cells a sheet may hold.
    std::string manyCells;
    std::string row;
    // Each cell is XF 15 and the RK 2, the integer 0; 256 cells cover columns 0 to 255.
    for (int c = 0; c < 256; ++c) row += Le16(15) + Le32(2);
    // Rows are added until r * 256 passes kMaxCells, so the total, a multiple of 256, is always
    // more than kMaxCells.
    for (unsigned r = 0; r * 256 <= Reader::kMaxCells; ++r) {
        manyCells += Record(0x00BD, Le16(r) + Le16(0) + row + Le16(255));
    }
    struct Case {
        const char* name;
        std::string file;
        K kind;
    };
    // A FILEPASS record in the globals marks a password. The odd MULRK ends with one extra byte
    // after its last column. A NUMBER body of 3 bytes is shorter than its eight-byte double.
    const std::vector<Case> cases{
        {"a password", file(Record(0x002F, std::string(54, '\1'))), K::Encrypted},
        {"Excel 5.0/95's BOF", MiniCompoundFile(biff5), K::OldVersion},
        {"Excel 5.0/95's stream name", MiniCompoundFile(SmallStream(), u"Book"), K::OldVersion},
        {"Excel 4.0, no compound file", Bof(0x0010).replace(0, 2, "\x09\x04", 2), K::OldVersion},
        {"no Workbook stream", MiniCompoundFile(SmallStream(), u"Other"), K::NoWorkbook},
        {"a PDF", "%PDF-1.4\n" + std::string(600, ' '), K::NotCompoundFile},
        {"a shared text that is not there", file("", LabelSst(0, 0, 7)), K::Damaged},
        {"a MULRK of odd length",
         file("", Record(0x00BD, Le16(0) + Le16(0) + Le16(15) + Le32(2) + Le16(0) + "x")),
         K::Damaged},
        {"a cell past column IV", file("", Cell(0x0203, 0, 256, Double(1))), K::Damaged},
        {"a sheet offset that misses its BOF", MiniCompoundFile(wrongOffset), K::Damaged},
        {"a sheet without EOF", MiniCompoundFile(noEnd), K::Damaged},
        {"a NUMBER too short", file("", Cell(0x0203, 0, 0, "abc")), K::Damaged},
        {"more cells than a sheet may hold", file("", manyCells), K::TooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            const Reader book = Reader::fromFile(c.file);
            // Every sheet's cells are read too, so a refusal counts whether it comes when the file
            // is opened or when a sheet is read.
            for (std::size_t s = 0; s < book.sheetCount(); ++s) book.cells(s);
            ADD_FAILURE() << "read without a word";
        } catch (const ReadError& e) {
            EXPECT_EQ(e.kind(), c.kind) << e.what();
        }
    }
}

}  // namespace
