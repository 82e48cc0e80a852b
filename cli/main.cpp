// lanchou-batch: the payroll calculation over a CSV file of employees.

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "cli/BatchError.h"
#include "cli/BatchJob.h"
#include "cli/CsvReader.h"
#include "cli/FdSource.h"
#include "cli/OutputFile.h"
#include "cli/RecodingSink.h"
#include "cli/RecodingSource.h"
#include "cli/RowWriterFactory.h"

namespace {

using namespace lanchou::batch;

constexpr int kAllComputed = 0;
constexpr int kSomeRowsFailed = 1;
constexpr int kUnusable = 2;

const char kHelp[] =
    "Usage: lanchou-batch [INPUT] [-o OUTPUT] [--encoding NAME]\n"
    "Works out one month's pay for every row of a CSV file, exactly as the\n"
    "岚筹 payroll window would show it.\n"
    "\n"
    "INPUT and OUTPUT default to standard input and output (\"-\" names them too).\n"
    "The first row names the columns: an entry by its field name (BasicSalary ...\n"
    "WorkingDays) or its caption (基本薪资 ... 实际工作天数). Other columns are\n"
    "carried through. A missing entry is empty; a missing WorkingDays is 21.75.\n"
    "Each row is written back followed by the 12 result columns.\n"
    "\n"
    "  -o, --output FILE   write here (replaced only once complete); the name's\n"
    "                      ending picks the kind: .csv or .txt CSV, .xls an Excel\n"
    "                      97-2003 workbook (up to 65,535 rows), .xlsx an Excel\n"
    "                      workbook (up to 1,048,575 rows)\n"
    "  --encoding NAME     input and output encoding, e.g. gbk (default UTF-8)\n"
    "  -h, --help          show this text\n"
    "\n"
    "Exit status: 0 all rows computed; 1 some rows could not be (see messages);\n"
    "2 the input or output could not be used, nothing written to OUTPUT.\n";

struct Options {
    std::string input;
    std::string output;
    std::string encoding;
};

int UsageError(const std::string& message) {
    std::fprintf(stderr, "lanchou-batch: %s\nTry 'lanchou-batch --help'.\n", message.c_str());
    return kUnusable;
}

bool IsUtf8(const std::string& encoding) {
    std::string e;
    for (char c : encoding) {
        if (c != '-' && c != '_') e.push_back(static_cast<char>(std::tolower(c)));
    }
    return e.empty() || e == "utf8";
}

int Run(const Options& options) {
    std::unique_ptr<FdSource> file = options.input.empty()
                                         ? std::make_unique<FdSource>()
                                         : std::make_unique<FdSource>(options.input);
    const std::string inputName = file->name();
    ByteSource* source = file.get();
    std::unique_ptr<RecodingSource> decoder;
    bool recode = !IsUtf8(options.encoding);
    if (recode) {
        decoder = std::make_unique<RecodingSource>(*file, options.encoding, inputName);
        source = decoder.get();
    }

    OutputFile outFile(options.output, *file);
    ByteSink* sink = &outFile.sink();
    std::unique_ptr<RecodingSink> encoder;
    if (recode && !IsWorkbookPath(options.output)) {
        encoder = std::make_unique<RecodingSink>(*sink, options.encoding);
        sink = encoder.get();
    }

    CsvReader reader(*source, inputName);
    OutputOptions outputOptions;
    // A UTF-8 mark in the input is kept, so spreadsheet programs read the output alike.
    outputOptions.byteOrderMark = reader.hadByteOrderMark() && !recode;
    std::unique_ptr<RowWriter> writer = CreateRowWriter(options.output, *sink, outputOptions);
    BatchJob job(inputName, stderr);
    bool allComputed = job.run(reader, *writer);
    writer->finish();
    outFile.commit();
    return allComputed ? kAllComputed : kSomeRowsFailed;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    bool haveInput = false;
    bool haveOutput = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string(argv[++i]);
        };
        if (arg == "-h" || arg == "--help") {
            std::fputs(kHelp, stdout);
            return 0;
        } else if (arg == "-o" || arg == "--output" || arg.rfind("--output=", 0) == 0) {
            const bool joined = arg.size() > 8 && arg[8] == '=';
            auto v = joined ? std::optional<std::string>(arg.substr(9)) : value();
            const std::string name = joined ? "--output" : std::string(arg);
            if (!v || v->empty()) return UsageError(name + " needs a file name");
            if (haveOutput) return UsageError("only one OUTPUT file can be given");
            haveOutput = true;
            options.output = *v == "-" ? "" : *v;
        } else if (arg == "--encoding") {
            auto v = value();
            if (!v || v->empty()) return UsageError("--encoding needs a name, e.g. gbk");
            options.encoding = *v;
        } else if (arg.rfind("--encoding=", 0) == 0) {
            options.encoding = std::string(arg.substr(11));
        } else if (arg.size() > 1 && arg[0] == '-') {
            return UsageError("unknown option " + std::string(arg));
        } else {
            if (haveInput) return UsageError("only one INPUT file can be given");
            haveInput = true;
            options.input = arg == "-" ? "" : std::string(arg);
        }
    }
    if (!OutputKindOf(options.output)) {
        return UsageError(
            "the output name must end in .csv, .txt, .xls or .xlsx (or be - for "
            "standard output): " +
            options.output);
    }
    try {
        return Run(options);
    } catch (const BatchError& e) {
        std::fprintf(stderr, "lanchou-batch: %s\n", e.what());
    } catch (const std::system_error& e) {
        std::fprintf(stderr, "lanchou-batch: %s\n", e.what());
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "lanchou-batch: out of memory\n");
    }
    return kUnusable;
}
