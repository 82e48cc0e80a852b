// Speed of the three engine functions on realistic and awkward inputs.

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "payroll/PayrollCalculator.h"

namespace {

using namespace lanchou::payroll;

// Cycles through the given texts so successive iterations parse different strings. The lenient set
// holds spaces, a suffix, an &H prefix, an exponent and a comma.
void BM_ParseLeadingNumber(benchmark::State& state, std::vector<std::string> texts) {
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ParseLeadingNumber(texts[i]));
        if (++i == texts.size()) i = 0;
    }
}
BENCHMARK_CAPTURE(BM_ParseLeadingNumber, amounts,
                  std::vector<std::string>{"5000", "500", "21.75", "1234.56", "", "8", "0.5"});
BENCHMARK_CAPTURE(BM_ParseLeadingNumber, lenient,
                  std::vector<std::string>{"1 500", "12.5元", "&HFFFF", "3e2", "1,234.50", "abc",
                                           "  7.25 "});

std::vector<double> Amounts() {
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> pay(0, 50000);
    std::vector<double> v;
    // Seed 7 gives the same 4096 values on every run. Each is a monthly pay up to 50000, divided
    // by 21.75 and by 8, times 1.5, so values run from 0 to about 431 (50000 / 21.75 / 8 * 1.5 ≈
    // 431.03).
    for (int i = 0; i < 4096; ++i) v.push_back(pay(rng) / 21.75 / 8 * 1.5);
    return v;
}

void BM_FormatAmount(benchmark::State& state) {
    std::vector<double> values = Amounts();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormatAmount(values[i]));
        if (++i == values.size()) i = 0;
    }
}
BENCHMARK(BM_FormatAmount);

void BM_FormatAmountHuge(benchmark::State& state) {
    // A magnitude far beyond any pay, to time FormatAmount on a very long result.
    double v = 1.2345678901234567e200;
    for (auto _ : state) benchmark::DoNotOptimize(FormatAmount(v));
}
BENCHMARK(BM_FormatAmountHuge);

void BM_CalculatePayroll(benchmark::State& state) {
    // Inputs are texts, as typed into the window; the same set is reused, so each iteration times
    // one full calculation on identical data.
    PayrollInputs in;
    in.BasicSalary = "5000";
    in.HousingAllowance = "500";
    in.AssessedPostAllowance = "500";
    in.DutyAllowance = "300";
    in.MealAllowance = "250";
    in.Bonus = "1000";
    in.WeekdayOvertimeHours = "10";
    in.WeekendOvertimeHours = "8";
    in.AbsenceDays = "1";
    in.SickLeaveDays = "1";
    in.LateEarlyHours = "2";
    in.LodgingServiceFee = "100";
    for (auto _ : state) benchmark::DoNotOptimize(CalculatePayroll(in));
}
BENCHMARK(BM_CalculatePayroll);

}  // namespace

BENCHMARK_MAIN();
