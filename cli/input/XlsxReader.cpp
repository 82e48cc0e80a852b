/*
 * Reads one worksheet of an .xlsx archive through libzip, with one set of XmlHandler callbacks
 * whose behaviour switches on part_. open() reads workbook.xml for the sheet list and the 1904
 * flag, then the workbook's relationships for the chosen sheet, styles and shared texts, then
 * styles and shared texts whole, and last opens the sheet part without reading it. next() feeds
 * the sheet part piece by piece until end() has queued a finished row in ready_, and lays that row
 * out as a CsvRecord. Faults found inside callbacks are kept in error_, only the first one, and
 * thrown as BatchError by parse() or next() once the parser returns.
 */
#include "cli/input/XlsxReader.h"

#include <zip.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "cli/diag/BatchError.h"
#include "cli/diag/CellReference.h"
#include "cli/diag/Messages.h"
#include "xls/XlsWorkbookReader.h"

namespace lanchou::cli {
namespace {

// Encodes one code point as UTF-8; 0x4E2D, for example, gives the bytes E4 B8 AD.
void AppendUtf8(std::string& out, unsigned long cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// "_x000D_" stands for a carriage return, "_x005F_" for "_".
std::string Unescape(const std::string& s) {
    // Without "_x" the text is returned as it came.
    if (s.find("_x") == std::string::npos) return s;
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Needs all seven characters "_xHHHH_"; i + 6 < size keeps s[i + 6] in range. "a_x000D_b"
        // gives 'a', a carriage return, 'b'.
        if (s[i] == '_' && i + 6 < s.size() && s[i + 1] == 'x' && s[i + 6] == '_' &&
            IsHex(s[i + 2]) && IsHex(s[i + 3]) && IsHex(s[i + 4]) && IsHex(s[i + 5])) {
            AppendUtf8(out, std::stoul(s.substr(i + 2, 4), nullptr, 16));
            // Together with the loop's ++i this steps past all seven characters.
            i += 6;
            continue;
        }
        out.push_back(s[i]);
    }
    return out;
}

// A format code shows a date or time when it has d, m, y, h or s outside
// quotes and brackets ("[Red]", "[$-804]" are not dates; "[h]:mm" is).
bool IsDateCode(std::string_view code) {
    bool quoted = false;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (c == '"') {
            quoted = !quoted;
        } else if (quoted) {
            continue;
        } else if (c == '\\' || c == '_' || c == '*') {
            // A backslash escape, a "_" space width or a "*" fill character is shown literally, so
            // a letter right after one of them is not taken as a date part.
            ++i;  // the next character is shown as it is
        } else if (c == '[') {
            const std::size_t close = code.find(']', i);
            // An unclosed bracket ends the scan, and the code counts as no date.
            if (close == std::string_view::npos) break;
            const std::string_view inside = code.substr(i + 1, close - i - 1);
            // Bracketed content counts only when it starts with h, m or s; every other bracketed
            // part is passed over whole.
            if (!inside.empty() && (inside[0] == 'h' || inside[0] == 'H' || inside[0] == 'm' ||
                                    inside[0] == 'M' || inside[0] == 's' || inside[0] == 'S'))
                return true;  // elapsed time
            i = close;
        } else if (std::strchr("dDmMyYhHsS", c) != nullptr) {
            return true;
        }
    }
    return false;
}

// These built-in format ids are taken as dates or times even when styles.xml gives no code for
// them.
bool IsBuiltInDate(int id) { return (id >= 14 && id <= 22) || (id >= 45 && id <= 47); }

// std::to_chars gives the shortest text that reads back to the same double: 0.1 gives "0.1" and
// 3.0 gives "3".
std::string ShortestDecimal(double v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// A serial day number as "2024-03-01" (and " 08:30:00" when it has a time).
std::string DateText(double serial, bool date1904) {
    using namespace std::chrono;
    const double day = std::floor(serial);
    // The fraction of the day is rounded to whole seconds: 45352.354166667 gives day 45352 and
    // 30600 seconds, that is 08:30:00.
    long seconds = std::lround((serial - day) * 86400.0);
    long whole = static_cast<long>(day);
    // Rounding can reach a full day, as 0.9999999 of a day does; that carries into the next date
    // at 00:00:00.
    if (seconds >= 86400) {
        seconds -= 86400;
        ++whole;
    }
    // Day 0 is 1899-12-30 (so that day 60 is the 1900-02-29 that never was),
    // or 1904-01-01.
    const sys_days base = date1904 ? sys_days(year(1904) / 1 / 1) : sys_days(year(1899) / 12 / 30);
    // Serial 45352 in the 1900 system lands on 2024-03-01.
    const year_month_day ymd(base + days(whole));
    char buf[128];  // room for any int and long the format could be given
    // A whole-day serial is written without a time.
    if (seconds == 0) {
        std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", int(ymd.year()), unsigned(ymd.month()),
                      unsigned(ymd.day()));
    } else {
        std::snprintf(buf, sizeof buf, "%04d-%02u-%02u %02ld:%02ld:%02ld", int(ymd.year()),
                      unsigned(ymd.month()), unsigned(ymd.day()), seconds / 3600, seconds / 60 % 60,
                      seconds % 60);
    }
    return buf;
}

// Column index of "AB12" (27), or -1 when the reference has no letters.
long ColumnOf(const char* ref) {
    // "AB12" gives A = 1, then 1 × 26 + 2 = 28, stops at '1', and returns 27; letters are folded
    // from upper and lower case alike.
    long col = 0;
    int letters = 0;
    for (; *ref; ++ref) {
        const char c = *ref;
        if (c >= 'A' && c <= 'Z') {
            col = col * 26 + (c - 'A' + 1);
        } else if (c >= 'a' && c <= 'z') {
            col = col * 26 + (c - 'a' + 1);
        } else {
            break;
        }
        // At most three letters are taken, so a reference of four letters or more gives -1.
        if (++letters > 3) return -1;
    }
    return letters == 0 ? -1 : col - 1;
}

}  // namespace

// A failed open gives only an error code, which is turned into text through a zip_error_t.
XlsxReader::XlsxReader(const std::string& path, std::size_t sheet) : path_(path) {
    int error = 0;
    archive_ = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (archive_ == nullptr) {
        zip_error_t e;
        zip_error_init_with_code(&e, error);
        const std::string why = zip_error_strerror(&e);
        zip_error_fini(&e);
        throw BatchError(Format(Tr("%s: not an .xlsx workbook (%s)"), path.c_str(), why.c_str()));
    }
    open(sheet);
}

std::unique_ptr<XlsxReader> XlsxReader::fromBytes(std::string bytes, const std::string& name,
                                                  std::size_t sheet) {
    return std::unique_ptr<XlsxReader>(new XlsxReader(std::move(bytes), name, sheet, 0));
}

// bytes_ holds the archive's buffer; the source is made with freep 0, so libzip does not free it,
// and bytes_ must outlive archive_.
XlsxReader::XlsxReader(std::string bytes, const std::string& name, std::size_t sheet, int)
    : path_(name), bytes_(std::move(bytes)) {
    zip_error_t e;
    zip_error_init(&e);
    zip_source_t* source = zip_source_buffer_create(bytes_.data(), bytes_.size(), 0, &e);
    if (source) {
        archive_ = zip_open_from_source(source, ZIP_RDONLY, &e);
        // When the open fails, the source is still this code's to free.
        if (!archive_) zip_source_free(source);
    }
    if (!archive_) {
        const std::string why = zip_error_strerror(&e);
        zip_error_fini(&e);
        throw BatchError(Format(Tr("%s: not an .xlsx workbook (%s)"), name.c_str(), why.c_str()));
    }
    zip_error_fini(&e);
    open(sheet);
}

// The order is needed: sheets_ must be filled and sheet_ set before the relationships are read,
// because each Relationship is matched against sheets_[sheet_].
void XlsxReader::open(std::size_t sheet) {
    try {
        part_ = Part::Workbook;
        parse("xl/workbook.xml");
        if (sheets_.empty()) {
            throw BatchError(Format(Tr("%s: the workbook has no sheet"), path_.c_str()));
        }
        if (sheet >= sheets_.size()) {
            throw BatchError(Format(Tr("%s: the workbook has no sheet %zu; it has %zu"),
                                    path_.c_str(), sheet + 1, sheets_.size()));
        }
        sheet_ = sheet;
        part_ = Part::Relationships;
        parse("xl/_rels/workbook.xml.rels");
        if (sheetTarget_.empty()) {
            throw BatchError(Format(Tr("%s: the workbook does not say where its sheet %s is"),
                                    path_.c_str(), sheets_[sheet].name.c_str()));
        }
        // Styles and shared texts are optional; without styles no cell has a format code or a date
        // style, and without shared texts every "s" cell is refused.
        if (!stylesTarget_.empty() && ZipXmlPart::exists(archive_, stylesTarget_)) {
            part_ = Part::Styles;
            parse(stylesTarget_);
        }
        if (!stringsTarget_.empty() && ZipXmlPart::exists(archive_, stringsTarget_)) {
            part_ = Part::SharedStrings;
            parse(stringsTarget_);
        }
        part_ = Part::Sheet;
        XmlHandler& handler = *this;
        // The sheet part is only opened here; next() reads it.
        sheetPart_ = std::make_unique<ZipXmlPart>(archive_, sheetTarget_, handler, path_);
    } catch (...) {
        sheetPart_.reset();
        zip_discard(archive_);
        archive_ = nullptr;
        throw;
    }
}

std::vector<std::string> XlsxReader::sheetNames() const {
    std::vector<std::string> names;
    for (const SheetEntry& s : sheets_) names.push_back(s.name);
    return names;
}

// The sheet part goes first because it reads from the archive.
XlsxReader::~XlsxReader() {
    sheetPart_.reset();
    if (archive_) zip_discard(archive_);
}

// Reads a whole part, stopping at the first fault a callback stored rather than parsing the rest.
void XlsxReader::parse(const std::string& member) {
    XmlHandler& handler = *this;
    ZipXmlPart part(archive_, member, handler, path_);
    while (part.more()) {
        if (!error_.empty()) throw BatchError(error_);
    }
    if (!error_.empty()) throw BatchError(error_);
}

// Targets are relative to the folder of workbook.xml unless they start at the root.
std::string XlsxReader::partPath(const std::string& target) const {
    // "/xl/styles.xml" gives "xl/styles.xml"; "styles.xml" gives "xl/styles.xml".
    if (!target.empty() && target[0] == '/') return target.substr(1);
    return "xl/" + target;
}

// style is a cell's s attribute, an index into xfFormat_ in cellXfs order; an index outside it is
// no date.
bool XlsxReader::isDateStyle(long style) const {
    if (style < 0 || static_cast<std::size_t>(style) >= xfFormat_.size()) return false;
    const int id = xfFormat_[static_cast<std::size_t>(style)];
    if (IsBuiltInDate(id)) return true;
    return id >= 0 && static_cast<std::size_t>(id) < dateFormat_.size() &&
           dateFormat_[static_cast<std::size_t>(id)];
}

void XlsxReader::start(std::string_view name, const char** a) {
    switch (part_) {
        case Part::Workbook:
            if (name == "sheet") {
                const char* id = attribute(a, "id");
                const char* sheetName = attribute(a, "name");
                // A missing name or id is kept as an empty text.
                sheets_.push_back({sheetName ? sheetName : "", id ? id : ""});
            } else if (name == "workbookPr") {
                const char* d = attribute(a, "date1904");
                // Only "1" or "true" turn on the 1904 day base.
                date1904_ = d && (std::strcmp(d, "1") == 0 || std::strcmp(d, "true") == 0);
            }
            return;
        case Part::Relationships:
            if (name == "Relationship") {
                const char* id = attribute(a, "Id");
                const char* type = attribute(a, "Type");
                const char* target = attribute(a, "Target");
                if (!target || !type) return;
                const std::string_view t(type);
                // The sheet is found by relationship id; when several match, the last one wins.
                if (id && sheets_[sheet_].id == id) sheetTarget_ = partPath(target);
                if (t.ends_with("/sharedStrings")) stringsTarget_ = partPath(target);
                if (t.ends_with("/styles")) stylesTarget_ = partPath(target);
            }
            return;
        case Part::Styles:
            if (name == "numFmt") {
                const char* id = attribute(a, "numFmtId");
                const char* code = attribute(a, "formatCode");
                if (!id || !code) return;
                // Ids that are negative or over 100000 are ignored, which bounds how far
                // dateFormat_ can grow.
                const long n = std::strtol(id, nullptr, 10);
                if (n < 0 || n > 100000) return;
                if (dateFormat_.size() <= static_cast<std::size_t>(n))
                    dateFormat_.resize(static_cast<std::size_t>(n) + 1);
                dateFormat_[static_cast<std::size_t>(n)] = IsDateCode(code);
                formatCode_[n] = code;
            } else if (name == "cellXfs") {
                inCellXfs_ = true;
            } else if (name == "xf" && inCellXfs_) {
                const char* id = attribute(a, "numFmtId");
                xfFormat_.push_back(id ? static_cast<int>(std::strtol(id, nullptr, 10)) : 0);
            }
            return;
        case Part::SharedStrings:
            if (name == "si") {
                current_.clear();
            } else if (name == "rPh") {
                inPhonetic_ = true;
            } else if (name == "t" && !inPhonetic_) {
                inT_ = true;
            }
            return;
        case Part::Sheet:
            if (name == "row") {
                const char* r = attribute(a, "r");
                row_ = Row{};
                // A row without r follows the one before it.
                row_.number = r ? std::strtol(r, nullptr, 10) : lastRow_ + 1;
                column_ = 0;
            } else if (name == "c") {
                const char* r = attribute(a, "r");
                // A cell without a readable r keeps column_, which end() moves one past the
                // previous cell.
                const long col = r ? ColumnOf(r) : -1;
                if (col >= 0) column_ = static_cast<std::size_t>(col);
                const char* t = attribute(a, "t");
                // A cell without t is a number.
                type_ = t ? t : "n";
                const char* s = attribute(a, "s");
                style_ = s ? std::strtol(s, nullptr, 10) : 0;
                value_.clear();
                // Each cell starts without value, formula or result.
                formula_ = false;
                hasValue_ = false;
            } else if (name == "v") {
                inValue_ = true;
                // hasValue_ is set even when the <v> turns out empty, which finishCell tells apart
                // from no <v> at all.
                hasValue_ = true;
            } else if (name == "f") {
                formula_ = true;
            } else if (name == "is") {
                inInline_ = true;
                hasValue_ = true;
            } else if (name == "rPh") {
                inPhonetic_ = true;
            } else if (name == "t" && inInline_ && !inPhonetic_) {
                inT_ = true;
            }
            return;
    }
}

// No cell holds more than 32,767 characters; a text far longer is a file
// made to take memory, and is refused before it does.
void XlsxReader::appendText(std::string& to, std::string_view t) {
    constexpr std::size_t kMaxText = 256 * 1024;
    // The room left is kMaxText less what the text already holds, and it is computed so it cannot
    // wrap: with 200 KiB held, 56 KiB more may come.
    if (t.size() > kMaxText - std::min(kMaxText, to.size())) {
        if (error_.empty()) {
            error_ = Format(Tr("%s: a text in %s is longer than any cell can hold; the file is "
                               "damaged or made to exhaust memory"),
                            path_.c_str(),
                            part_ == Part::Sheet ? sheetTarget_.c_str() : stringsTarget_.c_str());
        }
        // The piece is dropped; the fault in error_ is thrown once the parser returns.
        return;
    }
    to.append(t);
}

void XlsxReader::text(std::string_view t) {
    if (inT_) {
        // Inside shared texts <t> goes to the current entry; inside a sheet it belongs to an
        // inline text and goes to the cell's value.
        appendText(part_ == Part::SharedStrings ? current_ : value_, t);
    } else if (inValue_) {
        appendText(value_, t);
    }
}

void XlsxReader::end(std::string_view name) {
    if (name == "t") inT_ = false;
    if (name == "rPh") inPhonetic_ = false;
    if (part_ == Part::Styles && name == "cellXfs") inCellXfs_ = false;
    if (part_ == Part::SharedStrings && name == "si") {
        // strings_.add reports false once the pool is over its budget; escapes are undone once for
        // the whole entry.
        if (!strings_.add(Unescape(current_)) && error_.empty()) {
            error_ =
                Format(Tr("%s: the shared texts in %s take more than %zu MiB; the file is "
                          "damaged or made to exhaust memory"),
                       path_.c_str(), stringsTarget_.c_str(), SharedTextPool::kDefaultBudget >> 20);
        }
        current_.clear();
    }
    if (part_ != Part::Sheet) return;
    if (name == "v") {
        inValue_ = false;
    } else if (name == "is") {
        inInline_ = false;
    } else if (name == "c") {
        finishCell();
        // Moves to the next place, so a following cell without r lands one column further right.
        ++column_;
    } else if (name == "row") {
        lastRow_ = row_.number;
        // A row whose cells were all passed over is not queued.
        if (!row_.cells.empty()) ready_.push_back(std::move(row_));
        row_ = Row{};
    }
}

// A code given in styles.xml comes first and "General" counts as none; other ids up to 0xFFFF fall
// back to the built-in codes of the .xls reader.
std::string_view XlsxReader::formatOf(long style) const {
    if (style < 0 || static_cast<std::size_t>(style) >= xfFormat_.size()) return {};
    const int id = xfFormat_[static_cast<std::size_t>(style)];
    if (const auto it = formatCode_.find(id); it != formatCode_.end()) {
        return it->second == "General" ? std::string_view() : std::string_view(it->second);
    }
    return id >= 0 && id < 0x10000 ? xls::XlsWorkbookReader::builtInFormat(std::uint16_t(id))
                                   : std::string_view();
}

void XlsxReader::finishCell() {
    // The kind starts as Text, which covers shared, inline and str results.
    CellFacts facts{CellKind::Text, formula_, formatOf(style_)};
    std::string cell;
    const bool textResult = type_ == "str" || type_ == "inlineStr";
    // <c><f>A1+1</f></c> gives NoResult; <c t="str"><f/><v></v></c> gives an empty text result
    // instead.
    if (formula_ && (!hasValue_ || (value_.empty() && !textResult))) {
        // A formula whose result the file does not hold (a program that
        // does not calculate wrote it, with no <v> or an empty one): never
        // taken for a blank.
        facts.kind = CellKind::NoResult;
    } else if (value_.empty()) {
        if (!formula_) return;         // a cell with a style and nothing in it
        facts.kind = CellKind::Empty;  // a formula whose result is the empty text
    } else if (type_ == "s") {
        char* end = nullptr;
        const unsigned long i = std::strtoul(value_.c_str(), &end, 10);
        // A bad or out-of-range index stores a fault and drops the cell.
        if (end == value_.c_str() || i >= strings_.size()) {
            if (error_.empty())
                error_ = Format(Tr("%s: cell %s refers to a shared text that is not there"),
                                path_.c_str(), CellReference(column_, row_.number).c_str());
            return;
        }
        cell = strings_[i];
    } else if (type_ == "inlineStr" || type_ == "str") {
        cell = Unescape(value_);
    } else if (type_ == "b") {
        cell = value_ == "1" ? "TRUE" : "FALSE";
        facts.kind = CellKind::Boolean;
    } else if (type_ == "e") {
        cell = value_;  // "#DIV/0!" and the like, kept as the sheet shows them
        facts.kind = CellKind::Error;
    } else if (type_ == "d") {
        cell = value_;  // already an ISO 8601 date
        facts.kind = CellKind::Date;
    } else {
        double v = 0;
        const auto r = std::from_chars(value_.data(), value_.data() + value_.size(), v);
        // A value that is not wholly a number is kept as written, with kind Text.
        if (r.ec != std::errc() || r.ptr != value_.data() + value_.size()) {
            cell = value_;
        } else if (isDateStyle(style_)) {
            cell = DateText(v, date1904_);
            facts.kind = CellKind::Date;
        } else {
            cell = ShortestDecimal(v);
            facts.kind = CellKind::Number;
        }
    }
    // An empty text outside a formula, such as an empty shared text, is not kept.
    if (cell.empty() && facts.kind != CellKind::NoResult && !formula_) return;
    // Column indexes run from 0 to 16383.
    if (column_ >= 16384) {
        if (error_.empty())
            error_ = Format(Tr("%s: row %ld has a cell beyond the last column"), path_.c_str(),
                            row_.number);
        return;
    }
    // A later cell for the same place replaces the earlier.
    if (!row_.cells.empty() && row_.cells.back().first >= column_) {
        for (std::size_t k = 0; k < row_.cells.size(); ++k) {
            if (row_.cells[k].first == column_) {
                row_.cells[k].second = std::move(cell);
                row_.facts[k] = facts;
                return;
            }
        }
    }
    row_.cells.emplace_back(column_, std::move(cell));
    row_.facts.push_back(facts);
}

bool XlsxReader::next(CsvRecord& record) {
    for (;;) {
        while (ready_.empty()) {
            // Feeding the parser makes end() queue finished rows; the fault is checked before any
            // queued row is used.
            const bool more = sheetPart_->more();
            if (!error_.empty()) throw BatchError(error_);
            // false only once the part is used up and nothing is queued.
            if (!more && ready_.empty()) return false;
        }
        Row row = std::move(ready_.front());
        ready_.pop_front();
        // A row of formulas whose results are all empty looks blank, and is
        // passed over as blank rows are.
        std::size_t width = 0;
        // Width runs to the rightmost cell with text or NoResult: "x" in column 0 and an empty
        // formula result in column 3 give width 1, and the column 3 entry is skipped below.
        for (std::size_t k = 0; k < row.cells.size(); ++k) {
            if (!row.cells[k].second.empty() || row.facts[k].kind == CellKind::NoResult) {
                width = std::max(width, row.cells[k].first + 1);
            }
        }
        // A row with nothing to show is passed over and the next one is read.
        if (width == 0) continue;
        out_.assign(width, std::string());
        record.facts.assign(width, CellFacts{CellKind::Empty, false, {}});
        record.dateColumns.clear();
        for (std::size_t k = 0; k < row.cells.size(); ++k) {
            const std::size_t col = row.cells[k].first;
            if (col >= width) continue;
            out_[col] = std::move(row.cells[k].second);
            record.facts[col] = row.facts[k];
        }
        for (std::size_t col = 0; col < width; ++col) {
            // dateColumns come out in rising column order.
            if (record.facts[col].kind == CellKind::Date) record.dateColumns.push_back(col);
        }
        record.cells.assign(out_.begin(), out_.end());
        // The line is the sheet's own row number, from r or counted on from the row before.
        record.line = row.number;
        return true;
    }
}

}  // namespace lanchou::cli
