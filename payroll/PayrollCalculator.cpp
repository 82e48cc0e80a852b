/*
 * Turns the 21 entry texts into the 12 payroll result texts. Each text is read leniently into
 * t[1..21], indexed by entry number. An entry beyond the double range, or a working-day count of
 * 0, stops the work with a CalculationError. Calculation::run then derives each result in a fixed
 * order: show() writes its amount text and hands the rounded value, not the raw one, to later
 * steps. A step that leaves the double range returns an error naming the entry to check.
 */
#include "payroll/PayrollCalculator.h"

#include <cmath>
#include <string>

#include "payroll/AmountFormat.h"
#include "payroll/LeadingNumber.h"

namespace lanchou::payroll {
namespace {

constexpr double kHoursPerDay = 8;
constexpr double kWeekdayFactor = 1.5;
constexpr double kWeekendFactor = 2;
constexpr double kHolidayFactor = 3;
constexpr double kSickPayShare = 0.7;
constexpr double kSocialInsuranceRate = 0.08;
constexpr double kHousingFundRate = 0.05;
// Income tax applies only to the part of the taxable amount above this.
constexpr double kTaxThreshold = 3500;

// For the first row whose bound holds X, tax is X * rate - quickDeduction; e.g. X = 1000 lands in
// the 2000 row: 1000 * 0.10 - 25 = 75.
struct TaxRow {
    double upTo;  // inclusive; the last row has no bound
    double rate;
    double quickDeduction;
};
// The HUGE_VAL bound stops the row search for any finite X, so it cannot walk past the table.
constexpr TaxRow kTaxTable[] = {
    {500, 0.05, 0},      {2000, 0.10, 25},      {5000, 0.15, 125},
    {20000, 0.20, 375},  {40000, 0.25, 1375},   {60000, 0.30, 3375},
    {80000, 0.35, 6375}, {100000, 0.40, 10375}, {HUGE_VAL, 0.45, 15375},
};

// entry is 1-based, as in CalculationError::entry.
const char* Caption(int entry) { return kInputFields[static_cast<std::size_t>(entry - 1)].caption; }

CalculationError ZeroDaysError() {
    return {CalculationError::Kind::ZeroWorkingDays, 21,
            std::string("“") + Caption(21) + "”读作 0，无法算出时薪。请在“" + Caption(21) +
                "”中填写不为 0 的天数。"};
}

CalculationError EntryRangeError(int entry) {
    return {CalculationError::Kind::EntryOutOfRange, entry,
            std::string("“") + Caption(entry) + "”中的数字超出了可以计算的范围，请改正“" +
                Caption(entry) + "”。"};
}

// The entry to blame when a step leaves the double range: the one with the
// largest magnitude among those the step is built from.
CalculationError ResultRangeError(const char* result, int entry) {
    return {CalculationError::Kind::ResultOutOfRange, entry,
            std::string("计算“") + result + "”时数值超出了可以计算的范围，请检查“" +
                Caption(entry) + "”。"};
}

// Strict > keeps the earliest of equal magnitudes; e.g. t[1]=-900, t[2]=900, t[3]=5 gives 1.
int LargestEntry(const double (&t)[22], int first, int last) {
    int best = first;
    for (int i = first; i <= last; ++i) {
        if (std::fabs(t[i]) > std::fabs(t[best])) best = i;
    }
    return best;
}

// Result indexes in the order of kResultFields.
enum Result : std::size_t {
    kWeekdayOvertimePay,
    kWeekendOvertimePay,
    kHolidayOvertimePay,
    kAbsenceDeduction,
    kPersonalLeaveDeduction,
    kSickLeaveDeduction,
    kLateEarlyDeduction,
    kGrossPayable,
    kSocialInsurance,
    kHousingFund,
    kIncomeTax,
    kNetPay,
};

class Calculation {
public:
    // Holds references only; the array and ResultTexts must outlive run().
    Calculation(const double (&t)[22], ResultTexts& out) : t_(t), out_(out) {}

    // Shows v in a result field: writes its amount text and gives the rounded
    // value that later steps use. False when v (or its rounding) is not finite.
    bool show(double v, Result field, double& shown) {
        if (!std::isfinite(v)) return false;
        out_.size[field] = FormatAmountTo(v, out_.text[field].data(), &shown);
        return std::isfinite(shown);
    }

    std::optional<CalculationError> run();

private:
    CalculationError fail(Result field, int first, int last) const {
        return ResultRangeError(kResultFields[field].caption, LargestEntry(t_, first, last));
    }

    const double (&t_)[22];
    ResultTexts& out_;
};

std::optional<CalculationError> Calculation::run() {
    const double(&T)[22] = t_;
    // S, the sum of entries 1 to 3, is the base for the housing fund, social insurance and hourly
    // rate.
    const double S = T[1] + T[2] + T[3];
    if (!std::isfinite(S)) return fail(kHousingFund, 1, 3);

    double F;
    if (!show(S * kHousingFundRate, kHousingFund, F)) return fail(kHousingFund, 1, 3);
    const double Q = T[17] * kHoursPerDay;
    // Hourly rate; e.g. S = 4350 over 21.75 days is 200 a day, 25 an hour.
    const double H = (S / T[21]) / kHoursPerDay;
    if (!std::isfinite(H)) {
        // A day count below 1 in magnitude is what can blow the division up; otherwise the largest
        // base entry is blamed.
        return ResultRangeError("时薪", std::fabs(T[21]) < 1 ? 21 : LargestEntry(T, 1, 3));
    }

    double O1, O2, O3, A, P, K, L;
    if (!show((T[12] * H) * kWeekdayFactor, kWeekdayOvertimePay, O1)) {
        return fail(kWeekdayOvertimePay, 12, 12);
    }
    if (!show((T[13] * H) * kWeekendFactor, kWeekendOvertimePay, O2)) {
        return fail(kWeekendOvertimePay, 13, 13);
    }
    if (!show((T[14] * H) * kHolidayFactor, kHolidayOvertimePay, O3)) {
        return fail(kHolidayOvertimePay, 14, 14);
    }
    if (!show((T[15] * kHoursPerDay) * H, kAbsenceDeduction, A)) {
        return fail(kAbsenceDeduction, 15, 15);
    }
    if (!show((T[16] * kHoursPerDay) * H, kPersonalLeaveDeduction, P)) {
        return fail(kPersonalLeaveDeduction, 16, 16);
    }
    // M is full pay for the sick hours; 70% of it is still paid, so the deduction is the other
    // 30%: H = 25 and 2 days give Q = 16, M = 400, deduction 120.
    const double M = H * Q;
    if (!show(M - (M * kSickPayShare), kSickLeaveDeduction, K)) {
        return fail(kSickLeaveDeduction, 17, 17);
    }
    if (!show(H * T[18], kLateEarlyDeduction, L)) return fail(kLateEarlyDeduction, 18, 18);

    // Adds the rounded overtime and deduction values, so the gross matches the texts shown.
    double G = T[1] + T[2] + T[3] + T[4] + T[5] + T[6] + T[7] + T[8] + T[9] + T[10] + T[11] + O1 +
               O2 + O3 - A - P - K - L - T[19] - T[20];
    if (!show(G, kGrossPayable, G)) return fail(kGrossPayable, 1, 20);

    double I;
    if (!show(S * kSocialInsuranceRate, kSocialInsurance, I)) return fail(kSocialInsurance, 1, 3);

    // Only social insurance comes off before tax; the housing fund is subtracted from net pay
    // alone.
    const double Y = G - I;
    if (!std::isfinite(Y)) return fail(kIncomeTax, 1, 20);
    double R = 0;
    if (Y <= kTaxThreshold) {
        // Written directly without show(), leaving R at 0.
        out_.text[kIncomeTax][0] = '0';
        out_.size[kIncomeTax] = 1;
    } else {
        const double X = Y - kTaxThreshold;
        const TaxRow* row = kTaxTable;
        while (X > row->upTo) ++row;
        if (!show(X * row->rate - row->quickDeduction, kIncomeTax, R)) {
            return fail(kIncomeTax, 1, 20);
        }
    }

    double N;
    if (!show(G - I - R - F, kNetPay, N)) return fail(kNetPay, 1, 20);
    return std::nullopt;
}

}  // namespace

// The out-of-range flag is dropped; such text gives ±inf.
double ParseLeadingNumber(std::string_view text) { return ReadLeadingNumber(text).value; }

PayrollOutcome CalculatePayroll(const PayrollInputs& inputs) {
    std::array<std::string_view, 21> texts;
    for (std::size_t i = 0; i < kInputFields.size(); ++i) texts[i] = inputs.*kInputFields[i].member;
    return CalculatePayroll(texts);
}

PayrollOutcome CalculatePayroll(const std::array<std::string_view, 21>& texts) {
    ResultTexts texts12;
    PayrollOutcome o;
    o.error = CalculatePayroll(texts, texts12);
    if (o.ok()) {
        for (std::size_t i = 0; i < kResultFields.size(); ++i) {
            o.results.*kResultFields[i].member = std::string(texts12[i]);
        }
    }
    return o;
}

std::optional<CalculationError> CalculatePayroll(const std::array<std::string_view, 21>& texts,
                                                 ResultTexts& out) {
    // t[0] stays unused so that t[n] is entry n.
    double t[22] = {};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        LeadingNumber n = ReadLeadingNumber(texts[i]);
        // The first out-of-range entry in field order is reported, before the zero-day check.
        if (n.outOfRange) return EntryRangeError(static_cast<int>(i) + 1);
        t[i + 1] = n.value;
    }
    // Checked here, so run() never divides by a zero day count.
    if (t[21] == 0) return ZeroDaysError();
    return Calculation(t, out).run();
}

}  // namespace lanchou::payroll
