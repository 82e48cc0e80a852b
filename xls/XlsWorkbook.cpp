#include "xls/XlsWorkbook.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "xls/CompoundFile.h"
#include "xls/Utf16.h"

namespace lanchou::xls {

namespace {

// Record ids.
constexpr std::uint16_t kBof = 0x0809;
constexpr std::uint16_t kEof = 0x000A;
constexpr std::uint16_t kCodepage = 0x0042;
constexpr std::uint16_t kWindow1 = 0x003D;
constexpr std::uint16_t kHideObj = 0x008D;
constexpr std::uint16_t kDateMode = 0x0022;
constexpr std::uint16_t kFont = 0x0031;
constexpr std::uint16_t kXf = 0x00E0;
constexpr std::uint16_t kStyle = 0x0293;
constexpr std::uint16_t kBoundSheet = 0x0085;
constexpr std::uint16_t kSst = 0x00FC;
constexpr std::uint16_t kContinue = 0x003C;
constexpr std::uint16_t kExtSst = 0x00FF;
constexpr std::uint16_t kDefaultRowHeight = 0x0225;
constexpr std::uint16_t kWsBool = 0x0081;
constexpr std::uint16_t kDimensions = 0x0200;
constexpr std::uint16_t kLabelSst = 0x00FD;
constexpr std::uint16_t kNumber = 0x0203;
constexpr std::uint16_t kRk = 0x027E;
constexpr std::uint16_t kMulRk = 0x00BD;
constexpr std::uint16_t kWindow2 = 0x023E;

constexpr std::size_t kMaxRecordBody = 8224;
constexpr std::uint16_t kCellXf = 15;
constexpr std::size_t kMaxExtSstBuckets = (kMaxRecordBody - 2) / 8;

void le16(std::string& out, std::uint16_t v) {
    out.push_back(char(v & 0xFF));
    out.push_back(char(v >> 8));
}

void le32(std::string& out, std::uint32_t v) {
    le16(out, std::uint16_t(v & 0xFFFF));
    le16(out, std::uint16_t(v >> 16));
}

void patch16(std::string& out, std::size_t at, std::uint16_t v) {
    out[at] = char(v & 0xFF);
    out[at + 1] = char(v >> 8);
}

void patch32(std::string& out, std::size_t at, std::uint32_t v) {
    patch16(out, at, std::uint16_t(v & 0xFFFF));
    patch16(out, at + 2, std::uint16_t(v >> 16));
}

// Starts a record and returns where its header is, for endRecord().
std::size_t beginRecord(std::string& out, std::uint16_t id) {
    const std::size_t at = out.size();
    le16(out, id);
    le16(out, 0);
    return at;
}

void endRecord(std::string& out, std::size_t at) {
    patch16(out, at + 2, std::uint16_t(out.size() - at - 4));
}

bool fitsOneByte(std::u16string_view s) {
    return std::all_of(s.begin(), s.end(), [](char16_t c) { return c <= 0xFF; });
}

// Characters of a string after its flags byte: one byte each when every
// unit fits (flags 0), else UTF-16LE (flags 1).
void appendUnits(std::string& out, std::u16string_view s, bool oneByte) {
    const std::size_t at = out.size();
    out.resize(at + s.size() * (oneByte ? 1 : 2));
    char* p = out.data() + at;
    for (char16_t c : s) {
        *p++ = char(c & 0xFF);
        if (!oneByte) *p++ = char(c >> 8);
    }
}

// Short string of BOUNDSHEET and FONT: 1-byte count, flags, characters.
void appendShortString(std::string& out, std::u16string_view s) {
    const bool oneByte = fitsOneByte(s);
    out.push_back(char(s.size()));
    out.push_back(char(oneByte ? 0 : 1));
    appendUnits(out, s, oneByte);
}

void writeBof(std::string& out, std::uint16_t type) {
    const std::size_t r = beginRecord(out, kBof);
    le16(out, 0x0600);  // BIFF8
    le16(out, type);
    le16(out, 0x0DBB);  // build
    le16(out, 0x07CC);  // year
    le32(out, 0);       // file history flags
    le32(out, 0x0006);  // lowest BIFF version that can read it
    endRecord(out, r);
}

void writeSimple16(std::string& out, std::uint16_t id, std::uint16_t value) {
    const std::size_t r = beginRecord(out, id);
    le16(out, value);
    endRecord(out, r);
}

void writeFont(std::string& out) {
    const std::size_t r = beginRecord(out, kFont);
    le16(out, 200);     // height in twips: 10 pt
    le16(out, 0);       // attributes
    le16(out, 0x7FFF);  // colour: automatic
    le16(out, 400);     // weight: normal
    le16(out, 0);       // escapement
    out.push_back(0);   // underline
    out.push_back(0);   // family
    out.push_back(0);   // character set
    out.push_back(0);   // reserved
    appendShortString(out, u"Arial");
    endRecord(out, r);
}

void writeXf(std::string& out, bool styleXf) {
    const std::size_t r = beginRecord(out, kXf);
    le16(out, 0);                          // font
    le16(out, 0);                          // number format: General
    le16(out, styleXf ? 0xFFF5 : 0x0001);  // style XF, or cell XF with parent 0
    out.push_back(0x20);                   // general, bottom aligned
    out.push_back(0);                      // rotation
    out.push_back(0);                      // indent
    out.push_back(char(styleXf ? 0 : 0));  // attributes used
    le32(out, 0);                          // borders
    le32(out, 0);                          // border colours, fill pattern
    le16(out, 0x20C0);                     // fill colours: 64 and 65
    endRecord(out, r);
}

struct SstBucket {
    std::uint32_t streamPos;
    std::uint16_t recordOffset;
};

// SST and its CONTINUE records; `out` starts at the stream's first byte. A string's count, flags
// and first character never part; characters that run on start their CONTINUE with a flags byte;
// UTF-16 never breaks inside a surrogate pair.
void writeSst(std::string& out, const SharedStringIndex& strings, std::uint32_t textCells,
              std::size_t perBucket, std::vector<SstBucket>& buckets) {
    std::size_t rec = beginRecord(out, kSst);
    le32(out, textCells);
    le32(out, std::uint32_t(strings.count()));
    auto bodySize = [&] { return out.size() - rec - 4; };
    auto nextRecord = [&] {
        endRecord(out, rec);
        rec = beginRecord(out, kContinue);
    };
    std::u16string units;
    for (std::size_t i = 0; i < strings.count(); ++i) {
        units.clear();
        appendUtf16(units, strings.key(std::uint32_t(i)));
        const std::u16string_view s = units;
        const bool oneByte = fitsOneByte(s);
        const std::size_t unit = oneByte ? 1 : 2;
        const std::size_t need = 3 + unit * std::min<std::size_t>(s.size(), oneByte ? 1 : 2);
        if (kMaxRecordBody - bodySize() < need) nextRecord();
        if (i % perBucket == 0 && buckets.size() < kMaxExtSstBuckets)
            buckets.push_back({std::uint32_t(out.size()), std::uint16_t(out.size() - rec)});
        le16(out, std::uint16_t(s.size()));
        out.push_back(char(oneByte ? 0 : 1));
        std::size_t pos = 0;
        for (;;) {
            std::size_t n = std::min((kMaxRecordBody - bodySize()) / unit, s.size() - pos);
            if (!oneByte && n > 0 && pos + n < s.size() && s[pos + n - 1] >= 0xD800 &&
                s[pos + n - 1] <= 0xDBFF)
                --n;
            appendUnits(out, s.substr(pos, n), oneByte);
            pos += n;
            if (pos == s.size()) break;
            nextRecord();
            out.push_back(char(oneByte ? 0 : 1));
        }
    }
    endRecord(out, rec);
}

void writeDimensions(std::string& out, std::uint32_t firstRow, std::uint32_t lastRowPlus1,
                     std::uint16_t firstCol, std::uint16_t lastColPlus1) {
    const std::size_t r = beginRecord(out, kDimensions);
    le32(out, firstRow);
    le32(out, lastRowPlus1);
    le16(out, firstCol);
    le16(out, lastColPlus1);
    le16(out, 0);
    endRecord(out, r);
}

// RK: a number in 30 bits, either an integer or the top 30 bits of the
// double, optionally to be divided by 100. Only values that come back
// exactly are written this way; the others take a NUMBER record.
constexpr std::int32_t kRkMin = -(1 << 29), kRkMax = (1 << 29) - 1;

std::optional<std::uint32_t> toRk(double v) {
    if (v == 0 && std::signbit(v)) return std::nullopt;
    // Integer tests by conversion, not std::trunc: this runs for every number cell.
    if (v >= kRkMin && v <= kRkMax) {
        const auto whole = std::int32_t(v);
        if (double(whole) == v) return std::uint32_t(whole) << 2 | 2;
    }
    const double hundred = v * 100;
    if (hundred >= kRkMin && hundred <= kRkMax) {
        const auto cents = std::int32_t(hundred);
        if (double(cents) == hundred && double(cents) / 100 == v)
            return std::uint32_t(cents) << 2 | 3;
    }
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(v);
    if ((bits & 0x3FFFFFFFFull) == 0) return std::uint32_t(bits >> 32);
    return std::nullopt;
}

double fromRk(std::uint32_t rk) {
    double v = rk & 2 ? double(std::int32_t(rk) >> 2)
                      : std::bit_cast<double>(std::uint64_t(rk & ~3u) << 32);
    return rk & 1 ? v / 100 : v;
}

bool validSheetChar(char16_t c) {
    return std::u16string_view(u"[]:*?/\\").find(c) == std::u16string_view::npos;
}

std::u16string foldAscii(std::u16string s) {
    for (char16_t& c : s)
        if (c >= u'a' && c <= u'z') c = char16_t(c - u'a' + u'A');
    return s;
}

}  // namespace

int XlsWorkbook::addSheet(std::string_view name) {
    std::u16string n = utf8ToUtf16(name);
    if (n.empty() || n.size() > kMaxSheetNameLength ||
        !std::all_of(n.begin(), n.end(), validSheetChar) || n.front() == u'\'' || n.back() == u'\'')
        throw std::invalid_argument("sheet name not allowed: " + std::string(name));
    for (const Sheet& s : sheets_)
        if (foldAscii(s.name) == foldAscii(n))
            throw std::invalid_argument("sheet name repeated: " + std::string(name));
    Sheet sheet;
    sheet.name = std::move(n);
    sheets_.push_back(std::move(sheet));
    return int(sheets_.size()) - 1;
}

std::size_t XlsWorkbook::encodeRunTo(const Sheet& s, unsigned char* out) {
    if (s.runLength == 0) return 0;
    const std::size_t n = s.runLength;
    const std::uint16_t row = std::uint16_t(s.runPosition >> 8);
    const std::uint16_t first = std::uint16_t(s.runPosition & 0xFF);
    std::size_t at = 0;
    auto put16 = [&](std::uint16_t v) {
        out[at++] = std::uint8_t(v & 0xFF);
        out[at++] = std::uint8_t(v >> 8);
    };
    put16(n == 1 ? kRk : kMulRk);
    put16(std::uint16_t(n == 1 ? 10 : 6 + 6 * n));
    put16(row);
    put16(first);
    for (std::size_t k = 0; k < n; ++k) {
        const std::uint32_t rk = s.run[k];
        put16(kCellXf);
        put16(std::uint16_t(rk & 0xFFFF));
        put16(std::uint16_t(rk >> 16));
    }
    if (n > 1) put16(std::uint16_t(first + n - 1));
    return at;
}

std::string XlsWorkbook::encodeRun(const Sheet& s) {
    unsigned char buffer[kMaxRunBytes];
    return std::string(reinterpret_cast<const char*>(buffer), encodeRunTo(s, buffer));
}

void XlsWorkbook::noteCell(Sheet& s, std::uint32_t position) {
    if (!s.hasCells) s.firstPosition = position;
    s.hasCells = true;
    s.lastPosition = position;
    const std::uint32_t column = position & 0xFF;
    s.minColumn = std::min(s.minColumn, column);
    s.maxColumn = std::max(s.maxColumn, column);
}

void XlsWorkbook::flushRun(Sheet& s) {
    if (s.runLength == 0) return;
    unsigned char buffer[kMaxRunBytes];
    s.records.append(reinterpret_cast<const char*>(buffer), encodeRunTo(s, buffer));
    s.runLength = 0;
}

void XlsWorkbook::appendRk(Sheet& s, std::uint32_t position, std::uint32_t rk) {
    // The next position after column 255 is column 0 of the next row: a run
    // ends with its row, so it never holds more than one row's columns.
    const bool sameRow = (position >> 8) == (s.runPosition >> 8);
    if (s.runLength != 0 && sameRow && position == s.runPosition + s.runLength &&
        s.runLength < kMaxColumns) {
        s.run[s.runLength++] = rk;  // next column
        return;
    }
    flushRun(s);
    s.runPosition = position;
    s.run[0] = rk;
    s.runLength = 1;
}

void XlsWorkbook::appendRecord(Sheet& s, const Cell& c) {
    const bool text = c.kind == Kind::Text;
    const std::uint16_t row = std::uint16_t(c.position >> 8);
    const std::uint16_t column = std::uint16_t(c.position & 0xFF);
    noteCell(s, c.position);
    if (!text) {
        if (const std::optional<std::uint32_t> rk = toRk(c.number)) {
            appendRk(s, c.position, *rk);
            return;
        }
    }
    flushRun(s);

    // Header and body in one block: LABELSST 14 bytes, NUMBER 18.
    unsigned char rec[18];
    const std::uint16_t length = text ? 10 : 14;
    const std::uint16_t fields[5] = {text ? kLabelSst : kNumber, length, row, column, kCellXf};
    for (int i = 0; i < 5; ++i) {
        rec[2 * i] = std::uint8_t(fields[i] & 0xFF);
        rec[2 * i + 1] = std::uint8_t(fields[i] >> 8);
    }
    const std::uint64_t value = text ? c.sst : std::bit_cast<std::uint64_t>(c.number);
    for (int i = 0; i < length - 6; ++i) rec[10 + i] = std::uint8_t(value >> (8 * i));
    if (text) {
        s.records.appendFixed<14>(reinterpret_cast<const char*>(rec));
        ++s.textCells;
    } else {
        s.records.appendFixed<18>(reinterpret_cast<const char*>(rec));
    }
}

std::vector<XlsWorkbook::Cell> XlsWorkbook::decodeRecords(const std::string& records) {
    std::vector<Cell> cells;
    auto u16 = [&](std::size_t at) {
        return std::uint16_t(std::uint8_t(records[at]) | std::uint8_t(records[at + 1]) << 8);
    };
    auto u32 = [&](std::size_t at) {
        return std::uint32_t(u16(at)) | std::uint32_t(u16(at + 2)) << 16;
    };
    for (std::size_t at = 0; at < records.size(); at += 4 + u16(at + 2)) {
        const std::uint16_t id = u16(at);
        const std::uint32_t position = std::uint32_t(u16(at + 4)) << 8 | u16(at + 6);
        if (id == kMulRk) {
            const std::size_t count = (u16(at + 2) - 6) / 6;
            for (std::size_t k = 0; k < count; ++k)
                cells.push_back(
                    {std::uint32_t(position + k), Kind::Number, 0, fromRk(u32(at + 10 + 6 * k))});
        } else if (id == kRk) {
            cells.push_back({position, Kind::Number, 0, fromRk(u32(at + 10))});
        } else if (id == kLabelSst) {
            cells.push_back({position, Kind::Text, u32(at + 10), 0});
        } else {
            const std::uint64_t bits = u32(at + 10) | std::uint64_t(u32(at + 14)) << 32;
            cells.push_back({position, Kind::Number, 0, std::bit_cast<double>(bits)});
        }
    }
    return cells;
}

void XlsWorkbook::put(int sheet, int row, int column, Kind kind, std::uint32_t sst, double number) {
    if (sheet < 0 || sheet >= sheetCount()) throw std::out_of_range("no such sheet");
    if (row < 0 || row >= kMaxRows || column < 0 || column >= kMaxColumns)
        throw std::out_of_range("cell outside the sheet");
    Sheet& s = sheets_[std::size_t(sheet)];
    const Cell cell{std::uint32_t(row) << 8 | std::uint32_t(column), kind, sst, number};
    if (!s.unordered) {
        const bool after = !s.hasCells || cell.position > s.lastPosition;
        if (after) {
            if (kind != Kind::Empty) appendRecord(s, cell);  // an unset cell is empty already
            return;
        }
        s.cells = decodeRecords(s.records.flatten() + encodeRun(s));
        s.records.clear();
        s.runLength = 0;
        s.unordered = true;
    }
    s.cells.push_back(cell);
}

std::uint32_t XlsWorkbook::intern(std::string_view utf8) {
    const std::uint64_t hash = SharedStringIndex::hashOf(utf8);
    if (const std::uint32_t found = stringIndex_.find(utf8, hash);
        found != SharedStringIndex::kNotFound)
        return found;
    return stringIndex_.add(keyArena_.store(utf8), hash);
}

void XlsWorkbook::setText(int sheet, int row, int column, std::string_view utf8) {
    if (utf8.empty()) return clearCell(sheet, row, column);
    // Quick bound first: UTF-8 never has fewer bytes than UTF-16 units.
    if (utf8.size() > kMaxTextLength && utf16Length(utf8, kMaxTextLength) > kMaxTextLength)
        throw std::length_error("text longer than a cell holds");
    if (sheet < 0 || sheet >= sheetCount()) throw std::out_of_range("no such sheet");
    if (row < 0 || row >= kMaxRows || column < 0 || column >= kMaxColumns)
        throw std::out_of_range("cell outside the sheet");
    put(sheet, row, column, Kind::Text, intern(utf8), 0);
}

void XlsWorkbook::setNumber(int sheet, int row, int column, double value) {
    if (!std::isfinite(value)) throw std::invalid_argument("a cell cannot hold NaN or infinity");
    put(sheet, row, column, Kind::Number, 0, value);
}

void XlsWorkbook::setDecimal(int sheet, int row, int column, const PlainNumber::Decimal& number) {
    // Whole numbers and whole hundredths within RK range go to RK straight
    // from the digits. Exact: the cell's value is the correctly rounded
    // quotient cents / 100, and a reader computes just that from the RK.
    std::optional<std::uint32_t> rk;
    if (number.fractionDigits <= 2 && number.mantissa <= std::uint64_t(kRkMax) + 1 &&
        (number.mantissa != 0 || !number.negative)) {
        const auto cents = std::int64_t(number.mantissa * (number.fractionDigits == 0   ? 100
                                                           : number.fractionDigits == 1 ? 10
                                                                                        : 1));
        const std::int64_t signedCents = number.negative ? -cents : cents;
        if (signedCents % 100 == 0) {
            const std::int64_t whole = signedCents / 100;
            if (whole >= kRkMin && whole <= kRkMax)
                rk = std::uint32_t(std::int32_t(whole)) << 2 | 2;
        } else if (signedCents >= kRkMin && signedCents <= kRkMax) {
            rk = std::uint32_t(std::int32_t(signedCents)) << 2 | 3;
        }
    }
    if (!rk) return setNumber(sheet, row, column, number.value());
    if (sheet < 0 || sheet >= sheetCount()) throw std::out_of_range("no such sheet");
    if (row < 0 || row >= kMaxRows || column < 0 || column >= kMaxColumns)
        throw std::out_of_range("cell outside the sheet");
    Sheet& s = sheets_[std::size_t(sheet)];
    const std::uint32_t position = std::uint32_t(row) << 8 | std::uint32_t(column);
    if (s.unordered || (s.hasCells && position <= s.lastPosition))
        return setNumber(sheet, row, column, number.value());
    noteCell(s, position);
    appendRk(s, position, *rk);
}

void XlsWorkbook::clearCell(int sheet, int row, int column) {
    put(sheet, row, column, Kind::Empty, 0, 0);
}

std::string XlsWorkbook::fileBytes() const {
    std::string file;
    write([&](const char* data, std::size_t n) { file.append(data, n); });
    return file;
}

void XlsWorkbook::write(const Sink& sink) const {
    std::vector<Sheet> fallback;
    if (sheets_.empty()) {
        fallback.emplace_back();
        fallback.back().name = u"Sheet1";
    }
    const std::vector<Sheet>& source = sheets_.empty() ? fallback : sheets_;

    // Sheets whose cells came out of order: row by row, the last setting of
    // a cell wins, cleared cells dropped, then encoded like the others.
    std::vector<Sheet> sorted(source.size());
    std::uint32_t textCells = 0;
    for (std::size_t i = 0; i < source.size(); ++i) {
        if (!source[i].unordered) {
            textCells += source[i].textCells;
            continue;
        }
        std::vector<Cell> cells = source[i].cells;
        std::stable_sort(cells.begin(), cells.end(),
                         [](const Cell& a, const Cell& b) { return a.position < b.position; });
        Sheet& s = sorted[i];
        for (std::size_t k = 0; k < cells.size(); ++k) {
            if (k + 1 < cells.size() && cells[k + 1].position == cells[k].position) continue;
            if (cells[k].kind != Kind::Empty) appendRecord(s, cells[k]);
        }
        textCells += s.textCells;
    }
    auto finalSheet = [&](std::size_t i) -> const Sheet& {
        return source[i].unordered ? sorted[i] : source[i];
    };

    // Globals first, in memory: the sheets' offsets are patched in once
    // every size is known, then everything goes to the sink in order.
    std::string out;
    // At most two bytes of UTF-16 for each byte of UTF-8.
    const std::size_t estimate = 2048 + stringIndex_.count() * 8 + 2 * keyArena_.size();
    out.reserve(estimate + estimate / 64);

    // Globals.
    writeBof(out, 0x0005);
    writeSimple16(out, kCodepage, 1200);
    {
        const std::size_t r = beginRecord(out, kWindow1);
        le16(out, 0);       // x
        le16(out, 0);       // y
        le16(out, 0x4000);  // width
        le16(out, 0x2000);  // height
        le16(out, 0x0038);  // scroll bars and sheet tabs shown
        le16(out, 0);       // active sheet
        le16(out, 0);       // first visible tab
        le16(out, 1);       // one selected tab
        le16(out, 0x0258);  // tab bar width ratio
        endRecord(out, r);
    }
    writeSimple16(out, kHideObj, 0);
    writeSimple16(out, kDateMode, 0);
    for (int i = 0; i < 5; ++i) writeFont(out);
    for (int i = 0; i < 15; ++i) writeXf(out, true);
    writeXf(out, false);
    {
        const std::size_t r = beginRecord(out, kStyle);
        le16(out, 0x8000);  // built-in style on XF 0
        out.push_back(0);   // Normal
        out.push_back(char(0xFF));
        endRecord(out, r);
    }
    std::vector<std::size_t> sheetOffsetFields;
    for (const Sheet& s : source) {
        const std::size_t r = beginRecord(out, kBoundSheet);
        sheetOffsetFields.push_back(out.size());
        le32(out, 0);      // patched below
        out.push_back(0);  // visible
        out.push_back(0);  // worksheet
        appendShortString(out, s.name);
        endRecord(out, r);
    }
    // EXTSST holds the bucket size in 16 bits; past 8,388,480 texts that
    // means more than 128 buckets, and as many as one record holds.
    const std::size_t perBucket =
        std::min<std::size_t>(0xFFFF, std::max<std::size_t>(8, stringIndex_.count() / 128 + 1));
    std::vector<SstBucket> buckets;
    writeSst(out, stringIndex_, textCells, perBucket, buckets);
    {
        const std::size_t r = beginRecord(out, kExtSst);
        le16(out, std::uint16_t(perBucket));
        for (const SstBucket& b : buckets) {
            le32(out, b.streamPos);
            le16(out, b.recordOffset);
            le16(out, 0);
        }
        endRecord(out, r);
    }
    beginRecord(out, kEof);

    // Sheets: BOF, DEFAULTROWHEIGHT, WSBOOL, DIMENSIONS, the cell records,
    // WINDOW2, EOF.
    std::vector<std::pair<std::string, std::string>> frames(source.size());
    std::size_t streamSize = out.size();
    for (std::size_t i = 0; i < source.size(); ++i) {
        const Sheet& s = finalSheet(i);
        std::string& before = frames[i].first;
        writeBof(before, 0x0010);
        {
            const std::size_t r = beginRecord(before, kDefaultRowHeight);
            le16(before, 0);
            le16(before, 255);
            endRecord(before, r);
        }
        writeSimple16(before, kWsBool, 0x04C1);
        if (!s.hasCells) {
            writeDimensions(before, 0, 0, 0, 0);
        } else {
            writeDimensions(before, s.firstPosition >> 8, (s.lastPosition >> 8) + 1,
                            std::uint16_t(s.minColumn), std::uint16_t(s.maxColumn + 1));
        }
        std::string& after = frames[i].second;
        {
            const std::size_t r = beginRecord(after, kWindow2);
            le16(after, i == 0 ? 0x06B6 : 0x00B6);  // first sheet selected and shown
            le16(after, 0);                         // top row
            le16(after, 0);                         // left column
            le16(after, 64);                        // gridline colour: automatic
            le16(after, 0);
            le16(after, 0);  // zoom in page-break preview
            le16(after, 0);  // zoom in normal view
            le32(after, 0);
            endRecord(after, r);
        }
        beginRecord(after, kEof);
        patch32(out, sheetOffsetFields[i], std::uint32_t(streamSize));
        after.insert(0, encodeRun(s));  // numbers still waiting at the end
        streamSize += before.size() + s.records.size() + after.size();
        if (streamSize > 0xFFFFFFF0u) throw std::length_error("workbook over 4 GB");
    }

    auto emit = [&](const std::string& bytes) { sink(bytes.data(), bytes.size()); };
    emit(CompoundFile::header(streamSize));
    emit(out);
    for (std::size_t i = 0; i < source.size(); ++i) {
        emit(frames[i].first);
        finalSheet(i).records.forEachPiece(sink);
        emit(frames[i].second);
    }
    emit(CompoundFile::trailer(streamSize));
}

}  // namespace lanchou::xls
