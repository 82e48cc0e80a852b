// lanchou-batch on pay sheets shaped as offices keep them: made by openpyxl
// from the test's own employees, saved again by LibreOffice as .xlsx and
// .xls, and exported by it as GBK CSV. Every shape must give the figures the
// same employees give typed plainly.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "BatchTestSupport.h"
#include "SpreadsheetPrograms.h"
#include "TempFolder.h"
#include "cli/input/CsvReader.h"

namespace lanchou::cli {
namespace {

using testing::Rows;

struct ToolRun {
    int status;
    std::string err;
    Rows out;
};

Rows ReadCsv(const std::string& path) {
    std::string text = TempFolder::readAll(path);
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    testing::StringSource source(text, 4096);
    CsvReader reader(source, path);
    Rows rows;
    CsvRecord r;
    while (reader.next(r)) rows.emplace_back(r.cells.begin(), r.cells.end());
    return rows;
}

class OfficeSheets : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = new TempFolder;
        ASSERT_EQ(
            std::system(("/usr/bin/python3 '" LANCHOU_TEST_SCRIPTS "/make_office_sheets.py' '" +
                         dir_->path().string() + "'")
                            .c_str()),
            0);
    }
    void TearDown() override {
        delete dir_;
        dir_ = nullptr;
    }

    // LibreOffice saves every sheet again, all in one go: it is slow to start.
    static void convertAll() {
        const std::string d = dir_->path().string();
        soffice_ = testing::FindSoffice();
        if (soffice_.empty()) return;
        // 56: Windows code page 936, GBK; cells as shown ("5,000.00").
        for (const char* to : {"xls", "xlsx", "csv:Text - txt - csv (StarCalc):44,34,56"}) {
            const std::string out = std::string(to).substr(0, std::string(to).find(':'));
            const std::string cmd = "cd '" + d + "' && mkdir -p lo-" + out + " && HOME='" + d +
                                    "' '" + soffice_ + "' --headless --convert-to '" + to +
                                    "' --outdir lo-" + out + " *.xlsx >/dev/null 2>&1";
            ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        }
    }
    static ToolRun run(const std::string& input, const std::string& args = "") {
        const std::string d = dir_->path().string();
        const int status = std::system(("cd '" + d + "' && LC_ALL=C '" LANCHOU_BATCH_PROGRAM "' '" +
                                        input + "' -o out.csv " + args + " 2>err")
                                           .c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                TempFolder::readAll(dir_->file("err")), ReadCsv(dir_->file("out.csv"))};
    }

    static TempFolder* dir_;
    static std::string soffice_;
};

TempFolder* OfficeSheets::dir_ = nullptr;
std::string OfficeSheets::soffice_;

// Each employee of `plain` has the same results in `got`, found by name.
void ExpectSameEmployees(const Rows& plain, const Rows& got, const std::string& file) {
    for (std::size_t i = 1; i < plain.size(); ++i) {
        const std::vector<std::string>& want = plain[i];
        const std::vector<std::string> results(want.end() - 12, want.end());
        bool found = false;
        for (const auto& row : got) {
            if (row.size() < 12 || std::find(row.begin(), row.end(), want[0]) == row.end())
                continue;
            found = true;
            EXPECT_EQ(std::vector<std::string>(row.end() - 12, row.end()), results)
                << file << " " << want[0];
        }
        EXPECT_TRUE(found) << file << " " << want[0];
    }
}

TEST_F(OfficeSheets, EveryShapeGivesTheFiguresOfTheSameEmployeesTypedPlainly) {
    convertAll();
    for (const std::string shape : {"printed_amounts", "two_level_header", "wording", "totals_row",
                                    "title_rows", "empty_caption"}) {
        SCOPED_TRACE(shape);
        const ToolRun plain = run(shape + ".plain.csv");
        ASSERT_EQ(plain.status, 0) << plain.err;
        std::vector<std::string> files{shape + ".xlsx"};
        if (!soffice_.empty()) {
            for (const char* f : {"lo-xlsx/%.xlsx", "lo-xls/%.xls", "lo-csv/%.csv"}) {
                std::string name = f;
                name.replace(name.find('%'), 1, shape);
                files.push_back(name);
            }
        }
        for (const std::string& file : files) {
            const ToolRun r = run(file);
            EXPECT_EQ(r.status, 0) << file << "\n" << r.err;
            // Employees only: no header, totals or note row is counted.
            EXPECT_NE(r.err.find(": 3 employees computed, 0 refused, 0 warnings\n"),
                      std::string::npos)
                << file << "\n"
                << r.err;
            ExpectSameEmployees(plain.out, r.out, file);
            // No row without a name gets results: header, totals, notes.
            for (const auto& row : r.out) {
                if (row.size() >= 12 && !row.back().empty() && row.back() != "实发薪资") {
                    EXPECT_FALSE(row[0].empty() && row[1].empty()) << file;
                }
            }
        }
    }

    // Formulas on the second sheet, behind an instructions sheet: their
    // stored results are the figures once a spreadsheet program has saved
    // them; as openpyxl wrote them they hold none, and refuse their rows.
    const ToolRun plain = run("formulas.plain.csv");
    if (!soffice_.empty()) {
        for (const char* file : {"lo-xlsx/formulas.xlsx", "lo-xls/formulas.xls"}) {
            const ToolRun r = run(file);
            EXPECT_EQ(r.status, 0) << file << "\n" << r.err;
            EXPECT_NE(r.err.find("sheet 2, 工资表, is read; the sheets before it name no payroll "
                                 "entry\n"),
                      std::string::npos)
                << file << "\n"
                << r.err;
            EXPECT_NE(r.err.find(":2: column K (合计金额) holds formulas; their results are "
                                 "carried as they stand\n"),
                      std::string::npos)
                << file << "\n"
                << r.err;
            ExpectSameEmployees(plain.out, r.out, file);
        }
    }
    const ToolRun unsaved = run("formulas.xlsx");
    EXPECT_EQ(unsaved.status, 1) << unsaved.err;
    EXPECT_NE(unsaved.err.find("formulas.xlsx:2: 工资表!B2 (基本薪资) is a formula whose result "
                               "the file does not hold"),
              std::string::npos)
        << unsaved.err;
    EXPECT_NE(unsaved.err.find(": 0 employees computed, 3 refused"), std::string::npos)
        << unsaved.err;
    // The sheet asked for, by number or by name.
    EXPECT_EQ(run("formulas.xlsx", "--sheet 1").status, 2);
    const ToolRun byName = run("formulas.xlsx", "--sheet 工资表");
    EXPECT_EQ(byName.status, 1);
    EXPECT_EQ(byName.err.find("is read; the sheets before"), std::string::npos) << byName.err;
}

TEST_F(OfficeSheets, TheirOwnOutputRunAgainGetsNoSecondResultColumns) {
    const std::string d = dir_->path().string();
    ASSERT_EQ(std::system(("cd '" + d +
                           "' && LC_ALL=C '" LANCHOU_BATCH_PROGRAM
                           "' title_rows.xlsx -o month.xlsx 2>/dev/null")
                              .c_str()),
              0);
    const ToolRun again = run("month.xlsx");
    EXPECT_EQ(again.status, 0) << again.err;
    ASSERT_FALSE(again.out.empty());
    const std::vector<std::string>& header = again.out[0];
    EXPECT_EQ(header.size(), 7u + 12u);
    for (std::size_t i = 0; i < header.size(); ++i) {
        for (std::size_t j = i + 1; j < header.size(); ++j) EXPECT_NE(header[i], header[j]);
    }
    EXPECT_NE(again.err.find("hold results of an earlier run; the new results are written in "
                             "their place"),
              std::string::npos)
        << again.err;
}

}  // namespace
}  // namespace lanchou::cli
