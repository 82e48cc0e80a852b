// Speed of the Save button's workbook: filling the 57 cells, building the
// .xls bytes, and saving them atomically.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "export/PayrollWorkbookLayout.h"
#include "export/PlainNumber.h"
#include "export/SpreadsheetApplication.h"

namespace {

lanchou::PayrollInputs typicalInputs() {
    lanchou::PayrollInputs in;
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

lanchou::PayrollResults typicalResults() {
    lanchou::PayrollResults r;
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
        lanchou::PayrollWorkbookLayout::fill(typicalInputs(), typicalResults());
    app.addWorkbook();
    for (const auto& c : cells) app.setRange(c.cell->reference, c.text);
}

// Filling the cells and making the file's bytes, without the disk.
void BM_PayrollWorkbookBuild(benchmark::State& state) {
    const auto cells = lanchou::PayrollWorkbookLayout::fill(typicalInputs(), typicalResults());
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

}  // namespace
