/*
 * Reads an Excel 97-2003 (BIFF8) workbook. fromFile turns away Excel 2.x to 5.0/95 files and
 * encrypted packages, then hands the compound file's Workbook stream to the constructor. The
 * constructor walks the globals once and keeps sheet offsets, the date mode, FORMAT codes, each
 * XF's format index and the shared strings. cells() then reads one sheet on demand, starting at
 * its BOUNDSHEET offset. text, formatCode, isDate and dateText interpret the cells it returns
 * against that globals state.
 */
#include "xls/XlsWorkbookReader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "xls/BiffRecordReader.h"
#include "xls/CompoundFileReader.h"
#include "xls/ReadError.h"

namespace lanchou::xls {
namespace {

// Record ids.
constexpr std::uint16_t kBof = 0x0809, kEof = 0x000A, kFilePass = 0x002F, kBoundSheet = 0x0085,
                        kDateMode = 0x0022, kFormat = 0x041E, kXf = 0x00E0, kSst = 0x00FC,
                        kLabelSst = 0x00FD, kLabel = 0x0204, kRString = 0x00D6, kNumber = 0x0203,
                        kRk = 0x027E, kMulRk = 0x00BD, kBoolErr = 0x0205, kFormula = 0x0006,
                        kString = 0x0207;
// BOF records of Excel 2.x, 3 and 4, which keep no compound file.
constexpr std::uint16_t kBof2 = 0x0009, kBof3 = 0x0209, kBof4 = 0x0409;

// Every structural fault becomes a ReadError of kind Damaged, with "workbook stream: " in front of
// the message.
[[noreturn]] void Damaged(const std::string& what) {
    throw ReadError(ReadError::Kind::Damaged, "workbook stream: " + what);
}

// A cell record's place, checked against the sheet's 256 columns.
void Place(BiffCursor& c, XlsWorkbookReader::Cell& cell) {
    // The row comes first and then the column, each as 16 bits.
    cell.row = c.u16();
    cell.column = c.u16();
    if (cell.column > 255) Damaged("a cell past column IV");
}

// If bit 1 is set, the upper 30 bits are a signed integer, and the arithmetic shift keeps the
// sign. Otherwise they are the top 30 bits of a double whose other bits are zero. Bit 0 divides
// the result by 100. For example, 1234 << 2 | 3 = 4939 decodes to 12.34.
double Rk(std::uint32_t rk) {
    double v;
    if (rk & 0x02) {
        v = double(std::int32_t(rk) >> 2);
    } else {
        const std::uint64_t bits = std::uint64_t(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&v, &bits, 8);
    }
    return (rk & 0x01) ? v / 100 : v;
}

// Maps a BIFF error code to its text, and any code not listed shows as #N/A.
const char* ErrorText(std::uint8_t code) {
    switch (code) {
        case 0x00:
            return "#NULL!";
        case 0x07:
            return "#DIV/0!";
        case 0x0F:
            return "#VALUE!";
        case 0x17:
            return "#REF!";
        case 0x1D:
            return "#NAME?";
        case 0x24:
            return "#NUM!";
        case 0x2A:
            return "#N/A";
        default:
            return "#N/A";
    }
}

// Whether a number format code shows a date or a time: it has d, m, y, h or
// s outside quoted text, escapes and [colour] or [$currency] brackets.
bool IsDateCode(std::string_view code) {
    // The first section decides. "0.00;[Red]dd" is no date, "[h]:mm" is one through the bracket
    // rule, and in "[$-409]mmm" the bracket is skipped and the m counts. An unclosed quote or
    // bracket gives false.
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (c == '"') {
            const std::size_t end = code.find('"', i + 1);
            if (end == std::string_view::npos) return false;
            i = end;
        } else if (c == '\\' || c == '_' || c == '*') {
            // The character after \, _ or * is a literal, a width or a fill character, never a
            // date part, so it is skipped.
            ++i;
        } else if (c == '[') {
            const std::size_t end = code.find(']', i + 1);
            if (end == std::string_view::npos) return false;
            const std::string_view inside = code.substr(i + 1, end - i - 1);
            // Elapsed time: [h], [mm], [ss].
            if (!inside.empty() && inside.find_first_not_of("hHmMsS") == std::string_view::npos) {
                return true;
            }
            i = end;
        } else if (std::string_view("dDmMyYhHsS").find(c) != std::string_view::npos) {
            // "General" has none of these letters, but keep out its spelling
            // in other cases anyway.
            return true;
        } else if (c == ';') {
            return false;  // the first section decides
        }
    }
    return false;
}

// A format index with its code: formatOf falls back to these when no FORMAT record gives the
// index.
struct BuiltIn {
    std::uint16_t index;
    const char* code;
};
// Excel's built-in formats, which files need not spell out.
constexpr BuiltIn kBuiltIn[] = {
    {1, "0"},
    {2, "0.00"},
    {3, "#,##0"},
    {4, "#,##0.00"},
    {5, "\"$\"#,##0_);(\"$\"#,##0)"},
    {6, "\"$\"#,##0_);[Red](\"$\"#,##0)"},
    {7, "\"$\"#,##0.00_);(\"$\"#,##0.00)"},
    {8, "\"$\"#,##0.00_);[Red](\"$\"#,##0.00)"},
    {9, "0%"},
    {10, "0.00%"},
    {11, "0.00E+00"},
    {12, "# ?/?"},
    {13, "# ?\?/??"},
    {14, "m/d/yy"},
    {15, "d-mmm-yy"},
    {16, "d-mmm"},
    {17, "mmm-yy"},
    {18, "h:mm AM/PM"},
    {19, "h:mm:ss AM/PM"},
    {20, "h:mm"},
    {21, "h:mm:ss"},
    {22, "m/d/yy h:mm"},
    {37, "#,##0 ;(#,##0)"},
    {38, "#,##0 ;[Red](#,##0)"},
    {39, "#,##0.00;(#,##0.00)"},
    {40, "#,##0.00;[Red](#,##0.00)"},
    {41, "_(* #,##0_);_(* (#,##0);_(* \"-\"_);_(@_)"},
    {42, "_(\"$\"* #,##0_);_(\"$\"* (#,##0);_(\"$\"* \"-\"_);_(@_)"},
    {43, "_(* #,##0.00_);_(* (#,##0.00);_(* \"-\"??_);_(@_)"},
    {44, "_(\"$\"* #,##0.00_);_(\"$\"* (#,##0.00);_(\"$\"* \"-\"??_);_(@_)"},
    {45, "mm:ss"},
    {46, "[h]:mm:ss"},
    {47, "mm:ss.0"},
    {48, "##0.0E+0"},
    {49, "@"},
};

// Days from 1970-01-01 to a civil date, and back (proleptic Gregorian).
void CivilFromDays(long long z, long long& y, unsigned& m, unsigned& d) {
    // The shift makes day 0 fall on 0000-03-01, so years run March to February and the leap day
    // comes last. Eras are 400 years (146097 days), and months are counted from March (mp 0) and
    // mapped back, with January and February moved to the next year. Trace for z = 0: era 4, doe
    // 135080, yoe 369, doy 306, mp 10, giving 1970-01-01.
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = (long long)yoe + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}

}  // namespace

XlsWorkbookReader XlsWorkbookReader::fromFile(std::string_view file) {
    // Only a file of 4 bytes or more that is not a compound file is checked for an Excel 2.x–4 BOF
    // id, read little-endian from its first two bytes. Anything else goes on to
    // CompoundFileReader.
    if (file.size() >= 4 && !CompoundFileReader::looksLikeOne(file)) {
        // Excel 2.x to 4 wrote their BOF record straight into the file.
        const std::uint16_t id = std::uint16_t(std::uint8_t(file[0]) | std::uint8_t(file[1]) << 8);
        const char* version = id == kBof2   ? "Excel 2.x"
                              : id == kBof3 ? "Excel 3.0"
                              : id == kBof4 ? "Excel 4.0"
                                            : nullptr;
        if (version) throw ReadError(ReadError::Kind::OldVersion, "old Excel file", version);
    }
    const CompoundFileReader container(file);
    // Only a Workbook stream holds BIFF8. A Book stream alone marks Excel 5.0/95, and an
    // EncryptionInfo stream marks an encrypted OOXML package.
    if (auto stream = container.stream("Workbook")) return XlsWorkbookReader(std::move(*stream));
    if (container.stream("Book")) {
        throw ReadError(ReadError::Kind::OldVersion, "Excel 5.0/95 file", "Excel 5.0/95");
    }
    if (container.stream("EncryptionInfo")) {
        throw ReadError(ReadError::Kind::Encrypted, "encrypted OOXML package");
    }
    throw ReadError(ReadError::Kind::NoWorkbook, "no Workbook stream");
}

XlsWorkbookReader::XlsWorkbookReader(std::string stream) : stream_(std::move(stream)) {
    BiffRecordReader records(stream_);
    BiffRecord r;
    if (!records.next(r) || r.id != kBof) Damaged("no BOF record at the start");
    {
        BiffCursor c(r.body);
        const std::uint16_t version = c.u16();
        // The BOF's first field is the BIFF version: 0x0600 is BIFF8 and 0x0500 is BIFF5.
        if (version == 0x0500) {
            throw ReadError(ReadError::Kind::OldVersion, "Excel 5.0/95 stream", "Excel 5.0/95");
        }
        if (version != 0x0600) Damaged("not a BIFF8 workbook");
    }
    // The globals run to the first EOF. Unknown records are skipped, and FILEPASS stops reading
    // because nothing after it can be read.
    for (;;) {
        if (!records.next(r)) Damaged("the workbook's globals have no end");
        if (r.id == kEof) break;
        BiffCursor c(r.body);
        switch (r.id) {
            case kFilePass:
                throw ReadError(ReadError::Kind::Encrypted, "the workbook is encrypted");
            case kBoundSheet: {
                // The offset is the position in the stream of the sheet's BOF, which cells()
                // starts from. Only type 0 (worksheets) is kept, so sheet indexes count worksheets
                // alone.
                const std::uint32_t offset = c.u32();
                c.u8();  // visibility: hidden sheets are read too
                const std::uint8_t type = c.u8();
                std::string name = c.unicodeString(1);
                if (type == 0) sheets_.push_back({std::move(name), offset});
                break;
            }
            case kDateMode:
                date1904_ = c.u16() == 1;
                break;
            case kFormat: {
                const std::uint16_t index = c.u16();
                std::string code = c.unicodeString(2);
                const bool date = IsDateCode(code);
                // Every FORMAT is kept in file order, and formatOf searches from the end, so a
                // later record for the same index wins.
                formats_.push_back({index, std::move(code), date});
                break;
            }
            case kXf:
                c.u16();  // font
                // An XF's place in this vector is its index, which is how cell records refer to
                // it.
                xfFormat_.push_back(c.u16());
                break;
            case kSst: {
                // The SST's texts may run on into CONTINUE records, so the cursor reads across all
                // those parts as one.
                std::vector<std::string_view> parts{r.body};
                for (const std::string_view p : records.continuations()) parts.push_back(p);
                BiffCursor t(std::move(parts));
                t.u32();  // how many cells use them
                const std::uint32_t count = t.u32();
                // Each text takes three bytes at least: the count is no
                // reason to reserve more than the record holds.
                shared_.reserve(std::min<std::size_t>(count, stream_.size() / 3));
                for (std::uint32_t i = 0; i < count; ++i) shared_.push_back(t.unicodeString(2));
                break;
            }
            default:
                break;
        }
    }
}

std::vector<XlsWorkbookReader::Cell> XlsWorkbookReader::cells(std::size_t sheet) const {
    // at() throws std::out_of_range for a sheet index that does not exist.
    BiffRecordReader records(stream_, sheets_.at(sheet).offset);
    BiffRecord r;
    if (!records.next(r) || r.id != kBof) Damaged("a sheet's offset misses its BOF record");
    std::vector<Cell> cells;
    // The index in cells of a text formula still waiting for its STRING record, or -1 when none is
    // waiting.
    std::size_t pendingString = std::size_t(-1);  // a formula whose text follows
    int depth = 0;  // charts inside the sheet have BOF and EOF of their own
    for (;;) {
        if (!records.next(r)) Damaged("a sheet has no end");
        if (r.id == kBof) {
            ++depth;
            continue;
        }
        if (r.id == kEof) {
            // An EOF at depth 0 ends the sheet, and a deeper one closes an embedded chart.
            if (depth-- == 0) break;
            continue;
        }
        if (depth > 0) continue;
        // The cell cap is checked before each record, and a MULRK is checked for all its cells
        // below.
        if (cells.size() >= kMaxCells) {
            throw ReadError(ReadError::Kind::TooLarge, "a sheet of too many cells");
        }
        BiffCursor c(r.body);
        Cell cell;
        switch (r.id) {
            case kLabelSst:
                Place(c, cell);
                cell.xf = c.u16();
                cell.value = Value::Text;
                cell.shared = c.u32();
                if (cell.shared >= shared_.size())
                    Damaged("a cell names a shared text that is not there");
                break;
            case kLabel:
            case kRString:
                Place(c, cell);
                cell.xf = c.u16();
                cell.value = Value::Text;
                cell.text = c.unicodeString(2);
                break;
            case kNumber:
                Place(c, cell);
                cell.xf = c.u16();
                cell.number = c.f64();
                break;
            case kRk:
                Place(c, cell);
                cell.xf = c.u16();
                cell.number = Rk(c.u32());
                break;
            case kMulRk: {
                Place(c, cell);
                // After row and first column (4 bytes), a MULRK has 6 bytes per cell (XF and RK)
                // and a 2-byte last column. For example, an 18-byte body holds n = 2 cells.
                if (r.body.size() < 6 || (r.body.size() - 6) % 6 != 0)
                    Damaged("a MULRK of odd length");
                const std::size_t n = (r.body.size() - 6) / 6;
                // Written as a subtraction so that a huge n cannot overflow the check.
                if (n > kMaxCells - cells.size()) {
                    throw ReadError(ReadError::Kind::TooLarge, "a sheet of too many cells");
                }
                for (std::size_t i = 0; i < n; ++i) {
                    if (cell.column + i > 255) Damaged("a cell past column IV");
                    Cell one;
                    one.row = cell.row;
                    one.column = std::uint16_t(cell.column + i);
                    one.xf = c.u16();
                    one.number = Rk(c.u32());
                    cells.push_back(std::move(one));
                }
                // The trailing last column must equal first + n - 1. The cells are already pushed,
                // so the loop continues instead of breaking.
                if (c.u16() != cell.column + n - 1) Damaged("a MULRK whose last column disagrees");
                continue;
            }
            case kBoolErr: {
                Place(c, cell);
                cell.xf = c.u16();
                const std::uint8_t v = c.u8();
                // A nonzero second byte marks the first byte as an error code, and zero marks it
                // as a boolean.
                if (c.u8()) {
                    cell.value = Value::Error;
                    cell.text = ErrorText(v);
                } else {
                    cell.value = Value::Boolean;
                    cell.number = v ? 1 : 0;
                }
                break;
            }
            case kFormula: {
                Place(c, cell);
                cell.xf = c.u16();
                cell.formula = true;
                std::uint8_t result[8];
                for (auto& b : result) b = c.u8();
                // 0xFFFF in bytes 6 and 7 marks a result that is not a number: byte 0 gives its
                // kind and byte 2 its value. Any other pattern is the double itself.
                if (result[6] == 0xFF && result[7] == 0xFF) {
                    switch (result[0]) {
                        case 0:  // a text, in the STRING record that follows
                            cell.value = Value::Text;
                            // cells.size() is the index this cell takes when it is pushed just
                            // below.
                            pendingString = cells.size();
                            break;
                        case 1:
                            cell.value = Value::Boolean;
                            cell.number = result[2] ? 1 : 0;
                            break;
                        case 2:
                            cell.value = Value::Error;
                            cell.text = ErrorText(result[2]);
                            break;
                        case 3:  // the empty text
                            cell.value = Value::Text;
                            break;
                        default:
                            Damaged("a formula's result of unknown kind");
                    }
                } else {
                    std::memcpy(&cell.number, result, 8);
                }
                cells.push_back(std::move(cell));
                continue;
            }
            case kString: {
                std::vector<std::string_view> parts{r.body};
                for (const std::string_view p : records.continuations()) parts.push_back(p);
                BiffCursor t(std::move(parts));
                std::string text = t.unicodeString(2);
                // The text goes only to a formula that is waiting for it, so a STRING with none
                // waiting is dropped. Either way, the wait ends.
                if (pendingString < cells.size()) cells[pendingString].text = std::move(text);
                pendingString = std::size_t(-1);
                continue;
            }
            default:
                continue;
        }
        cells.push_back(std::move(cell));
    }
    // Rows and columns in order; the later of two cells on one place wins.
    std::stable_sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    });
    // The sort is stable, so cells on one place keep their record order, and this loop keeps the
    // last one read.
    std::vector<Cell> out;
    out.reserve(cells.size());
    for (Cell& cell : cells) {
        if (!out.empty() && out.back().row == cell.row && out.back().column == cell.column) {
            out.back() = std::move(cell);
        } else {
            out.push_back(std::move(cell));
        }
    }
    return out;
}

std::string_view XlsWorkbookReader::text(const Cell& cell) const {
    // kNoShared means the text is held in the cell itself (LABEL, RSTRING, formula result or error
    // text).
    return cell.shared == kNoShared ? std::string_view(cell.text) : shared_[cell.shared];
}

// Returns null for an XF past the table. Otherwise it looks for the XF's format index among the
// FORMAT records, last first, then in the built-in table, which is built once on first use. For
// example, an XF with index 14 and no FORMAT record gets "m/d/yy", which counts as a date.
const XlsWorkbookReader::Format* XlsWorkbookReader::formatOf(std::uint16_t xf) const {
    if (xf >= xfFormat_.size()) return nullptr;
    const std::uint16_t index = xfFormat_[xf];
    for (auto it = formats_.rbegin(); it != formats_.rend(); ++it) {
        if (it->index == index) return &*it;
    }
    static const std::vector<Format> builtIn = [] {
        std::vector<Format> v;
        for (const BuiltIn& b : kBuiltIn) v.push_back({b.index, b.code, IsDateCode(b.code)});
        return v;
    }();
    for (const Format& f : builtIn) {
        if (f.index == index) return &f;
    }
    return nullptr;
}

// Gives an empty view for an index that is not in the table.
std::string_view XlsWorkbookReader::builtInFormat(std::uint16_t index) {
    for (const BuiltIn& b : kBuiltIn) {
        if (b.index == index) return b.code;
    }
    return {};
}

std::string_view XlsWorkbookReader::formatCode(const Cell& cell) const {
    const Format* f = formatOf(cell.xf);
    // Both spellings of General count as no code, which gives an empty view.
    if (!f || f->code == "General" || f->code == "GENERAL") return {};
    return f->code;
}

bool XlsWorkbookReader::isDate(const Cell& cell) const {
    const Format* f = formatOf(cell.xf);
    return f && f->date;
}

std::string XlsWorkbookReader::dateText(double serial, bool date1904) {
    // From 0001-01-01 to 9999-12-31 only; anything else is no date.
    if (!(serial >= 0) || serial >= 2958466) return {};
    // Rounding to whole seconds first lets a value just under midnight roll into the next day. For
    // example, 1.5 gives 129600 s, which is day 1 and 43200 s (12:00:00).
    long long seconds = std::llround(serial * 86400.0);
    long long days = seconds / 86400;
    seconds %= 86400;
    char buf[40];
    // Serial day 0 in the 1900 system is shown as a time alone.
    if (days == 0 && !date1904) {
        std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60,
                      seconds % 60);
        return buf;
    }
    // Day 0 of the 1900 system is 1899-12-31, and it counts a 29 February
    // 1900 that never was (day 60), as Lotus did.
    long long fromEpoch;
    if (date1904) {
        fromEpoch = days - 24107;  // 1904-01-01 is 24107 days before 1970
    } else {
        // 25569 is the serial of 1970-01-01, and days under 60 get 1 back for the fake 29
        // February. For example, 1 gives -25567, which is 1900-01-01, and 61 gives -25508, which
        // is 1900-03-01.
        fromEpoch = days - 25569 + (days < 60 ? 1 : 0);
    }
    long long y;
    unsigned m, d;
    CivilFromDays(fromEpoch, y, m, d);
    // A whole day prints as the date alone, and one with seconds adds the time.
    if (seconds == 0) {
        std::snprintf(buf, sizeof buf, "%04lld-%02u-%02u", y, m, d);
    } else {
        std::snprintf(buf, sizeof buf, "%04lld-%02u-%02u %02lld:%02lld:%02lld", y, m, d,
                      seconds / 3600, seconds / 60 % 60, seconds % 60);
    }
    return buf;
}

}  // namespace lanchou::xls
