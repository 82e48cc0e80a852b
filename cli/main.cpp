// lanchou-batch: the payroll calculation over a table of employees.

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "Version.h"
#include "cli/compute/BatchJob.h"
#include "cli/diag/BatchError.h"
#include "cli/diag/MessageCatalogue.h"
#include "cli/diag/Messages.h"
#include "cli/diag/ProgressLine.h"
#include "cli/input/ContentSniffer.h"
#include "cli/input/CsvReader.h"
#include "cli/input/HtmlTableReader.h"
#include "cli/input/OdsReader.h"
#include "cli/input/SpreadsheetMlReader.h"
#include "cli/input/XlsReader.h"
#include "cli/input/XlsxReader.h"
#include "cli/io/FdSource.h"
#include "cli/io/OutputFile.h"
#include "cli/layout/HeaderMatcher.h"
#include "cli/output/RowWriterFactory.h"
#include "cli/text/InputDecoder.h"
#include "cli/text/RecodingSink.h"
#include "platform/FileDescriptor.h"
#include "platform/FileStatus.h"

namespace {

using namespace lanchou::cli;
using lanchou::platform::FileDescriptor;
using lanchou::platform::FileStatus;

constexpr int kAllComputed = 0;
constexpr int kSomeRowsFailed = 1;
constexpr int kUnusable = 2;

const char* HelpText() {
    return Tr(
        "Usage: lanchou-batch [INPUT] [-o OUTPUT] [options]\n"
        "Works out one month's pay for every row of a table of employees, exactly as\n"
        "the 岚筹 payroll window would show it.\n"
        "\n"
        "INPUT is a CSV file or a workbook (.xlsx, .xls: its first sheet); INPUT and\n"
        "OUTPUT default to standard input and output (\"-\" names them too).\n"
        "The first row names the columns: an entry by its field name (BasicSalary ...\n"
        "WorkingDays, any case) or its caption (基本薪资 ... 实际工作天数), with or\n"
        "without a unit in brackets such as （元）. Other columns are carried through.\n"
        "A missing entry is empty; a missing WorkingDays is 21.75. Each row is written\n"
        "back followed by the 12 result columns, headed like the input (captions or\n"
        "field names).\n"
        "\n"
        "A cell the window reads only in part (\"3,000\" reads as 3, \"￥5000\" as 0)\n"
        "is computed as the window would, with a warning naming line, column, text\n"
        "and the value read.\n"
        "\n"
        "  -o, --output FILE    write here (replaced only once complete); the name's\n"
        "                       ending picks the kind: .csv or .txt CSV, .xls an Excel\n"
        "                       97-2003 workbook (up to 65,535 rows), .xlsx an Excel\n"
        "                       workbook (up to 1,048,575 rows)\n"
        "  --encoding NAME      read CSV in NAME (e.g. gbk) and write CSV in NAME too.\n"
        "                       Without it the encoding is found: a byte-order mark\n"
        "                       (UTF-8, UTF-16), else UTF-8 if the text is valid UTF-8,\n"
        "                       else GB18030 (GBK); CSV is then written as UTF-8 with a\n"
        "                       byte-order mark, which spreadsheet programs open right\n"
        "  --delimiter C        the CSV separator: , ; or tab (default: found from the\n"
        "                       header line)\n"
        "  --headers STYLE      result headings: names or captions (default: as the\n"
        "                       input's)\n"
        "  --strict             refuse rows with a cell the window reads only in part\n"
        "  --quiet              no progress line and no summary\n"
        "  --version            show the version\n"
        "  -h, --help           show this text\n"
        "\n"
        "Exit status: 0 all rows computed; 1 some rows could not be (see messages);\n"
        "2 the input or output could not be used, nothing written to OUTPUT.\n");
}

struct Options {
    std::string input;
    std::string output;
    bool outputGiven = false;
    std::string encoding;
    char delimiter = CsvReader::kDetectDelimiter;
    std::optional<HeaderStyle> headers;
    bool strict = false;
    bool quiet = false;
};

int UsageError(const std::string& message) {
    std::fprintf(stderr, "lanchou-batch: %s\n%s\n", message.c_str(),
                 Tr("Try 'lanchou-batch --help'."));
    return kUnusable;
}

InputKind KindOfFile(const std::string& path) {
    // Only a regular file can be looked into twice: a FIFO or terminal would
    // lose what this read takes.
    int error = 0;
    const std::optional<FileStatus> status = FileStatus::ofPath(path, error);
    if (!status || !status->isRegular()) return InputKind::Csv;
    return ContentSniffer::sniffFile(path);
}

bool NamesAnEntry(const std::vector<std::string_view>& cells) {
    for (const std::string_view cell : cells) {
        if (HeaderMatcher::entryNamed(cell) >= 0) return true;
    }
    return false;
}

int Run(const Options& options) {
    // The output is checked (and a temporary file made) before any reading.
    OutputFile outFile(options.output, options.input);
    ByteSink* sink = &outFile.sink();
    const InputKind kind = options.input.empty() ? InputKind::Csv : KindOfFile(options.input);
    std::unique_ptr<FdSource> file;
    std::unique_ptr<InputDecoder> decoder;
    std::unique_ptr<RecordReader> reader;
    std::function<double()> share;
    std::string inputName = options.input.empty() ? Tr("standard input") : options.input;
    if (kind == InputKind::Xlsx) {
        auto xlsx = std::make_unique<XlsxReader>(options.input);
        share = [r = xlsx.get()] { return r->progress(); };
        reader = std::move(xlsx);
    } else if (kind == InputKind::Xls) {
        auto xls = std::make_unique<XlsReader>(options.input);
        share = [r = xls.get()] { return r->progress(); };
        reader = std::move(xls);
    } else if (kind == InputKind::Ods) {
        auto ods = std::make_unique<OdsReader>(options.input);
        share = [r = ods.get()] { return r->progress(); };
        reader = std::move(ods);
    } else if (kind == InputKind::SpreadsheetMl) {
        auto xml = std::make_unique<SpreadsheetMlReader>(options.input);
        share = [r = xml.get()] { return r->progress(); };
        reader = std::move(xml);
    } else if (kind == InputKind::Html) {
        auto html =
            std::make_unique<HtmlTableReader>(options.input, options.encoding, &NamesAnEntry);
        share = [r = html.get()] { return r->progress(); };
        reader = std::move(html);
    } else {
        file = options.input.empty() ? std::make_unique<FdSource>()
                                     : std::make_unique<FdSource>(options.input);
        decoder = std::make_unique<InputDecoder>(*file, options.encoding, inputName);
        int error = 0;
        const std::optional<FileStatus> status =
            options.input.empty() ? std::nullopt : FileStatus::ofPath(options.input, error);
        const double size = status && status->isRegular() ? double(status->size()) : 0.0;
        share = [d = decoder.get(), size] {
            return size > 0 ? double(d->rawBytesRead()) / size : -1.0;
        };
        // The decoder has taken the mark away; a U+FEFF after it is text.
        reader = std::make_unique<CsvReader>(*decoder, inputName, options.delimiter,
                                             CsvReader::LeadingMark::Keep);
    }

    // CSV goes out in the encoding the user named, else as UTF-8 with a mark.
    std::unique_ptr<RecodingSink> encoder;
    OutputOptions outputOptions;
    if (!IsWorkbookPath(options.output)) {
        if (!options.encoding.empty() && !IsUtf8Name(options.encoding)) {
            encoder = std::make_unique<RecodingSink>(*sink, options.encoding);
            sink = encoder.get();
        } else {
            outputOptions.byteOrderMark = true;
        }
    }
    std::unique_ptr<RowWriter> writer = CreateRowWriter(options.output, *sink, outputOptions);

    std::unique_ptr<ProgressLine> progress;
    if (!options.quiet && FileDescriptor::isTerminal(FileDescriptor::kStandardError))
        progress = std::make_unique<ProgressLine>(stderr, share);
    JobOptions jobOptions;
    jobOptions.strict = options.strict;
    jobOptions.headers = options.headers;
    jobOptions.progress = progress.get();
    BatchJob job(inputName, stderr, jobOptions);
    const bool allComputed = job.run(*reader, *writer);
    writer->finish();
    outFile.commit();
    if (!options.quiet) {
        std::fprintf(
            stderr, "lanchou-batch: %s\n",
            Format(Tr("%s: %ld rows computed, %ld refused, %ld warnings"), inputName.c_str(),
                   job.rowsComputed(), job.rowsRefused(), job.warnings())
                .c_str());
    }
    return allComputed ? kAllComputed : kSomeRowsFailed;
}

}  // namespace

int main(int argc, char** argv) {
    MessageCatalogue::setUp();
    // Warnings may be many: buffer them, the progress line flushes itself.
    static char diagnostics[1 << 16];
    std::setvbuf(stderr, diagnostics, _IOFBF, sizeof diagnostics);

    Options options;
    bool haveInput = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        std::string inlineValue;
        bool hasInline = false;
        if (arg.rfind("--", 0) == 0 && arg.find('=') != std::string_view::npos) {
            inlineValue = std::string(arg.substr(arg.find('=') + 1));
            arg = arg.substr(0, arg.find('='));
            hasInline = true;
        }
        auto value = [&]() -> std::optional<std::string> {
            if (hasInline) return inlineValue;
            if (i + 1 >= argc) return std::nullopt;
            return std::string(argv[++i]);
        };
        if (arg == "-h" || arg == "--help") {
            std::fputs(HelpText(), stdout);
            return 0;
        } else if (arg == "--version") {
            std::printf("lanchou-batch %s\n", lanchou::version::kText);
            return 0;
        } else if (arg == "-o" || arg == "--output") {
            auto v = value();
            if (!v || v->empty()) return UsageError(Format(Tr("%s needs a file name"), argv[i]));
            if (options.outputGiven) return UsageError(Tr("only one OUTPUT can be given"));
            options.outputGiven = true;
            options.output = *v == "-" ? "" : *v;
        } else if (arg == "--encoding") {
            auto v = value();
            if (!v || v->empty()) return UsageError(Tr("--encoding needs a name, e.g. gbk"));
            options.encoding = *v;
        } else if (arg == "--delimiter") {
            auto v = value();
            if (v == ",") {
                options.delimiter = ',';
            } else if (v == ";") {
                options.delimiter = ';';
            } else if (v == "tab" || v == "\t" || v == "TAB") {
                options.delimiter = '\t';
            } else {
                return UsageError(Tr("--delimiter takes , ; or tab"));
            }
        } else if (arg == "--headers") {
            auto v = value();
            if (v == "names") {
                options.headers = HeaderStyle::Names;
            } else if (v == "captions") {
                options.headers = HeaderStyle::Captions;
            } else {
                return UsageError(Tr("--headers takes names or captions"));
            }
        } else if (arg == "--strict" && !hasInline) {
            options.strict = true;
        } else if (arg == "--quiet" && !hasInline) {
            options.quiet = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            return UsageError(Format(Tr("unknown option %s"), argv[i]));
        } else {
            if (haveInput) return UsageError(Tr("only one INPUT file can be given"));
            haveInput = true;
            options.input = arg == "-" ? "" : std::string(arg);
        }
    }
    if (!OutputKindOf(options.output)) {
        return UsageError(Format(Tr("the output name must end in .csv, .txt, .xls or .xlsx (or "
                                    "be - for standard output): %s"),
                                 options.output.c_str()));
    }
    try {
        return Run(options);
    } catch (const BatchError& e) {
        std::fprintf(stderr, "lanchou-batch: %s\n", e.what());
    } catch (const std::system_error& e) {
        std::fprintf(stderr, "lanchou-batch: %s\n", e.what());
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "lanchou-batch: %s\n", Tr("out of memory"));
    }
    return kUnusable;
}
