// How fast .xlsx output can be: the batch tool over 60,000 employees with
// .xlsx output, next to libxlsxwriter alone writing a sheet of the same
// shape (constant-memory mode, the same number formats), which bounds what
// any writer built on the library can reach.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "cli/BatchJob.h"
#include "cli/ByteSink.h"
#include "cli/ByteSource.h"
#include "cli/CsvReader.h"
#include "cli/XlsxRowWriter.h"

namespace {

// Rows in the generated CSV and in the library-only sheet, and the item count per iteration.
constexpr int kRows = 60000;

// Serves a string held by reference, so the string must outlive the source; returns 0 once every
// byte is read.
class MemorySource : public lanchou::cli::ByteSource {
public:
    explicit MemorySource(const std::string& bytes) : bytes_(bytes) {}
    std::size_t read(char* buffer, std::size_t n) override {
        // at_ never passes the size, so the subtraction cannot wrap.
        n = std::min(n, bytes_.size() - at_);
        std::memcpy(buffer, bytes_.data() + at_, n);
        at_ += n;
        return n;
    }

private:
    const std::string& bytes_;
    std::size_t at_ = 0;
};

// Discards the bytes and counts them, keeping disk speed out of the timing.
class CountingSink : public lanchou::cli::ByteSink {
public:
    void write(const char*, std::size_t n) override { bytes += n; }
    std::size_t bytes = 0;
};

// Employee number, name, ten filled entries, as in the .xls benchmark.
const std::string& payrollCsv() {
    // Built on the first call, before the timed loop, and reused afterwards.
    static std::string csv;
    if (!csv.empty()) return csv;
    csv =
        "工号,姓名,基本薪资,HousingAllowance,AssessedPostAllowance,Bonus,"
        "WeekdayOvertimeHours,WeekendOvertimeHours,PersonalLeaveDays,LateEarlyHours,"
        "LodgingServiceFee,OtherDeductions,WorkingDays\r\n";
    const char* const names[] = {"王伟", "李芳", "张娜", "刘敏", "陈静", "杨丽强", "黄磊", "赵军"};
    // A fixed seed gives the same rows on every run.
    unsigned seed = 2023;
    auto next = [&](unsigned mod) {
        seed = seed * 1103515245u + 12345u;
        // Linear congruential step; the low eight bits are dropped before the modulus.
        return (seed >> 8) % mod;
    };
    for (int i = 0; i < kRows; ++i) {
        char line[256];
        // Thirteen cells to match the header: OtherDeductions is left empty, WorkingDays is 21.75
        // and AssessedPostAllowance carries two decimals.
        std::snprintf(line, sizeof line, "E%07d,%s,%u,%u,%u.%02u,%u,%u,%u,%u,%u,%u,,21.75\r\n",
                      i + 1, names[next(8)], 2500 + next(27500), next(40) * 50, next(3000),
                      next(100), next(5000), next(40), next(24), next(3), next(5), next(100));
        csv += line;
    }
    return csv;
}

void BM_BatchXlsx(benchmark::State& state) {
    const std::string& csv = payrollCsv();
    // Source, reader, sink and writer are rebuilt each iteration so every pass parses and writes
    // all rows.
    for (auto _ : state) {
        MemorySource source(csv);
        lanchou::cli::CsvReader reader(source, "bench.csv");
        CountingSink sink;
        lanchou::cli::XlsxRowWriter writer(sink);
        lanchou::cli::BatchJob job("bench.csv", stderr);
        job.run(reader, writer);
        // The byte count is taken after finish, which ends the output.
        writer.finish();
        state.counters["bytes"] = double(sink.bytes);
    }
    // Reports throughput per employee.
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_BatchXlsx)->Name("BM_Batch60000Rows/xlsx")->Unit(benchmark::kMillisecond);

// The library alone: the same 25 columns (2 texts, 11 entries, 12 results
// in 0.00), no reading, no calculation.
void BM_LibraryAlone(benchmark::State& state) {
    // The process id keeps parallel runs from sharing one file.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("lanchou-bench-" + std::to_string(::getpid()) + ".xlsx"))
                                 .string();
    for (auto _ : state) {
        lxw_workbook_options options{};
        // In constant-memory mode the library streams each row out, so rows must be written in
        // ascending order, as this loop does.
        options.constant_memory = LXW_TRUE;
        lxw_workbook* book = workbook_new_opt(path.c_str(), &options);
        lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
        lxw_format* cents = workbook_add_format(book);
        format_set_num_format(cents, "0.00");
        for (lxw_row_t row = 0; row < lxw_row_t(kRows); ++row) {
            char id[16];
            std::snprintf(id, sizeof id, "E%07u", row + 1);
            worksheet_write_string(sheet, row, 0, id, nullptr);
            worksheet_write_string(sheet, row, 1, "杨丽强", nullptr);
            // Columns 2 to 12 stand for the 11 entries and 13 to 24 for the 12 results in 0.00;
            // row 0, column 2 writes 1234.52.
            for (lxw_col_t col = 2; col < 25; ++col)
                worksheet_write_number(sheet, row, col, 1234.5 + row % 1000 + col / 100.0,
                                       col >= 13 ? cents : nullptr);
        }
        // Closing writes the file and frees the workbook.
        if (workbook_close(book) != LXW_NO_ERROR) state.SkipWithError("workbook_close failed");
    }
    // The file is removed once, after all iterations.
    std::filesystem::remove(path);
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_LibraryAlone)->Name("BM_Xlsx60000Rows/library-alone")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
