// The batch run end to end, in memory: CSV in (UTF-8, or GBK, through the
// input decoder), the job (the first row given as the header, every cell read
// by the window's rule), CSV out (GBK again through the encoder). The output
// is read back with the reference reader and checked row by row against the
// input: cells kept, header extended by the 12 result headings, results all
// there or all empty and equal to the calculation's on the entries the
// header names (a blank working-day cell being 21.75), rows of totals and
// rows without a figure carried without results, the outcome matching.
#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzText.h"
#include "ReferenceCsv.h"
#include "ShortReadSource.h"
#include "cli/compute/BatchJob.h"
#include "cli/diag/BatchError.h"
#include "cli/input/CsvReader.h"
#include "cli/io/ByteSink.h"
#include "cli/layout/HeaderMatcher.h"
#include "cli/layout/HeaderWording.h"
#include "cli/output/CsvRowWriter.h"
#include "cli/text/InputDecoder.h"
#include "cli/text/RecodingSink.h"
#include "payroll/PayrollCalculator.h"

namespace {

using namespace lanchou;
using namespace lanchou::payroll;
using Rows = std::vector<std::vector<std::string>>;

class StringSink : public cli::ByteSink {
public:
    void write(const char* data, std::size_t n) override { text.append(data, n); }
    std::string text;
};

// Blanks only: the empty entry.
bool Blank(const std::string& s) { return cli::HeaderWording::squeezed(s).empty(); }

// Begins with a number as the window reads it: blanks aside, a sign, then a
// digit or a point and a digit; or &H / &O.
bool BeginsWithNumber(const std::string& text) {
    std::string s;
    for (char c : text) {
        if (c != ' ' && c != '\t' && c != '\n') s += c;
    }
    if (s.size() >= 2 && s[0] == '&')
        return std::string_view("hHoO").find(s[1]) != std::string_view::npos;
    std::size_t i = !s.empty() && (s[0] == '+' || s[0] == '-');
    if (i < s.size() && s[i] == '.') ++i;
    return i < s.size() && s[i] >= '0' && s[i] <= '9';
}

// An amount the window reads as 0 but a reader sees: blanks and a sign
// aside, a currency sign before the digits, or full-width digits.
bool ShowsAmount(const std::string& text) {
    std::string s;
    for (char c : text) {
        if (c != ' ' && c != '\t' && c != '\n') s += c;
    }
    std::string_view v = s;
    auto sign = [&v] {
        if (!v.empty() && (v[0] == '+' || v[0] == '-')) v.remove_prefix(1);
    };
    sign();
    for (std::string_view c : {"￥", "¥", "$", "€", "£", "RMB", "CNY", "＄"}) {
        if (v.substr(0, c.size()) == c) {
            v.remove_prefix(c.size());
            break;
        }
    }
    sign();
    if (!v.empty() && v[0] >= '0' && v[0] <= '9') return true;
    return v.size() >= 3 && v.substr(0, 2) == "\xEF\xBC" && (unsigned char)v[2] >= 0x90 &&
           (unsigned char)v[2] <= 0x99;
}

// 合计, 总计 or 小计, blanks inside and a colon after aside.
bool TotalsWord(const std::string& cell) {
    if (cell.empty() || cell.size() > 64) return false;
    std::string s = cli::HeaderWording::squeezed(cell);
    for (std::string_view colon : {":", "：", ":", "："}) {
        if (s.size() >= colon.size() &&
            s.compare(s.size() - colon.size(), colon.size(), colon) == 0)
            s.resize(s.size() - colon.size());
    }
    if (s.size() > 18) return false;
    for (std::string_view w : {"合计", "总计", "小计"}) {
        if (s.size() >= w.size() && s.compare(s.size() - w.size(), w.size(), w) == 0) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t control = data[0];
    const bool gbk = control & 1;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string utf8 = text;
    // Encoding faults are the CSV reader target's part: here only no crash.
    const bool decodable =
        gbk ? fuzz::Recode("UTF-8", "gbk", text, utf8) : fuzz::IsStrictUtf8(text);
    const reference::ReferenceCsv in = reference::ReferenceCsvRead(utf8);
    static std::FILE* diagnostics = std::fopen("/dev/null", "w");
    fuzz::ShortReadSource raw(text, control);

    StringSink sink;
    std::optional<cli::RecodingSink> encoded;
    cli::ByteSink* out = &sink;
    if (gbk) out = &encoded.emplace(sink, "gbk");

    bool allComputed = false;
    long written = 0;
    try {
        cli::InputDecoder decoded(raw, gbk ? "gbk" : "utf-8", "in.csv");
        cli::CsvReader reader(decoded, "in.csv", ',', cli::CsvReader::LeadingMark::Keep);
        cli::CsvRowWriter writer(*out, !gbk);  // UTF-8 goes out with a mark
        cli::JobOptions options;
        options.windowReading = true;
        options.headerRow = in.rows.empty() ? 0 : in.lines[0];
        cli::BatchJob job("in.csv", diagnostics, options);
        allComputed = job.run(reader, writer);
        writer.finish();
        written = job.rowsWritten();
    } catch (const cli::BatchError& e) {
        const std::string what = e.what();
        const bool explained = !decodable || in.unclosedQuoteLine != 0 || in.rows.empty() ||
                               what.find(" both hold ") != std::string::npos ||
                               what.find("no column names the standard pay") != std::string::npos ||
                               what.find(" names a payroll entry") != std::string::npos;
        FUZZ_CHECK(explained, "unexpected refusal: %s", what.c_str());
        return 0;
    }
    if (!decodable) return 0;
    FUZZ_CHECK(in.unclosedQuoteLine == 0 && !in.rows.empty(), "input accepted that is not usable");

    std::string result = sink.text;
    if (gbk) FUZZ_CHECK(fuzz::Recode("UTF-8", "gbk", sink.text, result), "output is not GBK");
    const reference::ReferenceCsv back = reference::ReferenceCsvRead(result);
    FUZZ_CHECK(back.unclosedQuoteLine == 0, "output does not read back");
    const Rows& rows = back.rows;
    FUZZ_CHECK(rows.size() == in.rows.size() && long(rows.size()) == written + 1,
               "%zu rows in, %zu out", in.rows.size(), rows.size());

    // Which column holds which entry, and the headings that follow from it.
    const std::vector<std::string>& header = in.rows[0];
    const std::size_t width = header.size();
    std::array<int, 21> columnOf;
    columnOf.fill(-1);
    int byName = 0, byCaption = 0;
    for (std::size_t c = 0; c < width; ++c) {
        bool caption = false;
        const int e = cli::HeaderWording().entryNamed(header[c], &caption);
        if (e < 0) continue;
        FUZZ_CHECK(columnOf[std::size_t(e)] < 0, "two columns for one entry accepted");
        columnOf[std::size_t(e)] = int(c);
        ++(caption ? byCaption : byName);
    }
    FUZZ_CHECK(byName + byCaption > 0, "a header naming no entry accepted");
    FUZZ_CHECK(columnOf[0] >= 0 || columnOf[1] >= 0 || columnOf[2] >= 0,
               "a header naming no standard pay accepted");
    // An earlier run's results are written in their place: not followed here.
    for (const std::string& h : header) {
        if (cli::HeaderWording::resultNamed(h) >= 0) return 0;
    }
    const cli::HeaderStyle style =
        byName > byCaption ? cli::HeaderStyle::Names : cli::HeaderStyle::Captions;
    std::vector<std::string> wantHeader = header;
    for (std::size_t r = 0; r < 12; ++r)
        wantHeader.emplace_back(cli::HeaderMatcher::resultHeading(r, style));
    FUZZ_CHECK(rows[0] == wantHeader, "header differs");

    bool everyRow = true;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const std::vector<std::string>& cells = in.rows[r];
        const std::vector<std::string>& got = rows[r];
        FUZZ_CHECK(got.size() == width + 12, "row %zu has %zu cells", r, got.size());
        for (std::size_t c = 0; c < width; ++c)
            FUZZ_CHECK(got[c] == (c < cells.size() ? cells[c] : ""), "row %zu cell %zu changed", r,
                       c);
        std::size_t filled = 0;
        for (std::size_t k = 0; k < 12; ++k) filled += !got[width + k].empty();
        FUZZ_CHECK(filled == 0 || filled == 12, "row %zu has %zu of 12 results", r, filled);
        bool totals = false, figures = false;
        for (std::size_t c = 0; c < cells.size(); ++c) {
            const bool entry =
                std::find(columnOf.begin(), columnOf.end(), int(c)) != columnOf.end();
            if (!entry) totals = totals || TotalsWord(cells[c]);
            if (entry)
                figures = figures || (!Blank(cells[c]) && BeginsWithNumber(cells[c])) ||
                          ShowsAmount(cells[c]);
        }
        if (totals || !figures) {
            FUZZ_CHECK(filled == 0, "row %zu of totals or without figures was computed", r);
            continue;
        }
        everyRow = everyRow && filled == 12;
        bool extra = false;
        for (std::size_t c = width; c < cells.size(); ++c) extra = extra || !cells[c].empty();
        if (extra) FUZZ_CHECK(filled == 0, "row %zu with extra cells was computed", r);
        if (extra) continue;
        PayrollInputs entries;
        for (std::size_t e = 0; e < 21; ++e) {
            const int col = columnOf[e];
            if (col >= 0)
                entries.*kInputFields[e].member =
                    std::size_t(col) < cells.size() ? cells[std::size_t(col)] : "";
        }
        if (Blank(entries.WorkingDays)) entries.WorkingDays = "21.75";
        const PayrollOutcome want = CalculatePayroll(entries);
        FUZZ_CHECK(want.ok() == (filled == 12), "row %zu: computed %d, expected %d", r,
                   filled == 12, want.ok());
        if (want.ok())
            for (std::size_t k = 0; k < 12; ++k)
                FUZZ_CHECK(got[width + k] == want.results.*kResultFields[k].member,
                           "row %zu result %zu: %s", r, k, got[width + k].c_str());
    }
    FUZZ_CHECK(allComputed == everyRow, "outcome %d, rows say %d", allComputed, everyRow);
    return 0;
}
