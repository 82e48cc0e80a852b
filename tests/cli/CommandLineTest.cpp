/*
 * Tests ParseCommandLine on argument lists built the way main receives them, checking the
 * CommandLine it returns: the action, the error text, and the fields of config. The cases cover
 * the option forms (a separate value, --opt=value, and -o with the name attached), a dash or
 * nothing for the standard streams, and how the output kind is chosen from --to, from the ending,
 * or from a FIFO or device. They also check that help and version win over everything else, and
 * the exact English message for each refused line.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "cli/config/CommandLine.h"

namespace {

using lanchou::cli::CommandLine;
using lanchou::cli::HeaderStyle;
using lanchou::cli::OutputKind;
using Action = CommandLine::Action;

CommandLine Parse(std::initializer_list<const char*> args) {
    // words owns the strings and argv points into them; the program name comes first, as in main,
    // and argc leaves out the final null pointer.
    std::vector<std::string> words{"lanchou-batch"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    return lanchou::cli::ParseCommandLine(int(argv.size() - 1), argv.data());
}

TEST(CommandLine, OptionsAndTheInputInAnyOrder) {
    // Three spellings, in different orders, must give the same settings; quiet stays off when it
    // is not given.
    for (const CommandLine& line :
         {Parse({"in.csv", "-o", "pay.xlsx", "--strict", "--headers", "names"}),
          Parse({"--strict", "--output=pay.xlsx", "--headers=names", "in.csv"}),
          Parse({"-opay.xlsx", "--strict", "in.csv", "--headers", "names"})}) {
        ASSERT_EQ(line.action, Action::Run) << line.error;
        EXPECT_EQ(line.config.input, "in.csv");
        EXPECT_EQ(line.config.output, "pay.xlsx");
        EXPECT_EQ(line.config.outputKind, OutputKind::Xlsx);
        EXPECT_TRUE(line.config.strict);
        EXPECT_FALSE(line.config.quiet);
        EXPECT_EQ(line.config.headers, HeaderStyle::Names);
    }
}

TEST(CommandLine, DashAndNothingNameTheStandardStreams) {
    for (const CommandLine& line : {Parse({}), Parse({"-", "-o", "-"})}) {
        ASSERT_EQ(line.action, Action::Run) << line.error;
        // An empty string stands for the standard stream, and the kind defaults to CSV.
        EXPECT_EQ(line.config.input, "");
        EXPECT_EQ(line.config.output, "");
        EXPECT_EQ(line.config.outputKind, OutputKind::Csv);
    }
    EXPECT_EQ(Parse({"--delimiter", "tab"}).config.delimiter, '\t');
    EXPECT_EQ(Parse({"--delimiter=;"}).config.delimiter, ';');
}

// --to overrides the name's ending; without it a device or a FIFO, which
// has no ending to go by, gets CSV, and a regular file still needs one.
TEST(CommandLine, OutputKindByOptionOrForDevicesAndFifos) {
    // A FIFO with no ending, and an existing regular file whose .dat ending names no kind.
    TempFolder dir;
    const std::string fifo = dir.file("results");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string plain = dir.file("results.dat");
    std::ofstream(plain) << "old";
    struct Case {
        std::initializer_list<const char*> args;
        OutputKind kind;
    };
    // --to wins over any ending and may come before or after -o. A device or FIFO without --to
    // gets CSV. pay.dat need not exist when --to names the kind.
    const Case cases[] = {
        {{"--to", "xlsx", "-o", "-"}, OutputKind::Xlsx},
        {{"--to", "csv", "-o", "pay.xlsx"}, OutputKind::Csv},
        {{"-o", "pay.dat", "--to=xls"}, OutputKind::Xls},
        {{"--to", "xlsx", "-o", plain.c_str()}, OutputKind::Xlsx},
        {{"-o", "/dev/null"}, OutputKind::Csv},
        {{"-o", fifo.c_str()}, OutputKind::Csv},
        {{"--to", "xls", "-o", fifo.c_str()}, OutputKind::Xls},
    };
    for (const Case& c : cases) {
        const CommandLine line = Parse(c.args);
        std::string what;
        // Joins the arguments so a failure shows which case it was.
        for (const char* a : c.args) what += std::string(a) + " ";
        ASSERT_EQ(line.action, Action::Run) << what << ": " << line.error;
        EXPECT_EQ(line.config.outputKind, c.kind) << what;
    }
    // An existing regular file with an unknown ending and no --to is refused, unlike the FIFO.
    EXPECT_EQ(Parse({"-o", plain.c_str()}).action, Action::UsageError);
}

TEST(CommandLine, HelpAndVersionWinOverTheRest) {
    // Help and version are chosen wherever they appear among the other arguments.
    EXPECT_EQ(Parse({"in.csv", "--help"}).action, Action::Help);
    EXPECT_EQ(Parse({"-h"}).action, Action::Help);
    EXPECT_EQ(Parse({"--version", "in.csv"}).action, Action::Version);
}

TEST(CommandLine, RefusedLinesSayWhatIsWrong) {
    // The C locale: messages in English.
    struct Case {
        std::initializer_list<const char*> args;
        std::string message;
    };
    // Messages are compared whole. An empty -o value is refused like a missing one, --to=XLSX
    // shows that the kind is matched with exact case, and a --to at the end of the line reports
    // the --to message.
    const Case cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"in.csv", "--bogus"}, "unknown option --bogus"},
        {{"--strict=yes"}, "unknown option --strict=yes"},
        {{"-o"}, "-o needs a file name"},
        {{"--output="}, "--output= needs a file name"},
        {{"-o", ""}, "-o needs a file name"},
        {{"-o", "a.csv", "-o", "b.csv"}, "only one OUTPUT can be given"},
        {{"a.csv", "b.csv"}, "only one INPUT file can be given"},
        {{"--encoding="}, "--encoding needs a name, e.g. gbk"},
        {{"--delimiter", "|"}, "--delimiter takes , ; or tab"},
        {{"--headers", "both"}, "--headers takes names or captions"},
        {{"--to", "ods"}, "--to takes csv, xls or xlsx"},
        {{"--to=XLSX"}, "--to takes csv, xls or xlsx"},
        {{"-o", "pay.csv", "--to"}, "--to takes csv, xls or xlsx"},
        {{"-o", "pay.ods"},
         "the output name must end in .csv, .txt, .xls or .xlsx (or be - for standard "
         "output), or --to must name the kind: pay.ods"},
    };
    for (const Case& c : cases) {
        const CommandLine line = Parse(c.args);
        EXPECT_EQ(line.action, Action::UsageError) << c.message;
        EXPECT_EQ(line.error, c.message);
    }
}

}  // namespace
