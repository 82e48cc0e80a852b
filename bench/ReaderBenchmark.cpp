// Rows a second of each workbook reader on the same table: .xlsx (the
// yardstick, written by libxlsxwriter), .ods as LibreOffice writes it (every
// row ending in a repeat of empty cells), XML Spreadsheet 2003, and an HTML
// table with raw values as SheetJS writes it. Items per second are rows.
//   bench_readers --benchmark_filter=Read
// The Markup benchmarks parse the .xlsx sheet and the .ods content alone,
// with expat and handlers that do nothing: the least a reader of each can
// take, since both stream their XML through expat.
//   bench_readers --benchmark_filter='Read|Markup'
#include <benchmark/benchmark.h>
#include <expat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cli/input/HtmlTableReader.h"
#include "cli/input/OdsReader.h"
#include "cli/input/SpreadsheetMlReader.h"
#include "cli/input/XlsxReader.h"
#include "cli/io/ByteSink.h"
#include "cli/output/RowWriterFactory.h"

namespace {

// Each file holds a heading row plus kRows data rows, so a full read yields kRows + 1 records; the
// kFigures numeric columns sit between the name and the note, ten columns in all.
constexpr int kRows = 20000;
constexpr int kFigures = 8;
const char* kHeadings[] = {"姓名",     "基本薪资", "岗位津贴", "奖金",     "平时加班小时",
                           "病假天数", "事假天数", "迟到次数", "其他扣款", "备注"};

// Deterministic values, so every format carries the same numbers: row 1, column 2 gives (37 + 202)
// % 9000 + 0.25 * 2 = 239.5.
double Figure(int row, int column) { return (row * 37 + column * 101) % 9000 + 0.25 * column; }

std::string Name(int row) { return "员工" + std::to_string(row); }

class Files {
public:
    // Writes all four files once into a temporary folder named with the process id, so two runs at
    // once get separate folders.
    Files() {
        dir_ = std::filesystem::temp_directory_path() /
               ("lanchou-bench-readers-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        writeXlsx();
        writeOds();
        writeXml();
        writeHtml();
    }
    // Removes the folder and everything in it on destruction, which for the static in TheFiles
    // happens at program exit.
    ~Files() { std::filesystem::remove_all(dir_); }
    std::string path(const char* name) const { return (dir_ / name).string(); }

private:
    // Through the batch tool's own .xlsx writer, which is libxlsxwriter.
    void writeXlsx() {
        // A local sink that hands the batch tool's writer output straight to an ofstream opened in
        // binary mode.
        struct FileSink : lanchou::cli::ByteSink {
            std::ofstream out;
            void write(const char* data, std::size_t n) override {
                out.write(data, std::streamsize(n));
            }
        } sink;
        sink.out.open(path("t.xlsx"), std::ios::binary);
        auto writer = lanchou::cli::CreateRowWriter(lanchou::cli::OutputKind::Xlsx, sink, {});
        // The headings are static, so views of them are safe. Later rows are views into texts,
        // which outlives each row() call.
        std::vector<std::string_view> cells(std::begin(kHeadings), std::end(kHeadings));
        writer->header(cells);
        std::vector<std::string> texts(10);
        for (int r = 1; r <= kRows; ++r) {
            texts[0] = Name(r);
            for (int c = 1; c <= kFigures; ++c) {
                char v[32];
                // %g writes each figure in its short form, such as 239.5, as text for the writer.
                std::snprintf(v, sizeof v, "%g", Figure(r, c));
                texts[std::size_t(c)] = v;
            }
            texts[9] = "正常";
            cells.assign(texts.begin(), texts.end());
            writer->row(cells);
        }
        // finish completes the workbook; the file closes when sink leaves scope at the end of the
        // function.
        writer->finish();
    }
    void writeOds() {
        // content.xml is built in memory as one string in the shape LibreOffice saves.
        std::string x =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content "
            "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
            "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
            "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body>"
            "<office:spreadsheet><table:table table:name=\"工资表\">";
        auto text = [&](const std::string& t) {
            x += "<table:table-cell office:value-type=\"string\"><text:p>" + t +
                 "</text:p></table:table-cell>";
        };
        x += "<table:table-row>";
        for (const char* h : kHeadings) text(h);
        // 10 real cells plus 1014 repeated empty ones make every row 1024 columns wide.
        x += "<table:table-cell table:number-columns-repeated=\"1014\"/></table:table-row>";
        for (int r = 1; r <= kRows; ++r) {
            x += "<table:table-row table:style-name=\"ro1\">";
            text(Name(r));
            for (int c = 1; c <= kFigures; ++c) {
                char v[32];
                std::snprintf(v, sizeof v, "%g", Figure(r, c));
                x += std::string("<table:table-cell office:value-type=\"float\" office:value=\"") +
                     v + "\"><text:p>" + v + "</text:p></table:table-cell>";
            }
            text("正常");
            x += "<table:table-cell table:number-columns-repeated=\"1014\"/></table:table-row>";
        }
        // 20001 written rows plus 1028575 repeated empty ones give 1048576 rows in total. A reader
        // must still return only the 20001 that hold data, which ReadAll checks.
        x += "<table:table-row table:number-rows-repeated=\"1028575\"><table:table-cell "
             "table:number-columns-repeated=\"1024\"/></table:table-row></table:table>"
             "</office:spreadsheet></office:body></office:document-content>";
        int error = 0;
        zip_t* z = zip_open(path("t.ods").c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        // The mimetype member is added first. sizeof kType - 1 drops the terminating zero. Both
        // buffers are passed with freep 0, so libzip does not free them; kType is static and x
        // lives until zip_close writes the archive.
        static const char kType[] = "application/vnd.oasis.opendocument.spreadsheet";
        zip_file_add(z, "mimetype", zip_source_buffer(z, kType, sizeof kType - 1, 0), 0);
        zip_file_add(z, "content.xml", zip_source_buffer(z, x.data(), x.size(), 0), 0);
        zip_close(z);
    }
    void writeXml() {
        // XML Spreadsheet 2003 with one Row per record; numbers are typed Number and written with
        // the stream's default formatting.
        std::ofstream out(path("t.xml"));
        out << "<?xml version=\"1.0\"?>\n<?mso-application progid=\"Excel.Sheet\"?>\n"
               "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
               "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">"
               "<Worksheet ss:Name=\"工资表\"><Table>\n<Row>";
        for (const char* h : kHeadings)
            out << "<Cell><Data ss:Type=\"String\">" << h << "</Data></Cell>";
        out << "</Row>\n";
        for (int r = 1; r <= kRows; ++r) {
            out << "<Row><Cell><Data ss:Type=\"String\">" << Name(r) << "</Data></Cell>";
            for (int c = 1; c <= kFigures; ++c)
                out << "<Cell><Data ss:Type=\"Number\">" << Figure(r, c) << "</Data></Cell>";
            out << "<Cell><Data ss:Type=\"String\">正常</Data></Cell></Row>\n";
        }
        out << "</Table></Worksheet></Workbook>\n";
    }
    void writeHtml() {
        std::ofstream out(path("t.html"));
        // Cells carry data-t for the type and data-v for the raw value, followed by the shown
        // text; in body rows only the numbers have a data-v.
        out << "<html><head><meta charset=\"utf-8\"/></head><body><table><tr>";
        for (const char* h : kHeadings)
            out << "<td data-t=\"s\" data-v=\"" << h << "\">" << h << "</td>";
        out << "</tr>\n";
        for (int r = 1; r <= kRows; ++r) {
            out << "<tr><td data-t=\"s\">" << Name(r) << "</td>";
            for (int c = 1; c <= kFigures; ++c)
                out << "<td data-t=\"n\" data-v=\"" << Figure(r, c) << "\">" << Figure(r, c)
                    << "</td>";
            out << "<td data-t=\"s\">正常</td></tr>\n";
        }
        out << "</table></body></html>\n";
    }

    std::filesystem::path dir_;
};

// A function-local static: the files are written when the first benchmark asks for them, and only
// once per process.
const Files& TheFiles() {
    static const Files files;
    return files;
}

// Each iteration opens a fresh reader and pulls records until next returns false, so opening the
// file counts in the timing too.
template <typename Reader, typename... Args>
void ReadAll(benchmark::State& state, const char* file, Args... args) {
    const std::string path = TheFiles().path(file);
    for (auto _ : state) {
        Reader reader(path, args...);
        lanchou::cli::CsvRecord record;
        long rows = 0;
        while (reader.next(record)) ++rows;
        // A wrong count marks the run as an error, so no speed is reported for a partial read.
        if (rows != kRows + 1) state.SkipWithError("rows missing");
    }
    // Items are rows, kRows + 1 per iteration including the heading.
    state.SetItemsProcessed(state.iterations() * (kRows + 1));
}

void BM_ReadXlsx(benchmark::State& s) { ReadAll<lanchou::cli::XlsxReader>(s, "t.xlsx"); }
void BM_ReadOds(benchmark::State& s) { ReadAll<lanchou::cli::OdsReader>(s, "t.ods"); }
void BM_ReadSpreadsheetMl(benchmark::State& s) {
    ReadAll<lanchou::cli::SpreadsheetMlReader>(s, "t.xml");
}
void BM_ReadHtml(benchmark::State& s) {
    // The HTML reader takes one more argument, passed here as an empty string.
    ReadAll<lanchou::cli::HtmlTableReader>(s, "t.html", std::string());
}

// A member of a zip archive, inflated.
std::string Member(const std::string& archive, const char* name) {
    // Reads one member whole, in 64 KiB blocks. An archive that will not open or a missing member
    // yields an empty string, which ParseOnly reports.
    int error = 0;
    zip_t* z = zip_open(archive.c_str(), ZIP_RDONLY, &error);
    if (!z) return {};
    std::string bytes;
    if (zip_file_t* f = zip_fopen(z, name, 0)) {
        char block[1 << 16];
        for (zip_int64_t n; (n = zip_fread(f, block, sizeof block)) > 0;)
            bytes.append(block, std::size_t(n));
        zip_fclose(f);
    }
    // zip_discard closes the read-only archive without writing anything back.
    zip_discard(z);
    return bytes;
}

// Handlers that do nothing leave only expat's own work. The markup is fed in 64 KiB chunks, with
// the last one flagged as final.
void ParseOnly(benchmark::State& state, const std::string& xml, bool namespaces) {
    // Called before the loop, SkipWithError keeps the loop from running, so an empty member is
    // reported rather than timed.
    if (xml.empty()) state.SkipWithError("no markup");
    for (auto _ : state) {
        // With namespaces on, expat joins namespace URI and local name with a newline; the .xlsx
        // sheet is parsed this way, the .ods content without.
        XML_Parser p = namespaces ? XML_ParserCreateNS("UTF-8", '\n') : XML_ParserCreate("UTF-8");
        XML_SetElementHandler(
            p, [](void*, const XML_Char*, const XML_Char**) {}, [](void*, const XML_Char*) {});
        XML_SetCharacterDataHandler(p, [](void*, const XML_Char*, int) {});
        for (std::size_t at = 0; at < xml.size(); at += 1 << 16) {
            const std::size_t n = std::min<std::size_t>(xml.size() - at, 1 << 16);
            XML_Parse(p, xml.data() + at, int(n), at + n == xml.size());
        }
        XML_ParserFree(p);
    }
    // Items are counted as kRows + 1 rows, as for the readers, so the two kinds compare item for
    // item; bytes are the inflated markup size.
    state.SetItemsProcessed(state.iterations() * (kRows + 1));
    state.SetBytesProcessed(state.iterations() * std::int64_t(xml.size()));
}

void BM_MarkupXlsx(benchmark::State& s) {
    ParseOnly(s, Member(TheFiles().path("t.xlsx"), "xl/worksheets/sheet1.xml"), true);
}
void BM_MarkupOds(benchmark::State& s) {
    ParseOnly(s, Member(TheFiles().path("t.ods"), "content.xml"), false);
}

// Milliseconds suit whole-file reads of 20001 rows.
BENCHMARK(BM_ReadXlsx)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadOds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSpreadsheetMl)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadHtml)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarkupXlsx)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarkupOds)->Unit(benchmark::kMillisecond);

}  // namespace
