// The .xlsx reader. The first byte picks what the rest is:
//  - a table (sheets of numbers, texts, booleans and formulas with their
//    results) that libxlsxwriter writes and the reader must give back cell
//    for cell, with each cell's kind and formula flag;
//  - the XML of a sheet, its shared strings and its styles (split at 0xFF
//    bytes), zipped into a workbook around them, to reach the parser;
//  - a file as it stands (the seeds: LibreOffice's and openpyxl's files).
// Whatever the file, the reader ends in a BatchError or a reading, never in
// a crash or another exception.
#include <unistd.h>
#include <xlsxwriter.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzText.h"
#include "InputBytes.h"
#include "StoredZip.h"
#include "cli/diag/BatchError.h"
#include "cli/input/XlsxReader.h"

namespace {

using lanchou::cli::BatchError;
using lanchou::cli::CellKind;
using lanchou::cli::CsvRecord;
using lanchou::cli::XlsxReader;
using lanchou::fuzz::AppendUtf8;

using Bytes = lanchou::fuzz::InputBytes;

constexpr char32_t kChars[] = {U'a',    U'Z',      U'0',      U' ',          U'<', U'&',
                               U'\xE9', U'\u5DE5', U'\uE7AC', U'\U0001F600', U'_'};

// One file for the whole run (kept until exit).
const std::string& TempPath() {
    // The string is allocated once and never freed, so it still exists when the atexit handler
    // unlinks the file after static objects may already be gone. mkstemp creates the file and
    // fills in the XXXXXX; its descriptor is closed at once because only the name is used, and
    // libxlsxwriter and StoredZip rewrite the file at that path.
    static const std::string* path = [] {
        const char* dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        auto* p = new std::string(std::string(dir) + "/lanchou-fuzz-xlsx-XXXXXX");
        const int fd = mkstemp(p->data());
        if (fd >= 0) close(fd);
        std::atexit([] { unlink(TempPath().c_str()); });
        return p;
    }();
    return *path;
}

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty string.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The cell one write leaves behind: the text the reader must give, its kind, and whether it is a
// formula's result.
struct Want {
    std::string text;
    CellKind kind;
    bool formula;
};
using Table = std::map<std::pair<int, int>, Want>;

// Up to 32 writes, each to one cell. The table keeps only the last write to a sheet, row and
// column, so a position written twice is expected to show its second value.
void CheckRoundTrip(Bytes& in) {
    const int sheets = 1 + in.byte() % 3;
    std::vector<Table> tables(sheets);
    lxw_workbook* book = workbook_new(TempPath().c_str());
    FUZZ_CHECK(book, "workbook_new");
    std::vector<lxw_worksheet*> ws;
    for (int s = 0; s < sheets; ++s) {
        ws.push_back(workbook_add_worksheet(book, ("S" + std::to_string(s)).c_str()));
    }
    for (int ops = 0; in.more() && ops < 32; ++ops) {
        const std::uint8_t kind = in.byte();
        const int s = in.byte() % sheets;
        const int row = in.u16() % 2000;
        const int col = in.byte();
        // Defaults for the numeric cases; the text and boolean cases overwrite them.
        Want want{{}, CellKind::Number, false};
        switch (kind % 4) {
            case 0:
            case 1: {
                double v = in.f64();
                // Only finite values can be written, so NaN and the infinities become a whole
                // number taken from the input.
                if (!std::isfinite(v)) v = double(in.u16());
                // Turns -0.0 into +0.0, so the expected text is "0" and not the "-0" that to_chars
                // would give.
                if (v == 0) v = 0;
                // libxlsxwriter keeps 16 significant digits, not all 17; near
                // the largest double that may round past it, and the reader
                // then keeps the file's text as it stands.
                char buf[64];
                // %.16G gives at most 16 significant digits with trailing zeros dropped. On
                // success from_chars stores that rounded value back into v, so the number written
                // is the one the expected text names, and to_chars then gives its shortest form:
                // 1/3 becomes "0.3333333333333333". A value such as 1.797693134862316E+308 lies
                // beyond the largest double, so from_chars fails and the 16-digit text itself is
                // expected, as a Text cell.
                std::snprintf(buf, sizeof buf, "%.16G", v);
                if (std::from_chars(buf, buf + std::strlen(buf), v).ec == std::errc()) {
                    want.text.assign(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
                } else {
                    want.text = buf;
                    want.kind = CellKind::Text;
                }
                if (kind % 4 == 0) {
                    worksheet_write_number(ws[s], row, col, v, nullptr);
                } else {
                    want.formula = true;
                    // A formula with a cached result: the reader must give the result v as the
                    // cell's text and set the formula flag.
                    worksheet_write_formula_num(ws[s], row, col, "=1+1", nullptr, v);
                }
                break;
            }
            case 2: {
                const std::size_t length = 1 + in.byte() % 40;
                const std::uint8_t pick = in.byte();
                for (std::size_t i = 0; i < length; ++i) {
                    // pick|1 is odd, so the stride is odd. With pick 4 the stride is 5 and the
                    // indices run 4, 9, 3, 8, … (mod 11).
                    AppendUtf8(want.text, kChars[(pick + i * (pick | 1)) % std::size(kChars)]);
                }
                want.kind = CellKind::Text;
                worksheet_write_string(ws[s], row, col, want.text.c_str(), nullptr);
                break;
            }
            default: {
                const bool v = in.byte() & 1;
                want = {v ? "TRUE" : "FALSE", CellKind::Boolean, false};
                worksheet_write_boolean(ws[s], row, col, v, nullptr);
                break;
            }
        }
        tables[s][{row, col}] = want;
    }
    // libxlsxwriter writes the file only when the workbook is closed, so Slurp must come after
    // this.
    FUZZ_CHECK(workbook_close(book) == LXW_NO_ERROR, "workbook_close");
    const std::string file = Slurp(TempPath());
    for (int s = 0; s < sheets; ++s) {
        // Each sheet is read by its own reader, opened on the same bytes by sheet index.
        const auto reader = XlsxReader::fromBytes(file, "f.xlsx", std::size_t(s));
        FUZZ_CHECK(reader->sheetCount() == std::size_t(sheets), "sheets");
        FUZZ_CHECK(reader->sheetName() == "S" + std::to_string(s), "sheet name");
        // Regrouped by row so that rows, and columns within a row, come in ascending order, the
        // order the reader yields them.
        std::map<int, std::map<int, Want>> rows;
        for (const auto& [at, want] : tables[s]) rows[at.first][at.second] = want;
        CsvRecord r;
        auto want = rows.begin();
        while (reader->next(r)) {
            // Only rows holding a cell are expected, numbered from 1 (row + 1). A row runs to its
            // last set column, so cells at columns 2 and 5 give 6 cells, with columns 0, 1, 3 and
            // 4 empty.
            FUZZ_CHECK(want != rows.end(), "an extra row %ld", r.line);
            FUZZ_CHECK(r.line == want->first + 1, "row %ld, not %d", r.line, want->first + 1);
            FUZZ_CHECK(r.cells.size() == std::size_t(want->second.rbegin()->first) + 1,
                       "row %ld: %zu cells", r.line, r.cells.size());
            FUZZ_CHECK(r.facts.size() == r.cells.size(), "facts");
            for (std::size_t c = 0; c < r.cells.size(); ++c) {
                const auto w = want->second.find(int(c));
                if (w == want->second.end()) {
                    FUZZ_CHECK(r.cells[c].empty() && r.facts[c].kind == CellKind::Empty,
                               "row %ld column %zu should be empty", r.line, c);
                    continue;
                }
                FUZZ_CHECK(r.cells[c] == w->second.text, "row %ld column %zu: [%.*s] not [%s]",
                           r.line, c, int(r.cells[c].size()), r.cells[c].data(),
                           w->second.text.c_str());
                FUZZ_CHECK(r.facts[c].kind == w->second.kind, "row %ld column %zu: kind", r.line,
                           c);
                FUZZ_CHECK(r.facts[c].formula == w->second.formula, "row %ld column %zu: formula",
                           r.line, c);
            }
            ++want;
        }
        FUZZ_CHECK(want == rows.end(), "row %d missing", want->first + 1);
    }
}

// The sheet count is known only once the first reader is open, so the loop bound grows after sheet
// 0. A BatchError ends the whole walk; any other exception escapes to the fuzzer. Each row must
// have one fact per cell, and every date column must lie inside the row and be marked Date.
void ReadEverything(const std::string& file) {
    std::size_t sheets = 1;
    for (std::size_t s = 0; s < sheets; ++s) {
        try {
            const auto reader = XlsxReader::fromBytes(file, "f.xlsx", s);
            sheets = reader->sheetCount();
            CsvRecord r;
            while (reader->next(r)) {
                FUZZ_CHECK(r.facts.size() == r.cells.size(), "one fact a cell");
                for (std::size_t d : r.dateColumns) {
                    FUZZ_CHECK(d < r.cells.size() && r.facts[d].kind == CellKind::Date, "date");
                }
            }
        } catch (const BatchError&) {
            return;
        }
    }
}

// A workbook around the given parts, stored without compression.
std::string Zipped(const std::vector<std::string>& parts) {
    // Two sheets, the first with a Chinese name. Both use rId1, so both read the same sheet1.xml.
    static const char* kWorkbook =
        "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
        "<workbookPr date1904=\"0\"/><sheets><sheet name=\"工资表\" sheetId=\"1\" r:id=\"rId1\"/>"
        "<sheet name=\"Two\" sheetId=\"2\" r:id=\"rId1\"/></sheets></workbook>";
    // The relationship types are not the standard type URIs. The styles target is an absolute part
    // name, while the other two are relative to xl/.
    static const char* kRels =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://x/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
        "<Relationship Id=\"rId2\" Type=\"http://x/sharedStrings\" Target=\"sharedStrings.xml\"/>"
        "<Relationship Id=\"rId3\" Type=\"http://x/styles\" Target=\"/xl/styles.xml\"/>"
        "</Relationships>";
    // Missing parts fall back to an empty sheet, an empty <sst/> and a bare <styleSheet/>; parts
    // past the third are ignored.
    lanchou::fuzz::StoredZip::write(
        TempPath(), {
                        {"xl/workbook.xml", kWorkbook},
                        {"xl/_rels/workbook.xml.rels", kRels},
                        {"xl/worksheets/sheet1.xml", parts.size() > 0 ? parts[0] : ""},
                        {"xl/sharedStrings.xml", parts.size() > 1 ? parts[1] : "<sst/>"},
                        {"xl/styles.xml", parts.size() > 2 ? parts[2] : "<styleSheet/>"},
                    });
    return Slurp(TempPath());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t mode = data[0] % 3;
    Bytes in(data + 1, size - 1);
    // The same bytes after the mode byte serve as the operations stream in mode 0 and as raw text
    // in modes 1 and 2.
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    if (mode == 0) {
        CheckRoundTrip(in);
    } else if (mode == 1) {
        std::vector<std::string> parts;
        // Every 0xFF is a cut, and empty pieces are kept, so n cuts give n + 1 parts: "a\xFF\xFFb"
        // gives "a", "" and "b".
        std::size_t start = 0;
        for (std::size_t cut; (cut = rest.find('\xFF', start)) != std::string::npos;
             start = cut + 1) {
            parts.push_back(rest.substr(start, cut - start));
        }
        parts.push_back(rest.substr(start));
        ReadEverything(Zipped(parts));
    } else {
        // Mode 2 passes the bytes to the reader unchanged, as a whole file.
        ReadEverything(rest);
    }
    return 0;
}
