// The .xls writers: a run of cell settings taken from the input (numbers of
// every kind, decimals, short and very long texts, whole rows of numbers,
// clearing, refused positions, several sheets) is kept in a plain model and
// written by the small workbook in the order given, then by the batch tool's
// streaming workbook in reading order; each file is read back by a strict reader of our own, by
// libfreexl (when no text is long: libfreexl itself reads past its buffer on long shared strings)
// and now and then by xlrd, and must hold just the model's cells.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzText.h"
#include "InputBytes.h"
#include "XlsReadBack.h"
#include "XlsReference.h"
#include "cli/output/StreamingWorkbook.h"
#include "xls/PlainNumber.h"
#include "xls/XlsWorkbook.h"

namespace {

using lanchou::fuzz::AppendUtf8;
using lanchou::xls::PlainNumber;
using lanchou::xls::XlsWorkbook;

using Bytes = lanchou::fuzz::InputBytes;

// Characters that matter to the writer: one-byte and two-byte strings, the
// private-use and zero-width no-break characters, a surrogate pair.
constexpr char32_t kChars[] = {U'a',    U'Z',    U'0',      U' ',      U',',      U'"',
                               U'\xE9', U'\xFF', U'\u5DE5', U'\uE7AC', U'\uFEFF', U'\U0001F600'};

using Key = XlsReadBack::Key;
using Cells = std::map<Key, XlsReadBack::Cell>;

// What was last set in a cell, to set it again in the streaming workbook.
struct Setting {
    enum class Kind { Number, Decimal, Text } kind;
    double number = 0;
    std::string text;
};

// One file for the whole run, removed at exit (kept alive until then).
const std::string& TempPath() {
    static const std::string* path = [] {
        const char* dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        auto* p = new std::string(std::string(dir) + "/lanchou-fuzz-XXXXXX");
        const int fd = mkstemp(p->data());
        if (fd >= 0) close(fd);
        std::atexit([] { unlink(TempPath().c_str()); });
        return p;
    }();
    return *path;
}

void Compare(const XlsReadBack& read, const Cells& want, std::size_t sheets, const char* reader) {
    FUZZ_CHECK(read.ok, "%s cannot read the file: %s", reader, read.error.c_str());
    FUZZ_CHECK(read.sheetNames.size() == std::max<std::size_t>(sheets, 1), "%s: %zu sheets", reader,
               read.sheetNames.size());
    for (const auto& [key, cell] : want) {
        const auto it = read.cells.find(key);
        FUZZ_CHECK(it != read.cells.end(), "%s: cell %d/%d/%d missing", reader, std::get<0>(key),
                   std::get<1>(key), std::get<2>(key));
        FUZZ_CHECK(
            it->second.isNumber == cell.isNumber &&
                (cell.isNumber ? it->second.number == cell.number : it->second.text == cell.text),
            "%s: cell %d/%d/%d differs (number %a, text of %zu bytes)", reader, std::get<0>(key),
            std::get<1>(key), std::get<2>(key), it->second.number, it->second.text.size());
    }
    FUZZ_CHECK(read.cells.size() == want.size(), "%s: %zu cells, %zu set", reader,
               read.cells.size(), want.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Bytes in(data, size);
    XlsWorkbook book;
    Cells want;
    std::map<Key, Setting> settings;
    int sheets = 0;
    bool longText = false;
    auto number = [&](int sheet, int row, int col, double v) {
        book.setNumber(sheet, row, col, v);
        want[{sheet, row, col}] = XlsReadBack::number(v);
        settings[{sheet, row, col}] = {Setting::Kind::Number, v, {}};
    };
    for (int op = 0; op < 4000 && in.more(); ++op) {
        const std::uint8_t kind = in.byte() % 10;
        if (kind == 9 || sheets == 0) {
            if (sheets < 4) book.addSheet("Sheet" + std::to_string(++sheets));
            continue;
        }
        const int sheet = in.byte() % sheets;
        const int row = in.u16() % 1024;  // the readers visit every cell of the sheet's extent
        const int col = in.byte();
        switch (kind) {
            case 0: {
                const double v = in.f64();
                if (std::isfinite(v)) {
                    number(sheet, row, col, v);
                } else {
                    bool refused = false;
                    try {
                        book.setNumber(sheet, row, col, v);
                    } catch (const std::invalid_argument&) {
                        refused = true;
                    }
                    FUZZ_CHECK(refused, "a non-finite number was taken");
                }
                break;
            }
            case 1:  // whole numbers and hundredths, the compact records' share
                number(sheet, row, col, std::int16_t(in.u16()) / (in.byte() & 1 ? 100.0 : 1.0));
                break;
            case 2: {  // a decimal as a cell text would give it
                std::string text = in.byte() & 1 ? "-" : "";
                const int whole = in.byte() % 8, fraction = in.byte() % 8;
                text += whole == 0 ? '0' : char('1' + in.byte() % 9);  // no leading zeros
                for (int i = 1; i < whole; ++i) text += char('0' + in.byte() % 10);
                if (fraction > 0) text += '.';
                for (int i = 0; i < fraction; ++i) text += char('0' + in.byte() % 10);
                const std::optional<PlainNumber::Decimal> d = PlainNumber::parseDecimal(text);
                FUZZ_CHECK(d.has_value(), "%s is not read as a decimal", text.c_str());
                const double value = std::strtod(text.c_str(), nullptr);
                FUZZ_CHECK(d->value() == value, "%s reads as %a", text.c_str(), d->value());
                book.setNumber(sheet, row, col, d->value());
                want[{sheet, row, col}] = XlsReadBack::number(value);
                settings[{sheet, row, col}] = {Setting::Kind::Decimal, value, text};
                break;
            }
            case 3:
            case 4: {  // a text: short, or a long run of one character
                std::string text;
                std::size_t units = 0;
                const std::size_t count = kind == 3 ? in.byte() % 12 : 8150 + in.u16() % 24700;
                const char32_t repeated = kChars[in.byte() % std::size(kChars)];
                for (std::size_t i = 0; i < count; ++i) {
                    const char32_t c = kind == 3 ? kChars[in.byte() % std::size(kChars)] : repeated;
                    AppendUtf8(text, c);
                    units += c > 0xFFFF ? 2 : 1;
                }
                longText = longText || kind == 4;
                if (units > XlsWorkbook::kMaxTextLength) {
                    bool refused = false;
                    try {
                        book.setText(sheet, row, col, text);
                    } catch (const std::length_error&) {
                        refused = true;
                    }
                    FUZZ_CHECK(refused, "a text of %zu units was taken", units);
                    break;
                }
                book.setText(sheet, row, col, text);
                if (text.empty()) {
                    want.erase({sheet, row, col});
                    settings.erase({sheet, row, col});
                } else {
                    want[{sheet, row, col}] = XlsReadBack::text(text);
                    settings[{sheet, row, col}] = {Setting::Kind::Text, 0, text};
                }
                break;
            }
            case 5:  // an empty text clears
                book.setText(sheet, row, col, "");
                want.erase({sheet, row, col});
                settings.erase({sheet, row, col});
                break;
            case 6:  // numbers to the end of the row, and on into the next
            {
                const int next = in.byte() % 3;
                for (int c = col; c < XlsWorkbook::kMaxColumns; ++c) number(sheet, row, c, c);
                for (int c = 0; c < next; ++c) number(sheet, (row + 1) % 1024, c, -c - 0.5);
                break;
            }
            case 7: {  // positions outside the sheet are refused and change nothing
                const int badRow = in.byte() & 1 ? XlsWorkbook::kMaxRows + row : row;
                const int badCol = badRow == row ? XlsWorkbook::kMaxColumns + col : col;
                bool refused = false;
                try {
                    if (in.byte() & 1) {
                        book.setText(sheet, badRow, badCol, "x");
                    } else {
                        book.setNumber(sheet, badRow, badCol, 1);
                    }
                } catch (const std::out_of_range&) {
                    refused = true;
                }
                FUZZ_CHECK(refused, "cell %d/%d outside the sheet was taken", badRow, badCol);
                break;
            }
            case 8:
                number(sheet, row, col, double(in.u16()));
                break;
        }
    }

    const std::string bytes = book.fileBytes();
    Compare(lanchou::fuzz::ReadXlsStrictly(bytes), want, std::size_t(sheets), "strict reader");

    // The same cells through the streaming workbook, in reading order.
    lanchou::cli::StreamingWorkbook stream;
    for (int i = 1; i <= sheets; ++i) stream.addSheet("Sheet" + std::to_string(i));
    for (const auto& [key, setting] : settings) {
        const auto [sheet, row, col] = key;
        switch (setting.kind) {
            case Setting::Kind::Number:
                stream.setNumber(sheet, row, col, setting.number);
                break;
            case Setting::Kind::Decimal:
                stream.setDecimal(sheet, row, col, *PlainNumber::parseDecimal(setting.text));
                break;
            case Setting::Kind::Text:
                stream.setText(sheet, row, col, setting.text);
                break;
        }
    }
    std::string streamed;
    stream.write([&](const char* p, std::size_t n) { streamed.append(p, n); });
    Compare(lanchou::fuzz::ReadXlsStrictly(streamed), want, std::size_t(sheets),
            "strict reader, streamed");
    static unsigned runs = 0;
    const bool xlrd = ++runs % 1024 == 0;
    if (longText && !xlrd) return 0;
    const std::string& path = TempPath();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    if (!longText) Compare(XlsReadBack::withFreexl(path), want, std::size_t(sheets), "libfreexl");
    if (xlrd) Compare(XlsReadBack::withXlrd(path), want, std::size_t(sheets), "xlrd");
    return 0;
}
