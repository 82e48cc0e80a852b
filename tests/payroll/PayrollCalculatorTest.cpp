/*
 * Tests CalculatePayroll end to end, from entry texts to result texts. MakeInputs turns a map from
 * field name to text into PayrollInputs through the kInputFields table of member pointers.
 * MonthTable then compares every member listed in kResultFields with its expected text, and
 * ErrorTable checks the kind, entry number and message of a refused calculation. Inputs not named
 * in a case keep PayrollInputs' defaults, and these must give a nonzero working-days count, since
 * the month tables never set it yet expect success.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "payroll/PayrollCalculator.h"

namespace lanchou::payroll {
namespace {

using Texts = std::map<std::string, std::string>;  // field name -> text

// Assigns each text through the matching member pointer. A name missing from kInputFields fails
// the test instead of being ignored, so a misspelt table key cannot quietly leave an entry empty.
PayrollInputs MakeInputs(const Texts& entries) {
    PayrollInputs in;
    for (const auto& [name, text] : entries) {
        bool found = false;
        for (const auto& f : kInputFields) {
            if (name == f.name) {
                in.*f.member = text;
                found = true;
            }
        }
        EXPECT_TRUE(found) << name;
    }
    return in;
}

struct MonthCase {
    const char* title;
    Texts entries;
    Texts expected;  // results not listed must show "0.00"
};

void PrintTo(const MonthCase& c, std::ostream* os) { *os << c.title; }

class MonthTable : public ::testing::TestWithParam<MonthCase> {};

TEST_P(MonthTable, ShowsTheResultTexts) {
    const MonthCase& c = GetParam();
    PayrollOutcome outcome = CalculatePayroll(MakeInputs(c.entries));
    // GoogleTest evaluates the streamed message only when the assertion fails, so error is read
    // only when ok() is false.
    ASSERT_TRUE(outcome.ok()) << outcome.error->message;
    for (const auto& f : kResultFields) {
        auto it = c.expected.find(f.name);
        // An empty expectation map therefore demands "0.00" from every result. IncomeTax is the
        // one exception: when nothing is taxed it must be listed as "0".
        std::string want = it == c.expected.end() ? "0.00" : it->second;
        EXPECT_EQ(outcome.results.*f.member, want) << f.name;
    }
}

// The expected figures fit a standard pay made of basic salary plus housing and assessed post
// allowance, 6000 here. An absence day costs 6000 / 21.75 = 275.86 and an hour 275.86 / 8 = 34.48.
// Weekday, weekend and holiday overtime hours are 1.5, 2 and 3 times the hourly rate (517.24,
// 551.72, 413.79). Social insurance is 8% and the housing fund 5% of the 6000.
const Texts kExampleA{
    {"BasicSalary", "5000"},        {"HousingAllowance", "500"},   {"AssessedPostAllowance", "500"},
    {"DutyAllowance", "300"},       {"RegionalAllowance", "200"},  {"PostAllowance", "100"},
    {"LodgingAllowance", "150"},    {"MealAllowance", "250"},      {"Bonus", "1000"},
    {"WeekdayOvertimeHours", "10"}, {"WeekendOvertimeHours", "8"}, {"HolidayOvertimeHours", "4"},
    {"AbsenceDays", "1"},           {"PersonalLeaveDays", "2"},    {"SickLeaveDays", "1"},
    {"LateEarlyHours", "2"},        {"LodgingServiceFee", "100"},  {"OtherDeductions", "50"},
};

// Tax in example A matches 25 + 150 + 15% of 2373.44, where 2373.44 is the gross 8353.44 less 480
// social insurance and a 3500 threshold; the housing fund is not taken off before tax. Net is
// gross less insurance, fund and tax: 8353.44 - 480 - 300 - 531.02 = 7042.42.
INSTANTIATE_TEST_SUITE_P(WorkedExamples, MonthTable,
                         ::testing::Values(MonthCase{"A_taxed_month",
                                                     kExampleA,
                                                     {{"HousingFund", "300.00"},
                                                      {"WeekdayOvertimePay", "517.24"},
                                                      {"WeekendOvertimePay", "551.72"},
                                                      {"HolidayOvertimePay", "413.79"},
                                                      {"AbsenceDeduction", "275.86"},
                                                      {"PersonalLeaveDeduction", "551.72"},
                                                      {"SickLeaveDeduction", "82.76"},
                                                      {"LateEarlyDeduction", "68.97"},
                                                      {"GrossPayable", "8353.44"},
                                                      {"SocialInsurance", "480.00"},
                                                      {"IncomeTax", "531.02"},
                                                      {"NetPay", "7042.42"}}},
                                           MonthCase{
                                               "B_under_the_threshold",
                                               {{"BasicSalary", "2500"}, {"SickLeaveDays", "2"}},
                                               {{"SickLeaveDeduction", "68.97"},
                                                {"GrossPayable", "2431.03"},
                                                {"SocialInsurance", "200.00"},
                                                {"HousingFund", "125.00"},
                                                {"IncomeTax", "0"},
                                                {"NetPay", "2106.03"}}},
                                           MonthCase{"C_top_bracket",
                                                     {{"BasicSalary", "150000"}},
                                                     {{"GrossPayable", "150000.00"},
                                                      {"SocialInsurance", "12000.00"},
                                                      {"HousingFund", "7500.00"},
                                                      {"IncomeTax", "45150.00"},
                                                      {"NetPay", "85350.00"}}}));

// Builds the expectation for a month whose only entry is a duty allowance. That allowance lies
// outside the standard pay, so insurance and fund stay "0.00" and the whole gross is taxable. A
// whole amount gains ".00": "3500" becomes "3500.00", while "3500.01" is kept as it is.
Texts Duty(const char* amount, const char* tax, const char* net) {
    return {{"GrossPayable", std::string(amount) +
                                 (std::string(amount).find('.') == std::string::npos ? ".00" : "")},
            {"IncomeTax", tax},
            {"NetPay", net}};
}

// Each bracket row's top is checked against the next. 500 over the threshold at 5% is 25.00, and
// one cent into row 2 adds 0.001, still showing 25.00. 100000 over gives the 29625.00 built up by
// rows 1 to 8, past which each yuan costs 0.45. At exactly the threshold tax shows "0", and one
// cent above it shows "0.00".
INSTANTIATE_TEST_SUITE_P(
    TaxBrackets, MonthTable,
    ::testing::Values(
        MonthCase{"all_empty", {}, {{"IncomeTax", "0"}}},
        MonthCase{"exactly_at_threshold_pays_nothing",
                  {{"DutyAllowance", "3500"}},
                  Duty("3500", "0", "3500.00")},
        MonthCase{"a_cent_over_is_taxed_but_rounds_to_nothing",
                  {{"DutyAllowance", "3500.01"}},
                  Duty("3500.01", "0.00", "3500.01")},
        MonthCase{"top_of_row_1", {{"DutyAllowance", "4000"}}, Duty("4000", "25.00", "3975.00")},
        MonthCase{"rows_1_and_2_meet",
                  {{"DutyAllowance", "4000.01"}},
                  Duty("4000.01", "25.00", "3975.01")},
        MonthCase{
            "top_of_row_8", {{"DutyAllowance", "103500"}}, Duty("103500", "29625.00", "73875.00")},
        MonthCase{"row_9", {{"DutyAllowance", "103501"}}, Duty("103501", "29625.45", "73875.55")},
        MonthCase{"far_into_row_9",
                  {{"DutyAllowance", "1003501"}},
                  Duty("1003501", "434625.45", "568875.55")}));

// A negative gross is carried through to net unchanged, and -0.004 rounds to an unsigned "0.00".
// Lenient reading makes "1,500" worth 1, so insurance is 8% of 1 = 0.08. With 20 working days an
// hour of 3200 is 20, and a weekday overtime hour pays 30.00.
INSTANTIATE_TEST_SUITE_P(
    Rounding, MonthTable,
    ::testing::Values(
        // hourly rate exactly 1: the deduction is 1.005 at 15 digits, rounded up,
        // and the gross is built from the rounded deduction
        MonthCase{"rounded_deduction_feeds_gross",
                  {{"BasicSalary", "174"}, {"LateEarlyHours", "1.005"}},
                  {{"LateEarlyDeduction", "1.01"},
                   {"GrossPayable", "172.99"},
                   {"SocialInsurance", "13.92"},
                   {"HousingFund", "8.70"},
                   {"IncomeTax", "0"},
                   {"NetPay", "150.37"}}},
        MonthCase{"negative_gross_and_net",
                  {{"BasicSalary", "1000"}, {"OtherDeductions", "2000"}},
                  {{"GrossPayable", "-1000.00"},
                   {"SocialInsurance", "80.00"},
                   {"HousingFund", "50.00"},
                   {"IncomeTax", "0"},
                   {"NetPay", "-1130.00"}}},
        MonthCase{"negative_amount_rounding_to_zero_has_no_sign",
                  {{"OtherDeductions", "0.004"}},
                  {{"GrossPayable", "0.00"}, {"IncomeTax", "0"}, {"NetPay", "0.00"}}},
        MonthCase{"lenient_texts",
                  {{"BasicSalary", "1,500"}, {"DutyAllowance", "1 500"}, {"Bonus", "5千"}},
                  {{"GrossPayable", "1506.00"},
                   {"SocialInsurance", "0.08"},
                   {"HousingFund", "0.05"},
                   {"IncomeTax", "0"},
                   {"NetPay", "1505.87"}}},
        MonthCase{"changed_working_days",
                  {{"BasicSalary", "3200"}, {"WeekdayOvertimeHours", "1"}, {"WorkingDays", "20"}},
                  {{"WeekdayOvertimePay", "30.00"},
                   {"GrossPayable", "3230.00"},
                   {"SocialInsurance", "256.00"},
                   {"HousingFund", "160.00"},
                   {"IncomeTax", "0"},
                   {"NetPay", "2814.00"}}}));

// Pins the sick-leave rate on its own: one sick day, 82.76, is 30% of one absence day, 275.86,
// both taken from example A.
TEST(CalculatePayroll, SickDayCostsThirtyPercentOfAnAbsenceDay) {
    PayrollOutcome o = CalculatePayroll(MakeInputs(kExampleA));
    ASSERT_TRUE(o.ok());
    EXPECT_EQ(o.results.SickLeaveDeduction, "82.76");
    EXPECT_EQ(o.results.AbsenceDeduction, "275.86");
}

// Two calls on the same inputs must give identical texts, which guards against state carried from
// one call into the next.
TEST(CalculatePayroll, SameEntriesGiveSameResults) {
    PayrollInputs in = MakeInputs(kExampleA);
    PayrollOutcome first = CalculatePayroll(in);
    PayrollOutcome second = CalculatePayroll(in);
    ASSERT_TRUE(first.ok() && second.ok());
    for (const auto& f : kResultFields)
        EXPECT_EQ(first.results.*f.member, second.results.*f.member);
}

// entry is the 1-based number of the offending entry, the numbering the window's Text fields also
// use (21 is WorkingDays, 1 BasicSalary).
struct ErrorCase {
    const char* title;
    Texts entries;
    CalculationError::Kind kind;
    int entry;
    const char* named;  // caption the message must name
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.title; }

class ErrorTable : public ::testing::TestWithParam<ErrorCase> {};

// Besides naming the caption, the message must never spell out a non-finite value, in either
// letter case.
TEST_P(ErrorTable, ReportsAReasonInsteadOfResults) {
    const ErrorCase& c = GetParam();
    PayrollOutcome o = CalculatePayroll(MakeInputs(c.entries));
    ASSERT_FALSE(o.ok());
    EXPECT_EQ(o.error->kind, c.kind);
    EXPECT_EQ(o.error->entry, c.entry);
    EXPECT_NE(o.error->message.find(c.named), std::string::npos) << o.error->message;
    for (const char* bad : {"inf", "nan", "INF", "NAN"}) {
        EXPECT_EQ(o.error->message.find(bad), std::string::npos);
    }
}

using K = CalculationError::Kind;
// An empty, zero, negative-zero or non-numeric working-days text reads as 0 and gives
// ZeroWorkingDays. An entry that overflows on reading is EntryOutOfRange; overflow that arises
// only while computing is ResultOutOfRange. Examples are 5000 / 1e-320 working days, or the
// largest double, which rounds at 15 significant digits to 1.79769313486232e308 and no longer
// fits. When two entries overflow, the expected entry is 20, the lower-numbered one.
INSTANTIATE_TEST_SUITE_P(
    Cases, ErrorTable,
    ::testing::Values(
        ErrorCase{"working_days_empty",
                  {{"BasicSalary", "5000"}, {"WorkingDays", ""}},
                  K::ZeroWorkingDays,
                  21,
                  "实际工作天数"},
        ErrorCase{
            "working_days_zero", {{"WorkingDays", "0"}}, K::ZeroWorkingDays, 21, "实际工作天数"},
        ErrorCase{"working_days_minus_zero",
                  {{"WorkingDays", "-0.0"}},
                  K::ZeroWorkingDays,
                  21,
                  "实际工作天数"},
        ErrorCase{
            "working_days_text", {{"WorkingDays", "天"}}, K::ZeroWorkingDays, 21, "实际工作天数"},
        ErrorCase{"exponent_beyond_double",
                  {{"BasicSalary", "1E999"}},
                  K::EntryOutOfRange,
                  1,
                  "基本薪资"},
        ErrorCase{"nine_hex_digits", {{"Bonus", "&H123456789"}}, K::EntryOutOfRange, 10, "奖金"},
        ErrorCase{"first_bad_entry_is_named",
                  {{"OtherDeductions", "-1e400"}, {"WorkingDays", "1e400"}},
                  K::EntryOutOfRange,
                  20,
                  "其他减项"},
        ErrorCase{"standard_pay_overflows",
                  {{"BasicSalary", "1e308"}, {"HousingAllowance", "1.5e308"}},
                  K::ResultOutOfRange,
                  2,
                  "应付房补"},
        ErrorCase{"tiny_working_days",
                  {{"BasicSalary", "5000"}, {"WorkingDays", "1e-320"}},
                  K::ResultOutOfRange,
                  21,
                  "实际工作天数"},
        ErrorCase{"overtime_overflows",
                  {{"BasicSalary", "1e300"}, {"WeekdayOvertimeHours", "1e300"}},
                  K::ResultOutOfRange,
                  12,
                  "平时加班"},
        ErrorCase{"gross_overflows",
                  {{"Bonus", "1.7e308"}, {"MealAllowance", "1.7e308"}},
                  K::ResultOutOfRange,
                  9,
                  "伙食津贴"},
        ErrorCase{"rounding_past_the_largest_double",
                  {{"DutyAllowance", "1.7976931348623157e308"}},
                  K::ResultOutOfRange,
                  4,
                  "职务津贴"}));

}  // namespace
}  // namespace lanchou::payroll
