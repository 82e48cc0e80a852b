#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "cli/config/CommandLine.h"

namespace {

using lanchou::cli::CommandLine;
using lanchou::cli::HeaderStyle;
using lanchou::cli::OutputKind;
using Action = CommandLine::Action;

CommandLine Parse(std::initializer_list<const char*> args) {
    std::vector<std::string> words{"lanchou-batch"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    return lanchou::cli::ParseCommandLine(int(argv.size() - 1), argv.data());
}

TEST(CommandLine, OptionsAndTheInputInAnyOrder) {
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
        EXPECT_EQ(line.config.input, "");
        EXPECT_EQ(line.config.output, "");
        EXPECT_EQ(line.config.outputKind, OutputKind::Csv);
    }
    EXPECT_EQ(Parse({"--delimiter", "tab"}).config.delimiter, '\t');
    EXPECT_EQ(Parse({"--delimiter=;"}).config.delimiter, ';');
}

TEST(CommandLine, HelpAndVersionWinOverTheRest) {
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
        {{"-o", "pay.ods"},
         "the output name must end in .csv, .txt, .xls or .xlsx (or be - for standard "
         "output): pay.ods"},
    };
    for (const Case& c : cases) {
        const CommandLine line = Parse(c.args);
        EXPECT_EQ(line.action, Action::UsageError) << c.message;
        EXPECT_EQ(line.error, c.message);
    }
}

}  // namespace
