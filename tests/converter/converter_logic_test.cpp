/*
 * Checks the converter's pieces from the bottom up: FormatGeneral's fifteen-digit display,
 * ReadDecimal's strict parsing, the eight-currency rate table, and then ExchangeConverter::click
 * driven through click sequences. WindowModel stands in for the window: it keeps the two box texts
 * and the rate line, and it copies a ClickOutcome into them only when the outcome is applied. The
 * converter keeps the stored yuan and foreign amounts from one click to the next. Each scenario
 * therefore runs on one converter instance, and reopening the window resets only the model. The
 * last test uses the shared program() instance and calls reset() so that no state is left behind.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "converter/ExchangeConverter.h"
#include "converter/NumberText.h"
#include "converter/RateTable.h"

using namespace lanchou::converter;

namespace {

// ---------------------------------------------------------------------------
// General number form

struct FormatCase {
    double value;
    const char* text;
};

class FormatGeneralTest : public testing::TestWithParam<FormatCase> {};

// FormatGeneral keeps 15 significant digits and switches to exponent form at 1E+15 and below
// 0.0001. For example, 100 * 0.14648 is a double near 14.648, and rounding it to 15 digits gives
// "14.648".
TEST_P(FormatGeneralTest, ShowsFifteenSignificantDigits) {
    EXPECT_EQ(FormatGeneral(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Values, FormatGeneralTest,
    testing::Values(
        // The double products lie next to the decimal results.
        FormatCase{100 * 0.14648, "14.648"}, FormatCase{100 * 1.13513, "113.513"},
        FormatCase{100 * 12.72, "1272"}, FormatCase{14.648 / 0.14648, "100"},
        FormatCase{0.1 + 0.2, "0.3"}, FormatCase{1.0 / 3, "0.333333333333333"},
        FormatCase{2.0 / 3, "0.666666666666667"}, FormatCase{-2.5, "-2.5"}, FormatCase{-0.0, "0"},
        FormatCase{0, "0"}, FormatCase{999999999999999, "999999999999999"},
        FormatCase{1e15, "1E+15"}, FormatCase{123456789012345678.0, "1.23456789012346E+17"},
        FormatCase{0.0001, "0.0001"}, FormatCase{0.00001, "1E-05"}, FormatCase{1.5e-10, "1.5E-10"},
        FormatCase{12345.678, "12345.678"}));

// ---------------------------------------------------------------------------
// Strict reading of an amount

struct ReadCase {
    const char* text;
    std::optional<double> value;
};

class ReadDecimalTest : public testing::TestWithParam<ReadCase> {};

// Whether a value was found is compared first, so *got is read only when both sides hold a value.
TEST_P(ReadDecimalTest, AcceptsOnlyAWholeDecimalNumber) {
    const std::optional<double> got = ReadDecimal(GetParam().text);
    ASSERT_EQ(got.has_value(), GetParam().value.has_value()) << '"' << GetParam().text << '"';
    if (got) {
        EXPECT_EQ(*got, *GetParam().value);
    }
}

// Leading zeros, a single sign, and a dot on either side of the digits are all accepted.
INSTANTIATE_TEST_SUITE_P(Numbers, ReadDecimalTest,
                         testing::Values(ReadCase{"100", 100.0}, ReadCase{"0.5", 0.5},
                                         ReadCase{".5", 0.5}, ReadCase{"5.", 5.0},
                                         ReadCase{"007", 7.0}, ReadCase{"-3.25", -3.25},
                                         ReadCase{"+3", 3.0}, ReadCase{"14.648", 14.648},
                                         ReadCase{"0.1", 0.1}));

// Anything other than plain digits with one optional sign and one dot is refused. That includes
// spaces, exponents, group separators, hex, inf and nan, and fullwidth digits.
INSTANTIATE_TEST_SUITE_P(
    NotNumbers, ReadDecimalTest,
    testing::Values(ReadCase{"", std::nullopt}, ReadCase{".", std::nullopt},
                    ReadCase{"1/2", std::nullopt}, ReadCase{"1.2.3", std::nullopt},
                    ReadCase{" 1", std::nullopt}, ReadCase{"1 ", std::nullopt},
                    ReadCase{"1e5", std::nullopt}, ReadCase{"12abc", std::nullopt},
                    ReadCase{"inf", std::nullopt}, ReadCase{"nan", std::nullopt},
                    ReadCase{"1,000", std::nullopt}, ReadCase{"-", std::nullopt},
                    ReadCase{"+-1", std::nullopt}, ReadCase{"0x10", std::nullopt},
                    ReadCase{"１２", std::nullopt}));

TEST(ReadDecimal, RejectsANumberBeyondTheRangeOfADouble) {
    // 1e400 is larger than the largest double (about 1.8e308), so it is refused; 1e300 still fits.
    EXPECT_FALSE(ReadDecimal("1" + std::string(400, '0')).has_value());
    EXPECT_TRUE(ReadDecimal("1" + std::string(300, '0')).has_value());
}

// Below the smallest double is still a number: the nearest double, 0 or the
// smallest one.
TEST(ReadDecimal, ReadsANumberTooSmallForADoubleAsTheNearestOne) {
    const std::string zeros(330, '0');
    EXPECT_EQ(ReadDecimal("0." + zeros + "1"), 0.0);
    EXPECT_EQ(ReadDecimal("-." + zeros + "1"), 0.0);
    EXPECT_EQ(ReadDecimal("000." + zeros + "999"), 0.0);
    // 3e-324 lies nearer to the smallest subnormal, 4.94e-324, than to 0, because it is more than
    // half of that value, so it reads as the subnormal.
    EXPECT_EQ(ReadDecimal("0." + std::string(323, '0') + "3"), 4.9406564584124654e-324);
    // A fraction does not save an integer part that is already too large.
    EXPECT_FALSE(ReadDecimal("1" + std::string(400, '0') + ".5").has_value());
}

// ---------------------------------------------------------------------------
// The rate table

struct RateCase {
    int option;
    const char* caption;
    const char* hundredYuan;  // 100 yuan in that currency, as shown
    const char* rateLine;
};

class RateTableTest : public testing::TestWithParam<RateCase> {};

// Clicking an option with the FromRmb direction and "100" in the yuan box converts at once. The
// yuan box keeps "100". The rate line need not use the caption's wording, as option 4 shows.
TEST_P(RateTableTest, ConvertsHundredYuanAndShowsTheRateLine) {
    const RateCase& c = GetParam();
    EXPECT_EQ(kCurrencies[c.option].caption, c.caption);
    ExchangeConverter converter;
    const ClickOutcome out = converter.click(c.option, Direction::FromRmb, "100", "");
    ASSERT_TRUE(out.applied);
    EXPECT_EQ(out.foreignText, c.hundredYuan);
    EXPECT_EQ(out.rateLine, c.rateLine);
    EXPECT_EQ(out.rmbText, "100");
}

INSTANTIATE_TEST_SUITE_P(Currencies, RateTableTest,
                         testing::Values(RateCase{0, "美元", "14.648", "1RMB = 0.14648 美元"},
                                         RateCase{1, "欧元", "9.7041", "1RMB = 0.097041 欧元"},
                                         RateCase{2, "日圆", "1272", "1RMB = 12.720 日圆"},
                                         RateCase{3, "英镑", "8.8261", "1RMB = 0.088261 英镑"},
                                         RateCase{4, "港元", "113.513", "1RMB = 1.13513 港币"},
                                         RateCase{5, "澳元", "15.894", "1RMB = 0.15894 澳元"},
                                         RateCase{6, "新元", "20.2812", "1RMB = 0.202812 新元"},
                                         RateCase{7, "瑞士法郎", "102.065",
                                                  "1RMB = 1.02065 瑞士法郎"}));

// ---------------------------------------------------------------------------
// Click sequences on a model of the window: two independent option groups,
// two boxes and the rate line.

struct Step {
    // A reopen resets only the window model, so the converter's stored amounts live on.
    int option;                       // -1: reopen the window (controls back to design)
    const char* typeInto1 = nullptr;  // text typed into Text1 before the click
    const char* typeInto2 = nullptr;
    // A null expectation means that box or the label is not checked at this step.
    const char* text1 = nullptr;  // expected afterwards
    const char* text2 = nullptr;
    const char* label = nullptr;
};

struct Scenario {
    const char* name;
    std::vector<Step> steps;
};

// It starts as an unopened window: no currency, no direction, "100" in the yuan box, and an empty
// foreign box and label.
struct WindowModel {
    int currency = -1;
    Direction direction = Direction::None;
    std::string text1 = "100", text2, label;

    // Currencies and directions are separate option groups, so a click changes only its own group.
    // The label changes only when the outcome carries a rate line, and nothing changes when the
    // outcome is not applied.
    void click(ExchangeConverter& converter, int option) {
        if (option < kCurrencyCount) currency = option;
        if (option == kFromRmbOption) direction = Direction::FromRmb;
        if (option == kFromForeignOption) direction = Direction::FromForeign;
        const ClickOutcome out = converter.click(option, direction, text1, text2);
        if (!out.applied) return;
        text1 = out.rmbText;
        text2 = out.foreignText;
        if (out.rateLine) label = *out.rateLine;
    }
};

void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }

class ClickSequenceTest : public testing::TestWithParam<Scenario> {};

// One converter serves the whole scenario, so amounts stored by earlier steps shape the later
// clicks.
TEST_P(ClickSequenceTest, BoxesAndRateLineFollowTheClicks) {
    ExchangeConverter converter;
    WindowModel window;
    int n = 0;
    for (const Step& s : GetParam().steps) {
        ++n;
        if (s.option < 0) {
            window = WindowModel{};
        } else {
            if (s.typeInto1) window.text1 = s.typeInto1;
            if (s.typeInto2) window.text2 = s.typeInto2;
            window.click(converter, s.option);
        }
        if (s.text1) {
            EXPECT_EQ(window.text1, s.text1) << "step " << n;
        }
        if (s.text2) {
            EXPECT_EQ(window.text2, s.text2) << "step " << n;
        }
        if (s.label) {
            EXPECT_EQ(window.label, s.label) << "step " << n;
        }
    }
}

// Options 0 to 7 are the eight currencies of the rate table, and 8 and 9 are the two direction
// options.
constexpr int USD = 0, EUR = 1, JPY = 2, HKD = 4, RMB = 8, FOREIGN = 9, REOPEN = -1;

// Worked values used below: 200 * 0.14648 = 29.296, 7 / 0.14648 = 47.7880939377389, and 10 /
// 0.097041 = 103.049226615554. The last scenario's text is 1 followed by 308 zeros, and
// multiplying it by 12.720 overflows a double, so nothing is applied.
INSTANTIATE_TEST_SUITE_P(
    Scenarios, ClickSequenceTest,
    testing::Values(
        Scenario{"CurrencyBeforeDirectionChangesNothing", {{USD, nullptr, nullptr, "100", "", ""}}},
        Scenario{"YuanToDollars",
                 {{RMB, nullptr, nullptr, "100", "", ""},
                  {USD, nullptr, nullptr, "100", "14.648", "1RMB = 0.14648 美元"}}},
        Scenario{"YuanToHongKongAndYen",
                 {{RMB},
                  {HKD, nullptr, nullptr, "100", "113.513", "1RMB = 1.13513 港币"},
                  {JPY, nullptr, nullptr, "100", "1272", "1RMB = 12.720 日圆"}}},
        Scenario{"ForeignFirstEmptiesYuanBox", {{FOREIGN, nullptr, nullptr, "", "", ""}}},
        Scenario{"DirectionClicksRestoreStoredAmounts",
                 {{RMB},
                  {USD, nullptr, nullptr, "100", "14.648"},
                  {FOREIGN, nullptr, nullptr, "100", "14.648", "1RMB = 0.14648 美元"},
                  {USD, nullptr, nullptr, "100", "14.648"},
                  {RMB, nullptr, nullptr, "100", "14.648"}}},
        Scenario{"TypingAloneConvertsNothingUntilAClick",
                 {{RMB},
                  {USD},
                  {RMB, "200", nullptr, "200", "14.648"},
                  {USD, nullptr, nullptr, "200", "29.296"}}},
        Scenario{"UnconvertedForeignTextIsReplacedOnDirectionChange",
                 {{RMB},
                  {USD},
                  {FOREIGN, nullptr, nullptr, "100", "14.648"},
                  {RMB, nullptr, "5", "100", "14.648"},
                  // A text typed before the direction click is stored as it stands.
                  {FOREIGN, nullptr, nullptr, "100", "14.648"},
                  {USD, nullptr, "7", "47.7880939377389", "7"},
                  {RMB, nullptr, nullptr, "47.7880939377389", "7"}}},
        Scenario{"ForeignToYuanDivides",
                 {{FOREIGN, nullptr, "10"},
                  {EUR, nullptr, nullptr, "103.049226615554", "10", "1RMB = 0.097041 欧元"}}},
        Scenario{"ReopeningKeepsTheStoredAmounts",
                 {{RMB},
                  {USD, nullptr, nullptr, "100", "14.648"},
                  {REOPEN, nullptr, nullptr, "100", "", ""},
                  {RMB, nullptr, nullptr, "100", "14.648", ""}}},
        Scenario{"ReopenedForeignSideShowsStoredYuanAmount",
                 {{RMB, "250"}, {USD}, {REOPEN}, {FOREIGN, nullptr, nullptr, "250", ""}}},
        Scenario{"UnreadableAmountLeavesEverything",
                 {{RMB},
                  {USD, nullptr, nullptr, "100", "14.648"},
                  {HKD, "1/2", nullptr, "1/2", "14.648", "1RMB = 0.14648 美元"},
                  {HKD, ".", nullptr, ".", "14.648", "1RMB = 0.14648 美元"},
                  {HKD, "", nullptr, "", "14.648", "1RMB = 0.14648 美元"},
                  // The stored yuan amount is still the last good one.
                  {FOREIGN, nullptr, nullptr, "100", "14.648"}}},
        Scenario{"OverflowingResultLeavesEverything",
                 {{RMB},
                  {JPY,
                   "1"
                   "00000000000000000000000000000000000000000000000000"
                   "00000000000000000000000000000000000000000000000000"
                   "00000000000000000000000000000000000000000000000000"
                   "00000000000000000000000000000000000000000000000000"
                   "00000000000000000000000000000000000000000000000000"
                   "00000000000000000000000000000000000000000000000000"
                   "00000000",
                   nullptr, nullptr, "", ""}}}),
    [](const testing::TestParamInfo<Scenario>& info) { return std::string(info.param.name); });

// A direction click is applied even though "1/2" is unreadable. The text is stored as typed, and
// no rate line is produced because no conversion took place.
TEST(ExchangeConverter, DirectionClickStoresTheTypedTextUnread) {
    ExchangeConverter converter;
    const ClickOutcome out = converter.click(RMB, Direction::FromRmb, "1/2", "");
    EXPECT_TRUE(out.applied);
    EXPECT_EQ(converter.rmbAmount(), StoredAmount::fromText("1/2"));
    EXPECT_TRUE(converter.foreignAmount().isEmpty());
    EXPECT_FALSE(out.rateLine.has_value());
}

// "12..5" cannot be read, so the click is not applied. The outcome echoes both box texts, and both
// stored amounts keep their earlier numbers.
TEST(ExchangeConverter, FailedConversionKeepsBothStoredAmounts) {
    ExchangeConverter converter;
    converter.click(RMB, Direction::FromRmb, "100", "");
    converter.click(USD, Direction::FromRmb, "100", "");
    const StoredAmount rmb = converter.rmbAmount();
    const StoredAmount foreign = converter.foreignAmount();
    const ClickOutcome out = converter.click(USD, Direction::FromRmb, "12..5", "14.648");
    EXPECT_FALSE(out.applied);
    EXPECT_EQ(out.rmbText, "12..5");
    EXPECT_EQ(out.foreignText, "14.648");
    EXPECT_EQ(converter.rmbAmount(), rmb);
    EXPECT_EQ(converter.foreignAmount(), foreign);
    EXPECT_TRUE(foreign.isNumber());
}

// The box shows the rounded form, while the stored value keeps the full double.
TEST(ExchangeConverter, ResultIsStoredUnroundedAndShownRounded) {
    ExchangeConverter converter;
    converter.click(USD, Direction::FromRmb, "100", "");
    // Dividing the stored double back gives exactly 100 only without rounding.
    EXPECT_EQ(converter.foreignAmount(), StoredAmount::fromNumber(100 * 0.14648));
    EXPECT_EQ(converter.foreignAmount().boxText(), "14.648");
}

// program() hands back the same instance on every call. reset() empties both stored amounts, which
// also leaves the shared instance clean for any later test.
TEST(ExchangeConverter, ProgramInstanceIsSharedAndResettable) {
    ExchangeConverter& a = ExchangeConverter::program();
    a.click(USD, Direction::FromRmb, "100", "");
    EXPECT_FALSE(ExchangeConverter::program().foreignAmount().isEmpty());
    a.reset();
    EXPECT_TRUE(ExchangeConverter::program().foreignAmount().isEmpty());
    EXPECT_TRUE(ExchangeConverter::program().rmbAmount().isEmpty());
}

}  // namespace
