#include "xls/WorkbookFile.h"

#include <algorithm>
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
constexpr std::uint16_t kWindow2 = 0x023E;
constexpr std::uint16_t kFormat = 0x041E;
constexpr std::uint16_t kColInfo = 0x007D;
constexpr std::uint16_t kPane = 0x0041;
constexpr std::uint16_t kFirstCustomFormat = 164;

constexpr std::size_t kMaxRecordBody = 8224;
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

// `format` is a built-in number format: 0 General, 1 "0", 2 "0.00".
void writeXf(std::string& out, bool styleXf, std::uint16_t format = 0) {
    const std::size_t r = beginRecord(out, kXf);
    le16(out, 0);                            // font
    le16(out, format);                       // number format
    le16(out, styleXf ? 0xFFF5 : 0x0001);    // style XF, or cell XF with parent 0
    out.push_back(0x20);                     // general, bottom aligned
    out.push_back(0);                        // rotation
    out.push_back(0);                        // indent
    out.push_back(char(format ? 0x04 : 0));  // attributes used: its own number format
    le32(out, 0);                            // borders
    le32(out, 0);                            // border colours, fill pattern
    le16(out, 0x20C0);                       // fill colours: 64 and 65
    endRecord(out, r);
}

struct SstBucket {
    std::uint32_t streamPos;
    std::uint16_t recordOffset;
};

// SST and its CONTINUE records; `out` starts at the stream's first byte. A string's count, flags
// and first character never part; characters that run on start their CONTINUE with a flags byte;
// UTF-16 never breaks inside a surrogate pair.
void writeSst(std::string& out, const WorkbookFile::Strings& strings, std::uint32_t textCells,
              std::size_t perBucket, std::vector<SstBucket>& buckets) {
    std::size_t rec = beginRecord(out, kSst);
    le32(out, textCells);
    le32(out, std::uint32_t(strings.count));
    auto bodySize = [&] { return out.size() - rec - 4; };
    auto nextRecord = [&] {
        endRecord(out, rec);
        rec = beginRecord(out, kContinue);
    };
    std::u16string units;
    for (std::size_t i = 0; i < strings.count; ++i) {
        units.clear();
        appendUtf16(units, strings.text(i));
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

bool validSheetChar(char16_t c) {
    return std::u16string_view(u"[]:*?/\\").find(c) == std::u16string_view::npos;
}

std::u16string foldAscii(std::u16string s) {
    for (char16_t& c : s)
        if (c >= u'a' && c <= u'z') c = char16_t(c - u'a' + u'A');
    return s;
}

}  // namespace

std::u16string WorkbookFile::sheetName(std::string_view name,
                                       std::span<const std::u16string> taken) {
    std::u16string n = utf8ToUtf16(name);
    if (n.empty() || n.size() > kMaxSheetNameLength ||
        !std::all_of(n.begin(), n.end(), validSheetChar) || n.front() == u'\'' || n.back() == u'\'')
        throw std::invalid_argument("sheet name not allowed: " + std::string(name));
    for (const std::u16string& other : taken)
        if (foldAscii(other) == foldAscii(n))
            throw std::invalid_argument("sheet name repeated: " + std::string(name));
    return n;
}

void WorkbookFile::write(std::span<const Sheet> sheets, const Strings& strings,
                         std::uint32_t textCells, const Sink& sink,
                         std::span<const std::u16string> numberFormats) {
    if (numberFormats.size() > kMaxCustomFormats) throw std::length_error("too many formats");
    Sheet fallback;
    fallback.name = u"Sheet1";
    if (sheets.empty()) sheets = std::span<const Sheet>(&fallback, 1);

    // Globals first, in memory: the sheets' offsets are patched in once
    // every size is known, then everything goes to the sink in order.
    std::string out;
    // At most two bytes of UTF-16 for each byte of UTF-8.
    const std::size_t estimate = 2048 + strings.count * 8 + 2 * strings.utf8Bytes;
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
    for (std::size_t i = 0; i < numberFormats.size(); ++i) {
        const std::size_t r = beginRecord(out, kFormat);
        le16(out, std::uint16_t(kFirstCustomFormat + i));
        const std::u16string_view code = numberFormats[i];
        const bool oneByte = fitsOneByte(code);
        le16(out, std::uint16_t(code.size()));
        out.push_back(char(oneByte ? 0 : 1));
        appendUnits(out, code, oneByte);
        endRecord(out, r);
    }
    for (int i = 0; i < 15; ++i) writeXf(out, true);
    writeXf(out, false);     // 15: General
    writeXf(out, false, 1);  // 16: "0"
    writeXf(out, false, 2);  // 17: "0.00"
    for (std::size_t i = 0; i < numberFormats.size(); ++i)
        writeXf(out, false, std::uint16_t(kFirstCustomFormat + i));  // 18 on
    {
        const std::size_t r = beginRecord(out, kStyle);
        le16(out, 0x8000);  // built-in style on XF 0
        out.push_back(0);   // Normal
        out.push_back(char(0xFF));
        endRecord(out, r);
    }
    std::vector<std::size_t> sheetOffsetFields;
    for (const Sheet& s : sheets) {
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
        std::min<std::size_t>(0xFFFF, std::max<std::size_t>(8, strings.count / 128 + 1));
    std::vector<SstBucket> buckets;
    writeSst(out, strings, textCells, perBucket, buckets);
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
    std::vector<std::pair<std::string, std::string>> frames(sheets.size());
    std::size_t streamSize = out.size();
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        const Sheet& s = sheets[i];
        std::string& before = frames[i].first;
        writeBof(before, 0x0010);
        {
            const std::size_t r = beginRecord(before, kDefaultRowHeight);
            le16(before, 0);
            le16(before, 255);
            endRecord(before, r);
        }
        writeSimple16(before, kWsBool, 0x04C1);
        for (std::size_t c = 0; c < s.columnWidths.size() && c < 256; ++c) {
            const std::size_t r = beginRecord(before, kColInfo);
            le16(before, std::uint16_t(c));  // first column
            le16(before, std::uint16_t(c));  // last column
            le16(before, s.columnWidths[c]);
            le16(before, 15);      // the General cell XF
            le16(before, 0x0002);  // width set by hand
            le16(before, 0);
            endRecord(before, r);
        }
        if (!s.hasCells) {
            writeDimensions(before, 0, 0, 0, 0);
        } else {
            writeDimensions(before, s.firstRow, s.lastRow + 1, std::uint16_t(s.minColumn),
                            std::uint16_t(s.maxColumn + 1));
        }
        std::string& after = frames[i].second;
        {
            const std::size_t r = beginRecord(after, kWindow2);
            // First sheet selected and shown; frozen panes without a split line.
            const std::uint16_t frozen = s.frozenRows ? 0x0108 : 0;
            le16(after, std::uint16_t((i == 0 ? 0x06B6 : 0x00B6) | frozen));
            le16(after, 0);   // top row
            le16(after, 0);   // left column
            le16(after, 64);  // gridline colour: automatic
            le16(after, 0);
            le16(after, 0);  // zoom in page-break preview
            le16(after, 0);  // zoom in normal view
            le32(after, 0);
            endRecord(after, r);
        }
        if (s.frozenRows) {
            const std::size_t r = beginRecord(after, kPane);
            le16(after, 0);                            // no columns frozen
            le16(after, std::uint16_t(s.frozenRows));  // rows frozen
            le16(after, std::uint16_t(s.frozenRows));  // first row shown below
            le16(after, 0);                            // first column shown
            after.push_back(2);                        // the lower pane is active
            after.push_back(0);
            endRecord(after, r);
        }
        beginRecord(after, kEof);
        patch32(out, sheetOffsetFields[i], std::uint32_t(streamSize));
        streamSize += before.size() + s.recordBytes + after.size();
        if (streamSize > 0xFFFFFFF0u) throw std::length_error("workbook over 4 GB");
    }

    auto emit = [&](const std::string& bytes) { sink(bytes.data(), bytes.size()); };
    emit(CompoundFile::header(streamSize));
    emit(out);
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        emit(frames[i].first);
        if (sheets[i].writeRecords) sheets[i].writeRecords(sink);
        emit(frames[i].second);
    }
    emit(CompoundFile::trailer(streamSize));
}

}  // namespace lanchou::xls
