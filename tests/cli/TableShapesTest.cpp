// The batch job over tables shaped as offices keep them: totals and notes
// among the employees, formulas, an earlier run's results.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "BatchTestSupport.h"
#include "cli/compute/BatchJob.h"
#include "cli/input/CsvReader.h"

namespace lanchou::cli {
namespace {

using testing::CollectingWriter;
using testing::Rows;
using testing::StringSource;

// Workbook records as the readers give them. A cell is its text, marked:
// "#5000" a number, "=#5000" a formula with its number, "=text" a formula
// with a text, "=!" a formula without a stored result, "=?#DIV/0!" a
// formula with an error.
class ScriptedSheet : public RecordReader {
public:
    ScriptedSheet(std::string sheet, std::vector<std::vector<std::string>> rows)
        : sheet_(std::move(sheet)), rows_(std::move(rows)) {}

    // Each call turns one scripted row into a record. A leading '=' marks a formula and is
    // removed. Then "#" gives a number, "!" a formula with no stored result, and "?" an error,
    // while any other non-empty text is Text. record.cells views the strings in texts_, so they
    // stay valid only until the next call clears texts_.
    bool next(CsvRecord& record) override {
        if (at_ >= rows_.size()) return false;
        texts_.clear();
        record.facts.clear();
        for (std::string cell : rows_[at_]) {
            CellFacts f;
            f.formula = !cell.empty() && cell[0] == '=';
            if (f.formula) cell.erase(0, 1);
            f.kind = cell.empty() ? CellKind::Empty : CellKind::Text;
            if (cell.rfind("#", 0) == 0) {
                f.kind = CellKind::Number;
                cell.erase(0, 1);
            } else if (cell == "!") {
                f.kind = CellKind::NoResult;
                cell.clear();
            } else if (cell.rfind("?", 0) == 0) {
                f.kind = CellKind::Error;
                cell.erase(0, 1);
            }
            texts_.push_back(cell);
            record.facts.push_back(f);
        }
        record.cells.assign(texts_.begin(), texts_.end());
        record.dateColumns.clear();
        record.line = long(++at_);
        return true;
    }
    std::string sheetName() const override { return sheet_; }

private:
    std::string sheet_;
    std::vector<std::vector<std::string>> rows_;
    std::vector<std::string> texts_;
    std::size_t at_ = 0;
};

struct JobOutcome {
    bool clean = false;
    Rows rows;
    std::string messages;
    long computed = 0, refused = 0;
};

// Diagnostics go to a temporary file, which is rewound and read into messages once the run is
// over. clean is what run returned.
JobOutcome RunReader(RecordReader& reader, JobOptions options = {}, const char* name = "pay.xlsx") {
    CollectingWriter writer;
    std::FILE* diag = std::tmpfile();
    BatchJob job(name, diag, options);
    JobOutcome r;
    r.clean = job.run(reader, writer);
    r.rows = writer.rows;
    r.computed = job.rowsComputed();
    r.refused = job.rowsRefused();
    std::rewind(diag);
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, diag)) > 0) r.messages.append(buf, n);
    std::fclose(diag);
    return r;
}

JobOutcome RunCsv(const std::string& csv, JobOptions options = {}) {
    StringSource source(csv, 7);
    CsvReader reader(source, "pay.csv");
    return RunReader(reader, options, "pay.csv");
}

// This gives the cells from column `from` on. Input columns come first and results follow them.
std::vector<std::string> Results(const std::vector<std::string>& row, std::size_t from) {
    return {row.begin() + std::ptrdiff_t(from), row.end()};
}

// Twelve empty results is what a row that is not computed carries.
const std::vector<std::string> kNoResults(12, "");

std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The job computes the rows of 张三, 李四 and 王五. The totals rows, marked by 合计 with blanks inside it
// or by 小计：, and the note row are carried with empty results. 王五's figures equal the sums above,
// yet in CSV only the words mark a totals row.
TEST(TableShapes, TotalsAndNotesAreCarriedWithoutResultsAndOnlyEmployeesCount) {
    const JobOutcome csv = RunCsv(
        "姓名,基本薪资,奖金\n"
        "张三,5000,100\n"
        "李四,3000,50\n"
        "\"合    计\",8000,150\n"
        "小计：,8000,150\n"
        "制表：张会计,,\n"
        "王五,8000,150\n");  // the sum of the rows above, but no totals row in CSV
    EXPECT_TRUE(csv.clean) << csv.messages;
    EXPECT_EQ(csv.computed, 3);
    EXPECT_EQ(csv.refused, 0);
    ASSERT_EQ(csv.rows.size(), 7u);
    EXPECT_EQ(Results(csv.rows[3], 3), kNoResults);
    EXPECT_EQ(Results(csv.rows[4], 3), kNoResults);
    EXPECT_EQ(csv.rows[5], Concat({"制表：张会计", "", ""}, kNoResults));
    // 8150.00 in the eighth result column is 王五's 8000 plus 150, so the row was computed.
    EXPECT_EQ(csv.rows[6][3 + 7], "8150.00");
    // Nothing is said of totals and notes.
    EXPECT_EQ(csv.messages.find("pay.csv:4"), std::string::npos) << csv.messages;
    EXPECT_EQ(csv.messages.find("pay.csv:6"), std::string::npos) << csv.messages;

    // In a workbook, entry cells that are sums of the rows above make a
    // totals row without a word in it.
    ScriptedSheet sheet("工资表", {{"姓名", "基本薪资", "奖金", "实际工作天数"},
                                   {"张三", "#5000", "#100", "#21.75"},
                                   {"李四", "#3000", "#50", "#21.75"},
                                   {"", "=#8000", "=#150", ""},
                                   {"王五", "#1000", "", "#21.75"},
                                   {"赵六", "#1000", "=#0", "#21.75"}});
    // The nameless row 3 holds formulas of 8000 and 150, the sums of the basic salaries and
    // bonuses above, so it is taken as a totals row and left uncomputed. 赵六's bonus formula gives
    // 0, not the sum above, so his row is computed like 王五's.
    const JobOutcome book = RunReader(sheet);
    EXPECT_TRUE(book.clean) << book.messages;
    EXPECT_EQ(book.computed, 4);
    EXPECT_EQ(Results(book.rows[3], 4), kNoResults);
    EXPECT_EQ(book.rows[4][4 + 7], "1000.00");
    EXPECT_EQ(book.rows[5][4 + 7], "1000.00");  // a formula that is no sum of the rows above
}

TEST(TableShapes, FormulaCellsWithoutAResultRefuseTheirRowAndCarriedOnesAreNotedOnce) {
    ScriptedSheet sheet("工资表", {{"姓名", "基本薪资", "奖金", "实发金额"},
                                   {"张三", "=#5000", "#100", "=#4000"},
                                   {"李四", "=!", "#100", "=#2000"},
                                   {"王五", "#3000", "=?#DIV/0!", "=!"},
                                   {"赵六", "#3000", "=#7", "=?#REF!"}});
    const JobOutcome r = RunReader(sheet);
    EXPECT_FALSE(r.clean);
    EXPECT_EQ(r.computed, 2);
    EXPECT_EQ(r.refused, 2);
    EXPECT_EQ(r.rows[1][4 + 7], "5100.00");  // a formula's stored result is its figure
    EXPECT_EQ(r.rows[2], Concat({"李四", "", "100", "2000"}, kNoResults));
    EXPECT_EQ(r.rows[4][3], "#REF!");  // carried as it stands
    EXPECT_EQ(r.messages,
              "lanchou-batch: pay.xlsx:1: columns carried through unchanged, naming no payroll "
              "entry: A “姓名”, D “实发金额”\n"
              "lanchou-batch: pay.xlsx:2: column D (实发金额) holds formulas; their results are "
              "carried as they stand\n"
              "lanchou-batch: pay.xlsx:3: 工资表!B3 (基本薪资) is a formula whose result the file "
              "does not hold (the program that saved it did not calculate); the row is not "
              "computed\n"
              "lanchou-batch: pay.xlsx:4: 工资表!C4 “#DIV/0!” (奖金) is a formula whose result is "
              "an error; the row is not computed\n");
}

// The clerk's second input is the first output with 李四's basic salary changed to 3000 and the
// first result column rotated to the end. The rerun must recognise the result headings and write
// into them, adding no columns. Its rows must equal a fresh run on the edited figures, rotated the
// same way.
TEST(TableShapes, AnEarlierRunsResultsAreReplacedInPlace) {
    const std::string first =
        "姓名,基本薪资,病假天数\n"
        "张三,5000,1\n"
        "李四,2500,2\n";
    const JobOutcome once = RunCsv(first);
    ASSERT_TRUE(once.clean);
    // The clerk keeps the output, moves a result column and changes a figure.
    std::string again;
    for (std::size_t i = 0; i < once.rows.size(); ++i) {
        std::vector<std::string> row = once.rows[i];
        if (i == 2) row[1] = "3000";
        std::rotate(row.begin() + 3, row.begin() + 4, row.end());  // WeekdayOvertimePay last
        for (std::size_t c = 0; c < row.size(); ++c) again += (c ? "," : "") + row[c];
        again += "\n";
    }
    const JobOutcome twice = RunCsv(again);
    EXPECT_TRUE(twice.clean) << twice.messages;
    ASSERT_EQ(twice.rows[0].size(), once.rows[0].size());  // no column added
    EXPECT_EQ(twice.rows[0].back(), "平时加班费");
    const JobOutcome plain = RunCsv("姓名,基本薪资,病假天数\n张三,5000,1\n李四,3000,2\n");
    for (std::size_t i = 1; i < 3; ++i) {
        std::vector<std::string> want = plain.rows[i];
        std::rotate(want.begin() + 3, want.begin() + 4, want.end());
        EXPECT_EQ(twice.rows[i], want);
    }
    EXPECT_NE(twice.messages.find("pay.csv:1: columns D “周六日加班费”, E “法定节假日加班费”"),
              std::string::npos)
        << twice.messages;
    EXPECT_NE(twice.messages.find("hold results of an earlier run; the new results are written "
                                  "in their place\n"),
              std::string::npos)
        << twice.messages;
    // Past the first message line, the first 周六日加班费 is also the last one, so the earlier-run note
    // names each column only once.
    EXPECT_EQ(twice.messages.find("“周六日加班费”", twice.messages.find("\n")),
              twice.messages.rfind("“周六日加班费”"))
        << "said once: " << twice.messages;

    // Field names are results too.
    const JobOutcome names = RunCsv("BasicSalary,NetPay,x\n5000,1,2\n");
    EXPECT_EQ(names.rows[0].size(), 3u + 11u);
    EXPECT_EQ(names.rows[1][1], "4265.00");
}

TEST(TableShapes, QuietLeavesWarningsAndErrorsOnly) {
    JobOptions quiet;
    quiet.quiet = true;
    // In the quiet run only the warning that "5千" was read as 5 is left. The header-row,
    // carried-column and grouped-amount notes are dropped, and the lossy reading still makes the
    // run unclean.
    const JobOutcome r = RunCsv("标题\n姓名,基本薪资,奖金\n张三,\"5,000\",5千\n李四,0,1\n", quiet);
    EXPECT_FALSE(r.clean);
    EXPECT_EQ(r.messages,
              "lanchou-batch: pay.csv:3: C3 “5千” (奖金) read as 5 (the text after "
              "the number is left out)\n");
    const JobOutcome loud = RunCsv("标题\n姓名,基本薪资,奖金\n张三,\"5,000\",5千\n李四,0,1\n");
    EXPECT_EQ(loud.messages,
              "lanchou-batch: pay.csv:2: the header is row 2; rows above it are left out\n"
              "lanchou-batch: pay.csv:2: columns carried through unchanged, naming no payroll "
              "entry: A “姓名”\n"
              "lanchou-batch: pay.csv:3: B3 “5,000” (基本薪资) is read as the amount it shows; so "
              "is every amount printed this way in column B\n"
              "lanchou-batch: pay.csv:3: C3 “5千” (奖金) read as 5 (the text after the number is "
              "left out)\n");
}

}  // namespace
}  // namespace lanchou::cli
