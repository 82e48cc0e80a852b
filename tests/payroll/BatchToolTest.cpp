// The lanchou-batch program end to end: exit status, files, encodings.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <iconv.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Version.h"
#include "cli/AtomicFile.h"

// environ is read to copy the test's environment into the spawned program.
extern char** environ;

namespace lanchou::batch {
namespace {

namespace fs = std::filesystem;

// Reads the whole file byte for byte. A missing file yields an empty string.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The file is written in binary mode, so byte-order marks and "\r\n" reach the disk unchanged.
void Spill(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

// Converts text from the encoding `from` to `to` with a single iconv call. A failure is recorded
// as a test failure, but a string is still returned.
std::string Recode(const std::string& text, const char* to, const char* from) {
    iconv_t cd = iconv_open(to, from);
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
    std::string in = text;
    // Four bytes of output per input byte, plus 16, leaves room for any growth of UTF-8 or GBK
    // text.
    std::string out(text.size() * 4 + 16, '\0');
    char* ip = in.data();
    char* op = out.data();
    std::size_t il = in.size(), ol = out.size();
    EXPECT_NE(iconv(cd, &ip, &il, &op, &ol), static_cast<std::size_t>(-1));
    iconv_close(cd);
    // ol is the unused space left in the buffer, so trimming it keeps just the converted bytes.
    out.resize(out.size() - ol);
    return out;
}

// Each test gets a fresh folder, which is removed with everything in it afterwards.
class BatchTool : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/lanchou-batch-test-XXXXXX";
        // mkdtemp replaces the X's in place and creates the folder, so pattern then holds its
        // name.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // status is the exit code, or -1 when the program did not exit normally.
    struct Result {
        int status;
        std::string out;
        std::string err;
    };

    // Runs the program with stdin from a file and stdout/stderr to files.
    // Messages in English (locale C) unless another locale is given.
    Result run(std::vector<std::string> args, const std::string& stdinText = "",
               const std::string& locale = "C") {
        // The three redirection files live in the test folder and are deleted before returning, so
        // others() never sees them.
        fs::path in = dir_ / ".stdin", out = dir_ / ".stdout", err = dir_ / ".stderr";
        Spill(in, stdinText);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        // Descriptors 0, 1 and 2 are opened in the child before the program starts.
        posix_spawn_file_actions_addopen(&fa, 0, in.c_str(), O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::vector<std::string> all{LANCHOU_BATCH_PROGRAM};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        // argv points into the strings held by `all`, which must stay alive until posix_spawn
        // returns.
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid;
        std::vector<std::string> env;
        // Every locale variable is dropped, so the LC_ALL added below alone decides the language
        // of messages.
        for (char** e = environ; *e; ++e) {
            const std::string_view v = *e;
            if (v.starts_with("LANG=") || v.starts_with("LC_") || v.starts_with("LANGUAGE="))
                continue;
            env.emplace_back(v);
        }
        env.push_back("LC_ALL=" + locale);
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        // argv[0] is used as a path and PATH is not searched.
        int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&fa);
        EXPECT_EQ(rc, 0);
        int status = 0;
        waitpid(pid, &status, 0);
        Result r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(out), Slurp(err)};
        fs::remove(in);
        fs::remove(out);
        fs::remove(err);
        return r;
    }

    // Files in the folder other than the ones named: leftovers of a failed run.
    std::vector<std::string> others(std::vector<std::string> expected) {
        std::vector<std::string> found;
        for (const auto& e : fs::directory_iterator(dir_)) {
            std::string name = e.path().filename().string();
            if (std::find(expected.begin(), expected.end(), name) == expected.end()) {
                found.push_back(name);
            }
        }
        return found;
    }

    fs::path dir_;
};

// These twelve result columns follow the input columns when headers are English names.
const std::string kResults =
    "WeekdayOvertimePay,WeekendOvertimePay,HolidayOvertimePay,AbsenceDeduction,"
    "PersonalLeaveDeduction,SickLeaveDeduction,LateEarlyDeduction,GrossPayable,SocialInsurance,"
    "HousingFund,IncomeTax,NetPay";

TEST_F(BatchTool, HelpExplainsUsage) {
    Result r = run({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("Usage: lanchou-batch [INPUT] [-o OUTPUT]"), std::string::npos);
    EXPECT_NE(r.out.find("--encoding"), std::string::npos);
}

TEST_F(BatchTool, VersionIsTheBuildsVersion) {
    Result r = run({"--version"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, std::string("lanchou-batch ") + LANCHOU_VERSION + "\n");
}

TEST_F(BatchTool, StandardInputToStandardOutput) {
    // "姓名" matches no payroll entry. It draws a warning on standard error, and its column is
    // copied through unchanged.
    Result r = run({"--headers", "names"}, "姓名,基本薪资,病假天数\n李四,2500,2\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err,
              "lanchou-batch: standard input:1: column 1 “姓名” names no payroll entry; it is "
              "carried through unchanged\n"
              "lanchou-batch: standard input: 1 rows computed, 0 refused, 0 warnings\n");
    // UTF-8 with a byte-order mark, so that spreadsheet programs read it right.
    EXPECT_EQ(r.out, "\xEF\xBB\xBF姓名,基本薪资,病假天数," + kResults +
                         "\r\n李四,2500,2,0.00,0.00,0.00,0.00,0.00,68.97,0.00,2431.03,200.00,"
                         "125.00,0,2106.03\r\n");
}

TEST_F(BatchTool, ByteOrderMarkIsKept) {
    // A byte-order mark on the input must not become part of the first heading, or "基本薪资" would
    // not be recognised.
    Spill(dir_ / "in.csv", "\xEF\xBB\xBF基本薪资\r\n150000\r\n");
    Result r =
        run({(dir_ / "in.csv").string(), "-o", (dir_ / "out.csv").string(), "--headers", "names"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(Slurp(dir_ / "out.csv"),
              "\xEF\xBB\xBF基本薪资," + kResults +
                  "\r\n150000,0.00,0.00,0.00,0.00,0.00,0.00,0.00,150000.00,12000.00,7500.00,"
                  "45150.00,85350.00\r\n");
}

TEST_F(BatchTool, GbkInGbkOut) {
    std::string utf8 = "姓名,基本薪资,旷工天数\r\n张三,3480,1\r\n";
    // The input is written in GBK, and the output is converted back to UTF-8 for comparison.
    Spill(dir_ / "gbk.csv", Recode(utf8, "GBK", "UTF-8"));
    Result r = run({"--encoding", "gbk", (dir_ / "gbk.csv").string(), "-o",
                    (dir_ / "out.csv").string(), "--headers", "names"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Recode(Slurp(dir_ / "out.csv"), "UTF-8", "GBK"),
              "姓名,基本薪资,旷工天数," + kResults +
                  "\r\n张三,3480,1,0.00,0.00,0.00,160.00,0.00,0.00,0.00,3320.00,278.40,174.00,0,"
                  "2867.60\r\n");
}

TEST_F(BatchTool, BadRowsStillWriteTheFileAndExitWithOne) {
    // Row b holds a value that cannot be read. The run still writes the file but exits with 1.
    Spill(dir_ / "in.csv", "name,BasicSalary\na,1000\nb,&H123456789\nc,1000\n");
    Result r =
        run({(dir_ / "in.csv").string(), "-o", (dir_ / "out.csv").string()}, "", "zh_CN.UTF-8");
    EXPECT_EQ(r.status, 1);
    // Under zh_CN the message names the column by its Chinese caption, even though the header used
    // "BasicSalary".
    EXPECT_NE(r.err.find("in.csv:3: “基本薪资”"), std::string::npos) << r.err;
    std::string out = Slurp(dir_ / "out.csv");
    // The refused row keeps its input and gets twelve empty result fields.
    EXPECT_NE(out.find("\r\nb,&H123456789,,,,,,,,,,,,\r\nc,1000,"), std::string::npos) << out;
    EXPECT_TRUE(others({"in.csv", "out.csv"}).empty());
}

struct Refusal {
    const char* title;
    std::string input;  // written to in.csv unless empty
    std::vector<std::string> extraArgs;
    std::string message;  // part of what standard error must say
};

void PrintTo(const Refusal& c, std::ostream* os) { *os << c.title; }

// Adds parameters to the BatchTool fixture so each refusal runs in its own folder.
class BatchToolRefuses : public BatchTool, public ::testing::WithParamInterface<Refusal> {};

// The old output file stays exactly as it was and no temporary file is left.
TEST_P(BatchToolRefuses, WithStatusTwoAndTheOldOutputUntouched) {
    const Refusal& c = GetParam();
    if (!c.input.empty()) Spill(dir_ / "in.csv", c.input);
    // The earlier output must survive every refusal byte for byte.
    Spill(dir_ / "out.csv", "previous results\n");
    std::vector<std::string> args{(dir_ / "in.csv").string(), "-o", (dir_ / "out.csv").string()};
    args.insert(args.end(), c.extraArgs.begin(), c.extraArgs.end());
    Result r = run(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(Slurp(dir_ / "out.csv"), "previous results\n");
    std::vector<std::string> expected{"out.csv"};
    // in.csv is expected only in the cases that wrote it.
    if (!c.input.empty()) expected.push_back("in.csv");
    EXPECT_TRUE(others(expected).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, BatchToolRefuses,
    ::testing::Values(
        Refusal{"missing_file", "", {}, "in.csv: cannot open"},
        // Enough rows before the fault that output has already gone to disk.
        Refusal{"unclosed_quote_after_many_rows",
                [] {
                    std::string text = "BasicSalary\n";
                    for (int i = 0; i < 60000; ++i) text += "1000\n";
                    return text + "\"open\n";
                }(),
                {},
                "in.csv:60002: a quoted field is never closed"},
        Refusal{"no_header", "\n\n", {}, "in.csv:1: no header row"},
        Refusal{"duplicate_entry_columns", "奖金,Bonus\n1,2\n", {}, "both hold Bonus"},
        Refusal{"unknown_encoding", "a\n1\n", {"--encoding", "no-such-code"}, "unknown encoding"},
        Refusal{"not_gbk",
                "a\n\xFF\xFF\n",
                {"--encoding", "gbk"},
                "in.csv:2: the text is not valid gbk"}));

TEST_F(BatchTool, ResultHeadingsFollowTheInput) {
    // A Chinese caption in the header, even one with a suffix, makes the result headings Chinese.
    Result captions = run({}, "基本薪资（元）\n5000\n");
    EXPECT_EQ(
        captions.out.substr(0, captions.out.find("\r\n")),
        "\xEF\xBB\xBF基本薪资（元）,平时加班费,周六日加班费,法定节假日加班费,旷工扣款,事假扣款,"
        "病假扣款,迟到早退扣款,应付总额,社保代缴,住房公积金,个人所得税,实发薪资");
    // A lower-case entry name with ";" separators gives English result names and comma-separated
    // output.
    Result names = run({}, "basicsalary;Bonus\n5000;1\n");
    EXPECT_EQ(names.out.substr(0, names.out.find("\r\n")),
              "\xEF\xBB\xBF"
              "basicsalary,Bonus," +
                  kResults);
}

TEST_F(BatchTool, OutputNamesPickTheKindAndOthersAreRefused) {
    Spill(dir_ / "in.csv", "基本薪资\n5000\n");
    // Only .csv and .xlsx choose an output kind. Every other name is refused before any file is
    // created.
    for (const char* name : {"pay.ods", "pay", "pay.xlsm", "pay.csv.bak"}) {
        Result r = run({(dir_ / "in.csv").string(), "-o", (dir_ / name).string()});
        EXPECT_EQ(r.status, 2) << name;
        EXPECT_NE(r.err.find(".xlsx"), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(dir_ / name)) << name;
    }
    // Upper-case ".XLSX" is accepted as well.
    Result r = run({(dir_ / "in.csv").string(), "-o", (dir_ / "PAY.XLSX").string()});
    EXPECT_EQ(r.status, 0) << r.err;
    // An .xlsx file is a zip container, so it begins with "PK".
    EXPECT_EQ(Slurp(dir_ / "PAY.XLSX").substr(0, 2), "PK");  // a zip container, not CSV text
    EXPECT_TRUE(others({"in.csv", "PAY.XLSX"}).empty());
}

// An unknown option, two input files, and -o without a name are each usage errors.
TEST_F(BatchTool, UsageErrorsExitWithTwo) {
    EXPECT_EQ(run({"--bogus"}).status, 2);
    EXPECT_EQ(run({"a.csv", "b.csv"}).status, 2);
    EXPECT_EQ(run({"-o"}).status, 2);
}

TEST_F(BatchTool, AtomicFileKeepsTheModeOfTheFileItReplaces) {
    fs::path p = dir_ / "report.csv";
    Spill(p, "old");
    // The mode is set to 0640 so the test can show the replacement keeps it.
    chmod(p.c_str(), 0640);
    {
        AtomicFile f(p.string());
        f.write("new", 3);
        // Written data stays out of sight until commit.
        EXPECT_EQ(Slurp(p), "old");  // nothing visible before commit
        f.commit();
    }
    EXPECT_EQ(Slurp(p), "new");
    struct stat st;
    ASSERT_EQ(stat(p.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_TRUE(others({"report.csv"}).empty());
}

TEST_F(BatchTool, AtomicFileNotCommittedLeavesNothingBehind) {
    {
        AtomicFile f((dir_ / "new.csv").string());
        // Destroying an uncommitted file must leave neither the target nor a temporary file.
        f.write("partial", 7);
    }
    EXPECT_FALSE(fs::exists(dir_ / "new.csv"));
    EXPECT_TRUE(others({}).empty());
}

TEST_F(BatchTool, AtomicFileInAMissingFolderFails) {
    // The constructor itself throws when the folder does not exist.
    EXPECT_THROW(AtomicFile((dir_ / "no" / "such.csv").string()), std::system_error);
}

}  // namespace
}  // namespace lanchou::batch
