/*
 * Tests CsvReader and CsvRowWriter against in-memory sources and sinks. ReadAll hands the reader a
 * chosen number of bytes per read, so each case is checked with record and quote boundaries
 * falling both inside and across reads. It also records the line each record starts on and whether
 * a byte-order mark was seen. Writer tests compare the exact bytes written, then read them back,
 * so the writer and reader must agree on quoting. A final test compares the reader with
 * reference::ReferenceCsvRead on thousands of random short texts, including the unclosed-quote
 * error.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <tuple>

#include "BatchTestSupport.h"
#include "ReferenceCsv.h"
#include "cli/diag/BatchError.h"
#include "cli/input/CsvReader.h"
#include "cli/output/CsvRowWriter.h"

namespace lanchou::cli {
namespace {

using testing::Rows;
using testing::StringSink;
using testing::StringSource;

// One reading case. An empty lines vector leaves the records' line numbers unchecked.
struct CsvCase {
    const char* title;
    std::string input;
    Rows records;
    std::vector<long> lines;  // line each record starts on
};

// Lets gtest name a failing case by its title instead of dumping its bytes.
void PrintTo(const CsvCase& c, std::ostream* os) { *os << c.title; }

// Reads all of input, `block` bytes per read. lines and bom are filled only when they are given.
Rows ReadAll(const std::string& input, std::size_t block, std::vector<long>* lines = nullptr,
             bool* bom = nullptr) {
    StringSource source(input, block);
    CsvReader reader(source, "in.csv");
    Rows rows;
    CsvRecord record;
    while (reader.next(record)) {
        // Cells are copied out because the same record object is refilled by every call to next.
        rows.emplace_back(record.cells.begin(), record.cells.end());
        if (lines) lines->push_back(record.line);
    }
    // Asked only after the whole input has been read.
    if (bom) *bom = reader.hadByteOrderMark();
    return rows;
}

// Every case is read with blocks of 1, 2, 3 and 4096 bytes, so that a block
// end falls inside quotes, between CR and LF, and inside the byte-order mark.
class CsvReading : public ::testing::TestWithParam<std::tuple<CsvCase, std::size_t>> {};

TEST_P(CsvReading, GivesTheRecords) {
    const auto& [c, block] = GetParam();
    std::vector<long> lines;
    EXPECT_EQ(ReadAll(c.input, block, &lines), c.records);
    if (!c.lines.empty()) {
        EXPECT_EQ(lines, c.lines);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rfc4180, CsvReading,
    ::testing::Combine(
        ::testing::Values(
            CsvCase{"lf", "a,b\n1,2\n", {{"a", "b"}, {"1", "2"}}, {1, 2}},
            CsvCase{"crlf", "a,b\r\n1,2\r\n", {{"a", "b"}, {"1", "2"}}, {1, 2}},
            CsvCase{"cr_only", "a,b\r1,2\r", {{"a", "b"}, {"1", "2"}}, {1, 2}},
            CsvCase{"no_final_line_end", "a,b\n1,2", {{"a", "b"}, {"1", "2"}}, {}},
            CsvCase{"byte_order_mark", "\xEF\xBB\xBFx,y\n", {{"x", "y"}}, {}},
            CsvCase{"empty_cells", "a,,b,\n,\n", {{"a", "", "b", ""}, {"", ""}}, {}},
            CsvCase{"empty_lines_skipped", "a\n\n\r\nb\n", {{"a"}, {"b"}}, {1, 4}},
            CsvCase{"quoted_comma", "\"1,500\",x\n", {{"1,500", "x"}}, {}},
            CsvCase{"doubled_quotes", "\"say \"\"hi\"\"\",\"\"\"\"\n", {{"say \"hi\"", "\""}}, {}},
            CsvCase{"quoted_line_breaks",
                    "\"two\r\nlines\",x\n\"a\nb\",y\nz\n",
                    {{"two\r\nlines", "x"}, {"a\nb", "y"}, {"z"}},
                    {1, 3, 5}},
            CsvCase{"quoted_empty_is_a_record", "\"\"\n", {{""}}, {}},
            CsvCase{"quote_inside_unquoted_kept", "ab\"c,d\n", {{"ab\"c", "d"}}, {}},
            CsvCase{"text_after_closing_quote_kept", "\"ab\"c,d\n", {{"abc", "d"}}, {}},
            CsvCase{"utf8_text",
                    "姓名,基本薪资\n张三,5000\n",
                    {{"姓名", "基本薪资"}, {"张三", "5000"}},
                    {}},
            CsvCase{"empty_input", "", {}, {}}),
        ::testing::Values(std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{4096})));

TEST(CsvReader, ReportsTheByteOrderMark) {
    bool bom = false;
    ReadAll(
        "\xEF\xBB\xBF"
        "a\n",
        1, nullptr, &bom);
    EXPECT_TRUE(bom);
    // bom is still true from the call above. ReadAll overwrites it, so false here comes from this
    // read.
    ReadAll("a\n", 1, nullptr, &bom);
    EXPECT_FALSE(bom);
}

TEST(CsvReader, UnclosedQuoteNamesFileAndLineWhereItOpened) {
    try {
        ReadAll("a,b\n1,2\n3,\"open\nstill open\n", 3);
        FAIL() << "no error";
    } catch (const BatchError& e) {
        EXPECT_STREQ(e.what(), "in.csv:3: a quoted field is never closed");
    }
}

TEST(CsvReader, RecordLongerThanTheBufferIsReadWhole) {
    // A 700 KiB quoted cell read in 64 KiB blocks spans at least eleven reads.
    std::string big(700 * 1024, 'x');
    Rows rows = ReadAll("h\n\"" + big + "\",1\nz\n", 64 * 1024);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1][0], big);
    EXPECT_EQ(rows[1][1], "1");
    EXPECT_EQ(rows[2][0], "z");
}

// Cells to write and the exact text they must produce.
struct WriteCase {
    std::vector<std::string_view> cells;
    std::string text;
};

// Names a case by its expected text, escaped by gtest.
void PrintTo(const WriteCase& c, std::ostream* os) { *os << ::testing::PrintToString(c.text); }

class CsvWriting : public ::testing::TestWithParam<WriteCase> {};

TEST_P(CsvWriting, QuotesOnlyWhatNeedsIt) {
    StringSink sink;
    CsvRowWriter writer(sink);
    writer.row(GetParam().cells);
    writer.finish();
    EXPECT_EQ(sink.text, GetParam().text);
    // What is written reads back as the same cells.
    Rows back = ReadAll(sink.text, 7);
    ASSERT_EQ(back.size(), 1u);
    // Compared as owned strings, since cells holds string_views.
    EXPECT_EQ(back[0], std::vector<std::string>(GetParam().cells.begin(), GetParam().cells.end()));
}

// Only a comma, quote, CR or LF forces quotes. Spaces stay bare, empty cells stay empty, and every
// row ends in CR LF.
INSTANTIATE_TEST_SUITE_P(Cells, CsvWriting,
                         ::testing::Values(WriteCase{{"a", "517.24", "张三"}, "a,517.24,张三\r\n"},
                                           WriteCase{{"1,500", "x"}, "\"1,500\",x\r\n"},
                                           WriteCase{{"say \"hi\""}, "\"say \"\"hi\"\"\"\r\n"},
                                           WriteCase{{"a\nb", "c\rd", "e"},
                                                     "\"a\nb\",\"c\rd\",e\r\n"},
                                           WriteCase{{"", "x", ""}, ",x,\r\n"},
                                           WriteCase{{" padded "}, " padded \r\n"}));

// Cells are looked at eight bytes at a time: a character that needs quotes is
// seen at every place of a longer cell, and bytes near them (0xAC, 0xA2, the
// bytes of Chinese text) are not taken for them.
TEST(CsvRowWriter, QuotesACellWhereverItsCharacterStands) {
    // plain is 22 bytes, so the special character is tried at all 23 places of a 23-byte cell,
    // crossing eight-byte boundaries. The second cell, a prefix of plain, never needs quotes.
    const std::string plain =
        "\xAC\xA2\x8D\x8A\xE5\xBC\xA0\xE4\xB8\x89"
        "0123456789ab";
    for (char special : {',', '"', '\n', '\r'}) {
        for (std::size_t at = 0; at <= plain.size(); ++at) {
            std::string cell = plain.substr(0, at) + special + plain.substr(at);
            SCOPED_TRACE(::testing::PrintToString(cell));
            StringSink sink;
            CsvRowWriter writer(sink);
            writer.row(std::vector<std::string_view>{cell, plain.substr(0, at)});
            writer.finish();
            std::string quoted = cell;
            // A quote inside a quoted cell is doubled, so a second one is inserted at the same
            // place.
            if (special == '"') quoted.insert(at, 1, '"');
            EXPECT_EQ(sink.text, "\"" + quoted + "\"," + plain.substr(0, at) + "\r\n");
        }
    }
}

TEST(CsvRowWriter, ByteOrderMarkComesFirstOnce) {
    StringSink sink;
    CsvRowWriter writer(sink, true);
    std::vector<std::string_view> row{"a"};
    // The mark is written once before the header and not again before the row.
    writer.header(row);
    writer.row(row);
    writer.finish();
    EXPECT_EQ(sink.text,
              "\xEF\xBB\xBF"
              "a\r\na\r\n");
}

// A U+FEFF that starts the first cell of a file without a mark (say, after
// blank lines of the input) must not become the file's mark: it is quoted and
// reads back as part of the cell.
TEST(CsvRowWriter, LeadingZeroWidthNoBreakSpaceIsNoMark) {
    StringSink sink;
    CsvRowWriter writer(sink, false);
    // Header and row hold the same cells, but only the header, which starts the file, has its
    // first cell quoted.
    const std::vector<std::string_view> header{"\xEF\xBB\xBFname", "x"};
    writer.header(header);
    writer.row(header);
    writer.finish();
    EXPECT_EQ(sink.text, "\"\xEF\xBB\xBFname\",x\r\n\xEF\xBB\xBFname,x\r\n");
    // Preset to true so that false proves the reader saw no mark.
    bool bom = true;
    const Rows rows = ReadAll(sink.text, 4096, nullptr, &bom);
    EXPECT_FALSE(bom);
    EXPECT_EQ(rows.at(0).at(0), "\xEF\xBB\xBFname");
}

TEST(CsvRowWriter, ManyRowsArriveWholeAndInOrder) {
    StringSink sink;
    CsvRowWriter writer(sink);
    std::string expected;
    // Every seventh row needs quotes. Row 0 gives 0,"x,y" and row 1 gives 1,z, so any dropped,
    // split or reordered row changes the text.
    for (int i = 0; i < 50000; ++i) {
        std::string n = std::to_string(i);
        std::vector<std::string_view> row{n, i % 7 == 0 ? "x,y" : "z"};
        writer.row(row);
        expected += n + (i % 7 == 0 ? ",\"x,y\"\r\n" : ",z\r\n");
    }
    writer.finish();
    EXPECT_EQ(sink.text, expected);
}

}  // namespace
}  // namespace lanchou::cli

namespace lanchou::cli {
namespace {

// Random texts of up to 39 bytes, drawn from a seven-character alphabet rich in quotes, commas and
// line ends, read in blocks of 1 to 8 bytes. The fixed seed makes every run see the same texts.
TEST(CsvReader, AgreesWithTheReferenceOnRandomTexts) {
    std::mt19937 rng(4180);
    const char alphabet[] = {'a', 'b', ',', '"', '\r', '\n', 'x'};
    for (int round = 0; round < 4000; ++round) {
        std::string text;
        std::size_t length = rng() % 40;
        for (std::size_t k = 0; k < length; ++k) text += alphabet[rng() % sizeof(alphabet)];
        reference::ReferenceCsv expected = reference::ReferenceCsvRead(text);
        std::size_t block = 1 + rng() % 8;
        std::vector<long> lines;
        try {
            Rows rows = ReadAll(text, block, &lines);
            EXPECT_EQ(expected.unclosedQuoteLine, 0) << ::testing::PrintToString(text);
            EXPECT_EQ(rows, expected.rows) << ::testing::PrintToString(text) << " block " << block;
            EXPECT_EQ(lines, expected.lines) << ::testing::PrintToString(text);
        } catch (const BatchError& e) {
            // A throw must name the line where the reference says the unclosed quote began.
            EXPECT_EQ(std::string(e.what()),
                      "in.csv:" + std::to_string(expected.unclosedQuoteLine) +
                          ": a quoted field is never closed")
                << ::testing::PrintToString(text);
        }
        // Stops at the first failing round so that one fault does not flood the output.
        if (HasFailure()) return;
    }
}

}  // namespace
}  // namespace lanchou::cli
