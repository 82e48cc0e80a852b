/*
 * Matches heading texts against the payroll input fields, by exact caption or by field name
 * ignoring ASCII case, after trimming blanks and one bracketed unit. match maps a whole header row
 * to columns and rejects duplicate entries or a row that names nothing. The other methods expose
 * the trimming, the name comparison and the headings of result columns.
 */
#include "cli/layout/HeaderMatcher.h"

#include "cli/diag/BatchError.h"
#include "cli/diag/Messages.h"
#include "payroll/PayrollInputs.h"
#include "payroll/PayrollResults.h"

namespace lanchou::cli {
namespace {

// Result captions: the window's row captions 1-7 name the hours or days
// entered, so the amounts get a word of their own; 8-12 are the captions of
// the result fields.
constexpr std::array<std::string_view, 12> kResultCaptions{
    "平时加班费",   "周六日加班费", "法定节假日加班费", "旷工扣款",   "事假扣款",   "病假扣款",
    "迟到早退扣款", "应付总额",     "社保代缴",         "住房公积金", "个人所得税", "实发薪资"};

bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }
bool EndsWith(std::string_view s, std::string_view p) {
    return s.size() >= p.size() && s.substr(s.size() - p.size()) == p;
}

// ASCII blanks, no-break space and the ideographic space.
std::string_view TrimBlanks(std::string_view s) {
    // The ideographic space is three UTF-8 bytes and the no-break space two, hence the lengths
    // removed. The loop repeats until no blank of any kind leads.
    for (;;) {
        if (!s.empty() &&
            (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n')) {
            s.remove_prefix(1);
        } else if (StartsWith(s, "\u3000")) {
            s.remove_prefix(3);
        } else if (StartsWith(s, "\u00A0")) {
            s.remove_prefix(2);
        } else {
            break;
        }
    }
    // Trailing blanks are removed the same way, from the end.
    for (;;) {
        if (!s.empty() &&
            (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) {
            s.remove_suffix(1);
        } else if (EndsWith(s, "\u3000")) {
            s.remove_suffix(3);
        } else if (EndsWith(s, "\u00A0")) {
            s.remove_suffix(2);
        } else {
            break;
        }
    }
    return s;
}

// "基本薪资（元）" -> "基本薪资": one bracketed tail, half- or full-width.
std::string_view DropUnit(std::string_view s) {
    // Only a text ending in a closing bracket loses a tail.
    if (!EndsWith(s, ")") && !EndsWith(s, "）")) return s;
    const std::size_t half = s.rfind('(');
    const std::size_t full = s.rfind("（");
    std::size_t open = std::string_view::npos;
    if (half != std::string_view::npos) open = half;
    // The later of the last half-width and last full-width opening bracket starts the tail, so the
    // two brackets need not be the same kind.
    if (full != std::string_view::npos && (open == std::string_view::npos || full > open))
        open = full;
    // A text that is all bracket, such as "(元)", is kept whole.
    if (open == std::string_view::npos || open == 0) return s;
    return TrimBlanks(s.substr(0, open));
}

// Only ASCII letters are folded. Bytes of other characters compare as they are.
bool SameAsciiNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

}  // namespace

int HeaderMatcher::entryNamed(std::string_view heading, bool* byCaption) {
    // " BasicSalary (元) " and "basicsalary" both come down to a name matching BasicSalary.
    const std::string_view name = DropUnit(TrimBlanks(heading));
    for (std::size_t i = 0; i < payroll::kInputFields.size(); ++i) {
        // The caption must match exactly, the field name in any ASCII case. The first field in
        // table order wins, and byCaption is written only on a match.
        const bool caption = name == payroll::kInputFields[i].caption;
        if (caption || SameAsciiNoCase(name, payroll::kInputFields[i].name)) {
            if (byCaption) *byCaption = caption;
            return static_cast<int>(i);
        }
    }
    return -1;
}

HeaderMatch HeaderMatcher::match(std::span<const std::string_view> header,
                                 const std::string& where) {
    HeaderMatch m;
    m.columnOf.fill(-1);
    for (std::size_t col = 0; col < header.size(); ++col) {
        bool caption = false;
        const int entry = entryNamed(header[col], &caption);
        if (entry < 0) {
            // A blank column is neither matched nor listed as unmatched.
            if (!TrimBlanks(header[col]).empty()) m.unmatched.push_back(col);
            continue;
        }
        const auto e = static_cast<std::size_t>(entry);
        if (m.columnOf[e] >= 0) {
            // Column numbers in the message count from 1.
            throw BatchError(Format(Tr("%s: columns %d and %zu both hold %s (%s)"), where.c_str(),
                                    m.columnOf[e] + 1, col + 1, payroll::kInputFields[e].name,
                                    payroll::kInputFields[e].caption));
        }
        m.columnOf[e] = static_cast<int>(col);
        ++(caption ? m.byCaption : m.byName);
    }
    // The row is refused when no column names any entry.
    if (m.byName + m.byCaption == 0) {
        std::string names;
        for (const auto& f : payroll::kInputFields) {
            if (!names.empty()) names += ", ";
            names += Format("%s (%s)", f.name, f.caption);
        }
        throw BatchError(
            Format(Tr("%s: no column of the header names a payroll entry. A column is named by a "
                      "field name or caption: %s. When the header looks garbled, the file may be "
                      "in another encoding: name it with --encoding (e.g. --encoding gbk)."),
                   where.c_str(), names.c_str()));
    }
    return m;
}

std::string_view HeaderMatcher::bareHeading(std::string_view heading) {
    return DropUnit(TrimBlanks(heading));
}

bool HeaderMatcher::isFieldName(std::string_view bare, std::string_view name) {
    return SameAsciiNoCase(bare, name);
}

// For names, r indexes kResultFields. Otherwise it indexes kResultCaptions, which holds 12
// entries.
std::string_view HeaderMatcher::resultHeading(std::size_t r, HeaderStyle style) {
    return style == HeaderStyle::Names ? std::string_view(payroll::kResultFields[r].name)
                                       : kResultCaptions[r];
}

}  // namespace lanchou::cli
