// The .xls reader. The first byte picks what the rest is:
//  - a table (sheets of number and text cells, long texts among them) that
//    our workbook writer writes and the reader must give back cell for cell;
//  - such a table's file with bytes overwritten or cut, which reaches deep
//    into real files with small inputs;
//  - a file as it stands (the seeds: LibreOffice's files, short workbooks in
//    the mini stream, crafted ones).
// Whatever the file, the reader ends in a BatchError or a reading, never in
// a crash or another exception.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzText.h"
#include "InputBytes.h"
#include "cli/diag/BatchError.h"
#include "cli/input/XlsReader.h"
#include "xls/Utf16.h"
#include "xls/XlsWorkbook.h"

namespace {

using lanchou::cli::BatchError;
using lanchou::cli::CellKind;
using lanchou::cli::CsvRecord;
using lanchou::cli::XlsReader;
using lanchou::fuzz::AppendUtf8;
using lanchou::xls::XlsWorkbook;

using Bytes = lanchou::fuzz::InputBytes;

constexpr char32_t kChars[] = {U'a',    U'Z',      U'0',      U' ',         U'\xE9',
                               U'\xFF', U'\u5DE5', U'\uE7AC', U'\U0001F600'};

using Table = std::map<std::pair<int, int>, std::string>;  // (row, column) → text
struct Book {
    XlsWorkbook workbook;
    std::vector<Table> sheets;
};

// A table from the input: at most three sheets, cells anywhere.
Book MakeBook(Bytes& in) {
    Book book;
    const int sheets = 1 + in.byte() % 3;
    for (int s = 0; s < sheets; ++s) {
        book.workbook.addSheet("S" + std::to_string(s));
        book.sheets.emplace_back();
    }
    for (int ops = 0; in.more() && ops < 32; ++ops) {
        const std::uint8_t kind = in.byte();
        const int sheet = in.byte() % sheets;
        const int row = in.u16();
        const int col = in.byte();
        std::string text;
        if (kind % 3 == 0) {
            double v = in.f64();
            if (!std::isfinite(v)) v = double(in.u16());
            if (v == 0) v = 0;  // no negative zero: a spreadsheet shows 0
            book.workbook.setNumber(sheet, row, col, v);
            char buf[64];
            text.assign(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
        } else {
            // Mostly short; now and then long enough to run over records.
            std::size_t length = in.byte() % 16;
            if (kind % 3 == 2) length *= 200;
            const std::uint8_t pick = in.byte();
            for (std::size_t i = 0; i < length; ++i) {
                AppendUtf8(text, kChars[(pick + i * (pick | 1)) % std::size(kChars)]);
            }
            if (lanchou::xls::utf16Length(text) > XlsWorkbook::kMaxTextLength) text.clear();
            book.workbook.setText(sheet, row, col, text);
        }
        if (text.empty()) {
            book.sheets[sheet].erase({row, col});
        } else {
            book.sheets[sheet][{row, col}] = text;
        }
    }
    return book;
}

// Every sheet read to its end; checks what holds for any file that reads.
void ReadEverything(const std::string& file) {
    std::size_t sheets = 1;
    for (std::size_t s = 0; s < sheets; ++s) {
        try {
            const auto reader = XlsReader::fromBytes(file, "f.xls", s);
            sheets = reader->sheetCount();
            FUZZ_CHECK(reader->sheetNames().size() == sheets, "sheet names");
            CsvRecord r;
            long last = 0;
            while (reader->next(r)) {
                FUZZ_CHECK(r.facts.size() == r.cells.size(), "one fact a cell");
                FUZZ_CHECK(r.line > last, "rows in order");
                last = r.line;
                for (std::size_t d : r.dateColumns) {
                    FUZZ_CHECK(d < r.cells.size() && r.facts[d].kind == CellKind::Date, "date");
                }
            }
        } catch (const BatchError&) {
            return;
        }
    }
}

void CheckRoundTrip(const Book& book) {
    const std::string file = book.workbook.fileBytes();
    const auto first = XlsReader::fromBytes(file, "f.xls");
    FUZZ_CHECK(first->sheetCount() == book.sheets.size(), "sheet count %zu", first->sheetCount());
    for (std::size_t s = 0; s < book.sheets.size(); ++s) {
        const auto reader = XlsReader::fromBytes(file, "f.xls", s);
        FUZZ_CHECK(reader->sheetName() == "S" + std::to_string(s), "sheet name");
        // The model's rows as the reader gives them: blank rows left out,
        // columns from A, trailing blanks cut.
        std::map<int, std::vector<std::string>> rows;
        for (const auto& [at, text] : book.sheets[s]) {
            auto& row = rows[at.first];
            if (row.size() <= std::size_t(at.second)) row.resize(at.second + 1);
            row[at.second] = text;
        }
        CsvRecord r;
        auto want = rows.begin();
        while (reader->next(r)) {
            FUZZ_CHECK(want != rows.end(), "an extra row %ld", r.line);
            FUZZ_CHECK(r.line == want->first + 1, "row %ld, not %d", r.line, want->first + 1);
            FUZZ_CHECK(r.cells.size() == want->second.size(), "row %ld: %zu cells, not %zu", r.line,
                       r.cells.size(), want->second.size());
            for (std::size_t c = 0; c < r.cells.size(); ++c) {
                FUZZ_CHECK(r.cells[c] == want->second[c], "row %ld column %zu: [%.*s] not [%s]",
                           r.line, c, int(std::min<std::size_t>(r.cells[c].size(), 200)),
                           r.cells[c].data(), want->second[c].substr(0, 200).c_str());
            }
            ++want;
        }
        FUZZ_CHECK(want == rows.end(), "row %d missing", want->first + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t mode = data[0] % 4;
    Bytes in(data + 1, size - 1);
    if (mode == 0) {
        CheckRoundTrip(MakeBook(in));
    } else if (mode == 1) {
        // The table's own bytes say how long it is; the rest overwrites or cuts.
        if (size < 2) return 0;
        const std::size_t tableBytes = std::min<std::size_t>(size - 2, 1 + data[1] % 64);
        Bytes table(data + 2, tableBytes);
        std::string file = MakeBook(table).workbook.fileBytes();
        Bytes edits(data + 2 + tableBytes, size - 2 - std::min(size - 2, tableBytes));
        while (edits.more()) {
            const std::size_t at = (std::size_t(edits.u16()) << 2 | edits.byte() % 4) % file.size();
            const std::uint8_t value = edits.byte();
            if (value == 0xA5 && edits.byte() == 0x5A) {
                file.resize(at);  // cut here
                if (file.empty()) break;
            } else {
                file[at] = char(value);
            }
        }
        ReadEverything(file);
    } else {
        ReadEverything(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    }
    return 0;
}
