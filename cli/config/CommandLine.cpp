/*
 * Turns argv into a CommandLine: Help, Version, a UsageError with its message, or a BatchConfig
 * filled from the options. ParseCommandLine runs getopt_long over kOptions, checks each value as
 * it comes and returns at the first bad one through Refused. Only after all options does it take
 * the single INPUT operand. It then settles the output kind from --to, the output's name or its
 * being a device or pipe, and checks the options that depend on each other. HelpText builds the
 * usage text.
 */
#include "cli/config/CommandLine.h"

#include <getopt.h>

#include <cstdlib>
#include <optional>
#include <string_view>

#include "cli/diag/BatchError.h"
#include "cli/diag/Messages.h"
#include "cli/layout/HeaderWording.h"
#include "platform/FileStatus.h"

namespace lanchou::cli {
namespace {

// Long-only options get codes from 256 up, past any value a char can have, so they never meet 'o',
// 'h', '?' or ':' in the switch.
enum LongOnly {
    kEncoding = 256,
    kDelimiter,
    kHeaders,
    kStrict,
    kQuiet,
    kVersion,
    kTax,
    kPrevious,
    kRead,
    kHeaderRow,
    kSheet,
    kColumn,
    kSheets,
    kTo
};

// Each long option names its code; the entry of nulls and zeros ends the table, as getopt_long
// requires. Only -o and -h have short letters.
const option kOptions[] = {
    {"output", required_argument, nullptr, 'o'},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, kVersion},
    {"encoding", required_argument, nullptr, kEncoding},
    {"delimiter", required_argument, nullptr, kDelimiter},
    {"headers", required_argument, nullptr, kHeaders},
    {"strict", no_argument, nullptr, kStrict},
    {"quiet", no_argument, nullptr, kQuiet},
    {"read", required_argument, nullptr, kRead},
    {"header-row", required_argument, nullptr, kHeaderRow},
    {"sheet", required_argument, nullptr, kSheet},
    {"column", required_argument, nullptr, kColumn},
    {"tax", required_argument, nullptr, kTax},
    {"previous", required_argument, nullptr, kPrevious},
    {"to", required_argument, nullptr, kTo},
    {"sheets", required_argument, nullptr, kSheets},
    {nullptr, 0, nullptr, 0},
};

// The refused line keeps a default config; only its action and error are set.
CommandLine Refused(std::string message) {
    CommandLine line;
    line.action = CommandLine::Action::UsageError;
    line.error = std::move(message);
    return line;
}

// A device or a pipe has no ending to go by; CSV is what a terminal, a
// pipe's reader or /dev/null can take.
bool IsDeviceOrFifo(const std::string& path) {
    // The error code is not looked at: a path that cannot be examined, or does not exist yet, is
    // no device, so its kind must come from its ending or --to.
    int error = 0;
    const std::optional<platform::FileStatus> status = platform::FileStatus::ofPath(path, error);
    return status && (status->kind() == platform::FileStatus::Kind::CharacterDevice ||
                      status->kind() == platform::FileStatus::Kind::Fifo);
}

}  // namespace

// The text is rebuilt into one static string on each call and the returned pointer views it, so
// the pointer stays valid until the next call.
const char* HelpText() {
    static std::string text;
    text =
        Tr("Usage: lanchou-batch [INPUT] [-o OUTPUT] [options]\n"
           "Works out one month's pay for every row of a table of employees, exactly as\n"
           "the 岚筹 payroll window would show it.\n"
           "\n"
           "INPUT is a CSV file or a workbook: .xlsx, .xls (Excel 97 and later), .ods,\n"
           "XML Spreadsheet 2003, or an HTML table as web systems export them under an\n"
           ".xls name. The kind is known by the content, not the name; a workbook's\n"
           "first sheet whose header names an entry is read (or the one --sheet names),\n"
           "and a page's first table with a header. INPUT and\n"
           "OUTPUT default to standard input and output (\"-\" names them too).\n"
           "The header is the row among the first 20 that names the most entries, with\n"
           "the caption rows right above it where captions are merged over two rows or\n"
           "more; the rows above the header (a title, a date, a unit) are left out of the\n"
           "output. A column names an entry by its field name (BasicSalary ...\n"
           "WorkingDays, any case) or its caption (基本薪资 ... 实际工作天数), with or\n"
           "without a unit in brackets such as （元）, blanks and line breaks inside it\n"
           "left aside; common wordings such as 基本工资, 住房补贴 or 计薪天数 are known\n"
           "too. Other columns are carried through. A missing or blank entry is empty; a\n"
           "missing or blank WorkingDays is 21.75. Each row is written back followed by\n"
           "the 12 result columns, headed like the input (captions or field names); a\n"
           "result column already in the table (an earlier run's) gets the new results in\n"
           "its place. Rows of totals (合计, 总计, 小计, or sums of the rows above) and rows\n"
           "without any figure are carried without results.\n"
           "\n"
           "Amounts as spreadsheets print them (\"5,000.00\", \"￥5,000\", \"5000元\",\n"
           "full-width digits) are read as the amount they show. A cell read only in part\n"
           "by the window's rule (\"5千\" reads as 5) is computed as the window would, with a\n"
           "warning naming its cell, text and the value read, and the run ends with\n"
           "status 1.\n"
           "\n"
           "  -o, --output FILE    write here (replaced only once complete); the name's\n"
           "                       ending picks the kind: .csv or .txt CSV, .xls an Excel\n"
           "                       97-2003 workbook (up to 65,534 rows), .xlsx an Excel\n"
           "                       workbook (up to 1,048,574 rows); a device or a pipe\n"
           "                       gets CSV\n"
           "  --to KIND            write KIND (csv, xls or xlsx) whatever OUTPUT's name\n"
           "  --encoding NAME      read CSV in NAME (e.g. gbk) and write CSV in NAME too.\n"
           "                       Without it the encoding is found: a byte-order mark\n"
           "                       (UTF-8, UTF-16), else UTF-8 if the text is valid UTF-8,\n"
           "                       else GB18030 (GBK); CSV is then written as UTF-8 with a\n"
           "                       byte-order mark, which spreadsheet programs open right\n"
           "  --delimiter C        the CSV separator: , ; or tab (default: found from the\n"
           "                       header line)\n"
           "  --headers STYLE      result headings: names or captions (default: as the\n"
           "                       input's)\n"
           "  --header-row N       the header is row N (its last row, when it spans more)\n"
           "  --sheet NAME|NUMBER  read this sheet of a workbook (numbers count from 1)\n"
           "  --column TEXT=FIELD  a column headed TEXT holds the entry FIELD (a field\n"
           "                       name or caption); may be given more than once\n"
           "  --read window        read every cell by the window's rule, \"5,000.00\" as 5;\n"
           "                       such cells are warned about, and the run still ends\n"
           "                       with status 0\n"
           "  --sheets WHICH       all (default) or table: an .xlsx output holds the table,\n"
           "                       a 汇总 sheet of totals and charts and a 工资条 sheet of\n"
           "                       payslips; with table, the table alone. The summary and\n"
           "                       the payslips are .xlsx only: .xls and CSV hold the\n"
           "                       table (.xls and .xlsx with a 合计 row)\n"
           "  --strict             refuse rows with a cell the window reads only in part\n"
           "  --quiet              errors and warnings only: no notes, progress line or\n"
           "                       summary\n"
           "  --version            show the version\n"
           "  -h, --help           show this text\n"
           "\n"
           "Exit status: 0 every employee computed from cells read in full; 1 some rows\n"
           "could not be computed, or a cell was read only in part (see messages); 2 the\n"
           "input or output could not be used, nothing written to OUTPUT.\n");
    // The income-tax part is a second piece appended after the first.
    text +=
        Tr("\n"
           "Income tax:\n"
           "  --tax window         the window's rule of version 2.23, the default: each\n"
           "                       month on its own, a threshold of 3500, nine brackets\n"
           "  --tax 2019           the law in force since 2019: cumulative withholding\n"
           "                       over the tax year (5000 a month, the annual table),\n"
           "                       special additional deductions, and the annual one-time\n"
           "                       bonus taxed on its own by the monthly table (merged\n"
           "                       with the wages after 2027). Rows name the employee by\n"
           "                       工号 (else 姓名) and the month by 月份 (2026-03, 2026/3,\n"
           "                       2026年3月 or a date cell). Optional columns: 养老保险\n"
           "                       医疗保险 失业保险 公积金 (the contributions paid,\n"
           "                       instead of the window's), 免税收入, 子女教育 继续教育\n"
           "                       住房贷款利息 住房租金 赡养老人 婴幼儿照护 or\n"
           "                       专项附加扣除, 其他扣除, 减免税额, 按年减除 and\n"
           "                       首次取得工资 (yes/no), 全年一次性奖金, 奖金计税 (合并);\n"
           "                       each also by an English name. 个人所得税 is the month's\n"
           "                       withholding; the working follows the 12 results\n"
           "                       (累计收入 ... 累计已预扣税额, 年终奖个税, 年终奖实发)\n"
           "  --previous FILE      an earlier output of --tax 2019 (CSV, .xlsx or .xls):\n"
           "                       each employee goes on from their latest month in the\n"
           "                       files given; may be given more than once\n"
           "\n"
           "A year one month at a time:\n"
           "  lanchou-batch --tax 2019 2026-01.csv -o jan.csv\n"
           "  lanchou-batch --tax 2019 2026-02.csv --previous jan.csv -o feb.csv\n"
           "  lanchou-batch --tax 2019 2026-03.csv --previous jan.csv --previous feb.csv \\\n"
           "      -o mar.csv\n"
           "With the examples/ folder's three months, A001 张三 (8169.54 a month, 住房租金\n"
           "1500) withholds 25.13, 25.12 and 25.13: each month the cumulative tax is\n"
           "rounded to the fen and what was withheld before is taken off. The window's\n"
           "rule takes 498.63 each month.\n");
    return text.c_str();
}

CommandLine ParseCommandLine(int argc, char** argv) {
    CommandLine line;
    BatchConfig& config = line.config;
    // outputGiven refuses a second -o; to holds --to, which overrides the output's ending;
    // sheetsAll remembers an explicit --sheets all, since tableOnly false alone cannot tell it
    // from the default.
    bool outputGiven = false;
    std::optional<OutputKind> to;
    bool sheetsAll = false;
    // getopt_long keeps its place in globals: start afresh, say nothing of
    // its own, and keep the operands where they stand ("+" would stop at the
    // first; the input may come after the options or before them).
    optind = 0;
    opterr = 0;
    for (;;) {
        // The leading ':' makes getopt_long return ':' for an option whose value is missing and
        // '?' for an unknown one, so the two get different messages.
        const int c = getopt_long(argc, argv, ":o:h", kOptions, nullptr);
        if (c == -1) break;
        // The option as the user typed it, for messages: the last argument
        // taken, or the one before when that was the option's value.
        const int last = optind - 1 < argc ? optind - 1 : argc - 1;
        // With "-o out.csv" optarg is the whole of argv[last] and the word before starts with '-',
        // so typed is "-o"; with "--output=out.csv" or "-oout.csv" optarg points inside the word,
        // so typed is that whole word.
        const char* typed = last > 0 && optarg == argv[last] && argv[last - 1][0] == '-'
                                ? argv[last - 1]
                                : argv[last];
        switch (c) {
            // -h and --version return at once: options after them are neither read nor checked.
            case 'h':
                line.action = CommandLine::Action::Help;
                return line;
            case kVersion:
                line.action = CommandLine::Action::Version;
                return line;
            case 'o':
                // An empty value is refused; "-" stores an empty output, which names standard
                // output.
                if (!*optarg) return Refused(Format(Tr("%s needs a file name"), typed));
                if (outputGiven) return Refused(Tr("only one OUTPUT can be given"));
                outputGiven = true;
                config.output = std::string_view(optarg) == "-" ? "" : optarg;
                break;
            case kEncoding:
                if (!*optarg) return Refused(Tr("--encoding needs a name, e.g. gbk"));
                // Stored as given; only an empty name is refused here.
                config.encoding = optarg;
                break;
            case kDelimiter: {
                const std::string_view v = optarg;
                if (v == ",") {
                    config.delimiter = ',';
                } else if (v == ";") {
                    config.delimiter = ';';
                } else if (v == "tab" || v == "\t" || v == "TAB") {
                    config.delimiter = '\t';
                } else {
                    return Refused(Tr("--delimiter takes , ; or tab"));
                }
                break;
            }
            case kHeaders: {
                const std::string_view v = optarg;
                // Stored in an optional so that, without --headers, the style is left to the
                // input's headings.
                if (v == "names") {
                    config.headers = HeaderStyle::Names;
                } else if (v == "captions") {
                    config.headers = HeaderStyle::Captions;
                } else {
                    return Refused(Tr("--headers takes names or captions"));
                }
                break;
            }
            case kStrict:
                config.strict = true;
                break;
            case kQuiet:
                config.quiet = true;
                break;
            case kRead:
                // window reads every cell by the window's rule, while amounts turns that off
                // again; a later --read overrides an earlier one.
                if (std::string_view(optarg) != "window" && std::string_view(optarg) != "amounts")
                    return Refused(Tr("--read takes window or amounts"));
                config.windowReading = std::string_view(optarg) == "window";
                break;
            case kHeaderRow: {
                char* end = nullptr;
                const long row = std::strtol(optarg, &end, 10);
                // Empty text, trailing characters ("3x") and rows outside 1..1048576, the row
                // count of an .xlsx sheet, are refused; with base 10, "010" is row 10.
                if (!*optarg || *end || row < 1 || row > 1048576)
                    return Refused(Tr("--header-row takes a row number, 1 or more"));
                config.headerRow = row;
                break;
            }
            case kSheet:
                if (!*optarg) return Refused(Tr("--sheet takes a sheet's name or number"));
                config.sheet = optarg;
                break;
            case kColumn:
                try {
                    // A temporary HeaderWording checks the TEXT=FIELD text at once, so a bad
                    // mapping becomes a usage error with its own message; the text itself is kept
                    // below for later use.
                    HeaderWording().addMapping(optarg);
                } catch (const BatchError& e) {
                    return Refused(e.what());
                }
                // Each --column adds one mapping, in the order given.
                config.columns.emplace_back(optarg);
                break;
            case kTax: {
                const std::string_view v = optarg;
                if (v == "window") {
                    // A later --tax overrides an earlier one.
                    config.tax = BatchConfig::Tax::Window;
                } else if (v == "2019") {
                    config.tax = BatchConfig::Tax::Law2019;
                } else {
                    return Refused(Tr("--tax takes window or 2019"));
                }
                break;
            }
            case kPrevious:
                if (!*optarg) return Refused(Format(Tr("%s needs a file name"), typed));
                // Each --previous adds one file, in the order given.
                config.previous.emplace_back(optarg);
                break;
            case kTo: {
                const std::string_view v = optarg;
                if (v == "csv") {
                    to = OutputKind::Csv;
                } else if (v == "xls") {
                    to = OutputKind::Xls;
                } else if (v == "xlsx") {
                    to = OutputKind::Xlsx;
                } else {
                    return Refused(Tr("--to takes csv, xls or xlsx"));
                }
                break;
            }
            case kSheets: {
                const std::string_view v = optarg;
                if (v == "table") {
                    // table and all both set tableOnly; only all also sets sheetsAll for the check
                    // after the loop.
                    config.tableOnly = true;
                } else if (v == "all") {
                    config.tableOnly = false;
                    sheetsAll = true;
                } else {
                    return Refused(Tr("--sheets takes all or table"));
                }
                break;
            }
            case ':':
                // A value is missing at the end of the line.
                if (optopt == 'o' || std::string_view(typed).rfind("--o", 0) == 0)
                    return Refused(Format(Tr("%s needs a file name"), typed));
                if (optopt == kEncoding) return Refused(Tr("--encoding needs a name, e.g. gbk"));
                if (optopt == kDelimiter) return Refused(Tr("--delimiter takes , ; or tab"));
                if (optopt == kHeaders) return Refused(Tr("--headers takes names or captions"));
                if (optopt == kRead) return Refused(Tr("--read takes window or amounts"));
                if (optopt == kHeaderRow)
                    return Refused(Tr("--header-row takes a row number, 1 or more"));
                if (optopt == kSheet) return Refused(Tr("--sheet takes a sheet's name or number"));
                if (optopt == kColumn) return Refused(Tr("--column takes \"TEXT=FIELD\""));
                if (optopt == kTax) return Refused(Tr("--tax takes window or 2019"));
                if (optopt == kPrevious) return Refused(Format(Tr("%s needs a file name"), typed));
                if (optopt == kTo) return Refused(Tr("--to takes csv, xls or xlsx"));
                if (optopt == kSheets) return Refused(Tr("--sheets takes all or table"));
                return Refused(Format(Tr("unknown option %s"), typed));
            // '?' and any other code: an unknown option, or one getopt_long could not accept,
            // named as typed.
            default:
                return Refused(Format(Tr("unknown option %s"), typed));
        }
    }
    bool haveInput = false;
    // getopt_long moves operands behind the options, so every argument from optind on is an
    // operand; a second one is refused, and "-" stores an empty input, which names standard input.
    for (int i = optind; i < argc; ++i) {
        if (haveInput) return Refused(Tr("only one INPUT file can be given"));
        haveInput = true;
        config.input = std::string_view(argv[i]) == "-" ? "" : argv[i];
    }
    // --to wins over the name; OutputKindOf judges the output's name only when --to is absent.
    std::optional<OutputKind> kind = to ? to : OutputKindOf(config.output);
    // A name without a known ending is still accepted when it is a character device or a pipe, and
    // then gets CSV.
    if (!kind && IsDeviceOrFifo(config.output)) kind = OutputKind::Csv;
    if (!kind) {
        return Refused(Format(Tr("the output name must end in .csv, .txt, .xls or .xlsx (or "
                                 "be - for standard output), or --to must name the kind: %s"),
                              config.output.c_str()));
    }
    config.outputKind = *kind;
    // Checked after the loop, so --previous may come before --tax 2019 on the line.
    if (!config.previous.empty() && config.tax != BatchConfig::Tax::Law2019)
        return Refused(Tr("--previous carries on the figures of --tax 2019; give --tax 2019 too"));
    // Only an explicit --sheets all is refused for CSV or .xls output; when it is left out, the
    // default tableOnly false stands for any kind.
    if (sheetsAll && *kind != OutputKind::Xlsx)
        return Refused(
            Tr("--sheets all needs an .xlsx output: the summary and the payslips are "
               ".xlsx only"));
    return line;
}

}  // namespace lanchou::cli
