#include "cli/input/XlsxReader.h"

#include <zip.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "cli/diag/BatchError.h"
#include "cli/diag/CellReference.h"
#include "cli/diag/Messages.h"

namespace lanchou::cli {
namespace {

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
    if (s.find("_x") == std::string::npos) return s;
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '_' && i + 6 < s.size() && s[i + 1] == 'x' && s[i + 6] == '_' &&
            IsHex(s[i + 2]) && IsHex(s[i + 3]) && IsHex(s[i + 4]) && IsHex(s[i + 5])) {
            AppendUtf8(out, std::stoul(s.substr(i + 2, 4), nullptr, 16));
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
            ++i;  // the next character is shown as it is
        } else if (c == '[') {
            const std::size_t close = code.find(']', i);
            if (close == std::string_view::npos) break;
            const std::string_view inside = code.substr(i + 1, close - i - 1);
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

bool IsBuiltInDate(int id) { return (id >= 14 && id <= 22) || (id >= 45 && id <= 47); }

std::string ShortestDecimal(double v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// A serial day number as "2024-03-01" (and " 08:30:00" when it has a time).
std::string DateText(double serial, bool date1904) {
    using namespace std::chrono;
    const double day = std::floor(serial);
    long seconds = std::lround((serial - day) * 86400.0);
    long whole = static_cast<long>(day);
    if (seconds >= 86400) {
        seconds -= 86400;
        ++whole;
    }
    // Day 0 is 1899-12-30 (so that day 60 is the 1900-02-29 that never was),
    // or 1904-01-01.
    const sys_days base = date1904 ? sys_days(year(1904) / 1 / 1) : sys_days(year(1899) / 12 / 30);
    const year_month_day ymd(base + days(whole));
    char buf[40];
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
        if (++letters > 3) return -1;
    }
    return letters == 0 ? -1 : col - 1;
}

}  // namespace

XlsxReader::XlsxReader(const std::string& path) : path_(path) {
    int error = 0;
    archive_ = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (archive_ == nullptr) {
        zip_error_t e;
        zip_error_init_with_code(&e, error);
        const std::string why = zip_error_strerror(&e);
        zip_error_fini(&e);
        throw BatchError(Format(Tr("%s: not an .xlsx workbook (%s)"), path.c_str(), why.c_str()));
    }
    part_ = Part::Workbook;
    parse("xl/workbook.xml");
    if (firstSheetId_.empty()) {
        throw BatchError(Format(Tr("%s: the workbook has no sheet"), path.c_str()));
    }
    part_ = Part::Relationships;
    parse("xl/_rels/workbook.xml.rels");
    if (sheetTarget_.empty()) {
        throw BatchError(
            Format(Tr("%s: the workbook does not say where its first sheet is"), path.c_str()));
    }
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
    sheet_ = std::make_unique<ZipXmlPart>(archive_, sheetTarget_, handler, path_);
}

XlsxReader::~XlsxReader() {
    sheet_.reset();
    if (archive_) zip_discard(archive_);
}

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
    if (!target.empty() && target[0] == '/') return target.substr(1);
    return "xl/" + target;
}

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
            if (name == "sheet" && firstSheetId_.empty()) {
                if (const char* id = attribute(a, "id")) firstSheetId_ = id;
            } else if (name == "workbookPr") {
                const char* d = attribute(a, "date1904");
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
                if (id && firstSheetId_ == id) sheetTarget_ = partPath(target);
                if (t.ends_with("/sharedStrings")) stringsTarget_ = partPath(target);
                if (t.ends_with("/styles")) stylesTarget_ = partPath(target);
            }
            return;
        case Part::Styles:
            if (name == "numFmt") {
                const char* id = attribute(a, "numFmtId");
                const char* code = attribute(a, "formatCode");
                if (!id || !code) return;
                const long n = std::strtol(id, nullptr, 10);
                if (n < 0 || n > 100000) return;
                if (dateFormat_.size() <= static_cast<std::size_t>(n))
                    dateFormat_.resize(static_cast<std::size_t>(n) + 1);
                dateFormat_[static_cast<std::size_t>(n)] = IsDateCode(code);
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
                row_.number = r ? std::strtol(r, nullptr, 10) : lastRow_ + 1;
                column_ = 0;
            } else if (name == "c") {
                const char* r = attribute(a, "r");
                const long col = r ? ColumnOf(r) : -1;
                if (col >= 0) column_ = static_cast<std::size_t>(col);
                const char* t = attribute(a, "t");
                type_ = t ? t : "n";
                const char* s = attribute(a, "s");
                style_ = s ? std::strtol(s, nullptr, 10) : 0;
                value_.clear();
            } else if (name == "v") {
                inValue_ = true;
            } else if (name == "is") {
                inInline_ = true;
            } else if (name == "rPh") {
                inPhonetic_ = true;
            } else if (name == "t" && inInline_ && !inPhonetic_) {
                inT_ = true;
            }
            return;
    }
}

void XlsxReader::text(std::string_view t) {
    if (inT_) {
        (part_ == Part::SharedStrings ? current_ : value_).append(t);
    } else if (inValue_) {
        value_.append(t);
    }
}

void XlsxReader::end(std::string_view name) {
    if (name == "t") inT_ = false;
    if (name == "rPh") inPhonetic_ = false;
    if (part_ == Part::Styles && name == "cellXfs") inCellXfs_ = false;
    if (part_ == Part::SharedStrings && name == "si") strings_.push_back(Unescape(current_));
    if (part_ != Part::Sheet) return;
    if (name == "v") {
        inValue_ = false;
    } else if (name == "is") {
        inInline_ = false;
    } else if (name == "c") {
        finishCell();
        ++column_;
    } else if (name == "row") {
        lastRow_ = row_.number;
        bool blank = true;
        for (const auto& c : row_.cells) blank = blank && c.empty();
        if (!blank) ready_.push_back(std::move(row_));
        row_ = Row{};
    }
}

void XlsxReader::finishCell() {
    if (value_.empty()) return;  // a cell with a style and nothing in it
    std::string cell;
    if (type_ == "s") {
        char* end = nullptr;
        const unsigned long i = std::strtoul(value_.c_str(), &end, 10);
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
    } else if (type_ == "e") {
        cell = value_;  // "#DIV/0!" and the like, kept as the sheet shows them
    } else if (type_ == "d") {
        cell = value_;  // already an ISO 8601 date
        row_.dates.push_back(column_);
    } else if (!value_.empty()) {
        double v = 0;
        const auto r = std::from_chars(value_.data(), value_.data() + value_.size(), v);
        if (r.ec != std::errc() || r.ptr != value_.data() + value_.size()) {
            cell = value_;
        } else if (isDateStyle(style_)) {
            cell = DateText(v, date1904_);
            row_.dates.push_back(column_);
        } else {
            cell = ShortestDecimal(v);
        }
    }
    if (cell.empty()) return;
    if (column_ >= 16384) {
        if (error_.empty())
            error_ = Format(Tr("%s: row %ld has a cell beyond the last column"), path_.c_str(),
                            row_.number);
        return;
    }
    if (row_.cells.size() <= column_) row_.cells.resize(column_ + 1);
    row_.cells[column_] = std::move(cell);
}

bool XlsxReader::next(CsvRecord& record) {
    while (ready_.empty()) {
        const bool more = sheet_->more();
        if (!error_.empty()) throw BatchError(error_);
        if (!more && ready_.empty()) return false;
    }
    out_ = std::move(ready_.front());
    ready_.pop_front();
    record.cells.assign(out_.cells.begin(), out_.cells.end());
    record.line = out_.number;
    record.dateColumns = out_.dates;
    return true;
}

}  // namespace lanchou::cli
