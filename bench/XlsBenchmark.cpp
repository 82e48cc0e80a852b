// Speed of the Save button's workbook (filling the 57 cells, building the
// .xls bytes, saving them atomically) and of the batch tool's outputs; for
// .xlsx also libxlsxwriter alone writing a sheet of the same shape, which
// bounds what any writer built on the library can reach.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "cli/compute/BatchJob.h"
#include "cli/input/CsvReader.h"
#include "cli/io/ByteSink.h"
#include "cli/io/ByteSource.h"
#include "cli/output/CsvRowWriter.h"
#include "cli/output/XlsRowWriter.h"
#include "cli/output/XlsxRowWriter.h"
#include "export/PayrollWorkbookLayout.h"
#include "platform/AtomicFileWriter.h"
#include "xls/PlainNumber.h"

namespace {

// What the payroll window shows after a typical month has been calculated.
lanchou::exporting::PayrollSnapshot typicalSnapshot() {
    lanchou::exporting::PayrollSnapshot shown;
    shown.entries = {"5000", "800", "1200", "", "", "",  "", "",  "",   "1000",
                     "",     "10",  "8",    "", "", "1", "", "2", "50", "备注"};
    shown.results = {"344.83", "367.82",  "0.00",   "0.00",   "275.86", "0.00",
                     "17.24",  "8103.85", "648.31", "640.00", "215.39", "6600.15"};
    return shown;
}

// Laying out the cells and making the file's bytes, without the disk.
void BM_PayrollWorkbookBuild(benchmark::State& state) {
    const lanchou::exporting::PayrollSnapshot shown = typicalSnapshot();
    for (auto _ : state) {
        std::string bytes = lanchou::exporting::PayrollWorkbookLayout::workbook(shown).fileBytes();
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_PayrollWorkbookBuild)->Unit(benchmark::kMicrosecond);

// The whole Save after the dialog: lay out, build, write to a temporary
// file, flush it to disk, rename over the previous save.
void BM_PayrollWorkbookBuildAndSave(benchmark::State& state) {
    const std::string dir =
        (std::filesystem::temp_directory_path() / ("lanchou-bench-" + std::to_string(::getpid())))
            .string();
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/工资.xls";
    const lanchou::exporting::PayrollSnapshot shown = typicalSnapshot();
    for (auto _ : state) {
        const std::string bytes =
            lanchou::exporting::PayrollWorkbookLayout::workbook(shown).fileBytes();
        if (!lanchou::platform::AtomicFileWriter::write(path, bytes).ok())
            state.SkipWithError("save failed");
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

enum class Output { Csv, Xls, Xlsx, XlsxHandOut };

template <Output kind>
void BM_BatchRows(benchmark::State& state) {
    const std::string& csv = payrollCsv(kBatchRows);
    for (auto _ : state) {
        MemorySource source(csv);
        lanchou::cli::CsvReader reader(source, "bench.csv");
        CountingSink sink;
        std::unique_ptr<lanchou::cli::RowWriter> writer;
        if constexpr (kind == Output::Xlsx) {
            writer = std::make_unique<lanchou::cli::XlsxRowWriter>(sink);
        } else if constexpr (kind == Output::XlsxHandOut) {
            // The table, its 汇总 and a 工资条 slip per employee.
            writer = std::make_unique<lanchou::cli::XlsxRowWriter>(
                sink, lanchou::cli::XlsxRowWriter::Sheets::HandOut);
        } else if constexpr (kind == Output::Xls) {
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
BENCHMARK(BM_BatchRows<Output::Csv>)->Name("BM_Batch60000Rows/csv")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BatchRows<Output::Xls>)->Name("BM_Batch60000Rows/xls")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BatchRows<Output::Xlsx>)
    ->Name("BM_Batch60000Rows/xlsx")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BatchRows<Output::XlsxHandOut>)
    ->Name("BM_Batch60000Rows/xlsx-handout")
    ->Unit(benchmark::kMillisecond);

// libxlsxwriter alone: the same 25 columns (2 texts, 11 entries, 12 results
// in 0.00), no reading, no calculation.
void BM_XlsxLibraryAlone(benchmark::State& state) {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("lanchou-bench-" + std::to_string(::getpid()) + ".xlsx"))
                                 .string();
    for (auto _ : state) {
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        lxw_workbook* book = workbook_new_opt(path.c_str(), &options);
        lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
        lxw_format* cents = workbook_add_format(book);
        format_set_num_format(cents, "0.00");
        for (lxw_row_t row = 0; row < lxw_row_t(kBatchRows); ++row) {
            char id[16];
            std::snprintf(id, sizeof id, "E%07u", row + 1);
            worksheet_write_string(sheet, row, 0, id, nullptr);
            worksheet_write_string(sheet, row, 1, "杨丽强", nullptr);
            for (lxw_col_t col = 2; col < 25; ++col)
                worksheet_write_number(sheet, row, col, 1234.5 + row % 1000 + col / 100.0,
                                       col >= 13 ? cents : nullptr);
        }
        if (workbook_close(book) != LXW_NO_ERROR) state.SkipWithError("workbook_close failed");
    }
    std::filesystem::remove(path);
    state.SetItemsProcessed(state.iterations() * kBatchRows);
}
BENCHMARK(BM_XlsxLibraryAlone)
    ->Name("BM_Xlsx60000Rows/library-alone")
    ->Unit(benchmark::kMillisecond);

}  // namespace
