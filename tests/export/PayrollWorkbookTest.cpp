// The payroll workbook: which text goes where, which texts become numbers,
// and saving through the spreadsheet stand-in.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <optional>
#include <random>
#include <set>
#include <string>

#include "TempFolder.h"
#include "XlsReadBack.h"
#include "export/PayrollWorkbookLayout.h"
#include "xls/PlainNumber.h"
#include "xls/SpreadsheetApplication.h"

using lanchou::exporting::PayrollWorkbookLayout;
using lanchou::payroll::PayrollInputs;
using lanchou::payroll::PayrollResults;
using lanchou::xls::PlainNumber;
using lanchou::xls::SpreadsheetApplication;

// A text and the value PlainNumber::parse must return, or nullopt when the text must be refused.
struct NumberCase {
    const char* text;
    std::optional<double> value;
};

class PlainNumberTest : public testing::TestWithParam<NumberCase> {};

// Checks acceptance first so a refusal never dereferences an empty optional.
TEST_P(PlainNumberTest, ReadsOnlyPlainDecimals) {
    const std::optional<double> got = PlainNumber::parse(GetParam().text);
    ASSERT_EQ(got.has_value(), GetParam().value.has_value()) << '"' << GetParam().text << '"';
    if (got) {
        EXPECT_DOUBLE_EQ(*got, *GetParam().value);
    }
}

// Leading zeros are refused ("007", "00.5") but "0" and "0.5" pass; signs, a lone leading or
// trailing point and up to 15 significant digits pass, while 16 ("0.0001234567890123456") are
// refused.
INSTANTIATE_TEST_SUITE_P(
    Texts, PlainNumberTest,
    testing::Values(NumberCase{"1200", 1200}, NumberCase{"0.00", 0}, NumberCase{"-3.5", -3.5},
                    NumberCase{"+7", 7}, NumberCase{".5", 0.5}, NumberCase{"5.", 5},
                    NumberCase{"007", std::nullopt}, NumberCase{"0", 0}, NumberCase{"-0.5", -0.5},
                    NumberCase{"123456789012345", 123456789012345.0}, NumberCase{"", std::nullopt},
                    NumberCase{"-", std::nullopt}, NumberCase{".", std::nullopt},
                    NumberCase{"12abc", std::nullopt}, NumberCase{" 12", std::nullopt},
                    NumberCase{"12 ", std::nullopt}, NumberCase{"1e3", std::nullopt},
                    NumberCase{"1,000", std::nullopt}, NumberCase{"1.2.3", std::nullopt},
                    NumberCase{"--1", std::nullopt}, NumberCase{"0x10", std::nullopt},
                    NumberCase{"inf", std::nullopt}, NumberCase{"00.5", std::nullopt},
                    NumberCase{"0.000000000000000000000000125", 1.25e-25},  // past 10^22
                    NumberCase{"0.000123456789012345", 0.000123456789012345},
                    NumberCase{"0.0001234567890123456", std::nullopt},
                    NumberCase{"１２", std::nullopt},                  // full-width digits
                    NumberCase{"110101199001011234", std::nullopt}));  // would lose digits

// The rule spelled out the slow way, with the library doing the rounding.
std::optional<double> ReferencePlainNumber(const std::string& text) {
    // Skips one leading sign; the body left must then be digits and at most one point, so "--1"
    // fails on its second '-'.
    std::size_t i = text.empty() || (text[0] != '+' && text[0] != '-') ? 0 : 1;
    const std::string body = text.substr(i);
    // Two or more characters starting with 0 and not "0." mean a leading zero: "007" and "00.5"
    // fail, "0.5" passes.
    if (body.size() >= 2 && body[0] == '0' && body[1] != '.') return std::nullopt;
    // significant counts digits from the first non-zero one on, so zeros after the point in
    // "0.000123…" do not count.
    int points = 0, digits = 0, significant = 0;
    for (char c : body) {
        if (c == '.') {
            ++points;
        } else if (c >= '0' && c <= '9') {
            ++digits;
            if (significant > 0 || c != '0') ++significant;
        } else {
            return std::nullopt;
        }
    }
    // "." alone has no digits and "1.2.3" has two points, so both are refused here.
    if (points > 1 || digits == 0 || significant > PlainNumber::kMaxSignificantDigits)
        return std::nullopt;
    double value = 0;
    const std::string unsignedText = body;
    // from_chars reads the unsigned body and rounds as the standard library does; "5." and ".5"
    // read as 5 and 0.5.
    std::from_chars(unsignedText.data(), unsignedText.data() + unsignedText.size(), value);
    // Negating after parsing gives -0.0 for "-0", which the bit-for-bit comparison below also
    // requires of parse.
    return text[0] == '-' ? -value : value;
}

TEST(PlainNumber, AgreesWithTheSlowRuleOnRandomTexts) {
    std::mt19937 random(20261212);
    // The repeated zeros make zeros likelier, so leading-zero cases come up often.
    const std::string alphabet = "0000123456789..+-e ";
    for (int round = 0; round < 200000; ++round) {
        std::string text;
        const int length = int(random() % 26);
        for (int k = 0; k < length; ++k) text += alphabet[random() % alphabet.size()];
        // Even rounds keep only digits, then may add one point and one sign; odd rounds keep the
        // raw text with spaces, 'e' and repeated signs.
        if (round % 2 == 0) {  // mostly well-formed: digits with at most one point
            text.erase(std::remove_if(text.begin(), text.end(),
                                      [](char c) {
                                          return c == '+' || c == '-' || c == 'e' || c == ' ' ||
                                                 c == '.';
                                      }),
                       text.end());
            if (!text.empty() && random() % 2) text.insert(random() % text.size(), ".");
            if (random() % 4 == 0) text.insert(0, random() % 2 ? "-" : "+");
        }
        const std::optional<double> got = PlainNumber::parse(text);
        const std::optional<double> want = ReferencePlainNumber(text);
        ASSERT_EQ(got.has_value(), want.has_value()) << '"' << text << '"';
        if (got) {
            // Comparing bit patterns demands the same rounding and the same sign of zero, which
            // EXPECT_DOUBLE_EQ would not.
            ASSERT_EQ(std::bit_cast<std::uint64_t>(*got), std::bit_cast<std::uint64_t>(*want))
                << '"' << text << '"';
        }
    }
}

TEST(PayrollWorkbookLayout, FiftySevenCellsRowByRowWithoutTheWorkingDays) {
    const auto& cells = PayrollWorkbookLayout::cells();
    std::vector<std::string> refs;
    for (const auto& c : cells) refs.push_back(c.reference);
    std::vector<std::string> expected;
    // Rows 1 to 25 give A and B cells, and rows 12 to 18 add a C cell: 25 × 2 + 7 = 57 references
    // in row order.
    for (int r = 1; r <= 25; ++r) {
        expected.push_back("A" + std::to_string(r));
        expected.push_back("B" + std::to_string(r));
        if (r >= 12 && r <= 18) expected.push_back("C" + std::to_string(r));
    }
    EXPECT_EQ(refs, expected);

    for (const auto& c : cells) {
        int row = -1, column = -1;
        ASSERT_TRUE(SpreadsheetApplication::parseReference(c.reference, row, column));
        EXPECT_EQ(row, c.row) << c.reference;
        EXPECT_EQ(column, c.column) << c.reference;
        // Column A (index 0) holds exactly the fixed caption cells.
        EXPECT_EQ(c.source == PayrollWorkbookLayout::Source::Fixed, c.column == 0) << c.reference;
        EXPECT_FALSE(c.source == PayrollWorkbookLayout::Source::Entry && c.control == 21);
    }
    EXPECT_STREQ(cells[0].fixedText, "基本薪资");
    // The last cell, B25, is filled from data, so it carries no fixed text.
    EXPECT_STREQ(cells.back().fixedText, nullptr);
}

TEST(PayrollWorkbookLayout, FillTakesEachFieldIntoItsCell) {
    PayrollInputs in;
    PayrollResults out;
    // Every field gets a text naming itself, so a swapped pair shows.
    for (const auto& f : lanchou::payroll::kInputFields) in.*f.member = std::string("in:") + f.name;
    for (const auto& f : lanchou::payroll::kResultFields)
        out.*f.member = std::string("out:") + f.name;
    // WorkingDays gets a distinct value; the final loop checks it reaches no cell.
    in.WorkingDays = "21.75";

    std::map<std::string, std::string> byRef;
    for (const auto& filled : PayrollWorkbookLayout::fill(in, out))
        byRef[filled.cell->reference] = filled.text;
    ASSERT_EQ(byRef.size(), 57u);
    EXPECT_EQ(byRef["A12"], "平时加班");
    EXPECT_EQ(byRef["A25"], "实发薪资");
    EXPECT_EQ(byRef["B1"], "in:BasicSalary");
    EXPECT_EQ(byRef["B20"], "in:OtherDeductions");
    EXPECT_EQ(byRef["C12"], "out:WeekdayOvertimePay");
    EXPECT_EQ(byRef["C18"], "out:LateEarlyDeduction");
    EXPECT_EQ(byRef["B21"], "out:GrossPayable");
    EXPECT_EQ(byRef["B25"], "out:NetPay");
    // No filled cell holds the working-days text.
    for (const auto& [ref, text] : byRef) EXPECT_NE(text, "21.75") << ref;
}

// Parameters are a reference and its zero-based row and column, with -1 when it must be refused.
class ReferenceTest : public testing::TestWithParam<std::tuple<const char*, int, int>> {};

TEST_P(ReferenceTest, ParsesA1Notation) {
    const auto [ref, wantRow, wantColumn] = GetParam();
    int row = -1, column = -1;
    const bool ok = SpreadsheetApplication::parseReference(ref, row, column);
    EXPECT_EQ(ok, wantRow >= 0) << ref;
    if (ok) {
        EXPECT_EQ(row, wantRow) << ref;
        EXPECT_EQ(column, wantColumn) << ref;
    }
}

// Columns run A to IV (0 to 255) and rows 1 to 65536; "C18" gives row 17, column 2, while leading
// zeros, lower case, row 0 and four letters are refused.
INSTANTIATE_TEST_SUITE_P(Refs, ReferenceTest,
                         testing::Values(std::tuple{"A1", 0, 0}, std::tuple{"C18", 17, 2},
                                         std::tuple{"Z9", 8, 25}, std::tuple{"AA1", 0, 26},
                                         std::tuple{"IV65536", 65535, 255},
                                         std::tuple{"IW1", -1, -1}, std::tuple{"A65537", -1, -1},
                                         std::tuple{"A0", -1, -1}, std::tuple{"A01", -1, -1},
                                         std::tuple{"1A", -1, -1}, std::tuple{"a1", -1, -1},
                                         std::tuple{"A", -1, -1}, std::tuple{"", -1, -1},
                                         std::tuple{"AAAA1", -1, -1}));

TEST(SpreadsheetApplication, SavesNumbersTextsAndEmptyCellsAsTheReadersSeeThem) {
    SpreadsheetApplication app;
    // Writing before addWorkbook throws std::logic_error.
    EXPECT_THROW(app.setRange("A1", "x"), std::logic_error);
    app.addWorkbook();
    app.setRange("A1", "基本薪资");
    app.setRange("B1", "5000");
    app.setRange("B2", "12abc");
    // An empty text writes no cell; the expected map has no entry for B3.
    app.setRange("B3", "");
    // "0.00" passes PlainNumber, so it is saved as the number 0, while "12abc" stays text.
    app.setRange("C12", "0.00");
    // The byte sequence inside this text must come back unchanged from both readers.
    app.setRange("A23", "社保\xEE\x9E\xAC代缴");
    // An invalid reference throws std::invalid_argument and leaves the workbook as it was.
    EXPECT_THROW(app.setRange("B0", "1"), std::invalid_argument);

    TempFolder dir;
    const std::string path = dir.file("payroll.xls");
    ASSERT_TRUE(app.saveAs(path).ok());
    app.quit();
    // quit() drops the workbook, so hasWorkbook() turns false after saving.
    EXPECT_FALSE(app.hasWorkbook());

    // Keys are sheet, row and column, all zero-based: {0, 11, 2} is C12.
    const std::map<XlsReadBack::Key, XlsReadBack::Cell> want{
        {{0, 0, 0}, XlsReadBack::text("基本薪资")},
        {{0, 0, 1}, XlsReadBack::number(5000)},
        {{0, 1, 1}, XlsReadBack::text("12abc")},
        {{0, 11, 2}, XlsReadBack::number(0)},
        {{0, 22, 0}, XlsReadBack::text("社保\xEE\x9E\xAC代缴")},
    };
    // Both readers must see the same cells, so the file is checked by two independent parsers.
    for (const XlsReadBack& read : {XlsReadBack::withFreexl(path), XlsReadBack::withXlrd(path)}) {
        ASSERT_TRUE(read.ok) << read.error;
        EXPECT_EQ(read.cells, want);
    }
}
