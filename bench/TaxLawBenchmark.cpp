// Speed of the current-law tax: the law alone per month, and the batch
// tool's stage per row (cells read, employee found, working written).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "cli/compute/CurrentLawTax.h"
#include "cli/compute/EmployeeYears.h"
#include "cli/compute/ResultTexts.h"
#include "taxlaw/CumulativeWithholding.h"

namespace {

using namespace lanchou;

// A year for each of `employees` people, month by month.
void BM_WithholdMonth(benchmark::State& state) {
    const std::size_t employees = std::size_t(state.range(0));
    std::mt19937_64 rng(2026);
    std::vector<taxlaw::YearState> years(employees);
    std::vector<taxlaw::Fen> pay(employees);
    // Fixed seed; each person's income is rng() % 6000000 + 300000, so it runs from 300000 to
    // 6299999 Fen.
    for (auto& p : pay) p = taxlaw::Fen(rng() % 6'000'000 + 300'000);
    std::size_t i = 0;
    int month = 1;
    for (auto _ : state) {
        taxlaw::MonthInput in;
        in.year = 2026;
        in.month = month;
        in.income = pay[i];
        // special is a tenth of income, and specialAdditional is a fixed 200000, for every person
        // and month.
        in.special = pay[i] / 10;
        in.specialAdditional = 200'000;
        benchmark::DoNotOptimize(taxlaw::CumulativeWithholding::withhold(years[i], in));
        // Steps person by person within a month, then on to the next month. After month 12 every
        // YearState is reset to start a new year, and that reset is inside the timed loop here.
        if (++i == employees) {
            i = 0;
            if (++month == 13) {
                month = 1;
                for (auto& y : years) y = {};
            }
        }
    }
    // One item is one person's month withheld.
    state.SetItemsProcessed(state.iterations());
}
// Run with 1000 and with 100000 people.
BENCHMARK(BM_WithholdMonth)->Arg(1000)->Arg(100000);

// The stage after the window's results, for rows of `employees` people in
// month order; the window's calculation is not part of it.
void BM_CurrentLawTaxRow(benchmark::State& state) {
    const std::size_t employees = std::size_t(state.range(0));
    cli::EmployeeYears years;
    // Output goes to /dev/null, so the written working is discarded.
    std::FILE* sink = std::fopen("/dev/null", "w");
    cli::CurrentLawTax tax(years, sink, {2026, 1});
    const std::vector<std::string_view> header{"工号",     "月份",     "养老保险",
                                               "医疗保险", "失业保险", "公积金",
                                               "子女教育", "其他扣除", "按年减除"};
    // The header is set once, before any row, with the nine columns that each record below fills
    // in the same order.
    tax.header(header, cli::HeaderStyle::Captions, "bench.csv", 1);
    std::vector<std::string> ids(employees);
    for (std::size_t e = 0; e < employees; ++e) ids[e] = "E" + std::to_string(1000000 + e);
    const std::string months[12] = {"2026-01", "2026-02", "2026-03", "2026-04",
                                    "2026-05", "2026-06", "2026-07", "2026-08",
                                    "2026-09", "2026-10", "2026-11", "2026-12"};
    cli::ResultTexts results;
    // Results 7, 8 and 9 hold fixed amounts and the rest 0.00. Each is copied into its slot's room
    // and sealed with filled and its length.
    for (std::size_t r = 0; r < 12; ++r) {
        const char* text = r == 7 ? "12345.67" : r == 8 ? "987.65" : r == 9 ? "617.28" : "0.00";
        const std::size_t n = std::char_traits<char>::length(text);
        std::copy(text, text + n, results.room(r));
        results.filled(r, n);
    }
    cli::CsvRecord record;
    std::size_t e = 0;
    int month = 0;
    for (auto _ : state) {
        record.cells = {ids[e], months[month], "800.00", "200", "50", "600", "1000", "", "否"};
        record.line = long(e) + 2;
        benchmark::DoNotOptimize(tax.row(record, results));
        if (++e == employees) {
            e = 0;
            // After 12 months everyone's year restarts; the reset is done with timing paused, so
            // only rows are measured.
            if (++month == 12) {
                // A new year starts afresh for everyone.
                state.PauseTiming();
                years = cli::EmployeeYears();
                month = 0;
                state.ResumeTiming();
            }
        }
    }
    state.SetItemsProcessed(state.iterations());
    std::fclose(sink);
}
BENCHMARK(BM_CurrentLawTaxRow)->Arg(1000)->Arg(100000);

}  // namespace

BENCHMARK_MAIN();
