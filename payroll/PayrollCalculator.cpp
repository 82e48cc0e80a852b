#include "payroll/PayrollCalculator.h"

#include <cmath>
#include <string>

#include "payroll/AmountFormat.h"
#include "payroll/LeadingNumber.h"

namespace lanchou {
namespace {

constexpr double kHoursPerDay = 8;
constexpr double kWeekdayFactor = 1.5;
constexpr double kWeekendFactor = 2;
constexpr double kHolidayFactor = 3;
constexpr double kSickPayShare = 0.7;
constexpr double kSocialInsuranceRate = 0.08;
constexpr double kHousingFundRate = 0.05;
constexpr double kTaxThreshold = 3500;

struct TaxRow {
    double upTo;  // inclusive; the last row has no bound
    double rate;
    double quickDeduction;
};
constexpr TaxRow kTaxTable[] = {
    {500, 0.05, 0},      {2000, 0.10, 25},      {5000, 0.15, 125},
    {20000, 0.20, 375},  {40000, 0.25, 1375},   {60000, 0.30, 3375},
    {80000, 0.35, 6375}, {100000, 0.40, 10375}, {HUGE_VAL, 0.45, 15375},
};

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

int LargestEntry(const double (&t)[22], int first, int last) {
    int best = first;
    for (int i = first; i <= last; ++i) {
        if (std::fabs(t[i]) > std::fabs(t[best])) best = i;
    }
    return best;
}

class Calculation {
public:
    explicit Calculation(const double (&t)[22]) : t_(t) {}

    // Shows v in the result field: writes its amount text, returns the rounded
    // value that later steps use. False when v (or its rounding) is not finite.
    bool show(double v, std::string PayrollResults::*field, double& shown) {
        if (!std::isfinite(v)) return false;
        char buf[kAmountTextCapacity];
        std::size_t n = FormatAmountTo(v, buf, &shown);
        if (!std::isfinite(shown)) return false;
        (out_.*field).assign(buf, n);
        return true;
    }

    PayrollOutcome run();

private:
    PayrollOutcome fail(const char* resultCaption, int first, int last) {
        PayrollOutcome o;
        o.error = ResultRangeError(resultCaption, LargestEntry(t_, first, last));
        return o;
    }

    const double (&t_)[22];
    PayrollResults out_;
};

PayrollOutcome Calculation::run() {
    const double(&T)[22] = t_;
    const double S = T[1] + T[2] + T[3];
    if (!std::isfinite(S)) return fail("住房公积金", 1, 3);

    double F;
    if (!show(S * kHousingFundRate, &PayrollResults::HousingFund, F)) {
        return fail("住房公积金", 1, 3);
    }
    const double Q = T[17] * kHoursPerDay;
    const double H = (S / T[21]) / kHoursPerDay;
    if (!std::isfinite(H)) {
        PayrollOutcome o;
        o.error = ResultRangeError("时薪", std::fabs(T[21]) < 1 ? 21 : LargestEntry(T, 1, 3));
        return o;
    }

    double O1, O2, O3, A, P, K, L;
    if (!show((T[12] * H) * kWeekdayFactor, &PayrollResults::WeekdayOvertimePay, O1)) {
        return fail("平时加班", 12, 12);
    }
    if (!show((T[13] * H) * kWeekendFactor, &PayrollResults::WeekendOvertimePay, O2)) {
        return fail("周六日加班", 13, 13);
    }
    if (!show((T[14] * H) * kHolidayFactor, &PayrollResults::HolidayOvertimePay, O3)) {
        return fail("法定节假日加班", 14, 14);
    }
    if (!show((T[15] * kHoursPerDay) * H, &PayrollResults::AbsenceDeduction, A)) {
        return fail("旷工天数", 15, 15);
    }
    if (!show((T[16] * kHoursPerDay) * H, &PayrollResults::PersonalLeaveDeduction, P)) {
        return fail("事假天数", 16, 16);
    }
    const double M = H * Q;
    if (!show(M - (M * kSickPayShare), &PayrollResults::SickLeaveDeduction, K)) {
        return fail("病假天数", 17, 17);
    }
    if (!show(H * T[18], &PayrollResults::LateEarlyDeduction, L)) {
        return fail("迟到早退时数", 18, 18);
    }

    double G = T[1] + T[2] + T[3] + T[4] + T[5] + T[6] + T[7] + T[8] + T[9] + T[10] + T[11] + O1 +
               O2 + O3 - A - P - K - L - T[19] - T[20];
    if (!show(G, &PayrollResults::GrossPayable, G)) return fail("应付总额", 1, 20);

    double I;
    if (!show(S * kSocialInsuranceRate, &PayrollResults::SocialInsurance, I)) {
        return fail("社保代缴", 1, 3);
    }

    const double Y = G - I;
    if (!std::isfinite(Y)) return fail("个人所得税", 1, 20);
    double R = 0;
    if (Y <= kTaxThreshold) {
        out_.IncomeTax = "0";
    } else {
        const double X = Y - kTaxThreshold;
        const TaxRow* row = kTaxTable;
        while (X > row->upTo) ++row;
        if (!show(X * row->rate - row->quickDeduction, &PayrollResults::IncomeTax, R)) {
            return fail("个人所得税", 1, 20);
        }
    }

    double N;
    if (!show(G - I - R - F, &PayrollResults::NetPay, N)) return fail("实发薪资", 1, 20);

    PayrollOutcome o;
    o.results = std::move(out_);
    return o;
}

}  // namespace

double ParseLeadingNumber(std::string_view text) { return ReadLeadingNumber(text).value; }

PayrollOutcome CalculatePayroll(const PayrollInputs& inputs) {
    std::array<std::string_view, 21> texts;
    for (std::size_t i = 0; i < kInputFields.size(); ++i) texts[i] = inputs.*kInputFields[i].member;
    return CalculatePayroll(texts);
}

PayrollOutcome CalculatePayroll(const std::array<std::string_view, 21>& texts) {
    double t[22] = {};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        LeadingNumber n = ReadLeadingNumber(texts[i]);
        if (n.outOfRange) {
            PayrollOutcome o;
            o.error = EntryRangeError(static_cast<int>(i) + 1);
            return o;
        }
        t[i + 1] = n.value;
    }
    if (t[21] == 0) {
        PayrollOutcome o;
        o.error = ZeroDaysError();
        return o;
    }
    return Calculation(t).run();
}

}  // namespace lanchou
