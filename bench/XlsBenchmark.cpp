// Speed of the Save button's workbook: filling the 57 cells, building the
// .xls bytes, and saving them atomically.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "cli/BatchJob.h"
#include "cli/ByteSink.h"
#include "cli/ByteSource.h"
#include "cli/CsvReader.h"
#include "cli/CsvRowWriter.h"
#include "cli/XlsRowWriter.h"
#include "export/PayrollWorkbookLayout.h"
#include "xls/PlainNumber.h"
#include "xls/SpreadsheetApplication.h"

namespace {

lanchou::payroll::PayrollInputs typicalInputs() {
    lanchou::payroll::PayrollInputs in;
    in.BasicSalary = "5000";
    in.HousingAllowance = "800";
    in.AssessedPostAllowance = "1200";
    in.Bonus = "1000";
    in.WeekdayOvertimeHours = "10";
    in.WeekendOvertimeHours = "8";
    in.PersonalLeaveDays = "1";
    in.LateEarlyHours = "2";
    in.LodgingServiceFee = "50";
    in.OtherDeductions = "备注";
    return in;
}

lanchou::payroll::PayrollResults typicalResults() {
    lanchou::payroll::PayrollResults r;
    r.WeekdayOvertimePay = "344.83";
    r.WeekendOvertimePay = "367.82";
    r.HolidayOvertimePay = "0.00";
    r.AbsenceDeduction = "0.00";
    r.PersonalLeaveDeduction = "275.86";
    r.SickLeaveDeduction = "0.00";
    r.LateEarlyDeduction = "17.24";
    r.GrossPayable = "8103.85";
    r.SocialInsurance = "648.31";
    r.HousingFund = "640.00";
    r.IncomeTax = "215.39";
    r.NetPay = "6600.15";
    return r;
}

void fill(lanchou::xls::SpreadsheetApplication& app) {
    static const auto cells =
        lanchou::exporting::PayrollWorkbookLayout::fill(typicalInputs(), typicalResults());
    app.addWorkbook();
    for (const auto& c : cells) app.setRange(c.cell->reference, c.text);
}

// Filling the cells and making the file's bytes, without the disk.
void BM_PayrollWorkbookBuild(benchmark::State& state) {
    const auto cells =
        lanchou::exporting::PayrollWorkbookLayout::fill(typicalInputs(), typicalResults());
    for (auto _ : state) {
        lanchou::xls::XlsWorkbook book;
        book.addSheet("Sheet1");
        for (const auto& c : cells) {
            if (auto n = lanchou::xls::PlainNumber::parse(c.text)) {
                book.setNumber(0, c.cell->row, c.cell->column, *n);
            } else {
                book.setText(0, c.cell->row, c.cell->column, c.text);
            }
        }
        std::string bytes = book.fileBytes();
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_PayrollWorkbookBuild)->Unit(benchmark::kMicrosecond);

// The whole Save after the dialog: fill, build, write to a temporary file,
// flush it to disk, rename over the previous save.
void BM_PayrollWorkbookBuildAndSave(benchmark::State& state) {
    const std::string dir =
        (std::filesystem::temp_directory_path() / ("lanchou-bench-" + std::to_string(::getpid())))
            .string();
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/工资.xls";
    for (auto _ : state) {
        lanchou::xls::SpreadsheetApplication app;
        fill(app);
        if (!app.saveAs(path).ok()) state.SkipWithError("save failed");
        app.quit();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PayrollWorkbookBuildAndSave)->Unit(benchmark::kMillisecond);

// The batch tool over 60,000 employees, reading CSV from memory and writing
// to a sink that drops the bytes: CSV output against workbook output.
class MemorySource : public lanchou::cli::ByteSource {
public:
    explicit MemorySource(const std::string& bytes) : bytes_(bytes) {}
    std::size_t read(char* buffer, std::size_t n) override {
        n = std::min(n, bytes_.size() - at_);
        std::memcpy(buffer, bytes_.data() + at_, n);
        at_ += n;
        return n;
    }

private:
    const std::string& bytes_;
    std::size_t at_ = 0;
};

class CountingSink : public lanchou::cli::ByteSink {
public:
    void write(const char*, std::size_t n) override { bytes += n; }
    std::size_t bytes = 0;
};

// Realistic rows: employee number, name, about ten filled entries.
const std::string& payrollCsv(int rows) {
    static std::string csv;
    if (!csv.empty()) return csv;
    csv =
        "工号,姓名,基本薪资,HousingAllowance,AssessedPostAllowance,Bonus,"
        "WeekdayOvertimeHours,WeekendOvertimeHours,PersonalLeaveDays,LateEarlyHours,"
        "LodgingServiceFee,OtherDeductions,WorkingDays\r\n";
    const char* const names[] = {"王伟", "李芳", "张娜", "刘敏", "陈静", "杨丽强", "黄磊", "赵军"};
    unsigned seed = 2023;
    auto next = [&](unsigned mod) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % mod;
    };
    for (int i = 0; i < rows; ++i) {
        char line[256];
        std::snprintf(line, sizeof line, "E%07d,%s,%u,%u,%u.%02u,%u,%u,%u,%u,%u,%u,,21.75\r\n",
                      i + 1, names[next(8)], 2500 + next(27500), next(40) * 50, next(3000),
                      next(100), next(5000), next(40), next(24), next(3), next(5), next(100));
        csv += line;
    }
    return csv;
}

constexpr int kBatchRows = 60000;

template <bool Workbook>
void BM_BatchRows(benchmark::State& state) {
    const std::string& csv = payrollCsv(kBatchRows);
    for (auto _ : state) {
        MemorySource source(csv);
        lanchou::cli::CsvReader reader(source, "bench.csv");
        CountingSink sink;
        std::unique_ptr<lanchou::cli::RowWriter> writer;
        if constexpr (Workbook) {
            writer = std::make_unique<lanchou::cli::XlsRowWriter>(sink);
        } else {
            writer = std::make_unique<lanchou::cli::CsvRowWriter>(sink);
        }
        lanchou::cli::BatchJob job("bench.csv", stderr);
        job.run(reader, *writer);
        writer->finish();
        benchmark::DoNotOptimize(sink.bytes);
        state.counters["bytes"] = double(sink.bytes);
    }
    state.SetItemsProcessed(state.iterations() * kBatchRows);
}
BENCHMARK(BM_BatchRows<false>)->Name("BM_Batch60000Rows/csv")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BatchRows<true>)->Name("BM_Batch60000Rows/xls")->Unit(benchmark::kMillisecond);

}  // namespace
