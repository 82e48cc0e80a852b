// lanchou-batch --tax 2019 end to end: a year run at once against the same
// year run month by month with --previous (CSV, .xlsx and .xls in between,
// workbooks of another program), and the refusals of bad input.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace lanchou::cli {
namespace {

namespace fs = std::filesystem;

// Reads the whole file as bytes; a file that cannot be opened gives an empty string, so a missing
// output fails the comparisons that follow rather than the read.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Binary mode keeps each "\n" as written, and any earlier file is truncated; the temporary stream
// closes, and so flushes, at the end of the statement.
void Spill(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// The lines of a CSV output without its mark and line ends; our test tables
// quote nothing.
std::vector<std::string> Lines(const std::string& csv) {
    // A trailing line end adds no empty line, since getline stops at the end: the mark, then
    // "a,b\r\n1,2\r\n", gives {"a,b", "1,2"}.
    std::vector<std::string> lines;
    // rfind from position 0 only tests whether the text starts with the three-byte mark, which is
    // then cut off.
    std::istringstream in(csv.rfind("\xEF\xBB\xBF", 0) == 0 ? csv.substr(3) : csv);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> cells;
    std::istringstream in(line);
    // getline drops an empty last field, so the next line puts it back: "a,,b," gives a, empty, b,
    // empty, four cells, and an empty line gives none.
    for (std::string cell; std::getline(in, cell, ',');) cells.push_back(cell);
    if (!line.empty() && line.back() == ',') cells.emplace_back();
    return cells;
}

// Thirteen input columns; the 13u in the column counts further down is this header.
const char kHeader[] =
    "工号,姓名,月份,基本薪资,奖金,养老保险,医疗保险,失业保险,公积金,子女教育,专项附加扣除,"
    "首次取得工资,全年一次性奖金\n";

// One month of a small staff: pay that changes, given contributions or the
// window's, a hire in April with first wages, a December bonus, and E4 who
// is away in March (unpaid leave) and back in April.
std::string MonthRows(int m) {
    std::ostringstream s;
    // Zero-pads the month, so m = 3 gives "2026-03", the form yearAtOnce reads back from cell 2.
    const std::string month = "2026-" + std::string(m < 10 ? "0" : "") + std::to_string(m);
    // E1's pay rises by 1000 a month, 11000 in January and 22000 in December, with four
    // contributions given and 1000 under 子女教育.
    s << "E1,甲," << month << "," << 10000 + 1000 * m << ",,800,200,50,600,1000,,,\n";
    // E2 leaves the contribution columns empty, has 2000 under 专项附加扣除, a 5000 bonus in June only
    // and 36001 under 全年一次性奖金 in December only; the row keeps thirteen cells.
    s << "E2,乙," << month << ",30000," << (m == 6 ? "5000" : "") << ",,,,,,2000,,"
      << (m == 12 ? "36001" : "") << "\n";
    // E3 appears only from April, with 是 under 首次取得工资.
    if (m >= 4) s << "E3,丙," << month << ",8000,,,,,,,,是,\n";
    // E4 has no March row at all and is paid 0 in February, so February is present but without
    // pay.
    if (m != 3) s << "E4,丁," << month << "," << (m == 2 ? "0" : "12000.5") << ",,,,,,,,,\n";
    return s.str();
}

// Each test gets a fresh directory under /tmp for its inputs and outputs, removed whole after the
// test.
class TaxTool : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp fills in the XXXXXX in place, so the template must be a writable array, not a
        // literal.
        char pattern[] = "/tmp/lanchou-tax-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    struct Result {
        // The program's exit code, or -1 when it did not exit normally, e.g. when killed by a
        // signal.
        int status;
        std::string err;
    };

    // Spawns the program with --quiet before the given arguments and waits for it; stdin reads
    // /dev/null so nothing waits on a terminal, and stderr goes to a file truncated each run, so
    // err holds this run's messages only.
    Result run(std::vector<std::string> args) {
        const fs::path err = dir_ / ".stderr";
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::vector<std::string> all{LANCHOU_BATCH_PROGRAM, "--quiet"};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        // The pointers point into the strings of all, which is not changed again before the spawn,
        // so they stay valid.
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        // The child's whole environment is these two settings, so nothing else from the caller's
        // environment reaches it.
        std::vector<std::string> envText{"LC_ALL=C", "LANG=C"};
        std::vector<char*> env;
        for (auto& e : envText) env.push_back(e.data());
        env.push_back(nullptr);
        pid_t pid;
        // EXPECT rather than ASSERT, since gtest's ASSERT macros need a void function; posix_spawn
        // does not search PATH, so the program macro must name a path.
        EXPECT_EQ(posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), env.data()), 0);
        posix_spawn_file_actions_destroy(&fa);
        int status = 0;
        waitpid(pid, &status, 0);
        // err is read only after waitpid, when the child has finished writing it.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(err)};
    }

    fs::path path(const std::string& name) const { return dir_ / name; }

    // The whole year in one table, run at once: its output lines by month.
    std::map<int, std::vector<std::string>> yearAtOnce(std::string* header = nullptr) {
        // One header and the twelve months' rows, as a single input file.
        std::string year = kHeader;
        for (int m = 1; m <= 12; ++m) year += MonthRows(m);
        Spill(path("year.csv"), year);
        const Result r = run({"--tax", "2019", path("year.csv"), "-o", path("year-out.csv")});
        EXPECT_EQ(r.status, 0) << r.err;
        std::map<int, std::vector<std::string>> byMonth;
        const auto lines = Lines(Slurp(path("year-out.csv")));
        if (header) *header = lines.at(0);
        // Cell 2 is the month, e.g. "2026-03"; substr(5) leaves "03" and stoi gives 3, so each
        // month's rows keep their output order under its number.
        for (std::size_t i = 1; i < lines.size(); ++i)
            byMonth[std::stoi(Cells(lines[i]).at(2).substr(5))].push_back(lines[i]);
        return byMonth;
    }

    fs::path dir_;
};

// The parameter is the extension given to each month's output, which later months read back with
// --previous.
class TaxToolBetween : public TaxTool, public ::testing::WithParamInterface<const char*> {};

// Month by month, each run given every earlier output in the format under
// test, gives exactly the rows of the year at once; E4's April goes on from
// February although March's output does not hold E4.
TEST_P(TaxToolBetween, MonthByMonthEqualsTheYearAtOnce) {
    const std::string kind = GetParam();
    std::string header;
    // The reference: the header and the per-month rows of the whole year run at once.
    const auto year = yearAtOnce(&header);
    std::vector<std::string> previous;
    for (int m = 1; m <= 12; ++m) {
        SCOPED_TRACE(m);
        const fs::path in = path("m" + std::to_string(m) + ".csv");
        Spill(in, kHeader + MonthRows(m));
        std::vector<std::string> args{"--tax", "2019", in};
        // Month m gets all m − 1 earlier outputs, each after its own --previous.
        for (const auto& p : previous) args.insert(args.end(), {"--previous", p});
        // The check run writes CSV whatever the format under test, so its lines compare directly
        // with the year's; the second run writes the format under test for later months.
        std::vector<std::string> check = args;
        check.insert(check.end(), {"-o", path("check.csv")});
        const Result r = run(check);
        ASSERT_EQ(r.status, 0) << r.err;
        const auto lines = Lines(Slurp(path("check.csv")));
        EXPECT_EQ(lines.at(0), header);
        // year.at(m) throws if the year run gave no row for m; E1 and E2 have one every month.
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()), year.at(m));
        const std::string out = path("out" + std::to_string(m) + "." + kind);
        args.insert(args.end(), {"-o", out});
        // Only this second output joins the list, so later months read the format under test.
        ASSERT_EQ(run(args).status, 0);
        previous.push_back(out);
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, TaxToolBetween, ::testing::Values("csv", "xlsx", "xls"));

// Files of another program: earlier outputs copied by openpyxl, and an input
// whose 月份 are workbook date cells and whose amounts are number cells.
TEST_F(TaxTool, WorkbooksOfAnotherProgram) {
    const auto year = yearAtOnce();
    // Python script that copies a CSV output into an .xlsx workbook and, with --dates, writes an
    // input whose months are date cells.
    const std::string script = LANCHOU_TEST_SCRIPTS "/tax_workbook.py";
    std::vector<std::string> args{"--tax", "2019"};
    for (int m = 1; m <= 5; ++m) {
        Spill(path("m.csv"), kHeader + MonthRows(m));
        // A copy, so each month's input and -o never reach args; only the --previous copies build
        // up there.
        std::vector<std::string> once = args;
        once.insert(once.end(), {path("m.csv"), "-o", path("o.csv")});
        ASSERT_EQ(run(once).status, 0);
        const std::string copy = path("o" + std::to_string(m) + ".xlsx");
        // system returns 0 only when the shell ran and the script exited 0.
        ASSERT_EQ(std::system(("/usr/bin/python3 '" + script + "' '" + path("o.csv").string() +
                               "' '" + copy + "'")
                                  .c_str()),
                  0);
        // Month m + 1 runs with all m workbook copies made so far.
        args.insert(args.end(), {"--previous", copy});
    }
    Spill(path("m6.csv"), kHeader + MonthRows(6));
    ASSERT_EQ(std::system(("/usr/bin/python3 '" + script + "' '" + path("m6.csv").string() + "' '" +
                           path("m6.xlsx").string() + "' --dates")
                              .c_str()),
              0);
    // June's input is the workbook itself, after the five copies given as --previous.
    args.insert(args.end(), {path("m6.xlsx"), "-o", path("o6.csv")});
    const Result r = run(args);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = Lines(Slurp(path("o6.csv")));
    // One header line plus as many rows as June has in the year run.
    ASSERT_EQ(lines.size(), year.at(6).size() + 1);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        auto got = Cells(lines[i]), want = Cells(year.at(6)[i - 1]);
        // The date cell comes back as its date; the rest is the same.
        EXPECT_EQ(got.at(2), "2026-06-01");
        // With the month cell made equal, every other cell must match June of the year run.
        got[2] = want[2];
        EXPECT_EQ(got, want);
    }
}

// The worked example of the README and the man page: three months of
// examples/ carried on with --previous.
TEST_F(TaxTool, WorkedExampleOfTheDocs) {
    // Expected 个人所得税 per employee number, January to March, indexed by m − 1.
    const std::map<std::string, std::vector<std::string>> tax{
        {"A001", {"25.13", "25.12", "25.13"}},
        {"A002", {"0.00", "0.00", "0.00"}},
        {"A003", {"110.82", "110.82", "110.83"}}};
    std::vector<std::string> args{"--tax", "2019"};
    for (int m = 1; m <= 3; ++m) {
        SCOPED_TRACE(m);
        const std::string out = path("m" + std::to_string(m) + ".csv");
        std::vector<std::string> once = args;
        // Builds 2026-01.csv to 2026-03.csv; the single "0" suits only months below 10.
        once.insert(once.end(),
                    {LANCHOU_EXAMPLES "/2026-0" + std::to_string(m) + ".csv", "-o", out});
        ASSERT_EQ(run(once).status, 0);
        const auto lines = Lines(Slurp(out));
        // A header and three employees.
        ASSERT_EQ(lines.size(), 4u);
        const auto header = Cells(lines[0]);
        for (std::size_t i = 1; i < 4; ++i) {
            const auto cells = Cells(lines[i]);
            // Looks a column up by its header name; a name not found gives the index
            // header.size(), where at throws, so a missing column fails the test instead of
            // reading another.
            auto at = [&](const char* name) {
                return cells.at(
                    std::size_t(std::find(header.begin(), header.end(), name) - header.begin()));
            };
            // cells[0] is the employee number; tax.at throws on one not in the table.
            EXPECT_EQ(at("个人所得税"), tax.at(cells[0])[std::size_t(m - 1)]) << cells[0];
            if (m == 3 && cells[0] == "A003") {
                EXPECT_EQ(at("累计应纳税所得额"), "11082.18");
                EXPECT_EQ(at("累计已预扣税额"), "332.47");
                EXPECT_EQ(at("实发薪资"), "10583.23");
            }
            if (m == 3 && cells[0] == "A001") {
                EXPECT_EQ(at("累计应纳税所得额"), "2512.62");
            }
        }
        args.insert(args.end(), {"--previous", out});
    }
}

// A clerk runs last month's output again: the results and the working,
// bonus columns included, go where they stand, and nothing is added.
TEST_F(TaxTool, ItsOwnOutputRunAgainIsTheSameTable) {
    // Leaves year-out.csv in the test directory for the rerun.
    yearAtOnce();
    const Result again = run({"--tax", "2019", path("year-out.csv"), "-o", path("year-again.csv")});
    EXPECT_EQ(again.status, 0) << again.err;
    // Compared byte for byte, so the mark, line ends and number forms must match too.
    EXPECT_EQ(Slurp(path("year-again.csv")), Slurp(path("year-out.csv")));
}

TEST_F(TaxTool, WindowRuleIsTodaysOutputByteForByte) {
    Spill(path("in.csv"), std::string(kHeader) + MonthRows(1));
    // No --tax at all, against --tax window, on the same January input.
    const Result plain = run({path("in.csv"), "-o", path("plain.csv")});
    const Result window = run({"--tax", "window", path("in.csv"), "-o", path("window.csv")});
    EXPECT_EQ(plain.status, 0);
    EXPECT_EQ(window.status, 0);
    EXPECT_EQ(Slurp(path("plain.csv")), Slurp(path("window.csv")));
    EXPECT_EQ(plain.err, window.err);
    // The tax columns are carried through as any other, with the window's tax.
    const auto lines = Lines(Slurp(path("window.csv")));
    EXPECT_EQ(Cells(lines.at(0)).size(), 13u + 12u);
    EXPECT_EQ(Cells(lines.at(1)).at(23), "949.00");  // (11000 − 880 − 3500) × 20% − 375
}

TEST_F(TaxTool, BadInputIsRefusedNamingFileAndLine) {
    Spill(path("jan.csv"), kHeader + MonthRows(1));
    Spill(path("feb.csv"), kHeader + MonthRows(2));
    // A valid January output, used below as a good --previous.
    ASSERT_EQ(run({"--tax", "2019", path("jan.csv"), "-o", path("jan-out.csv")}).status, 0);
    const std::string janOut = path("jan-out.csv");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        // In this table 2 goes with no output written, and 1 with an output that still holds the
        // refused rows.
        int status;
        std::string message;  // a line of the messages
        bool written;         // the output exists afterwards
    };
    const std::string jan = path("jan.csv"), feb = path("feb.csv"), out = path("out.csv");
    Spill(path("dup.csv"), kHeader + MonthRows(2) + "E1,甲,2026-02,1,,,,,,,,,\n");
    Spill(path("bad.csv"), std::string(kHeader) + "E1,甲,2026-02-30x,1,,,,,,,,,\n" +
                               "E2,乙,2026-02,1,,-5,,,,,,,\n" + MonthRows(2));
    // jan.csv is an input, not an output, so it lacks the cumulative columns that --previous
    // reads.
    const Case cases[] = {
        {"no cumulative columns",
         {"--tax", "2019", feb, "--previous", jan, "-o", out},
         2,
         "lanchou-batch: " + jan +
             ":1: no column 累计收入 (CumulativeIncome); --previous takes an output of "
             "lanchou-batch --tax 2019",
         false},
        {"previous of the same month",
         {"--tax", "2019", jan, "--previous", janOut, "-o", out},
         1,
         "lanchou-batch: " + jan + ":2: E1: month 2026-01 repeats the month of " + janOut +
             ":2; "
             "the row is not computed",
         true},
        {"the same previous twice",
         {"--tax", "2019", feb, "--previous", janOut, "--previous", janOut, "-o", out},
         2,
         "lanchou-batch: " + janOut + ":2: E1 has month 2026-01 already on " + janOut +
             ":2; each month of an employee may come from one earlier run only",
         false},
        {"a month twice",
         {"--tax", "2019", path("dup.csv"), "-o", out},
         1,
         "lanchou-batch: " + path("dup.csv").string() +
             ":5: E1: month 2026-02 repeats the month of line 2; the row is not computed",
         true},
        {"an unreadable month",
         {"--tax", "2019", path("bad.csv"), "-o", out},
         1,
         "lanchou-batch: " + path("bad.csv").string() +
             ":2: cell C2 (月份): “2026-02-30x” is not a month (2026-03, 2026/3, 2026年3月 or a "
             "date); the row is not computed",
         true},
        {"a negative deduction",
         {"--tax", "2019", path("bad.csv"), "-o", out},
         1,
         "lanchou-batch: " + path("bad.csv").string() +
             ":3: cell F3 (养老保险): -5.00 is negative; a deduction cannot be, so the row is not "
             "computed",
         true},
        {"a missing previous",
         {"--tax", "2019", feb, "--previous", path("none.csv"), "-o", out},
         2,
         "lanchou-batch: " + path("none.csv").string() + ": cannot open: No such file or directory",
         false},
        {"no such rule",
         {"--tax", "2018", feb, "-o", out},
         2,
         "lanchou-batch: --tax takes window or 2019",
         false},
        {"previous without the law",
         {feb, "--previous", janOut, "-o", out},
         2,
         "lanchou-batch: --previous carries on the figures of --tax 2019; give --tax 2019 too",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removed first, so written reports what this run alone left behind.
        fs::remove(out);
        const Result r = run(c.args);
        EXPECT_EQ(r.status, c.status);
        // The added line end makes the message match only as the end of a line of stderr.
        EXPECT_NE(r.err.find(c.message + "\n"), std::string::npos) << r.err;
        EXPECT_EQ(fs::exists(out), c.written);
    }
    // The refused rows are written with their cells only; the others in full.
    ASSERT_EQ(run({"--tax", "2019", path("bad.csv"), "-o", out}).status, 1);
    const auto lines = Lines(Slurp(path("out.csv")));
    // The header, the two refused rows and the three good ones.
    ASSERT_EQ(lines.size(), 1u + 2u + 3u);
    // Thirteen input cells, twelve as in the window output and fourteen more; a refused row fills
    // only its input cells, so cell 13 and the last stay empty.
    EXPECT_EQ(Cells(lines[1]).size(), 13u + 12u + 14u);
    EXPECT_EQ(Cells(lines[1]).at(13), "");
    EXPECT_EQ(Cells(lines[1]).back(), "");
    EXPECT_NE(Cells(lines[3]).back(), "");
}

}  // namespace
}  // namespace lanchou::cli
