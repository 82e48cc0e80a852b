// The lanchou-batch program end to end: exit status, files, encodings.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <iconv.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BatchTestSupport.h"
#include "Version.h"
#include "cli/input/CsvReader.h"
#include "cli/io/AtomicFile.h"

// The POSIX process environment: run() copies it without the locale variables, and the
// interruption test passes it to the child unchanged.
extern char** environ;

namespace lanchou::cli {
namespace {

namespace fs = std::filesystem;

// Reads the whole file in binary mode, so CR LF line ends, byte-order marks and GBK bytes come
// back exactly as written; a file that cannot be opened gives an empty string.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Writes in binary mode and truncates any earlier content, so each test controls every byte the
// program reads.
void Spill(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

// Converts text from the encoding named by from to the one named by to; for example, Recode(utf8,
// "GBK", "UTF-8") gives GBK bytes. The buffer holds four bytes per input byte plus 16, so one
// iconv call is enough. iconv leaves ol at the room still unused, so 10 input bytes get a 56-byte
// buffer, and if 6 bytes are written then ol is 50 and the result is cut to 6.
std::string Recode(const std::string& text, const char* to, const char* from) {
    iconv_t cd = iconv_open(to, from);
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
    // A copy, because iconv needs non-const char pointers and moves them forward as it converts.
    std::string in = text;
    std::string out(text.size() * 4 + 16, '\0');
    char* ip = in.data();
    char* op = out.data();
    std::size_t il = in.size(), ol = out.size();
    EXPECT_NE(iconv(cd, &ip, &il, &op, &ol), static_cast<std::size_t>(-1));
    iconv_close(cd);
    out.resize(out.size() - ol);
    return out;
}

// Each test gets a new folder under /tmp, which TearDown removes with everything in it; others()
// then checks that a run left no stray files there.
class BatchTool : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp fills in the XXXXXX in place, so pattern must be a writable array; dir_ takes
        // the name it creates.
        char pattern[] = "/tmp/lanchou-batch-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // status is the exit code, or -1 when the child did not exit normally (for example, when a
    // signal killed it); out and err hold the captured streams.
    struct Result {
        int status;
        std::string out;
        std::string err;
    };

    // Runs the program with stdin from a file and stdout/stderr to files.
    // Messages in English (locale C) unless another locale is given.
    Result run(std::vector<std::string> args, const std::string& stdinText = "",
               const std::string& locale = "C") {
        // The three stream files sit in the test folder and are removed before run returns, so
        // others() never counts them.
        fs::path in = dir_ / ".stdin", out = dir_ / ".stdout", err = dir_ / ".stderr";
        Spill(in, stdinText);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        // In the child, descriptors 0, 1 and 2 are reopened on these files before exec, so the
        // program reads and writes plain files and never the test's terminal.
        posix_spawn_file_actions_addopen(&fa, 0, in.c_str(), O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // The program path is argv[0] and is also the path given to posix_spawn, which does not
        // search PATH.
        std::vector<std::string> all{LANCHOU_BATCH_PROGRAM};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid;
        std::vector<std::string> env;
        // Every inherited LANG, LC_ and LANGUAGE setting is dropped and only LC_ALL is set, so the
        // locale argument alone decides the language of the messages checked below.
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
        // argv and envp point into the strings in all and env, which stay alive until after this
        // call.
        int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&fa);
        EXPECT_EQ(rc, 0);
        int status = 0;
        // Blocks until the child ends; exit status 0 means success, 1 means some rows were refused
        // and 2 means the run was refused.
        waitpid(pid, &status, 0);
        Result r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(out), Slurp(err)};
        fs::remove(in);
        fs::remove(out);
        fs::remove(err);
        return r;
    }

    // Files in the folder other than the ones named: leftovers of a failed run.
    std::vector<std::string> others(std::vector<std::string> expected) {
        // Compares bare file names, folders included, against expected, in directory order and
        // without sorting; an empty result proves that no temporary or half-written file was left
        // behind.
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

// The twelve result headings that are added after the input columns when the input headings are
// names; every data row expected below has twelve computed cells after its input cells.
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

// The input's mark is read as a mark and not as text, and the output writes its own, so exactly
// one mark comes before the headings. For 150000, net pay is 150000 - 12000 - 7500 - 45150 =
// 85350.
TEST_F(BatchTool, ByteOrderMarkIsKept) {
    Spill(dir_ / "in.csv", "\xEF\xBB\xBF基本薪资\r\n150000\r\n");
    Result r =
        run({(dir_ / "in.csv").string(), "-o", (dir_ / "out.csv").string(), "--headers", "names"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(Slurp(dir_ / "out.csv"),
              "\xEF\xBB\xBF基本薪资," + kResults +
                  "\r\n150000,0.00,0.00,0.00,0.00,0.00,0.00,0.00,150000.00,12000.00,7500.00,"
                  "45150.00,85350.00\r\n");
}

// Only the mark is dropped: a U+FEFF after it starts the first heading.
TEST_F(BatchTool, ACharacterAfterTheMarkIsKept) {
    // The second mark is part of the first heading, so it appears again after the output's own
    // mark, and the output starts with two marks.
    Spill(dir_ / "in.csv", "\xEF\xBB\xBF\xEF\xBB\xBF编号,基本薪资\r\n7,150000\r\n");
    Result r =
        run({(dir_ / "in.csv").string(), "-o", (dir_ / "out.csv").string(), "--headers", "names"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(Slurp(dir_ / "out.csv"),
              "\xEF\xBB\xBF\xEF\xBB\xBF编号,基本薪资," + kResults +
                  "\r\n7,150000,0.00,0.00,0.00,0.00,0.00,0.00,0.00,150000.00,12000.00,7500.00,"
                  "45150.00,85350.00\r\n");
}

// --encoding gbk applies to the output as well as the input, since the output decodes from GBK to
// the expected text, which has no mark. Gross pay is 3480 - 160 = 3320. Net pay is 3320 - 278.40 -
// 174.00 = 2867.60.
TEST_F(BatchTool, GbkInGbkOut) {
    std::string utf8 = "姓名,基本薪资,旷工天数\r\n张三,3480,1\r\n";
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
    Spill(dir_ / "in.csv", "name,BasicSalary\na,1000\nb,&H123456789\nc,1000\n");
    Result r =
        run({(dir_ / "in.csv").string(), "-o", (dir_ / "out.csv").string()}, "", "zh_CN.UTF-8");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("in.csv:3: “基本薪资”"), std::string::npos) << r.err;
    std::string out = Slurp(dir_ / "out.csv");
    EXPECT_NE(out.find("\r\nb,&H123456789,,,,,,,,,,,,\r\nc,1000,"), std::string::npos) << out;
    EXPECT_TRUE(others({"in.csv", "out.csv"}).empty());
}

// One run that must end with status 2; when input is empty, in.csv is never created, which is how
// the missing_file case comes about.
struct Refusal {
    const char* title;
    std::string input;  // written to in.csv unless empty
    std::vector<std::string> extraArgs;
    std::string message;  // part of what standard error must say
};

// Lets gtest print the case's title in failure messages instead of the raw bytes of the struct.
void PrintTo(const Refusal& c, std::ostream* os) { *os << c.title; }

class BatchToolRefuses : public BatchTool, public ::testing::WithParamInterface<Refusal> {};

// The old output file stays exactly as it was and no temporary file is left.
TEST_P(BatchToolRefuses, WithStatusTwoAndTheOldOutputUntouched) {
    // out.csv already exists with known text before the run; after the refusal it must match byte
    // for byte, and only the files the test made may remain.
    const Refusal& c = GetParam();
    if (!c.input.empty()) Spill(dir_ / "in.csv", c.input);
    Spill(dir_ / "out.csv", "previous results\n");
    std::vector<std::string> args{(dir_ / "in.csv").string(), "-o", (dir_ / "out.csv").string()};
    args.insert(args.end(), c.extraArgs.begin(), c.extraArgs.end());
    Result r = run(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(Slurp(dir_ / "out.csv"), "previous results\n");
    std::vector<std::string> expected{"out.csv"};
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
                "in.csv:2: the text is not valid gbk"},
        Refusal{"not_gbk_after_cr_line_ends",
                "a\r1\r\n2\r\xFF\xFF\r",
                {"--encoding", "gbk"},
                "in.csv:4: the text is not valid gbk"}));

// The result headings are the same kind as the input headings: captions after captions and names
// after names. A semicolon-separated input is still written with commas.
TEST_F(BatchTool, ResultHeadingsFollowTheInput) {
    Result captions = run({}, "基本薪资（元）\n5000\n");
    EXPECT_EQ(
        captions.out.substr(0, captions.out.find("\r\n")),
        "\xEF\xBB\xBF基本薪资（元）,平时加班费,周六日加班费,法定节假日加班费,旷工扣款,事假扣款,"
        "病假扣款,迟到早退扣款,应付总额,社保代缴,住房公积金,个人所得税,实发薪资");
    Result names = run({}, "basicsalary;Bonus\n5000;1\n");
    EXPECT_EQ(names.out.substr(0, names.out.find("\r\n")),
              "\xEF\xBB\xBF"
              "basicsalary,Bonus," +
                  kResults);
}

// Each refused name ends with status 2, a message listing .xlsx, and no file at that name.
// pay.csv.bak shows that only the last ending counts. PAY.XLSX is accepted, so the ending is
// matched without regard to case.
TEST_F(BatchTool, OutputNamesPickTheKindAndOthersAreRefused) {
    Spill(dir_ / "in.csv", "基本薪资\n5000\n");
    for (const char* name : {"pay.ods", "pay", "pay.xlsm", "pay.csv.bak"}) {
        Result r = run({(dir_ / "in.csv").string(), "-o", (dir_ / name).string()});
        EXPECT_EQ(r.status, 2) << name;
        EXPECT_NE(r.err.find(".xlsx"), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(dir_ / name)) << name;
    }
    Result r = run({(dir_ / "in.csv").string(), "-o", (dir_ / "PAY.XLSX").string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Slurp(dir_ / "PAY.XLSX").substr(0, 2), "PK");  // a zip container, not CSV text
    EXPECT_TRUE(others({"in.csv", "PAY.XLSX"}).empty());
}

// A device has no ending to go by: it gets CSV, and --to overrides any name's
// ending.
TEST_F(BatchTool, NullDeviceGetsCsvAndToOverridesTheEnding) {
    Spill(dir_ / "in.csv", "BasicSalary\n1000\n");
    // Output to a device leaves standard output empty.
    Result r = run({(dir_ / "in.csv").string(), "-o", "/dev/null"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    r = run({(dir_ / "in.csv").string(), "--to", "csv", "-o", (dir_ / "pay.xlsx").string()});
    EXPECT_EQ(r.status, 0) << r.err;
    // 15 bytes are the 3-byte mark plus the 12 bytes of "BasicSalary,", so this shows CSV text
    // even though the name ends in .xlsx.
    EXPECT_EQ(Slurp(dir_ / "pay.xlsx").substr(0, 15),
              "\xEF\xBB\xBF"
              "BasicSalary,");
    r = run({(dir_ / "in.csv").string(), "--to", "xls", "-o", "-"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, 8), "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");  // a compound file
    EXPECT_TRUE(others({"in.csv", "pay.xlsx"}).empty());
}

// One record of more than 64 MiB (a file without line ends) is refused with
// its line, for CSV and workbook output alike.
TEST_F(BatchTool, RecordOver64MiBIsRefused) {
    Spill(dir_ / "in.csv", "BasicSalary\n1000\n" + std::string((64u << 20) + 1, '7'));
    for (const char* out : {"out.csv", "out.xls"}) {
        const Result r = run({(dir_ / "in.csv").string(), "-o", (dir_ / out).string()});
        EXPECT_EQ(r.status, 2) << out;
        EXPECT_NE(r.err.find("in.csv:3: a record longer than 64 MiB"), std::string::npos) << r.err;
    }
    // Neither refused run left an output file or a temporary file.
    EXPECT_TRUE(others({"in.csv"}).empty());
}

TEST_F(BatchTool, UsageErrorsExitWithTwo) {
    EXPECT_EQ(run({"--bogus"}).status, 2);
    EXPECT_EQ(run({"a.csv", "b.csv"}).status, 2);
    EXPECT_EQ(run({"-o"}).status, 2);
    // An empty name is no name, however it is given; two outputs are one too many.
    const fs::path a = dir_ / "a.csv", b = dir_ / "b.csv";
    // Each case writes nothing to standard output, and args[0] identifies the case in failure
    // messages.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"-o", ""},
             {"--output="},
             {"-o", a.string(), "-o", b.string()},
             {"--output=" + a.string(), "--output", b.string()}}) {
        const Result r = run(args, "BasicSalary\n1000\n");
        EXPECT_EQ(r.status, 2) << args[0];
        EXPECT_EQ(r.out, "") << args[0];
        EXPECT_NE(r.err.find("Try 'lanchou-batch --help'"), std::string::npos) << r.err;
    }
    // No a.csv or b.csv was created.
    EXPECT_TRUE(others({}).empty());
}

// What -o names decides how it is written: a file is replaced whole (through
// a link, the file the link leads to, keeping its mode); a FIFO or device is
// written to; the input itself or a folder is refused before anything is read.
TEST_F(BatchTool, OutputThatIsTheInputIsRefusedAndTheInputKept) {
    // The CR LF and the LF line ends and the row with an extra cell make the final byte-for-byte
    // comparison strict. The symbolic link and the hard link reach the same file as in.csv, so the
    // refusal must depend on the file and not on its name.
    const std::string input = "name,BasicSalary\r\n\"a\",1000,extra\n";
    Spill(dir_ / "in.csv", input);
    fs::create_symlink("in.csv", dir_ / "link.csv");
    fs::create_hard_link(dir_ / "in.csv", dir_ / "hard.csv");
    for (const char* out : {"in.csv", "link.csv", "hard.csv"}) {
        const Result r = run({(dir_ / "in.csv").string(), "-o", (dir_ / out).string()});
        EXPECT_EQ(r.status, 2) << out;
        EXPECT_NE(r.err.find("is the input file"), std::string::npos) << r.err;
        EXPECT_EQ(Slurp(dir_ / "in.csv"), input) << out;
    }
    // Appending standard output to the input would read its own results on
    // and on.
    const std::string cmd = std::string("'") + LANCHOU_BATCH_PROGRAM + "' '" +
                            (dir_ / "in.csv").string() + "' >> '" + (dir_ / "in.csv").string() +
                            "' 2>/dev/null";
    const int status = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status;
    EXPECT_EQ(Slurp(dir_ / "in.csv"), input);
    EXPECT_TRUE(fs::is_symlink(dir_ / "link.csv"));
    EXPECT_EQ(others({"in.csv", "link.csv", "hard.csv"}), std::vector<std::string>{});
}

TEST_F(BatchTool, OutputFolderIsRefusedBeforeReading) {
    // A folder named as the output and an input with an unclosed quote: the folder message, and
    // not the quote error, shows that the output is checked before anything is read.
    fs::create_directory(dir_ / "out.csv");
    // The input is bad too: the folder must be found first, not after the run.
    Spill(dir_ / "in.csv", "BasicSalary\n\"open\n");
    const Result r = run({(dir_ / "in.csv").string(), "-o", (dir_ / "out.csv").string()});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("out.csv: is a folder"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::is_empty(dir_ / "out.csv"));
    EXPECT_TRUE(others({"in.csv", "out.csv"}).empty());
}

// link.csv leads to real/out.csv, link2.csv leads to link.csv, and dangling.xls leads to
// real/new.xls, which does not exist yet. Each run must write the target file and leave every link
// as a link. The target keeps its 0640 mode, and no temporary file remains in either folder.
TEST_F(BatchTool, OutputThroughASymbolicLinkReplacesTheFileItLeadsTo) {
    Spill(dir_ / "in.csv", "BasicSalary\n1000\n");
    fs::create_directory(dir_ / "real");
    Spill(dir_ / "real" / "out.csv", "old");
    chmod((dir_ / "real" / "out.csv").c_str(), 0640);
    fs::create_symlink("real/out.csv", dir_ / "link.csv");
    fs::create_symlink("link.csv", dir_ / "link2.csv");         // a link to a link
    fs::create_symlink("real/new.xls", dir_ / "dangling.xls");  // leads to no file yet
    for (const char* out : {"link.csv", "link2.csv", "dangling.xls"}) {
        const Result r = run({(dir_ / "in.csv").string(), "-o", (dir_ / out).string()});
        EXPECT_EQ(r.status, 0) << out << ": " << r.err;
        EXPECT_TRUE(fs::is_symlink(dir_ / out)) << out;
    }
    EXPECT_EQ(Slurp(dir_ / "real" / "out.csv").substr(0, 15),
              "\xEF\xBB\xBF"
              "BasicSalary,");
    EXPECT_EQ(Slurp(dir_ / "real" / "new.xls").substr(0, 4), "\xD0\xCF\x11\xE0");
    struct stat st;
    ASSERT_EQ(stat((dir_ / "real" / "out.csv").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_TRUE(others({"in.csv", "real", "link.csv", "link2.csv", "dangling.xls"}).empty());
    std::vector<std::string> inReal;
    for (const auto& e : fs::directory_iterator(dir_ / "real"))
        inReal.push_back(e.path().filename().string());
    std::sort(inReal.begin(), inReal.end());
    EXPECT_EQ(inReal, (std::vector<std::string>{"new.xls", "out.csv"}));
}

TEST_F(BatchTool, OutputToADeviceOrFifoIsWrittenNotReplaced) {
    Spill(dir_ / "in.csv", "BasicSalary\n1000\n");
    // A terminal of the test's own is the device (a broken program cannot
    // harm it); the output name says the kind of output, so a link leads there.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const std::string terminal = ptsname(master);
    const int slave = open(terminal.c_str(), O_RDWR | O_NOCTTY);  // keeps the terminal up
    fs::create_symlink(terminal, dir_ / "tty.csv");
    const Result toTerminal = run({(dir_ / "in.csv").string(), "-o", (dir_ / "tty.csv").string()});
    EXPECT_EQ(toTerminal.status, 0) << toTerminal.err;
    // Non-blocking, so the loop ends when the buffered output has been read instead of waiting for
    // more.
    fcntl(master, F_SETFL, O_NONBLOCK);
    std::string shown;
    char block[4096];
    for (ssize_t n; (n = read(master, block, sizeof block)) > 0;) shown.append(block, size_t(n));
    struct stat st;
    EXPECT_EQ(stat(terminal.c_str(), &st), 0);
    // Still a character device: the program wrote to it and did not replace it with a regular
    // file.
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    close(slave);
    close(master);
    EXPECT_EQ(shown.substr(0, 15),
              "\xEF\xBB\xBF"
              "BasicSalary,");
    EXPECT_TRUE(fs::is_symlink(dir_ / "tty.csv"));

    const fs::path fifo = dir_ / "results.csv";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string received;
    // Slurp blocks on opening the FIFO until a writer appears, then reads until every writer has
    // closed it.
    std::thread reader([&] { received = Slurp(fifo); });
    const Result r = run({(dir_ / "in.csv").string(), "-o", fifo.string()});
    // Had the program not opened the FIFO, the reader would wait for ever.
    const int release = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (release >= 0) close(release);
    reader.join();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(received.substr(0, 15),
              "\xEF\xBB\xBF"
              "BasicSalary,");
    EXPECT_NE(received.find("\r\n1000,"), std::string::npos) << received;
    // lstat shows the FIFO is still a FIFO and was not swapped for a regular file.
    ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_TRUE(others({"in.csv", "tty.csv", "results.csv"}).empty());
}

// The temporary name does not grow with the output's: a name of the longest
// length a folder allows still works.
TEST_F(BatchTool, OutputNameOfTheLongestLengthWorks) {
    Spill(dir_ / "in.csv", "BasicSalary\n1000\n");
    for (const char* ending : {".csv", ".xls"}) {
        // 251 characters plus a 4-character ending make 255, the usual longest file name.
        const std::string name = std::string(255 - 4, 'n') + ending;
        const Result r = run({(dir_ / "in.csv").string(), "-o", (dir_ / name).string()});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(fs::exists(dir_ / name)) << ending;
    }
    EXPECT_EQ(others({"in.csv", std::string(251, 'n') + ".csv", std::string(251, 'n') + ".xls"}),
              std::vector<std::string>{});
}

// A GBK record longer than the reader's first buffer, so that the buffer's
// last few bytes are asked for while a character takes three in UTF-8.
TEST_F(BatchTool, LongGbkRecordIsReadWhole) {
    // 100000 repetitions of two characters make 200000 characters, 400000 bytes in GBK and 600000
    // in UTF-8. The second copy is quoted and has x appended, and its quotes must not appear in
    // the output.
    std::string note;
    for (int i = 0; i < 100000; ++i) note += "岚筹";
    Spill(
        dir_ / "in.csv",
        Recode("备注,基本薪资\r\n" + note + ",1000\r\n\"" + note + "x\",2000\r\n", "GBK", "UTF-8"));
    const Result r =
        run({"--encoding", "gbk", (dir_ / "in.csv").string(), "-o", (dir_ / "out.csv").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string out = Recode(Slurp(dir_ / "out.csv"), "UTF-8", "GBK");
    EXPECT_NE(out.find("\r\n" + note + ",1000,"), std::string::npos);
    EXPECT_NE(out.find("\r\n" + note + "x,2000,"), std::string::npos);
}

// SIGINT, SIGTERM or SIGHUP in the middle of a run: the temporary file goes,
// the old output stays, and the program ends by that signal.
struct Interruption {
    // The signal to send, and an output name whose ending picks CSV or XLS.
    int signal;
    const char* output;
};

// Names each case by the signal's description and the output name.
void PrintTo(const Interruption& c, std::ostream* os) {
    *os << strsignal(c.signal) << " " << c.output;
}

class BatchToolInterrupted : public BatchTool,
                             public ::testing::WithParamInterface<Interruption> {};

TEST_P(BatchToolInterrupted, LeavesNothingBehind) {
    // The input is a FIFO, so after the rows the program blocks waiting for more while its
    // temporary file is open; standard error goes to /dev/null.
    const fs::path fifo = dir_ / "in.fifo", out = dir_ / GetParam().output;
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    Spill(out, "previous results\n");
    std::vector<std::string> all{LANCHOU_BATCH_PROGRAM, fifo.string(), "-o", out.string()};
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&fa);
    // Rows go in, and the program waits for more with its temporary file open.
    const int w = open(fifo.c_str(), O_WRONLY);
    ASSERT_GE(w, 0);
    std::string rows = "BasicSalary\n";
    for (int i = 0; i < 20000; ++i) rows += "1000\n";
    ASSERT_EQ(write(w, rows.data(), rows.size()), ssize_t(rows.size()));
    bool temporarySeen = false;
    // Checks up to 1000 times, 10 ms apart, until exactly one file other than the FIFO and the old
    // output appears: the temporary file.
    for (int wait = 0; wait < 1000 && !temporarySeen; ++wait) {
        temporarySeen = others({"in.fifo", GetParam().output}).size() == 1;
        if (!temporarySeen) usleep(10000);
    }
    EXPECT_TRUE(temporarySeen);
    // w is still open here, so the program is waiting for input and has not reached end of file;
    // the end is closed only after the child has been reaped.
    kill(pid, GetParam().signal);
    int status = 0;
    waitpid(pid, &status, 0);
    close(w);
    // The program must end by the signal itself and not with an exit status.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == GetParam().signal) << status;
    EXPECT_EQ(Slurp(out), "previous results\n");
    EXPECT_EQ(others({"in.fifo", GetParam().output}), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Signals, BatchToolInterrupted,
    ::testing::Values(Interruption{SIGINT, "out.csv"}, Interruption{SIGTERM, "out.csv"},
                      Interruption{SIGHUP, "out.csv"}, Interruption{SIGINT, "out.xls"},
                      Interruption{SIGTERM, "out.xls"}, Interruption{SIGHUP, "out.xls"}));

TEST_F(BatchTool, AtomicFileKeepsTheModeOfTheFileItReplaces) {
    fs::path p = dir_ / "report.csv";
    Spill(p, "old");
    chmod(p.c_str(), 0640);
    {
        // AtomicFile is used directly: its writes stay invisible at p until commit.
        AtomicFile f(p.string());
        f.write("new", 3);
        EXPECT_EQ(Slurp(p), "old");  // nothing visible before commit
        f.commit();
    }
    EXPECT_EQ(Slurp(p), "new");
    struct stat st;
    ASSERT_EQ(stat(p.c_str(), &st), 0);
    // The 07777 mask also compares the setuid, setgid and sticky bits.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_TRUE(others({"report.csv"}).empty());
}

// Destroying an AtomicFile without commit removes its temporary file, and the target never
// appears.
TEST_F(BatchTool, AtomicFileNotCommittedLeavesNothingBehind) {
    {
        AtomicFile f((dir_ / "new.csv").string());
        f.write("partial", 7);
    }
    EXPECT_FALSE(fs::exists(dir_ / "new.csv"));
    EXPECT_TRUE(others({}).empty());
}

TEST_F(BatchTool, AtomicFileInAMissingFolderFails) {
    // The constructor throws before any write when the folder does not exist.
    EXPECT_THROW(AtomicFile((dir_ / "no" / "such.csv").string()), std::system_error);
}

}  // namespace
}  // namespace lanchou::cli
