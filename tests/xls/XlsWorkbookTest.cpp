// The writer's files read back by independent readers: libfreexl in this
// process and xlrd in /usr/bin/python3.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

#include "TempFolder.h"
#include "XlsReadBack.h"
#include "xls/CompoundFile.h"
#include "xls/Utf16.h"
#include "xls/XlsWorkbook.h"

using lanchou::xls::XlsWorkbook;

namespace {

// U+E7AC, the private-use character of two payroll captions.
const std::string kPrivateUse = "\xEE\x9E\xAC";
const std::string kEmoji = "\xF0\x9F\x98\x80";  // outside the BMP: a surrogate pair

std::string repeat(const std::string& unit, std::size_t times) {
    std::string s;
    s.reserve(unit.size() * times);
    for (std::size_t i = 0; i < times; ++i) s += unit;
    return s;
}

std::string save(const XlsWorkbook& book, const TempFolder& dir, const std::string& name) {
    const std::string path = dir.file(name);
    TempFolder::writeAll(path, book.fileBytes());
    return path;
}

void expectCells(const XlsReadBack& read, const std::map<XlsReadBack::Key, XlsReadBack::Cell>& want,
                 const char* reader) {
    ASSERT_TRUE(read.ok) << reader << ": " << read.error;
    EXPECT_EQ(read.cells.size(), want.size()) << reader;
    for (const auto& [key, cell] : want) {
        auto it = read.cells.find(key);
        ASSERT_NE(it, read.cells.end()) << reader << ": missing cell " << std::get<0>(key) << "/"
                                        << std::get<1>(key) << "/" << std::get<2>(key);
        EXPECT_EQ(it->second.isNumber, cell.isNumber) << reader;
        if (cell.isNumber) {
            EXPECT_DOUBLE_EQ(it->second.number, cell.number) << reader;
        } else {
            EXPECT_EQ(it->second.text.size(), cell.text.size()) << reader;
            EXPECT_TRUE(it->second.text == cell.text)
                << reader << ": text of cell " << std::get<1>(key) << "/" << std::get<2>(key)
                << " differs";
        }
    }
}

std::uint32_t le32(const std::string& s, std::size_t at) {
    std::uint32_t v;
    std::memcpy(&v, s.data() + at, 4);
    return v;
}

}  // namespace

TEST(XlsWorkbook, ShortTextsAndNumbersReadBackByBothReaders) {
    XlsWorkbook book;
    const int s = book.addSheet("Sheet1");
    book.setText(s, 0, 0, "基本薪资");
    book.setNumber(s, 0, 1, 5000);
    book.setText(s, 1, 0, "社保" + kPrivateUse + "代缴");
    book.setNumber(s, 1, 1, -1234.56);
    book.setText(s, 2, 0, "12abc");     // stays text
    book.setText(s, 2, 1, "");          // empty: no cell
    book.setText(s, 3, 0, "Café");      // one byte per character
    book.setText(s, 3, 2, "基本薪资");  // a shared string used twice
    book.setText(s, 4, 255, "last column");
    const int tall = book.addSheet("末行");
    book.setNumber(tall, 65535, 0, 0.001);  // last row, on its own sheet to keep reading quick
    book.setText(s, 5, 0, "replaced");
    book.setNumber(s, 5, 0, 42);  // set again: the number wins
    book.setText(s, 6, 0, "cleared");
    book.setText(s, 6, 0, "");  // set again, empty: no cell

    const std::map<XlsReadBack::Key, XlsReadBack::Cell> want{
        {{0, 0, 0}, XlsReadBack::text("基本薪资")},
        {{0, 0, 1}, XlsReadBack::number(5000)},
        {{0, 1, 0}, XlsReadBack::text("社保" + kPrivateUse + "代缴")},
        {{0, 1, 1}, XlsReadBack::number(-1234.56)},
        {{0, 2, 0}, XlsReadBack::text("12abc")},
        {{0, 3, 0}, XlsReadBack::text("Café")},
        {{0, 3, 2}, XlsReadBack::text("基本薪资")},
        {{0, 4, 255}, XlsReadBack::text("last column")},
        {{1, 65535, 0}, XlsReadBack::number(0.001)},
        {{0, 5, 0}, XlsReadBack::number(42)},
    };
    TempFolder dir;
    const std::string path = save(book, dir, "short.xls");
    expectCells(XlsReadBack::withFreexl(path), want, "libfreexl");
    expectCells(XlsReadBack::withXlrd(path), want, "xlrd");
    EXPECT_EQ(XlsReadBack::withXlrd(path).sheetNames, (std::vector<std::string>{"Sheet1", "末行"}));
    EXPECT_EQ(XlsReadBack::withFreexl(path).sheetNames,
              (std::vector<std::string>{"Sheet1", "末行"}));
}

// Numbers go into compact RK records when they come back exactly (integers,
// hundredths, doubles with clean low bits) and into NUMBER records
// otherwise; either way a reader must get the very same double. The second
// sheet is written out of order; the third has them side by side in one row
// (MULRK runs).
TEST(XlsWorkbook, NumbersReadBackExactlyWhateverTheirRecord) {
    const std::vector<double> values{0,
                                     1,
                                     -1,
                                     5000,
                                     -536870912,
                                     536870911,
                                     536870912,
                                     -536870913,
                                     0.5,
                                     -1234.56,
                                     8103.85,
                                     0.01,
                                     -0.07,
                                     0.001,
                                     1234567.89,
                                     5368709.12,
                                     5368709.13,
                                     1e15,
                                     1e300,
                                     -2.5e-300,
                                     -0.0,
                                     3.14159265358979,
                                     123456789012345.0};
    XlsWorkbook book;
    const int inOrder = book.addSheet("Sheet1");
    const int shuffled = book.addSheet("Sheet2");
    const int across = book.addSheet("Sheet3");
    for (std::size_t i = 0; i < values.size(); ++i) {
        book.setNumber(inOrder, int(i), 0, values[i]);
        book.setNumber(shuffled, int(i), 1, values[i]);
        book.setNumber(shuffled, int(i), 2, values[i]);
        book.setNumber(across, 0, int(i), values[i]);
    }
    book.setNumber(shuffled, 0, 0, 7);  // before the cells above: out of order

    TempFolder dir;
    const std::string path = save(book, dir, "numbers.xls");
    for (const XlsReadBack& read : {XlsReadBack::withFreexl(path), XlsReadBack::withXlrd(path)}) {
        ASSERT_TRUE(read.ok) << read.error;
        ASSERT_EQ(read.cells.size(), 4 * values.size() + 1);
        for (std::size_t i = 0; i < values.size(); ++i) {
            for (const auto& key :
                 {XlsReadBack::Key{0, int(i), 0}, XlsReadBack::Key{1, int(i), 1},
                  XlsReadBack::Key{1, int(i), 2}, XlsReadBack::Key{2, 0, int(i)}}) {
                const XlsReadBack::Cell& cell = read.cells.at(key);
                EXPECT_TRUE(cell.isNumber);
                EXPECT_EQ(cell.number, values[i])
                    << "value " << i << " on sheet " << std::get<0>(key);
            }
        }
        EXPECT_EQ(read.cells.at({1, 0, 0}).number, 7);
    }
}

// Rows as wide as a sheet, all numbers side by side: a row's run of numbers
// must end at column 255 and the next row start its own. Cells are set in
// order and out of order (sorted when the file is written); the batch tool's
// decimals read from text are tried on its own writer.
TEST(XlsWorkbook, FullWidthRowsOfNumbersStayInTheirRows) {
    XlsWorkbook book;
    const int byNumber = book.addSheet("Numbers");
    const int unordered = book.addSheet("Unordered");
    const int corner = book.addSheet("Corner");
    std::map<XlsReadBack::Key, XlsReadBack::Cell> want;
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < XlsWorkbook::kMaxColumns; ++col) {
            const std::string text = std::to_string(row * 1000 + col) + (col % 2 ? ".25" : "");
            const double value = std::stod(text);
            book.setNumber(byNumber, row, col, value);
            for (int sheet : {byNumber, unordered})
                want[{sheet, row, col}] = XlsReadBack::number(value);
        }
    }
    for (int row = 1; row >= 0; --row)
        for (int col = 0; col < XlsWorkbook::kMaxColumns; ++col)
            book.setNumber(unordered, row, col, row * 1000 + col + (col % 2 ? 0.25 : 0));
    book.setNumber(corner, 0, 255, 1);
    book.setNumber(corner, 1, 0, 2);
    want[{corner, 0, 255}] = XlsReadBack::number(1);
    want[{corner, 1, 0}] = XlsReadBack::number(2);

    TempFolder dir;
    const std::string path = save(book, dir, "wide.xls");
    expectCells(XlsReadBack::withFreexl(path), want, "libfreexl");
    expectCells(XlsReadBack::withXlrd(path), want, "xlrd");
}

TEST(XlsWorkbook, EmptyWorkbookIsStillAValidFile) {
    XlsWorkbook book;
    TempFolder dir;
    const std::string path = save(book, dir, "empty.xls");
    const XlsReadBack xlrd = XlsReadBack::withXlrd(path);
    ASSERT_TRUE(xlrd.ok) << xlrd.error;
    EXPECT_EQ(xlrd.sheetNames, std::vector<std::string>{"Sheet1"});
    EXPECT_TRUE(xlrd.cells.empty());
    EXPECT_TRUE(XlsReadBack::withFreexl(path).ok);
}

// Long texts continue across CONTINUE records. Each case puts its breaks in
// a different place: whole two-byte texts, one-byte texts, surrogate pairs
// straddling a break, and many strings whose headers land near record ends.
struct LongTextCase {
    const char* name;
    std::vector<std::string> texts;
};

class XlsLongTexts : public testing::TestWithParam<LongTextCase> {};

TEST_P(XlsLongTexts, ReadBackWholeByXlrd) {
    XlsWorkbook book;
    const int s = book.addSheet("长文本");
    std::map<XlsReadBack::Key, XlsReadBack::Cell> want;
    for (std::size_t i = 0; i < GetParam().texts.size(); ++i) {
        book.setText(s, int(i), 0, GetParam().texts[i]);
        book.setNumber(s, int(i), 1, double(i));
        want[{0, int(i), 0}] = XlsReadBack::text(GetParam().texts[i]);
        want[{0, int(i), 1}] = XlsReadBack::number(double(i));
    }
    TempFolder dir;
    const std::string path = save(book, dir, "long.xls");
    expectCells(XlsReadBack::withXlrd(path), want, "xlrd");
}

std::vector<std::string> manyVariedTexts() {
    std::vector<std::string> texts;
    for (int i = 1; i <= 400; ++i)
        texts.push_back(repeat(i % 3 ? "工" : "a", std::size_t(i * 7 % 311 + 1)) +
                        std::to_string(i));
    return texts;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, XlsLongTexts,
    testing::Values(LongTextCase{"Chinese32767", {repeat("薪", 32767)}},
                    LongTextCase{"Latin32767", {repeat("x", 32767)}},
                    LongTextCase{"PrivateUseAndChinese", {repeat("实发" + kPrivateUse, 10922)}},
                    LongTextCase{"SurrogatePairsAtOddOffsets",
                                 {"a" + repeat(kEmoji, 16383), "ab" + repeat(kEmoji, 16382) + "c",
                                  repeat("中", 4105) + repeat(kEmoji, 5000)}},
                    LongTextCase{"OneByteThenTwoByte",
                                 {repeat("é", 20000), repeat("z", 8219) + "薪"}},
                    LongTextCase{"ManyVariedTexts", manyVariedTexts()},
                    // Around one record's size (8,224 bytes), one and two bytes a unit.
                    LongTextCase{"AtTheRecordSize",
                                 {repeat("x", 8218), repeat("y", 8221), repeat("z", 8224),
                                  repeat("w", 8225), repeat("薪", 4109), repeat("薪", 4110),
                                  repeat("薪", 4112), "a" + repeat(kEmoji, 2055)}}),
    [](const testing::TestParamInfo<LongTextCase>& info) { return std::string(info.param.name); });

TEST(XlsWorkbook, SeveralSheetsAndAFileNeedingDifatSectors) {
    // 260 distinct 32,767-character texts make a stream of about 17 MB, more
    // FAT sectors than the header's 109 slots can list.
    XlsWorkbook book;
    const int a = book.addSheet("工资");
    const int b = book.addSheet("Sheet2");
    std::map<XlsReadBack::Key, XlsReadBack::Cell> want;
    for (int i = 0; i < 260; ++i) {
        std::string t = std::to_string(i) + repeat("岚", 32767 - std::to_string(i).size());
        const int sheet = i % 2 ? b : a;
        book.setText(sheet, i / 2, 0, t);
        want[{sheet, i / 2, 0}] = XlsReadBack::text(std::move(t));
    }
    const std::string bytes = book.fileBytes();
    ASSERT_GT(le32(bytes, 0x2C), 109u) << "FAT sector count";
    EXPECT_NE(le32(bytes, 0x44), 0xFFFFFFFEu) << "first DIFAT sector";
    EXPECT_EQ(bytes.size() % 512, 0u);

    TempFolder dir;
    const std::string path = dir.file("big.xls");
    TempFolder::writeAll(path, bytes);
    const XlsReadBack read = XlsReadBack::withXlrd(path);
    expectCells(read, want, "xlrd");
    EXPECT_EQ(read.sheetNames, (std::vector<std::string>{"工资", "Sheet2"}));
}

TEST(XlsWorkbook, RefusesWhatASheetCannotHold) {
    XlsWorkbook book;
    const int s = book.addSheet("Sheet1");
    EXPECT_THROW(book.setText(s, 0, 0, repeat("x", 32768)), std::length_error);
    EXPECT_NO_THROW(book.setText(s, 0, 0, repeat("x", 32767)));
    EXPECT_THROW(book.setText(s, 65536, 0, "x"), std::out_of_range);
    EXPECT_THROW(book.setNumber(s, 0, 256, 1), std::out_of_range);
    EXPECT_THROW(book.setNumber(s, -1, 0, 1), std::out_of_range);
    EXPECT_THROW(book.setNumber(1, 0, 0, 1), std::out_of_range);
    EXPECT_THROW(book.setNumber(s, 0, 0, std::numeric_limits<double>::quiet_NaN()),
                 std::invalid_argument);
    EXPECT_THROW(book.setNumber(s, 0, 0, std::numeric_limits<double>::infinity()),
                 std::invalid_argument);
}

class XlsSheetNames : public testing::TestWithParam<std::pair<const char*, bool>> {};

TEST_P(XlsSheetNames, AcceptsOnlyNamesExcelAccepts) {
    XlsWorkbook book;
    book.addSheet("Sheet1");
    const auto [name, accepted] = GetParam();
    if (accepted) {
        EXPECT_NO_THROW(book.addSheet(name));
    } else {
        EXPECT_THROW(book.addSheet(name), std::invalid_argument);
    }
}

INSTANTIATE_TEST_SUITE_P(Names, XlsSheetNames,
                         testing::Values(std::pair{"工资表", true}, std::pair{"a'b", true},
                                         std::pair{"1234567890123456789012345678901", true},
                                         std::pair{"12345678901234567890123456789012", false},
                                         std::pair{"", false}, std::pair{"a/b", false},
                                         std::pair{"a[1]", false}, std::pair{"what?", false},
                                         std::pair{"'quoted'", false}, std::pair{"SHEET1", false}));

TEST(CompoundFile, HeaderAndDirectoryOfASmallFile) {
    const std::string bytes = lanchou::xls::CompoundFile::build("tiny");
    // Padded to the 4096-byte cutoff: 8 stream sectors, 1 directory, 1 FAT.
    EXPECT_EQ(bytes.size(), 512u * (1 + 8 + 1 + 1));
    EXPECT_EQ(bytes.substr(0, 8), std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    EXPECT_EQ(le32(bytes, 0x2C), 1u);               // FAT sectors
    EXPECT_EQ(le32(bytes, 0x4C + 4), 0xFFFFFFFFu);  // unused DIFAT slot
    const std::size_t dir = 512 * (1 + le32(bytes, 0x30));
    EXPECT_EQ(bytes[dir + 0x42], 5);                  // root
    EXPECT_EQ(bytes[dir + 128 + 0x42], 2);            // stream
    EXPECT_EQ(le32(bytes, dir + 128 + 0x78), 4096u);  // padded size
    EXPECT_EQ(bytes.substr(512, 4), "tiny");
}

TEST(Utf16, MalformedUtf8BecomesReplacementCharacters) {
    using lanchou::xls::utf8ToUtf16;
    EXPECT_EQ(utf8ToUtf16("a\xE4\xB8"), u"a\uFFFD\uFFFD");  // cut short
    EXPECT_EQ(utf8ToUtf16("\xC0\xAF"), u"\uFFFD\uFFFD");    // overlong
    EXPECT_EQ(utf8ToUtf16("\xED\xA0\x80"), u"\uFFFD");      // encoded surrogate
    EXPECT_EQ(utf8ToUtf16(kEmoji), u"\U0001F600");
    EXPECT_EQ(utf8ToUtf16(kPrivateUse), u"\uE7AC");
}

// The length a text is measured by, without converting it, is the length
// conversion gives, malformed bytes and surrogate pairs included.
TEST(Utf16, LengthWithoutConvertingMatchesTheConversion) {
    using lanchou::xls::utf16Length;
    using lanchou::xls::utf8ToUtf16;
    for (const std::string& text :
         {std::string(), std::string("a\xE4\xB8"), std::string("\xC0\xAF\xED\xA0\x80\xF4\x90"),
          kEmoji + "x" + kPrivateUse, repeat("薪" + kEmoji, 1000), std::string("\xF0\x9F\x98")})
        EXPECT_EQ(utf16Length(text), utf8ToUtf16(text).size());
    // Counting stops just past the bound: a huge text is refused cheaply.
    EXPECT_EQ(utf16Length(repeat("x", 100), 10), 11u);
}

// A text far over a cell's length is refused by measuring, not by copying
// it to UTF-16; the texts at the edge of the limit count surrogate pairs.
TEST(XlsWorkbook, MeasuresTextLengthInUtf16Units) {
    XlsWorkbook book;
    const int s = book.addSheet("Sheet1");
    EXPECT_NO_THROW(book.setText(s, 0, 0, repeat(kEmoji, 16383) + "x"));
    EXPECT_THROW(book.setText(s, 0, 1, repeat(kEmoji, 16384)), std::length_error);
    EXPECT_THROW(book.setText(s, 0, 2, std::string(64u << 20, 'x')), std::length_error);
}
