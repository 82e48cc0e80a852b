// The payroll workbook: which text goes where, which texts become numbers,
// and the saved file as other readers see it.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <optional>
#include <random>
#include <set>
#include <string>

#include "CellReference.h"
#include "TempFolder.h"
#include "XlsReadBack.h"
#include "export/PayrollWorkbookLayout.h"
#include "payroll/PayrollInputs.h"
#include "payroll/PayrollResults.h"
#include "platform/AtomicFileWriter.h"
#include "xls/PlainNumber.h"

using lanchou::exporting::PayrollSnapshot;
using lanchou::exporting::PayrollWorkbookLayout;
using lanchou::xls::PlainNumber;

struct NumberCase {
    const char* text;
    std::optional<double> value;
};

class PlainNumberTest : public testing::TestWithParam<NumberCase> {};

TEST_P(PlainNumberTest, ReadsOnlyPlainDecimals) {
    const std::optional<double> got = PlainNumber::parse(GetParam().text);
    ASSERT_EQ(got.has_value(), GetParam().value.has_value()) << '"' << GetParam().text << '"';
    if (got) {
        EXPECT_DOUBLE_EQ(*got, *GetParam().value);
    }
}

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
    std::size_t i = text.empty() || (text[0] != '+' && text[0] != '-') ? 0 : 1;
    const std::string body = text.substr(i);
    if (body.size() >= 2 && body[0] == '0' && body[1] != '.') return std::nullopt;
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
    if (points > 1 || digits == 0 || significant > PlainNumber::kMaxSignificantDigits)
        return std::nullopt;
    double value = 0;
    const std::string unsignedText = body;
    std::from_chars(unsignedText.data(), unsignedText.data() + unsignedText.size(), value);
    return text[0] == '-' ? -value : value;
}

TEST(PlainNumber, AgreesWithTheSlowRuleOnRandomTexts) {
    std::mt19937 random(20261212);
    const std::string alphabet = "0000123456789..+-e ";
    for (int round = 0; round < 200000; ++round) {
        std::string text;
        const int length = int(random() % 26);
        for (int k = 0; k < length; ++k) text += alphabet[random() % alphabet.size()];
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
            ASSERT_EQ(std::bit_cast<std::uint64_t>(*got), std::bit_cast<std::uint64_t>(*want))
                << '"' << text << '"';
        }
    }
}

TEST(PayrollWorkbookLayout, FiftySevenCellsRowByRowWithoutTheWorkingDays) {
    const auto& cells = PayrollWorkbookLayout::cells();
    std::vector<std::pair<int, int>> places;
    for (const auto& c : cells) places.emplace_back(c.row, c.column);
    std::vector<std::pair<int, int>> expected;
    auto expect = [&](const std::string& ref) {
        int row = -1, column = -1;
        ASSERT_TRUE(parseCellReference(ref, row, column)) << ref;
        expected.emplace_back(row, column);
    };
    for (int r = 1; r <= 25; ++r) {
        expect("A" + std::to_string(r));
        expect("B" + std::to_string(r));
        if (r >= 12 && r <= 18) expect("C" + std::to_string(r));
    }
    EXPECT_EQ(places, expected);

    for (const auto& c : cells) {
        EXPECT_EQ(c.source == PayrollWorkbookLayout::Source::Fixed, c.column == 0)
            << c.row << "/" << c.column;
        EXPECT_FALSE(c.source == PayrollWorkbookLayout::Source::Entry && c.field == 21);
    }
    EXPECT_STREQ(cells[0].fixedText, "基本薪资");
    EXPECT_STREQ(cells.back().fixedText, nullptr);
}

// The cell name of a layout cell, "C12" for row 11, column 2.
std::string referenceOf(const PayrollWorkbookLayout::Cell& cell) {
    return std::string(1, char('A' + cell.column)) + std::to_string(cell.row + 1);
}

TEST(PayrollWorkbookLayout, FillTakesEachFieldIntoItsCell) {
    PayrollSnapshot shown;
    // Every field gets a text naming itself, so a swapped pair shows. The
    // snapshot holds the window's entries 1 to 20 and its 12 results.
    for (std::size_t i = 0; i < shown.entries.size(); ++i)
        shown.entries[i] = std::string("in:") + lanchou::payroll::kInputFields[i].name;
    for (std::size_t i = 0; i < shown.results.size(); ++i)
        shown.results[i] = std::string("out:") + lanchou::payroll::kResultFields[i].name;

    std::map<std::string, std::string> byRef;
    for (const auto& filled : PayrollWorkbookLayout::fill(shown))
        byRef[referenceOf(*filled.cell)] = filled.text;
    ASSERT_EQ(byRef.size(), 57u);
    EXPECT_EQ(byRef["A12"], "平时加班");
    EXPECT_EQ(byRef["A25"], "实发薪资");
    EXPECT_EQ(byRef["B1"], "in:BasicSalary");
    EXPECT_EQ(byRef["B20"], "in:OtherDeductions");
    EXPECT_EQ(byRef["C12"], "out:WeekdayOvertimePay");
    EXPECT_EQ(byRef["C18"], "out:LateEarlyDeduction");
    EXPECT_EQ(byRef["B21"], "out:GrossPayable");
    EXPECT_EQ(byRef["B25"], "out:NetPay");
    for (const auto& [ref, text] : byRef) EXPECT_NE(text, "21.75") << ref;
}

class ReferenceTest : public testing::TestWithParam<std::tuple<const char*, int, int>> {};

TEST_P(ReferenceTest, ParsesA1Notation) {
    const auto [ref, wantRow, wantColumn] = GetParam();
    int row = -1, column = -1;
    const bool ok = parseCellReference(ref, row, column);
    EXPECT_EQ(ok, wantRow >= 0) << ref;
    if (ok) {
        EXPECT_EQ(row, wantRow) << ref;
        EXPECT_EQ(column, wantColumn) << ref;
    }
}

INSTANTIATE_TEST_SUITE_P(Refs, ReferenceTest,
                         testing::Values(std::tuple{"A1", 0, 0}, std::tuple{"C18", 17, 2},
                                         std::tuple{"Z9", 8, 25}, std::tuple{"AA1", 0, 26},
                                         std::tuple{"IV65536", 65535, 255},
                                         std::tuple{"IW1", -1, -1}, std::tuple{"A65537", -1, -1},
                                         std::tuple{"A0", -1, -1}, std::tuple{"A01", -1, -1},
                                         std::tuple{"1A", -1, -1}, std::tuple{"a1", -1, -1},
                                         std::tuple{"A", -1, -1}, std::tuple{"", -1, -1},
                                         std::tuple{"AAAA1", -1, -1}));

TEST(PayrollWorkbookLayout, SavesNumbersTextsAndEmptyCellsAsTheReadersSeeThem) {
    PayrollSnapshot shown;
    shown.entries[0] = "5000";                   // B1
    shown.entries[1] = "12abc";                  // B2
    shown.entries[2] = "";                       // B3
    shown.entries[19] = "社保\xEE\x9E\xAC代缴";  // B20
    shown.results[0] = "0.00";                   // C12

    TempFolder dir;
    const std::string path = dir.file("payroll.xls");
    ASSERT_TRUE(lanchou::platform::AtomicFileWriter::write(
                    path, PayrollWorkbookLayout::workbook(shown).fileBytes())
                    .ok());

    std::map<XlsReadBack::Key, XlsReadBack::Cell> want{
        {{0, 0, 1}, XlsReadBack::number(5000)},
        {{0, 1, 1}, XlsReadBack::text("12abc")},
        {{0, 11, 2}, XlsReadBack::number(0)},
        {{0, 19, 1}, XlsReadBack::text("社保\xEE\x9E\xAC代缴")},
    };
    for (const auto& cell : PayrollWorkbookLayout::cells())
        if (cell.fixedText) want[{0, cell.row, cell.column}] = XlsReadBack::text(cell.fixedText);
    for (const XlsReadBack& read : {XlsReadBack::withFreexl(path), XlsReadBack::withXlrd(path)}) {
        ASSERT_TRUE(read.ok) << read.error;
        EXPECT_EQ(read.cells, want);
    }
}
